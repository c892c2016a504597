// Virtual 60 Hz clock for deterministic frame capture.

#include "core/VirtualClock.h"

namespace democore {

namespace {
constexpr std::int64_t unitsPerMs = 60;
constexpr std::int64_t unitsPerFrame = 1000;
}  // namespace

std::uint32_t VirtualClock::now()
{
    return static_cast<std::uint32_t>(units / unitsPerMs);
}

void VirtualClock::advanceFrame(std::int64_t limitMs)
{
    // The next point of the 60 Hz grid after the present time.
    std::int64_t next = (units / unitsPerFrame + 1) * unitsPerFrame;
    if (limitMs >= 0 && limitMs * unitsPerMs > units && limitMs * unitsPerMs < next)
        next = limitMs * unitsPerMs;
    units = next;
    ++frames;
}

void VirtualClock::advanceTo(std::int64_t ms)
{
    if (ms * unitsPerMs > units)
        units = ms * unitsPerMs;
}

}  // namespace democore
