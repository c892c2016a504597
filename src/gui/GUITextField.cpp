// Text field: word wrapping for display, cursor editing for one line.

#include "gui/GUITextField.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "platform/KeyCodes.h"

namespace demogui {

// Holds its text as a list of lines that setText fills and draw shows, while onKey edits only the
// first line, at cursor. setText reads the wrapped flag and the width, so both must be set before
// it. A click or startEditing turns editing on; hasFocus reports that to the window, which then
// passes typed keys here until Return turns it off.
GUITextField::GUITextField(GUIWindow* owner, const std::string& widgetName) : GUIWidget(owner, widgetName) {}

void GUITextField::setText(const std::string& text)
{
    lines.clear();
    if (wrapped) {
        // Text that fits is kept as given, without the trailing blank that packing adds to each
        // line.
        if (textWidth(text) < static_cast<float>(width)) {
            lines.push_back(text);
            return;
        }
        std::vector<std::string> words;
        democore::splitWords(text, words);
        std::string line;
        for (const std::string& word : words) {
            const std::string longer = line + word + " ";
            // The trailing blank counts towards the width. At 6 pixels a character and width 60,
            // "alpha beta " needs 66, so "beta " starts a new line. The empty-line test accepts a
            // word wider than the field, which then gets a line to itself.
            if (line.empty() || textWidth(longer) <= static_cast<float>(width)) {
                line = longer;
            } else {
                lines.push_back(line);
                line = word + " ";
            }
        }
        // The loop stores a line only when the next word overflows it, so the last one is still
        // pending here. Text without words leaves lines empty.
        if (!line.empty())
            lines.push_back(line);
        return;
    }
    lines.push_back(text);
    growToText();
    // A shorter text may end before the old cursor.
    cursor = std::min(cursor, static_cast<int>(text.size()));
}

std::string GUITextField::getText() const
{
    return lines.empty() ? std::string() : lines.front();
}

void GUITextField::growToText()
{
    // The field only ever widens; deleting text does not shrink it.
    const int wanted = static_cast<int>(textWidth(getText())) + 10;
    width = std::max(width, wanted);
}

void GUITextField::startEditing()
{
    editing = true;
    cursor = wrapped ? 0 : static_cast<int>(getText().size());
}

void GUITextField::onLeftPress()
{
    editing = true;
    if (wrapped)
        return;
    const std::string text = getText();
    const float clickX = static_cast<float>(getGUIInput().mouseX - x);
    cursor = 0;
    // Steps on while the text before the cursor ends at or left of the click. In "abcd" at 6
    // pixels a character, a click at 7 passes widths 0 and 6, stops at 12 and gives cursor 2. The
    // cast to int makes the bound -1 for empty text, so the cursor stays 0.
    while (cursor < static_cast<int>(text.size()) - 1 &&
           textWidth(text.substr(0, static_cast<size_t>(cursor))) <= clickX)
        ++cursor;
}

void GUITextField::onKey(int code)
{
    if (!editable)
        return;
    democore::logLine("textfield keypress = " + std::to_string(code));
    // front() needs an existing line, and a field that never had its text set has none.
    if (lines.empty())
        lines.emplace_back();
    std::string& line = lines.front();
    switch (code) {
    case democore::vk::Backspace:
        if (!wrapped && !line.empty() && cursor > 0) {
            for (size_t i = 0; i < line.size(); ++i)
                democore::logLine("string[" + std::to_string(i) + "] = " + std::string(1, line[i]));
            // The cursor stands between characters, so the one before it has index cursor - 1:
            // "abc" with cursor 2 becomes "ac" with cursor 1.
            line.erase(static_cast<size_t>(cursor - 1), 1);
            --cursor;
        }
        break;
    case democore::vk::Return:
        // hasFocus turns false with this, and GUIWindow::handleInput then drops the field as its
        // focus.
        editing = false;
        break;
    // Listed so that these keys do not reach the default case, which would insert their codes as
    // characters.
    case democore::vk::PageUp:
    case democore::vk::PageDown:
    case democore::vk::End:
    case democore::vk::Home:
    case democore::vk::Up:
    case democore::vk::Down:
    case democore::vk::Insert:
        break;
    case democore::vk::Left:
        cursor = std::max(0, cursor - 1);
        break;
    case democore::vk::Right:
        if (!wrapped)
            cursor = std::min(cursor + 1, static_cast<int>(line.size()));
        break;
    case democore::vk::Delete:
        // With the cursor after the last character there is nothing to delete.
        if (!wrapped && cursor >= 0 && cursor < static_cast<int>(line.size()))
            line.erase(static_cast<size_t>(cursor), 1);
        break;
    default: {
        // The low byte of the key code is taken as the character and Shift picks its case: code 65
        // gives "a", or "A" with Shift. It is unsigned because toupper and tolower do not accept
        // negative values.
        const unsigned char base = static_cast<unsigned char>(code & 0xff);
        const bool shift = guiKeyHeld(democore::vk::Shift);
        const char character = static_cast<char>(shift ? std::toupper(base) : std::tolower(base));
        // insert throws when the position lies past the end of the string.
        cursor = std::max(0, std::min(cursor, static_cast<int>(line.size())));
        line.insert(static_cast<size_t>(cursor), 1, character);
        ++cursor;
        break;
    }
    }
    growToText();
}

void GUITextField::draw()
{
    const GUIColors& colors = getGUIColors();
    if (editable)
        GUIWidget::drawFrame();
    const GUIColor& color = enabled ? colors.text : colors.textDisabled;
    for (size_t i = 0; i < lines.size(); ++i) {
        drawText(static_cast<float>(x + 2),
                 static_cast<float>(y) + static_cast<float>(height) / 2.0f - 1.0f +
                     static_cast<float>(rows(static_cast<int>(i))),
                 lines[i], color, kTextCenteredY);
    }
    if (editing && !wrapped) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        // The caret blinks once a second: full for 500 ms, then faint for 500 ms.
        const float alpha = ms % 1000 < 500 ? 1.0f : 0.1f;
        const std::string text = getText();
        const size_t before = std::min(static_cast<size_t>(std::max(0, cursor)), text.size());
        // Uses the same 2-pixel inset as the text, so the caret stays between the characters.
        const float cx = static_cast<float>(x + 2) + textWidth(text.substr(0, before));
        setColor(GUIColor{1.0f, 0.0f, 0.0f, alpha});
        drawLine(cx, static_cast<float>(y), cx, static_cast<float>(y + height));
    }
}

}  // namespace demogui
