// The common part of the GUI controls: placement relative to the window.

#include "gui/GUIWidget.h"

#include "gui/GUIDrawing.h"
#include "gui/GUIWindow.h"

namespace demogui {

// Turns window-relative placement into absolute pixels and draws the shared outline. The window's
// position is added once, when setBounds is called: 10,20 in a window at 100,50 is stored as
// 110,70. Without a window the offset is zero.
GUIWidget::GUIWidget(GUIWindow* owner, const std::string& widgetName) : window(owner), name(widgetName) {}

void GUIWidget::setBounds(int px, int py, int w, int h)
{
    const int ox = window ? window->getX() : 0;
    const int oy = window ? window->getY() : 0;
    GUIComponent::setBounds(px + ox, py + oy, w, h);
}

void GUIWidget::drawFrame()
{
    setGUILineWidth(1.0f);
    const GUIColors& colors = getGUIColors();
    setColor(enabled ? colors.text : colors.textDisabled);
    drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

}  // namespace demogui
