// SIGINT handler for offline rendering: a flag, and the default action for
// a second Ctrl+C.

#include "platform/InterruptSignal.h"

#include <signal.h>

namespace democore {

namespace {

volatile sig_atomic_t interrupted = 0;

void onInterrupt(int signalNumber)
{
    if (interrupted) {
        // Asked twice: stop now (signal and raise are async-signal-safe).
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    interrupted = 1;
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
}

bool interruptRequested()
{
    return interrupted != 0;
}

}  // namespace democore
