#pragma once
// Push button; a click (left release over it) reaches the window as onButton(name).

#include "gui/GUIWidget.h"

namespace demogui {

class GUIButton : public GUIWidget {
public:
    GUIButton(GUIWindow* owner, const std::string& widgetName, const std::string& text);

    void setLabel(const std::string& text) { label = text; }
    const std::string& getLabel() const { return label; }

    void draw() override;
    void drawFrame() override;

private:
    std::string label;
};

}  // namespace demogui
