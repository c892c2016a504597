#pragma once
// The program's log, log.txt in the current directory (or, when that is not
// writable, in $XDG_STATE_HOME/vella/): one stamped line per
// message. Each complete line reaches the file in a single write, so after a
// crash the file holds every line up to it and no piece of a line.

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

// Closes the log file and opens (truncating) another in its place; false
// when it cannot be opened, after which writes are dropped. Tests use it to
// read what reached the disk.
bool reopenLog(const std::string& path);

}  // namespace democore
