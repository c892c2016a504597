// Motion blur's moments within a frame, in whole numbers so that a capture
// and a render of the same time draw the same moments, and their average.

#include "core/MotionBlur.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/FrameAccumulator.h"

namespace democore {

MotionBlur::MotionBlur(int count, int framesPerSecond) : moments(std::max(1, count)), fps(std::max(1, framesPerSecond))
{}

MotionBlur::~MotionBlur() = default;

std::int64_t MotionBlur::momentMs(std::int64_t frameMs, int i) const
{
    if (moments <= 1)
        return frameMs;
    // The shutter lasts 1000 / (2 fps) ms; moment i sits at the middle of
    // its share: offset = shutter * (i + 1/2) / N, rounded down.
    return frameMs + 1000LL * (2 * i + 1) / (4LL * fps * moments);
}

bool MotionBlur::momentDrawn()
{
    if (!enabled())
        return true;
    const ScreenTarget& target = getDemoSystem().getScreenTarget();
    if (!accumulator) {
        accumulator = std::make_unique<FrameAccumulator>();
        std::string error;
        if (!target.exists() || !accumulator->create(target, error)) {
            logLine("motion blur off: " + (target.exists() ? error : std::string("nothing drawn offscreen")));
            moments = 1;
            return true;
        }
        logLine("motion blur: " + std::to_string(moments) + " moments a frame");
    }
    accumulator->add(target);
    if (++moment < moments)
        return false;
    accumulator->resolve(target);
    moment = 0;
    return true;
}

}  // namespace democore
