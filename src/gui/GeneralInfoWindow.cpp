// General info panel of the developer GUI.

#include "gui/GeneralInfoWindow.h"

#include <sstream>

#include "sync/TimelineView.h"
#include "render/DemoSystem.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIManager.h"

namespace demogui {

std::string viewName(int view)
{
    switch (view) {
    case 1: return "timeline view";
    case 2: return "spline editor view";
    case 3: return "parameter view";
    default: return "";
    }
}

std::vector<std::string> GeneralInfoWindow::lines() const
{
    const democore::DemoSystem& system = democore::getDemoSystem();
    std::ostringstream fps;
    fps << system.getFps();
    const democore::TimelineView* demo = manager ? manager->getDemo() : nullptr;
    const int endTime = demo ? demo->getEndTime() : 0;
    return {"fps = " + fps.str(), "time = " + std::to_string(system.getTime()),
            "demo end = " + std::to_string(endTime), "jump time = " + std::to_string(system.getJumpTime()),
            viewName(manager ? manager->getCurrentView() : 1)};
}

void GeneralInfoWindow::draw()
{
    drawFrame();
    float lineY = static_cast<float>(y + 2);
    for (const std::string& line : lines()) {
        drawText(static_cast<float>(x + 4), lineY, line, kTextPlain);
        lineY += lineHeight();
    }
    drawWidgets();
}

}  // namespace demogui
