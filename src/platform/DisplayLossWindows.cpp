// Windows keeps the desktop inside the system, not behind a connection that
// can break, so there is nothing to watch for.

#include "platform/DisplayLoss.h"

namespace democore {

void quitOnLostDisplay() {}

}  // namespace democore
