// Slider: maps the mouse column to a value in the slider's range.

#include "gui/GUISlider.h"

#include <algorithm>

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"

namespace demogui {

// Stores its setting twice: as value, in the units of the range, and as position, the knob's
// fraction from 0 to 1. setValue derives position from value, while followMouse goes the other way
// for presses and drags, so a change to either must update both. draw places the knob from
// position alone.
GUISlider::GUISlider(GUIWindow* owner, const std::string& widgetName, float minimumValue, float maximumValue,
                     float initialValue, const std::string& text)
    : GUIWidget(owner, widgetName), label(text)
{
    setRange(minimumValue, maximumValue, initialValue);
}

void GUISlider::setRange(float minimumValue, float maximumValue, float v)
{
    // The range has to be stored first, because setValue clamps against it.
    minimum = minimumValue;
    maximum = maximumValue;
    setValue(v);
}

void GUISlider::setValue(float v)
{
    // minimum may be larger than maximum, which reverses the slider, so the clamp sorts the two
    // first. For a range of 10 to 0, the value 2.5 lies at (2.5 - 10) / (0 - 10) = 0.75.
    const float low = std::min(minimum, maximum);
    const float high = std::max(minimum, maximum);
    value = std::max(low, std::min(v, high));
    // An empty range has nowhere to move the knob.
    position = maximum != minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
}

void GUISlider::followMouse()
{
    // width - 1 lets the last pixel column reach exactly 1, and the lower bound of 1 avoids
    // dividing by zero on very narrow sliders. With width 101 and the mouse 25 pixels in, position
    // is 0.25, which is 2 in a range of 0 to 8.
    const int span = std::max(1, width - 1);
    position = static_cast<float>(getGUIInput().mouseX - x) / static_cast<float>(span);
    position = std::max(0.0f, std::min(position, 1.0f));
    value = minimum + position * (maximum - minimum);
}

void GUISlider::onLeftPress()
{
    followMouse();
}

void GUISlider::onLeftHeld()
{
    followMouse();
}

void GUISlider::drawFrame()
{
    const GUIColors& colors = getGUIColors();
    setColor(enabled ? colors.face : colors.faceDisabled);
    // The fill must come first, or it would cover the outline and the middle line.
    fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    GUIWidget::drawFrame();
    // A copy, so that halving the alpha does not change the shared colours.
    GUIColor middle = colors.textDisabled;
    middle.a *= 0.5f;
    setColor(middle);
    const float mid = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
    drawLine(static_cast<float>(x), mid, static_cast<float>(x + width), mid);
}

void GUISlider::draw()
{
    drawFrame();
    const GUIColors& colors = getGUIColors();
    const GUIColor& color = enabled ? colors.text : colors.textDisabled;
    drawText(static_cast<float>(x) + static_cast<float>(width) / 2.0f,
             static_cast<float>(y) + static_cast<float>(height) / 2.0f - 1.0f, label, color, kTextCentered);
    setColor(color);
    const float knob = static_cast<float>(x) + position * static_cast<float>(width);
    drawLine(knob, static_cast<float>(y), knob, static_cast<float>(y + height));
}

}  // namespace demogui
