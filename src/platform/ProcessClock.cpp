// The system-independent half of the process clock: the parsers of the
// /proc files and the first-frame log line. The readings themselves come
// from ProcessClockPosix.cpp or ProcessClockWindows.cpp.

#include "platform/ProcessClock.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "base/Log.h"

namespace democore {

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
