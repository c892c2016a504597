// The music position between audio callbacks, on a driven clock.

#include "platform/PlaybackPosition.h"

#include <gtest/gtest.h>

namespace {

using democore::PlaybackPosition;

constexpr int Rate = 1000;  // one frame per millisecond keeps the numbers readable

TEST(PlaybackPosition, InterpolatesBetweenCallbacksUpToWhatTheDeviceGot)
{
    PlaybackPosition position(Rate);
    position.reset(0, 10.0);
    EXPECT_EQ(0, position.framesAt(10.5));  // nothing handed out yet: holds

    position.onCallback(0, 100, 100, true, 11.0);
    struct Case {
        double time;
        int64_t frames;
    };
    const Case cases[] = {{11.0, 0}, {11.03, 30}, {11.0999, 99}, {11.2, 100}, {12.0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.frames, position.framesAt(c.time)) << c.time;
    }
    position.onCallback(100, 100, 100, true, 12.0);
    EXPECT_EQ(150, position.framesAt(12.05));
    EXPECT_EQ(150, position.millisecondsAt(12.05));
}

TEST(PlaybackPosition, NeverGoesBackwardsBetweenSeeks)
{
    PlaybackPosition position(Rate);
    position.reset(0, 0.0);
    position.onCallback(0, 100, 100, true, 0.0);
    EXPECT_EQ(90, position.framesAt(0.09));
    // The next callback comes early: its base is behind what was reported.
    position.onCallback(80, 100, 100, true, 0.095);
    EXPECT_EQ(90, position.framesAt(0.096));
    EXPECT_EQ(100, position.framesAt(0.115));
    // A clock that steps back does not move the position back either.
    EXPECT_EQ(100, position.framesAt(0.05));

    // A seek may go back.
    position.reset(20, 0.2);
    EXPECT_EQ(20, position.framesAt(0.3));
}

TEST(PlaybackPosition, PauseHoldsAndResumeContinues)
{
    PlaybackPosition position(Rate);
    position.reset(0, 0.0);
    position.onCallback(0, 100, 100, true, 0.0);
    position.setPaused(true, 0.04);
    EXPECT_EQ(40, position.framesAt(5.0));
    position.onCallback(40, 100, 100, false, 5.0);  // callbacks while paused change nothing
    EXPECT_EQ(40, position.framesAt(6.0));

    position.setPaused(false, 10.0);
    EXPECT_EQ(40, position.framesAt(10.01));  // until the device takes frames again
    position.onCallback(40, 100, 100, true, 10.02);
    EXPECT_EQ(50, position.framesAt(10.03));
}

TEST(PlaybackPosition, StopsAtTheEndOfTheSong)
{
    PlaybackPosition position(Rate);
    position.reset(950, 0.0);
    position.onCallback(950, 100, 50, true, 0.0);  // the last 50 frames, then silence
    EXPECT_EQ(1000, position.framesAt(0.2));
    position.onCallback(1000, 100, 0, true, 0.1);
    EXPECT_EQ(1000, position.framesAt(1.0));
}

TEST(PlaybackPosition, PacedCallbacksKeepAConstantLagOfOneBuffer)
{
    // The silent output consumes frames by the wall clock: each callback takes
    // what the time since the last one is worth, more or less than a buffer.
    PlaybackPosition position(Rate);
    position.setBufferFrames(20);
    position.reset(0, 0.0);
    int64_t delivered = 0;
    const int callbackMs[] = {30, 41, 75, 80, 120};
    for (int ms : callbackMs) {
        const double t = ms / 1000.0;
        const int frames = static_cast<int>(ms - delivered);
        position.onCallback(delivered, frames, frames, true, t);
        delivered = ms;
        EXPECT_EQ(ms - 20, position.framesAt(t)) << ms;
        EXPECT_EQ(ms - 20 + 5, position.framesAt(t + 0.005)) << ms;
    }
}

}  // namespace

namespace {

// A real output plays on from its queue when a callback comes late: the
// position keeps running on the clock through callback jitter of up to the
// allowance, and snaps to the callbacks only beyond it (a real underrun).
TEST(PlaybackPosition, CallbackJitterWithinTheAllowanceDoesNotStallThePosition)
{
    PlaybackPosition position(Rate);
    position.setJitterFrames(100);
    position.reset(0, 10.0);
    position.onCallback(0, 100, 100, true, 10.0);
    // The next callback is 60 ms late: the position runs on meanwhile.
    EXPECT_EQ(130, position.framesAt(10.13));
    EXPECT_EQ(160, position.framesAt(10.16));
    position.onCallback(100, 100, 100, true, 10.16);
    EXPECT_EQ(170, position.framesAt(10.17));
    // Early callbacks (catching up) keep it running too.
    position.onCallback(200, 100, 100, true, 10.17);
    position.onCallback(300, 100, 100, true, 10.18);
    EXPECT_EQ(250, position.framesAt(10.25));
    // A stall of 300 ms is more than the queue held: the position stops at
    // what the device got plus the allowance, and the next callback sets it.
    EXPECT_EQ(500, position.framesAt(10.6));
    position.onCallback(400, 100, 100, true, 10.7);
    EXPECT_EQ(500, position.framesAt(10.7));  // never backwards
    EXPECT_EQ(510, position.framesAt(10.81));
}

}  // namespace

namespace {

// A real output plays what it holds queued before a callback's frames: the
// position runs that latency behind the callbacks, without a jump when a
// callback comes.
TEST(PlaybackPosition, OutputLatencyDelaysWhatTheListenerHears)
{
    PlaybackPosition position(Rate);
    position.setOutputLatencyFrames(50);
    position.reset(0, 1.0);
    position.onCallback(0, 100, 100, true, 1.0);
    struct Case {
        double time;
        bool audible;
        int64_t frames;
    };
    const Case cases[] = {{1.0, false, 0}, {1.049, false, 0}, {1.05, true, 0}, {1.08, true, 30}, {1.1, true, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.audible, position.isAudibleAt(c.time)) << c.time;
        EXPECT_EQ(c.frames, position.framesAt(c.time)) << c.time;
    }
    // The next callback snaps the base without the jitter allowance: the
    // listener still hears the end of the first buffer until 1.15 s.
    position.onCallback(100, 100, 100, true, 1.1);
    EXPECT_EQ(70, position.framesAt(1.12));
    EXPECT_EQ(100, position.framesAt(1.15));
    EXPECT_EQ(120, position.framesAt(1.17));

    // After a seek nothing before the new start is reported.
    position.reset(500, 2.0);
    position.onCallback(500, 100, 100, true, 2.0);
    EXPECT_EQ(500, position.framesAt(2.01));
    EXPECT_EQ(510, position.framesAt(2.06));
}

}  // namespace
