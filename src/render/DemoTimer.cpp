// The demo clock and its resynchronisation to the music position.

#include "render/DemoTimer.h"

#include <cstdlib>

#include "base/ClockSource.h"
#include "base/Log.h"

namespace democore {

namespace {
constexpr int maxDriftMs = 30;
constexpr int endGuardMs = 40;
}  // namespace

DemoTimer::DemoTimer(ClockSource* source) : clock(source) {}

std::uint32_t DemoTimer::readTick()
{
    // Without a clock the last tick is repeated, so no time elapses.
    return clock ? clock->now() : lastTick;
}

void DemoTimer::setClock(ClockSource* source)
{
    clock = source;
    lastTick = readTick();
}

void DemoTimer::restart()
{
    startTick = lastTick = readTick();
    paused = false;
    time = 0;
}

void DemoTimer::update(int musicPosition, int musicLength)
{
    const std::uint32_t now = readTick();
    // Unsigned subtraction survives the wrap: from 4294967290 to 10 gives 16.
    const std::uint32_t elapsed = now - lastTick;
    // Moved on even while paused, so the paused span is not added on resuming.
    lastTick = now;
    if (paused)
        return;
    time += static_cast<std::int32_t>(elapsed);

    // Widened to 64 bits so the difference cannot overflow.
    const std::int64_t drift = static_cast<std::int64_t>(time) - musicPosition;
    if (std::llabs(drift) <= maxDriftMs)
        return;
    // For a length of 60000 the pull stops above 59960. With length 0 the limit is -40, which a
    // time clamped at 0 always exceeds.
    if (static_cast<std::int64_t>(time) > static_cast<std::int64_t>(musicLength) - endGuardMs)
        return;

    std::ostream& log = logStream();
    writeLogPrefix(log) << "audio out of sync! timer elapsed time = " << time << " audio timer = " << musicPosition
                        << " delta = " << (musicPosition - time) << "\n"
                        << std::flush;
    time = musicPosition;
}

void DemoTimer::seekBy(int ms)
{
    time += ms;
    if (time < 0)
        time = 0;
}

void DemoTimer::seekTo(int ms)
{
    time = ms < 0 ? 0 : ms;
}

}  // namespace democore
