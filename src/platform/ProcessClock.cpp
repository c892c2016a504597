// Process age from /proc/self/stat against the boot-time clock, and the peak
// resident size from getrusage, the current one from /proc/self/status.

#include "platform/ProcessClock.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/Log.h"

namespace democore {

namespace {

// Taken during static initialisation: the fallback start.
const auto loadedAt = std::chrono::steady_clock::now();

}  // namespace

std::int64_t ProcessClock::parseStartTicks(const std::string& statLine)
{
    // "pid (comm) state ppid ..." : the start time is field 22 counting from
    // the pid, which is the 20th after the closing parenthesis of comm.
    const std::string::size_type close = statLine.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(statLine.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20; ++i) {
        if (!(fields >> field))
            return -1;
    }
    char* end = nullptr;
    const long long ticks = std::strtoll(field.c_str(), &end, 10);
    if (end == field.c_str() || *end != '\0' || ticks < 0)
        return -1;
    return ticks;
}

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

long ProcessClock::parseResidentKilobytes(const std::string& statusText)
{
    const std::string key = "\nVmRSS:";
    const std::string text = "\n" + statusText;
    const std::string::size_type found = text.find(key);
    if (found == std::string::npos)
        return 0;
    const long kilobytes = std::strtol(text.c_str() + found + key.size(), nullptr, 10);
    return kilobytes > 0 ? kilobytes : 0;
}

long ProcessClock::residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::ostringstream text;
    text << status.rdbuf();
    return parseResidentKilobytes(text.str());
}

void ProcessClock::logFirstFrame()
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    char text[96];
    std::snprintf(text, sizeof text, "first frame after %.0f ms, peak resident memory %.1f MB",
                  millisecondsSinceStart(), static_cast<double>(peakResidentKilobytes()) / 1024.0);
    logLine(text);
}

}  // namespace democore
