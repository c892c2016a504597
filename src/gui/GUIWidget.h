#pragma once
// A control inside one window. Positions given to setBounds are relative to
// the window; the widget stores them in window pixels. Disabled widgets are
// drawn greyed out and get no mouse events.

#include <string>
#include <utility>
#include <vector>

#include "gui/GUIComponent.h"

namespace demogui {

class GUIWindow;

// Entries of list boxes and radio groups: label and integer value.
using GUIItem = std::pair<std::string, int>;
using GUIItems = std::vector<GUIItem>;

class GUIWidget : public GUIComponent {
public:
    GUIWidget(GUIWindow* owner, const std::string& widgetName);

    // Adds the owning window's position.
    void setBounds(int px, int py, int w, int h) override;

    virtual void draw() {}
    virtual void update() {}
    // Line width 1, outline in the enabled or disabled colour.
    virtual void drawFrame();

    bool isEnabled() const { return enabled; }
    void setEnabled(bool flag) { enabled = flag; }
    GUIWindow* getWindow() const { return window; }
    const std::string& getName() const { return name; }

protected:
    bool enabled = true;
    GUIWindow* window = nullptr;
    std::string name;
};

}  // namespace demogui
