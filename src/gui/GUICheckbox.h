#pragma once
// Check box with a label; a left press toggles it. Checked at creation.

#include "gui/GUIWidget.h"

namespace demogui {

class GUICheckbox : public GUIWidget {
public:
    GUICheckbox(GUIWindow* owner, const std::string& widgetName, const std::string& text);

    bool isChecked() const { return checked; }
    void setChecked(bool flag) { checked = flag; }
    void setLabel(const std::string& text) { label = text; }
    const std::string& getLabel() const { return label; }

    void onLeftPress() override;
    void draw() override;

private:
    bool checked = true;
    std::string label;
};

}  // namespace demogui
