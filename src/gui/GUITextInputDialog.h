#pragma once
// One editable line with an "ok" button; its result is the edited text.
// Typing anywhere over the dialog edits the line; Enter only ends editing.

#include "gui/GUIDialog.h"

namespace demogui {

class GUITextInputDialog : public GUIDialog {
public:
    void init() override;
    void open() override;
    std::string getResult() const override { return dialogText; }
    void onButton(const std::string& name) override;
    void onKey(int code) override;
    bool handleInput() override;
};

}  // namespace demogui
