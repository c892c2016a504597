// Holds the installed reader of the demo clock and the moment of the
// simulation step that is running, if any.

#include "base/DemoTime.h"

namespace democore {

namespace {
DemoTimeSource installedSource = nullptr;
bool stepRunning = false;
int stepTime = 0;
}  // namespace

void setDemoTimeSource(DemoTimeSource source)
{
    installedSource = source;
}

int currentDemoTime()
{
    if (stepRunning)
        return stepTime;
    return installedSource ? installedSource() : 0;
}

void setStepTime(int ms)
{
    stepRunning = true;
    stepTime = ms;
}

void clearStepTime()
{
    stepRunning = false;
}

}  // namespace democore
