// General info panel of the developer GUI.

#include "gui/GeneralInfoWindow.h"

#include <algorithm>
#include <sstream>

#include "gui/GUIDrawing.h"
#include "gui/GUIManager.h"
#include "render/DemoSystem.h"
#include "sync/TimelineView.h"
#include "sync/TrackManager.h"

namespace demogui {

// Shows a small text panel with the state of the running demo. Each draw collects the lines afresh
// from the demo system, the track manager and the GUI manager, then fits the panel's height to
// them and prints them from top to bottom; viewName supplies the last line.
std::string viewName(int view)
{
    switch (view) {
    case 1:
        return "timeline view";
    case 2:
        return "spline editor view";
    case 3:
        return "parameter view";
    default:
        return "";
    }
}

std::vector<std::string> GeneralInfoWindow::lines() const
{
    const democore::DemoSystem& system = democore::getDemoSystem();
    std::ostringstream fps;
    // A stream prints a floating-point 60 as "60", where std::to_string would give "60.000000".
    fps << system.getFps();
    // Without a manager or a demo the panel still fills all its lines, with end time 0 and the
    // loop off.
    const democore::TimelineView* demo = manager ? manager->getDemo() : nullptr;
    const int endTime = demo ? demo->getEndTime() : 0;
    const std::string loop = demo && demo->hasLoop()
                                 ? std::to_string(demo->getLoopStart()) + " - " + std::to_string(demo->getLoopEnd())
                                 : "off";
    return {"fps = " + fps.str(),
            "time = " + std::to_string(system.getTime()),
            "demo end = " + std::to_string(endTime),
            "jump time = " + std::to_string(system.getJumpTime()),
            "loop = " + loop,
            "sync = " + democore::getTrackManager().getEditorState(),
            viewName(manager ? manager->getCurrentView() : 1)};
}

void GeneralInfoWindow::draw()
{
    const std::vector<std::string> shown = lines();
    // The height only grows, and is set before the frame is drawn so that the frame encloses the
    // text. Seven lines of 11 pixels need 77 + 8 = 85, more than an initial 72.
    setHeight(std::max(height, static_cast<int>(static_cast<float>(shown.size()) * lineHeight()) + 8));
    drawFrame();
    float lineY = static_cast<float>(y + 2);
    for (const std::string& line : shown) {
        drawText(static_cast<float>(x + 4), lineY, line, kTextPlain);
        lineY += lineHeight();
    }
    drawWidgets();
}

}  // namespace demogui
