// Play-position bookkeeping between audio callbacks: the frame handed to the
// device at the last callback plus the wall time since, capped at what the
// device was given and held monotonic between seeks.

#include "platform/PlaybackPosition.h"

#include <algorithm>
#include <cmath>

namespace democore {

PlaybackPosition::PlaybackPosition(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

void PlaybackPosition::setSampleRate(int sampleRate)
{
    if (sampleRate > 0) {
        sampleRate_ = sampleRate;
    }
}

int64_t PlaybackPosition::interpolate(double now) const
{
    if (!running_ || paused_) {
        return baseFrame_;
    }
    // Before a callback's first frame is heard (the output's latency) the
    // listener still hears the frames before it. The small bias keeps exact
    // instants from rounding down a frame.
    const double elapsed = now - baseTime_;
    const int64_t frame = baseFrame_ + static_cast<int64_t>(std::floor(elapsed * sampleRate_ + 1e-6));
    return std::min(std::max(frame, startFrame_), limitFrame_);
}

void PlaybackPosition::onCallback(int64_t startFrame, int deviceFrames, int writtenFrames, bool running,
                                  double callbackTime)
{
    if (paused_) {
        return;  // the position holds where the pause put it
    }
    // Everything below dates the callback at when its first frame is heard.
    const double now = callbackTime + static_cast<double>(latencyFrames_) / sampleRate_;
    int64_t target = startFrame;
    if (running && bufferFrames_ > 0) {
        target += deviceFrames - bufferFrames_;
    }
    if (!keepsRunningThrough(target, running, now)) {
        baseFrame_ = target;
        baseTime_ = now;
    }
    // Past the end of the song nothing more is queued.
    const int queued = writtenFrames == deviceFrames ? jitterFrames_ : 0;
    limitFrame_ = startFrame + (running ? std::max(writtenFrames, 0) + queued : 0);
    running_ = running;
}

// True when the running position is within the jitter allowance of where
// this callback puts it: the output has been playing on meanwhile. Callbacks
// early by up to three allowances are the output filling its queue again
// after a late one, not a sign that it plays faster.
bool PlaybackPosition::keepsRunningThrough(int64_t target, bool running, double now) const
{
    if (jitterFrames_ == 0 || !running || !running_) {
        return false;
    }
    const int64_t runningAt = baseFrame_ + static_cast<int64_t>(std::max(0.0, now - baseTime_) * sampleRate_);
    return runningAt >= target - 3 * int64_t(jitterFrames_) && runningAt <= target + jitterFrames_;
}

void PlaybackPosition::reset(int64_t frame, double now)
{
    baseFrame_ = std::max<int64_t>(frame, 0);
    startFrame_ = baseFrame_;
    limitFrame_ = baseFrame_;
    baseTime_ = now;
    running_ = false;  // until the next callback hands out frames
    lastReported_ = baseFrame_;
}

void PlaybackPosition::setPaused(bool paused, double now)
{
    if (paused == paused_) {
        return;
    }
    if (paused) {
        const int64_t held = std::max(interpolate(now), lastReported_);
        paused_ = true;
        baseFrame_ = held;
        limitFrame_ = held;
        baseTime_ = now;
        running_ = false;
        lastReported_ = held;
    } else {
        paused_ = false;
    }
}

int64_t PlaybackPosition::framesAt(double now)
{
    lastReported_ = std::max(lastReported_, interpolate(now));
    return lastReported_;
}

int64_t PlaybackPosition::millisecondsAt(double now)
{
    return framesAt(now) * 1000 / sampleRate_;
}

}  // namespace democore
