#pragma once
// Ctrl+C as a request instead of an abrupt end: the first one (SIGINT or
// SIGTERM, or the console's Ctrl+C event on Windows) only sets a flag that
// the frame loop reads; a second one ends the process as usual.

namespace democore {

// Install before the window system starts (it leaves a handler in place).
void installInterruptHandler();

// A Ctrl+C arrived since the handler was installed.
bool interruptRequested();

// The exit code that tells the request's signal: 128 + its number (130 for
// Ctrl+C, 143 for SIGTERM); 130 when none arrived.
int interruptExitCode();

}  // namespace democore
