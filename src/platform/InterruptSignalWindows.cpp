// Console control handler for offline rendering: the first Ctrl+C or
// Ctrl+Break sets a flag, a second one ends the process as usual. Closing
// the console window or logging off is left to the default.

#include "platform/InterruptSignal.h"

#include <windows.h>

#include <atomic>

namespace democore {

namespace {

std::atomic<bool> interrupted{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    // Asked twice: the default handler ends the process.
    return interrupted.exchange(true) ? FALSE : TRUE;
}

}  // namespace

void installInterruptHandler()
{
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

bool interruptRequested()
{
    return interrupted.load();
}

int interruptExitCode()
{
    return 130;  // Ctrl+C and Ctrl+Break alike, as a Posix shell reports Ctrl+C
}

}  // namespace democore
