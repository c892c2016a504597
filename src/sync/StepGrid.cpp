// Fixed 10 ms simulation grid: which update steps a frame takes.

#include "sync/StepGrid.h"

namespace democore {

bool StepGrid::takeStep(int time, int& stepTime)
{
    if (time - lastStep < kStepMs)
        return false;
    lastStep += kStepMs;
    stepTime = lastStep;
    return true;
}

}  // namespace democore
