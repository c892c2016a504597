#pragma once
// Horizontal slider over [minimum, maximum]; pressing or dragging sets the
// value from the mouse position, the left edge giving the minimum and the
// last pixel column the maximum.

#include "gui/GUIWidget.h"

namespace demogui {

class GUISlider : public GUIWidget {
public:
    GUISlider(GUIWindow* owner, const std::string& widgetName, float minimumValue, float maximumValue,
              float initialValue, const std::string& text);

    // Stores the range, then setValue(v).
    void setRange(float minimumValue, float maximumValue, float v);
    // Clamped into the range; the knob position follows.
    void setValue(float v);
    float getValue() const { return value; }
    float getPosition() const { return position; }
    float getMinimum() const { return minimum; }
    float getMaximum() const { return maximum; }
    void setLabel(const std::string& text) { label = text; }

    void onLeftPress() override;
    void onLeftHeld() override;
    void draw() override;
    void drawFrame() override;

private:
    void followMouse();

    float position = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float value = 0.0f;
    std::string label;
};

}  // namespace demogui
