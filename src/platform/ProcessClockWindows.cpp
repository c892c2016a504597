// Process age from the creation time that GetProcessTimes reports against
// the system clock, and the resident sizes from the process memory counters.

#include "platform/ProcessClock.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

namespace democore {

namespace {

std::int64_t fileTimeTicks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

bool memoryCounters(PROCESS_MEMORY_COUNTERS& counters)
{
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != 0;
}

}  // namespace

double ProcessClock::millisecondsSinceStart()
{
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    FILETIME now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    GetSystemTimeAsFileTime(&now);
    // File times count 100 ns steps.
    const std::int64_t elapsed = fileTimeTicks(now) - fileTimeTicks(created);
    return elapsed > 0 ? static_cast<double>(elapsed) / 10000.0 : 0.0;
}

long ProcessClock::peakResidentKilobytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    return memoryCounters(counters) ? static_cast<long>(counters.PeakWorkingSetSize / 1024) : 0;
}

long ProcessClock::residentKilobytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    return memoryCounters(counters) ? static_cast<long>(counters.WorkingSetSize / 1024) : 0;
}

}  // namespace democore
