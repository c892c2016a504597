#pragma once
// How many processors this process may run on: its affinity, which a job
// runner or `taskset` may have narrowed, not every core of the machine. The
// system's form lives in CpuCountPosix.cpp and CpuCountWindows.cpp.

namespace democore {

// At least 1.
int usableCores();

}  // namespace democore
