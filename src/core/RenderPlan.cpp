// Frame span arithmetic of offline rendering, in whole numbers so that the
// frame count, the video's length and the music's cut agree exactly.

#include "core/RenderPlan.h"

namespace democore {

namespace {

// Smallest frame index whose time is at or after `ms`: ceil(ms * fps / 1000).
std::int64_t firstFrameAtOrAfter(std::int64_t ms, int fps)
{
    const std::int64_t scaled = ms * fps;
    return scaled <= 0 ? 0 : (scaled + 999) / 1000;
}

}  // namespace

RenderPlan::RenderPlan(int framesPerSecond, int fromMs, int toMs) : fps(framesPerSecond < 1 ? 1 : framesPerSecond)
{
    firstFrame = firstFrameAtOrAfter(fromMs, fps);
    const std::int64_t end = firstFrameAtOrAfter(toMs, fps);
    frameCount = end > firstFrame ? end - firstFrame : 0;
}

std::int64_t RenderPlan::frameTimeMs(std::int64_t frame) const
{
    return frame * 1000 / fps;
}

std::string RenderPlan::startSecondsText() const
{
    return framesToSecondsText(firstFrame, fps);
}

std::string RenderPlan::durationSecondsText() const
{
    return framesToSecondsText(frameCount, fps);
}

std::string framesToSecondsText(std::int64_t frames, int fps)
{
    // Microseconds, rounded to nearest.
    const std::int64_t micros = (frames * 1000000 + fps / 2) / fps;
    std::string fraction = std::to_string(micros % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return std::to_string(micros / 1000000) + "." + fraction;
}

}  // namespace democore
