#pragma once
// The program's log, log.txt in the current directory: one stamped line per
// message, flushed at once so the file is complete even if the process dies.

#include <ctime>
#include <ostream>
#include <string>

namespace democore {

// Writes "YYYY-MM-DD hh:mm:ss" (UTC) and five blanks, and returns the stream.
std::ostream& writeLogPrefix(std::ostream& stream);

// The process-wide log stream (log.txt, truncated when the process starts).
std::ostream& logStream();

// Prefix, text, line feed, flush.
void logLine(const std::string& text);

// A line without the time stamp (the developer time mark uses it).
void logRawLine(const std::string& text);

// The stamp for one moment, without the trailing blanks.
std::string formatLogStamp(const std::tm& utc);

// Sends the log to another stream (tests read it from memory); nullptr goes
// back to log.txt.
void redirectLog(std::ostream* stream);

}  // namespace democore
