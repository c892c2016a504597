// Confirmation dialog: a question with "yes" and "no".

#include "gui/GUIConfirmationDialog.h"

#include "gui/GUIStyle.h"

namespace demogui {

// Lays out a yes/no question; a button press stores the answer and sets finished, which
// handleInput() reports to the manager so that it collects the result.
void GUIConfirmationDialog::init()
{
    // Leaves a 10 pixel margin outside each button: at width 200 both are 80 wide, starting at 10
    // and 110.
    const int buttonWidth = width / 2 - 20;
    addTextField("textfield_text", 10, 10, "empty");
    addButton("button_yes", 10, height - 3 * rows(1) / 2, "yes", buttonWidth);
    addButton("button_no", width - buttonWidth - 10, height - 3 * rows(1) / 2, "no", buttonWidth);
}

void GUIConfirmationDialog::open()
{
    finished = false;
    setText("are you sure?");
}

void GUIConfirmationDialog::onButton(const std::string& name)
{
    if (name == "button_yes") {
        answer = 1;
        finished = true;
    } else if (name == "button_no") {
        answer = 0;
        finished = true;
    }
}

}  // namespace demogui
