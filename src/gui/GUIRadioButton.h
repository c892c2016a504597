#pragma once
// A group of (label, value) options of which exactly one is selected.

#include "gui/GUIWidget.h"

namespace demogui {

class GUIRadioButton : public GUIWidget {
public:
    GUIRadioButton(GUIWindow* owner, const std::string& widgetName, const GUIItems& entries, int selectedIndex,
                   const std::string& titleText);

    void setItems(const GUIItems& entries, int selectedIndex);
    // Clamped to 0..count - 1.
    void select(int index);
    // The next option, wrapping to the first after the last.
    void selectNext();
    int getSelected() const { return selected; }
    // The value of the selected option; 0 without options.
    int getSelectedValue() const;
    void setTitle(const std::string& text) { title = text; }
    const GUIItems& getItems() const { return options; }

    void layout() override;
    void onLeftPress() override;
    void draw() override;

private:
    int titleRows() const;

    GUIItems options;
    int selected = 0;
    std::string title;
};

}  // namespace demogui
