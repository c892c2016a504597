#pragma once
// A modal window: while active it takes all GUI input and is drawn on top.
// open() resets it; handleInput() reports true once it has finished, and the
// manager then hands getResult() to the window that opened it.

#include <string>

#include "gui/GUIWindow.h"

namespace demogui {

class GUIDialog : public GUIWindow {
public:
    virtual void open() = 0;
    virtual std::string getResult() const = 0;

    // Stores the text and shows it in the dialog's "textfield_text".
    void setText(const std::string& text);
    const std::string& getText() const { return dialogText; }
    bool isFinished() const { return finished; }

    bool handleInput() override;
    void draw() override;

protected:
    std::string dialogText;
    bool finished = false;
};

}  // namespace demogui
