#pragma once
// Text display and one-line editor. Unwrapped fields hold one line and grow
// to fit it; wrapped fields pack their text into lines at blanks. A click
// starts editing (the field then keeps the keyboard) and Enter ends it.

#include <vector>

#include "gui/GUIWidget.h"

namespace demogui {

class GUITextField : public GUIWidget {
public:
    GUITextField(GUIWindow* owner, const std::string& widgetName);

    void setText(const std::string& text);
    // The first line ("" when there is none).
    std::string getText() const;
    const std::vector<std::string>& getLines() const { return lines; }
    void setEditable(bool flag) { editable = flag; }
    void setWrapped(bool flag) { wrapped = flag; }
    bool isWrapped() const { return wrapped; }
    bool isEditing() const { return editing; }
    int getCursor() const { return cursor; }
    // Editing on; the cursor at the start of a wrapped field, after the text otherwise.
    void startEditing();

    void onLeftPress() override;
    void onKey(int code) override;
    bool isEditable() const override { return editable; }
    bool acceptsText() const override { return true; }
    bool hasFocus() const override { return editing; }
    void draw() override;

private:
    void growToText();

    int cursor = 0;
    bool editable = false;
    bool editing = false;
    bool wrapped = false;
    std::vector<std::string> lines;
};

}  // namespace demogui
