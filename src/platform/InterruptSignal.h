#pragma once
// Ctrl+C as a request instead of an abrupt end: the first one (SIGINT, or the
// console's Ctrl+C event on Windows) only sets a flag that the frame loop
// reads; a second one ends the process as usual.

namespace democore {

// Install before the window system starts (it leaves a handler in place).
void installInterruptHandler();

// A Ctrl+C arrived since the handler was installed.
bool interruptRequested();

}  // namespace democore
