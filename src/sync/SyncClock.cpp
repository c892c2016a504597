// Reads the demo clock for the synchronisation records, so that their
// arithmetic stays in functions that take the time as an argument.

#include "sync/SyncClock.h"

#include "base/DemoTime.h"

namespace democore {

int syncDemoTime()
{
    return currentDemoTime();
}

}  // namespace democore
