// Push button: face lit while the mouse is over it, label centred.

#include "gui/GUIButton.h"

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"

namespace demogui {

// Paints a push button in two steps: draw() has drawFrame() fill the face and add the base class
// frame, then puts the label on top. The face colour is picked at each draw from the enabled flag
// and the shared mouse position, so no hover state is stored.
GUIButton::GUIButton(GUIWindow* owner, const std::string& widgetName, const std::string& text)
    : GUIWidget(owner, widgetName), label(text)
{}

void GUIButton::drawFrame()
{
    const GUIColors& colors = getGUIColors();
    const GUIInput& input = getGUIInput();
    // Disabled is tested first, so such a button does not light up under the mouse.
    if (!enabled)
        setColor(colors.faceDisabled);
    else if (contains(input.mouseX, input.mouseY))
        setColor(colors.faceHover);
    else
        setColor(colors.face);
    fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    GUIWidget::drawFrame();
}

void GUIButton::draw()
{
    drawFrame();
    const GUIColors& colors = getGUIColors();
    drawText(static_cast<float>(x) + static_cast<float>(width) / 2.0f,
             static_cast<float>(y) + static_cast<float>(height) / 2.0f - 1.0f, label,
             enabled ? colors.text : colors.textDisabled, kTextCentered);
}

}  // namespace demogui
