// Reads the demo clock for the synchronisation records, so that their
// arithmetic stays in functions that take the time as an argument.

#include "sync/SyncClock.h"

#if __has_include("core/DemoSystem.h")
#include "core/DemoSystem.h"
#define VELLA_SYNC_HAS_CLOCK 1
#endif

namespace democore {

int syncDemoTime() {
#ifdef VELLA_SYNC_HAS_CLOCK
    return getDemoSystem().getTime();
#else
    return 0;
#endif
}

}  // namespace democore
