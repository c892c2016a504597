// Reads the demo clock for the synchronisation records, so that their
// arithmetic stays in functions that take the time as an argument.

#include "sync/SyncClock.h"

#include "core/DemoSystem.h"

namespace democore {

int syncDemoTime() { return getDemoSystem().getTime(); }

}  // namespace democore
