// List box: selection clamped into the list, keyboard jump by first letter.

#include "gui/GUIListBox.h"

#include <algorithm>
#include <cctype>

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"

namespace demogui {

// Shows labelled values as rows with one of them selected. Clicks and item changes go through
// select(), which clamps, while onKey() stores an index it has just found, so selected is valid
// whenever there are items. Layout, click handling and drawing share one geometry, an optional
// title row followed by a row per item, and must change together. Construction and setTitle()
// compute no size, so layout() has to follow; setItems() calls it itself.
GUIListBox::GUIListBox(GUIWindow* owner, const std::string& widgetName, const GUIItems& entries, int selectedIndex,
                       const std::string& titleText)
    : GUIWidget(owner, widgetName), items(entries), title(titleText)
{
    select(selectedIndex);
}

void GUIListBox::setItems(const GUIItems& entries, int selectedIndex)
{
    items = entries;
    select(selectedIndex);
    layout();
}

void GUIListBox::select(int index)
{
    if (index < 0 || items.empty())
        selected = 0;
    else if (index >= static_cast<int>(items.size()))
        selected = static_cast<int>(items.size()) - 1;
    else
        selected = index;
}

int GUIListBox::getSelectedValue() const
{
    // selected is 0 even for an empty list, so it must not be used as an index without this check.
    if (items.empty())
        return 0;
    return items[static_cast<size_t>(selected)].second;
}

int GUIListBox::titleRows() const
{
    return title.empty() ? 0 : rows(1);
}

void GUIListBox::layout()
{
    float widest = textWidth(title);
    for (const GUIItem& item : items)
        widest = std::max(widest, textWidth(item.first));
    // Labels are drawn 3 pixels in from the left, which leaves 5 of the 8 extra pixels on the
    // right.
    width = static_cast<int>(widest) + 8;
    height = rows(static_cast<int>(items.size())) + titleRows();
}

void GUIListBox::onLeftPress()
{
    // Guards the division below against a row height of zero.
    const int rowHeight = std::max(1, rows(1));
    // With 16 pixel rows, a title and y = 100, a press at 150 gives 34 / 16 = 2, the third item. A
    // press on the title selects the first item.
    select((getGUIInput().mouseY - y - titleRows()) / rowHeight);
}

void GUIListBox::onKey(int code)
{
    // Both sides are lowercased, so case does not matter. The search starts at the top each time,
    // so repeating a letter stays on its first match; no match keeps the selection.
    const int wanted = std::tolower(code & 0xff);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& label = items[i].first;
        if (!label.empty() && std::tolower(static_cast<unsigned char>(label[0])) == wanted) {
            selected = static_cast<int>(i);
            return;
        }
    }
}

void GUIListBox::draw()
{
    const GUIColors& colors = getGUIColors();
    setColor(enabled ? colors.face : colors.faceDisabled);
    fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    drawFrame();
    const GUIColor& textColor = enabled ? colors.text : colors.textDisabled;
    if (!title.empty())
        drawText(static_cast<float>(x + 3), static_cast<float>(y + 2), title, textColor, kTextPlain);
    for (size_t i = 0; i < items.size(); ++i) {
        const int top = y + titleRows() + rows(static_cast<int>(i));
        if (static_cast<int>(i) == selected) {
            // Translucent, so it needs the blending set by begin2D(), and drawn before the label
            // so the text stays on top.
            setColor(GUIColor{0.0f, 0.0f, 0.0f, 0.4f});
            fillRect(static_cast<float>(x), static_cast<float>(top), static_cast<float>(width),
                     static_cast<float>(rows(1)));
        }
        drawText(static_cast<float>(x + 3), static_cast<float>(top), items[i].first, textColor, kTextPlain);
    }
}

}  // namespace demogui
