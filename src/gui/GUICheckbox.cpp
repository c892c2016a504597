// Check box: a square that shows its two diagonals when checked.

#include "gui/GUICheckbox.h"

#include "gui/GUIDrawing.h"

namespace demogui {

// Keeps one flag that a left press flips and draw() turns into a crossed or empty square, with the
// label to its right in the same colour. The owner reads the state through isChecked().
GUICheckbox::GUICheckbox(GUIWindow* owner, const std::string& widgetName, const std::string& text)
    : GUIWidget(owner, widgetName), label(text)
{}

void GUICheckbox::onLeftPress()
{
    checked = !checked;
}

void GUICheckbox::draw()
{
    const GUIColors& colors = getGUIColors();
    const GUIColor& color = enabled ? colors.text : colors.textDisabled;
    setGUILineWidth(1.0f);
    setColor(color);
    // The height alone sets the square: a 16 pixel high widget gets a side of 14, inset by one
    // pixel.
    const float side = static_cast<float>(height - 2);
    const float left = static_cast<float>(x + 1);
    const float top = static_cast<float>(y + 1);
    drawRect(left, top, side, side);
    if (checked) {
        drawLine(left, top, left + side, top + side);
        drawLine(left + side, top, left, top + side);
    }
    drawText(static_cast<float>(x) + static_cast<float>(width) / 2.0f + 8.0f,
             static_cast<float>(y) + static_cast<float>(height) / 2.0f - 1.0f, label, color, kTextCentered);
}

}  // namespace demogui
