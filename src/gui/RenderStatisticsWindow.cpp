// Render statistics panel: this frame's counters (the GUI draws after the scenes).

#include "gui/RenderStatisticsWindow.h"

#include "gui/GUIDrawing.h"
#include "gui/GUIManager.h"
#include "render/RenderStatistics.h"

namespace demogui {

std::vector<std::string> RenderStatisticsWindow::lines() const
{
    // The manager keeps the counters as they stood when the GUI began to
    // draw, so the GUI's own text does not count as scene texture binds.
    const democore::RenderStatistics& counters =
        manager ? manager->getFrameStatistics() : democore::getRenderStatistics();
    return {"meshes drawn = " + std::to_string(counters.meshesDrawn),
            "meshes culled = " + std::to_string(counters.meshesCulled),
            "shaders bound = " + std::to_string(counters.shadersBound),
            "textures bound = " + std::to_string(counters.texturesBound),
            "materials bound = " + std::to_string(counters.materialsBound)};
}

void RenderStatisticsWindow::draw()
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
