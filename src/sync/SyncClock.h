#pragma once
// The demo time (ms) that the synchronisation records are read against.

namespace democore {

int syncDemoTime();

}  // namespace democore
