// Offline render arithmetic: which grid frames a span holds, the times the
// virtual clock gives them, and the seconds handed to the encoder.

#include "core/RenderPlan.h"
#include "render/VirtualClock.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(RenderPlan, SpanToFrames)
{
    struct Case {
        int fps, from, to;
        long long first, count;
        const char* start;
        const char* duration;
    };
    const Case cases[] = {
        {60, 0, 212000, 0, 12720, "0.000000", "212.000000"},
        {30, 0, 2000, 0, 60, "0.000000", "2.000000"},
        // 1000 ms at 60 fps falls between frames 59 (983.3) and 60 (1000.0).
        {60, 1000, 2000, 60, 60, "1.000000", "1.000000"},
        // Off-grid span ends: frames 1 (16.7 ms) to 59 (983.3 ms).
        {60, 10, 990, 1, 59, "0.016667", "0.983333"},
        {24, 0, 100, 0, 3, "0.000000", "0.125000"},
        // No grid frame in [1, 2) ms at 1 fps.
        {1, 1, 2, 1, 0, "1.000000", "0.000000"},
        {240, 0, 1, 0, 1, "0.000000", "0.004167"},
    };
    for (const Case& c : cases) {
        const RenderPlan plan(c.fps, c.from, c.to);
        SCOPED_TRACE(std::to_string(c.fps) + " fps [" + std::to_string(c.from) + ", " + std::to_string(c.to) + ")");
        EXPECT_EQ(plan.getFirstFrame(), c.first);
        EXPECT_EQ(plan.getFrameCount(), c.count);
        EXPECT_EQ(plan.startSecondsText(), c.start);
        EXPECT_EQ(plan.durationSecondsText(), c.duration);
        // The written span is the requested one to within a frame.
        if (c.count > 0) {
            EXPECT_NEAR(plan.durationSeconds(), (c.to - c.from) / 1000.0, 1.0 / c.fps);
        }
    }
}

// The frames the virtual clock steps through are the plan's frames: the same
// time for the same index, also after many frames at a rate that does not
// divide 1000 (no drift).
TEST(RenderPlan, VirtualClockWalksThePlansGrid)
{
    for (int fps : {60, 30, 24, 7}) {
        VirtualClock clock;
        clock.setFramesPerSecond(fps);
        const RenderPlan plan(fps, 0, 212000);
        EXPECT_EQ(clock.now(), 0u);
        for (long long frame = 1; frame < plan.getFrameCount(); ++frame) {
            clock.advanceFrame();
            ASSERT_EQ(clock.now(), plan.frameTimeMs(frame)) << fps << " fps, frame " << frame;
        }
        // Every frame in [from, to) and none before it.
        const RenderPlan span(fps, 12345, 20000);
        EXPECT_GE(span.frameTimeMs(span.getFirstFrame()), 12345);
        EXPECT_LT(span.frameTimeMs(span.getFirstFrame() - 1), 12345);
        EXPECT_LT(span.frameTimeMs(span.getFirstFrame() + span.getFrameCount() - 1), 20000);
        EXPECT_GE(span.frameTimeMs(span.getFirstFrame() + span.getFrameCount()), 20000);
    }
}

// A capture time between two frames is reached exactly, and the grid goes on
// from there at the clock's own rate.
TEST(RenderPlan, VirtualClockStopsAtATimeBetweenFrames)
{
    VirtualClock clock;
    clock.setFramesPerSecond(30);
    clock.advanceFrame(20);
    EXPECT_EQ(clock.now(), 20u);
    clock.advanceFrame(500);
    EXPECT_EQ(clock.now(), 33u);
    clock.advanceTo(100);
    clock.advanceTo(50);
    EXPECT_EQ(clock.now(), 100u);
    clock.advanceFrame();
    EXPECT_EQ(clock.now(), 133u);
    EXPECT_EQ(clock.frameCount(), 3);
}
