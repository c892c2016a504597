// Virtual frame clock for deterministic frame capture and offline rendering.

#include "render/VirtualClock.h"

namespace democore {

namespace {
constexpr std::int64_t unitsPerFrame = 1000;
}  // namespace

std::uint32_t VirtualClock::now()
{
    return static_cast<std::uint32_t>(units / rate);
}

void VirtualClock::setFramesPerSecond(int fps)
{
    const std::int64_t ms = units / rate;
    rate = fps < 1 ? 1 : fps;
    units = ms * rate;
}

void VirtualClock::advanceFrame(std::int64_t limitMs)
{
    // The next point of the frame grid after the present time.
    std::int64_t next = (units / unitsPerFrame + 1) * unitsPerFrame;
    if (limitMs >= 0 && limitMs * rate > units && limitMs * rate < next)
        next = limitMs * rate;
    units = next;
    ++frames;
}

void VirtualClock::advanceTo(std::int64_t ms)
{
    if (ms * rate > units)
        units = ms * rate;
}

void VirtualClock::moveBackTo(std::int64_t ms)
{
    if (ms >= 0 && ms * rate < units)
        units = ms * rate;
    ++frames;
}

void VirtualClock::advanceToFrame(std::int64_t frame)
{
    if (frame * unitsPerFrame > units)
        units = frame * unitsPerFrame;
    ++frames;
}

}  // namespace democore
