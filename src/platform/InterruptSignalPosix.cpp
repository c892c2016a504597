// SIGINT and SIGTERM handler for offline rendering: a flag, and the default
// action for a second request.

#include "platform/InterruptSignal.h"

#include <signal.h>

namespace democore {

namespace {

// The signal number of the first request, 0 before one.
volatile sig_atomic_t interrupted = 0;

void onInterrupt(int signalNumber)
{
    if (interrupted) {
        // Asked twice: stop now (signal and raise are async-signal-safe).
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    interrupted = signalNumber;
}

}  // namespace

void installInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Blocking writes resume after the handler; the loop polls the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    // A job engine's or init system's stop finishes the file as Ctrl+C does.
    sigaction(SIGTERM, &action, nullptr);
}

bool interruptRequested()
{
    return interrupted != 0;
}

int interruptExitCode()
{
    return 128 + (interrupted != 0 ? static_cast<int>(interrupted) : SIGINT);
}

}  // namespace democore
