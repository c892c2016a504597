#pragma once
// Base of every GUI piece: a rectangle in window pixels (origin top left,
// y down) with the mouse, key and dialog callbacks, all doing nothing here.

#include <string>

namespace demogui {

class GUIComponent {
public:
    virtual ~GUIComponent() = default;

    virtual void setPosition(int px, int py);
    virtual void setSize(int w, int h);
    virtual void setWidth(int w);
    virtual void setHeight(int h);
    // Fits the size to the content.
    virtual void layout() {}
    virtual void setBounds(int px, int py, int w, int h);
    // x <= px < x + width and y <= py < y + height.
    virtual bool contains(int px, int py) const;

    virtual void onLeftPress() {}
    virtual void onRightPress() {}
    virtual void onLeftRelease() {}
    virtual void onRightRelease() {}
    virtual void onLeftHeld() {}
    virtual void onRightHeld() {}
    virtual void onWheel() {}
    virtual void onKey(int /*code*/) {}
    // A dialog this component opened has finished: its name and its result.
    virtual void onDialogResult(const std::string& /*text*/, const std::string& /*result*/) {}

    virtual bool isEditable() const { return false; }
    virtual bool acceptsText() const { return false; }
    // True while the component wants the typed keys.
    virtual bool hasFocus() const { return false; }

    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

protected:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace demogui
