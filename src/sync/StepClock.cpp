// Fixed-step accumulator of the timeline: 10 ms steps, at most 30 steps of
// backlog, so catch-up work after a stall, seek or pause stays bounded.

#include "sync/StepClock.h"

#include <cstdlib>

namespace democore {

StepClock::StepClock(int stepMs, int maxStepCount) : step(stepMs), maxSteps(maxStepCount) {}

void StepClock::update(int time)
{
    // A backward seek counts as elapsed time too: the scene still gets steps.
    lastDelta = std::abs(time - lastTime);
    lastTime = time;
    accumulated += lastDelta;
    const int cap = step * maxSteps;
    if (accumulated > cap)
        accumulated = cap;
}

bool StepClock::takeStep()
{
    if (step <= 0 || accumulated <= step)
        return false;
    accumulated -= step;
    return true;
}

}  // namespace democore
