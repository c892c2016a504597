#pragma once
// How long the process has been running and how much memory it has held at
// most, for the start-up figures in the log ("first frame after N ms"), and
// how much it holds now (a soak run's passes).

#include <cstdint>
#include <string>

namespace democore {

class ProcessClock {
public:
    // Milliseconds since the kernel started this process (10 ms resolution on
    // most systems); falls back to the time since this library was loaded
    // when /proc is not readable.
    static double millisecondsSinceStart();

    // Peak resident set size of the process so far, in kilobytes (0 unknown).
    static long peakResidentKilobytes();

    // Resident set size of the process now (VmRSS), in kilobytes (0 unknown).
    static long residentKilobytes();
    // The VmRSS line's kilobytes in the text of a /proc/<pid>/status file; 0
    // when there is none.
    static long parseResidentKilobytes(const std::string& statusText);

    // Logs "first frame after N ms, peak resident memory M MB" the first
    // time it is called (the frame loop calls it after every swap).
    static void logFirstFrame();

    // The start time field of a /proc/<pid>/stat line, in clock ticks since
    // boot; -1 when the line cannot be read. The command name in parentheses
    // may itself hold blanks and parentheses.
    static std::int64_t parseStartTicks(const std::string& statLine);
};

}  // namespace democore
