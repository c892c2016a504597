#pragma once
// The demo clock as the lower layers read it (sync records, spline lookups).
// The layer that owns the clock installs its reader; until then the time is 0.
// While a simulation step runs, the step's own moment stands in for the
// clock, so whatever a step reads is read at the time the step simulates.

namespace democore {

using DemoTimeSource = int (*)();

void setDemoTimeSource(DemoTimeSource source);
// Milliseconds of demo time: the running step's moment, else the installed reader's.
int currentDemoTime();

// The moment of the simulation step about to run; cleared after it.
void setStepTime(int ms);
void clearStepTime();

}  // namespace democore
