#pragma once
// What the entry point takes from the system before anything else: the
// command-line arguments as UTF-8, and the console it was started from for
// its standard output. The system's form lives in ProcessStartPosix.cpp and
// ProcessStartWindows.cpp.

#include <string>
#include <vector>

namespace democore {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// A Windows program without a console window of its own (it opens none when
// double-clicked) writes to the console of the shell that started it, when
// there is one and its output is not already redirected. Nothing to do
// elsewhere.
void useParentConsole();

}  // namespace democore
