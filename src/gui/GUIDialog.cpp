// Common part of the modal dialogs: the text, the finished flag, drawing.

#include "gui/GUIDialog.h"

#include "gui/GUITextField.h"

namespace demogui {

void GUIDialog::setText(const std::string& text)
{
    dialogText = text;
    if (GUITextField* field = find<GUITextField>("textfield_text"))
        field->setText(text);
}

bool GUIDialog::handleInput()
{
    GUIWindow::handleInput();
    return finished;
}

void GUIDialog::draw()
{
    drawFrame();
    drawWidgets();
}

}  // namespace demogui
