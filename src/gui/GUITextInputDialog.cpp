// Text-input dialog: an editable line that starts out in editing.

#include "gui/GUITextInputDialog.h"

#include "gui/GUIStyle.h"
#include "gui/GUITextField.h"

namespace demogui {

void GUITextInputDialog::init()
{
    addButton("button_ok", 10, height - 3 * rows(1) / 2, "ok", width - 20);
    GUITextField* field = addTextField("textfield_text", 10, rows(1), width - 20, rows(1), "");
    field->setWrapped(false);
    field->setEditable(true);
    field->setText("empty");
}

void GUITextInputDialog::open()
{
    finished = false;
    setText("replace this text");
    if (GUITextField* field = find<GUITextField>("textfield_text")) {
        field->startEditing();
        // The field has the keyboard from the start, wherever the mouse is
        // over the dialog.
        focus = field;
    }
}

void GUITextInputDialog::onButton(const std::string& name)
{
    if (name == "button_ok")
        finished = true;
}

void GUITextInputDialog::onKey(int code)
{
    if (isMouseOverWidget())
        return;
    if (GUITextField* field = find<GUITextField>("textfield_text"))
        field->onKey(code);
}

bool GUITextInputDialog::handleInput()
{
    GUIWindow::handleInput();
    if (GUITextField* field = find<GUITextField>("textfield_text"))
        dialogText = field->getText();
    return finished;
}

}  // namespace demogui
