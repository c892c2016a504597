// Holds the installed reader of the demo clock.

#include "base/DemoTime.h"

namespace democore {

namespace {
DemoTimeSource installedSource = nullptr;
}

void setDemoTimeSource(DemoTimeSource source)
{
    installedSource = source;
}

int currentDemoTime()
{
    return installedSource ? installedSource() : 0;
}

}  // namespace democore
