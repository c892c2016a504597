// Info dialog: wrapped message text and "ok".

#include "gui/GUIInfoDialog.h"

#include "gui/GUIStyle.h"
#include "gui/GUITextField.h"

namespace demogui {

// Shows a wrapped message with a single ok button, whose press sets finished and so ends the
// dialog.
void GUIInfoDialog::init()
{
    addButton("button_ok", 10, height - 3 * rows(1) / 2, "ok", width - 20);
    GUITextField* field = addTextField("textfield_text", 10, 0, width - 20, height - 40, "");
    field->setWrapped(true);
    field->setText("empty");
}

void GUIInfoDialog::open()
{
    finished = false;
    // Replaces any earlier message, so a caller's own text has to be set after openDialog().
    setText("this is info text?");
}

void GUIInfoDialog::onButton(const std::string& name)
{
    if (name == "button_ok")
        finished = true;
}

}  // namespace demogui
