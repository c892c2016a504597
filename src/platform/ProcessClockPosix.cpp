// Process age from /proc/self/stat against the boot-time clock, and the peak
// resident size from getrusage, the current one from /proc/self/status.

#include "platform/ProcessClock.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

namespace democore {

namespace {

// Taken during static initialisation: the fallback start.
const auto loadedAt = std::chrono::steady_clock::now();

}  // namespace

double ProcessClock::millisecondsSinceStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::int64_t ticks = parseStartTicks(line);
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (ticks >= 0 && perSecond > 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        const double now = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
        const double started = static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
        if (now >= started)
            return now - started;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadedAt).count();
}

long ProcessClock::peakResidentKilobytes()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return usage.ru_maxrss;  // kilobytes on Linux
}

long ProcessClock::residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::ostringstream text;
    text << status.rdbuf();
    return parseResidentKilobytes(text.str());
}

}  // namespace democore
