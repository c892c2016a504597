#pragma once
// A lost display connection (the X server ended or was killed) ends the
// program with a log line. Left to the default, Xlib calls exit(), whose
// static destructors close the window over the dead connection and spin
// there for ever. Windows has no display connection to lose: there the call
// does nothing.

namespace democore {

// Install once the X11 video driver is up; harmless with any other driver.
void quitOnLostDisplay();

}  // namespace democore
