#pragma once
// List of (label, value) items with one selected; a click selects the row
// under the mouse and a typed letter the first item starting with it.

#include "gui/GUIWidget.h"

namespace demogui {

class GUIListBox : public GUIWidget {
public:
    GUIListBox(GUIWindow* owner, const std::string& widgetName, const GUIItems& entries, int selectedIndex,
               const std::string& titleText);

    void setItems(const GUIItems& entries, int selectedIndex);
    // Negative or empty list: 0; past the end: the last index.
    void select(int index);
    int getSelected() const { return selected; }
    // The value of the selected item; 0 for an empty list.
    int getSelectedValue() const;
    void setTitle(const std::string& text) { title = text; }
    const GUIItems& getItems() const { return items; }

    // Width: widest label or title + 8; height: a row per item, plus one for a title.
    void layout() override;
    void onLeftPress() override;
    void onKey(int code) override;
    bool hasFocus() const override { return false; }
    void draw() override;

private:
    int titleRows() const;

    GUIItems items;
    int selected = 0;
    std::string title;
};

}  // namespace demogui
