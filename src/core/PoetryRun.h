#pragma once
// The poetry disk as a whole program run: start-up, frame loop, teardown.

#include "core/CommandLine.h"

namespace poemdisk {

// The poetry disk's own script.
constexpr const char* kPoetryScriptPath = "data/poetry.txt";

// Runs the poetry disk from the current directory's data/ (the caller has
// entered the data root). Honours the display options and frame capture of
// the command line. Returns the process exit code: 0 after Escape on the
// index, a closed window or a cancelled dialog; 1 when no window could be
// opened or captured frames are missing.
int runPoetryDisk(const democore::CommandLineOptions& options);

}  // namespace poemdisk
