// Replaces Xlib's fatal-error handler with one that logs and ends the process
// at once, without running exit handlers that would talk to the dead server.

#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "base/Log.h"

namespace democore {

namespace {

int quitAfterDisplayLoss(Display*)
{
    logLine("display connection lost, quitting");
    _exit(1);
}

}  // namespace

void quitOnLostDisplay()
{
    XSetIOErrorHandler(quitAfterDisplayLoss);
}

}  // namespace democore
