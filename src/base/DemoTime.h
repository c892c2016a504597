#pragma once
// The demo clock as the lower layers read it (sync records, spline lookups).
// The layer that owns the clock installs its reader; until then the time is 0.

namespace democore {

using DemoTimeSource = int (*)();

void setDemoTimeSource(DemoTimeSource source);
// Milliseconds of demo time, from the installed reader.
int currentDemoTime();

}  // namespace democore
