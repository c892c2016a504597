#pragma once
// Read-only strip that shows, around the current demo time (100 ms per
// pixel, now at the screen's centre), the timeline entries, the events and
// the trigger lists as bars, with the end time and the jump time.

#include "gui/GUIWindow.h"

namespace democore {
class Demo;
}

namespace demogui {

class TimelineWindow : public GUIWindow {
public:
    void init() override {}
    void draw() override;
    void setDemo(democore::Demo* shown) { demo = shown; }

    // Screen x of a time on the axis.
    static int timeToX(int time, int now, int screenWidth);

private:
    democore::Demo* demo = nullptr;
};

}  // namespace demogui
