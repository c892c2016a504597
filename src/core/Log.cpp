// The log file and its time-stamp prefix.

#include "core/Log.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace democore {

namespace {

// Keeps one log stream for the process and writes stamped or raw lines to it. Both the file,
// opened once inside a function, and the redirection pointer are reached through logStream(), so a
// redirection takes effect with the next line logged.
std::ofstream& logFile()
{
    static std::ofstream file("log.txt", std::ios::out | std::ios::trunc);
    return file;
}

// Opening during static initialisation truncates the previous run's log even
// when nothing is logged.
const bool logOpenedAtStart = (logFile(), true);

// Not owned: the stream must outlive its use here or be taken back with redirectLog(nullptr).
std::ostream* redirected = nullptr;

}  // namespace

std::string formatLogStamp(const std::tm& utc)
{
    std::ostringstream text;
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01. setw holds for
    // one value only and is repeated; setfill stays.
    text << std::setfill('0') << std::setw(4) << (utc.tm_year + 1900) << '-' << std::setw(2)
         << (utc.tm_mon + 1) << '-' << std::setw(2) << utc.tm_mday << ' ' << std::setw(2)
         << utc.tm_hour << ':' << std::setw(2) << utc.tm_min << ':' << std::setw(2) << utc.tm_sec;
    return text.str();
}

std::ostream& writeLogPrefix(std::ostream& stream)
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local variable instead of a buffer shared between calls.
    gmtime_r(&now, &utc);
    stream << formatLogStamp(utc) << "     ";
    return stream;
}

std::ostream& logStream()
{
    (void)logOpenedAtStart;
    if (redirected)
        return *redirected;
    return logFile();
}

void logLine(const std::string& text)
{
    std::ostream& stream = logStream();
    writeLogPrefix(stream) << text << std::flush << '\n' << std::flush;
}

void logRawLine(const std::string& text)
{
    logStream() << text << '\n' << std::flush;
}

void redirectLog(std::ostream* stream)
{
    redirected = stream;
}

}  // namespace democore
