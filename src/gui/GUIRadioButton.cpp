// Radio-button group: clamped selection, a click picks the row under the mouse.

#include "gui/GUIRadioButton.h"

#include <algorithm>

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"

namespace demogui {

// Keeps one index into a list of label/value pairs; clicks, selectNext and select move it, and
// draw marks it with a filled circle. The constructor does not measure anything, so layout has to
// follow it, as GUIWindow::addRadioButtons does after setBounds, while setItems runs layout
// itself. layout, onLeftPress and draw all use titleRows as the offset of the first option and
// must keep agreeing on it.
GUIRadioButton::GUIRadioButton(GUIWindow* owner, const std::string& widgetName, const GUIItems& entries,
                               int selectedIndex, const std::string& titleText)
    : GUIWidget(owner, widgetName), options(entries), title(titleText)
{
    select(selectedIndex);
}

void GUIRadioButton::setItems(const GUIItems& entries, int selectedIndex)
{
    options = entries;
    select(selectedIndex);
    layout();
}

void GUIRadioButton::select(int index)
{
    // The cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. The outer max then leaves selected at 0. With three options, 7 becomes 2 and -4
    // becomes 0.
    const int last = static_cast<int>(options.size()) - 1;
    selected = std::max(0, std::min(index, last));
}

void GUIRadioButton::selectNext()
{
    // Without options the modulo below would divide by zero.
    if (options.empty())
        return;
    selected = (selected + 1) % static_cast<int>(options.size());
}

int GUIRadioButton::getSelectedValue() const
{
    // selected is 0 even for an empty list, so it is no valid index there.
    if (options.empty())
        return 0;
    return options[static_cast<size_t>(selected)].second;
}

// The result is a height in pixels, not a count of rows.
int GUIRadioButton::titleRows() const
{
    return title.empty() ? 0 : rows(1);
}

// Replaces the width and height given to setBounds. With the 6 x 11 fallback cell, a widest label
// of 5 characters gives 30 + 22 - 4 = 48 pixels, and three options with a title give 45 + 15 = 60.
void GUIRadioButton::layout()
{
    float widest = textWidth(title);
    for (const GUIItem& option : options)
        widest = std::max(widest, textWidth(option.first));
    width = static_cast<int>(widest + 2.0f * lineHeight() - 4.0f);
    height = rows(static_cast<int>(options.size())) + titleRows();
}

void GUIRadioButton::onLeftPress()
{
    // At least 1, since it is the divisor below. With 15-pixel rows and a title, a click 40 pixels
    // down gives (40 - 15) / 15 = 1, the second option.
    const int rowHeight = std::max(1, rows(1));
    // The click may land on the title row; the clamp keeps it on an option.
    select((getGUIInput().mouseY - y - titleRows()) / rowHeight);
}

void GUIRadioButton::draw()
{
    const GUIColors& colors = getGUIColors();
    setColor(enabled ? colors.face : colors.faceDisabled);
    fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    drawFrame();
    const GUIColor& color = enabled ? colors.text : colors.textDisabled;
    if (!title.empty())
        drawText(static_cast<float>(x + 3), static_cast<float>(y + 2), title, color, kTextPlain);
    const float rowHeight = static_cast<float>(rows(1));
    for (size_t i = 0; i < options.size(); ++i) {
        const float top = static_cast<float>(y + titleRows() + rows(static_cast<int>(i)));
        drawText(static_cast<float>(x) + lineHeight() - 1.0f + 6.0f, top, options[i].first, color, kTextPlain);
        const float cx = static_cast<float>(x) + rowHeight / 2.0f + 1.0f;
        const float cy = top + rowHeight / 2.0f;
        setColor(color);
        drawCircle(cx, cy, 0.3f * rowHeight);
        // The dot's radius is 2 pixels smaller, which leaves a gap inside the ring.
        if (static_cast<int>(i) == selected)
            fillCircle(cx, cy, 0.3f * rowHeight - 2.0f);
    }
}

}  // namespace demogui
