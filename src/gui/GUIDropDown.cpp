// Drop-down chooser: the closed face, the open list with its highlight and
// scroll position, and the keys and clicks that pick or close.

#include "gui/GUIDropDown.h"

#include <algorithm>

#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "platform/KeyCodes.h"

namespace demogui {

namespace {

// Runs a chooser with a closed face and a scrolling list below it. A release on the face opens the
// list, and handleOpenInput() then applies the wheel, mouse movement, typed key, Escape and click
// in that order. After construction only a pick changes selected; highlight and firstVisible are
// working state of the open list. lineAt() and drawList() rely on the same row geometry, so hit
// testing and drawing must change together.
constexpr float kScrollBarWidth = 6.0f;

}  // namespace

GUIDropDown::GUIDropDown(GUIWindow* owner, const std::string& widgetName, std::vector<std::string> items, int chosen,
                         int shownRows)
    : GUIWidget(owner, widgetName), lines(std::move(items)), rowsShown(std::max(1, shownRows))
{
    // Counts the member, since items has already been moved from.
    const int count = static_cast<int>(lines.size());
    // -1 marks an empty list. Otherwise the choice is clamped: 7 in a list of three lines becomes
    // 2.
    selected = count == 0 ? -1 : std::clamp(chosen, 0, count - 1);
}

// A short list is not padded with blank rows: 8 allowed rows and 3 lines give 3.
int GUIDropDown::visibleRows() const
{
    return std::min(rowsShown, static_cast<int>(lines.size()));
}

void GUIDropDown::openList()
{
    if (lines.empty())
        return;
    open = true;
    highlight = std::max(0, selected);
    // The chosen line shows at the top of the list when the list scrolls.
    scrollTo(highlight);
}

void GUIDropDown::onLeftRelease()
{
    if (!open)
        openList();
}

// Keeps the last page full. With 20 lines and 5 rows the last possible start is 15, so
// scrollTo(18) stores 15; a list that fits entirely stays at 0.
void GUIDropDown::scrollTo(int first)
{
    const int last = static_cast<int>(lines.size()) - visibleRows();
    firstVisible = std::clamp(first, 0, std::max(0, last));
}

void GUIDropDown::keepHighlightVisible()
{
    if (highlight < firstVisible)
        scrollTo(highlight);
    else if (highlight >= firstVisible + visibleRows())
        scrollTo(highlight - visibleRows() + 1);
}

// Stops at the ends instead of wrapping. The list must not be empty, or the upper clamp bound
// would be -1; openList() ensures this by refusing to open an empty list.
void GUIDropDown::moveHighlight(int line)
{
    highlight = std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
    keepHighlightVisible();
}

// Right and bottom edges are excluded and the face itself does not count as part of the list.
bool GUIDropDown::listContains(int px, int py) const
{
    return open && px >= x && px < x + width && py >= y + height && py < y + height * (1 + visibleRows());
}

int GUIDropDown::lineAt(int px, int py) const
{
    if (!listContains(px, py) || height <= 0)
        return -1;
    const int line = firstVisible + (py - y - height) / height;
    return line < static_cast<int>(lines.size()) ? line : -1;
}

bool GUIDropDown::handleOpenInput()
{
    if (!open)
        return false;
    const GUIInput& input = getGUIInput();
    // Away from the user scrolls towards the first line.
    const int notches = input.wheelNotches();
    if (notches != 0)
        scrollTo(firstVisible - notches);
    // Looked up after the wheel step, so it refers to the rows as they are now scrolled.
    const int hovered = lineAt(input.mouseX, input.mouseY);
    // Follows the mouse only when it moved; otherwise a resting pointer would undo each highlight
    // move made with the keys.
    if (hovered >= 0 && (input.mouseX != input.previousMouseX || input.mouseY != input.previousMouseY))
        highlight = hovered;

    if (input.keyTyped) {
        switch (input.typedKey) {
        case democore::vk::Up:
            moveHighlight(highlight - 1);
            break;
        case democore::vk::Down:
            moveHighlight(highlight + 1);
            break;
        case democore::vk::PageUp:
            moveHighlight(highlight - visibleRows());
            break;
        case democore::vk::PageDown:
            moveHighlight(highlight + visibleRows());
            break;
        case democore::vk::Home:
            moveHighlight(0);
            break;
        case democore::vk::End:
            moveHighlight(static_cast<int>(lines.size()) - 1);
            break;
        case democore::vk::Return:
            selected = highlight;
            open = false;
            return true;
        default:
            break;
        }
    }
    // Asked for directly because Escape is not among typedKeyCodes() and so never arrives as
    // typedKey.
    if (guiKeyPressed(democore::vk::Escape)) {
        open = false;
        return false;
    }
    if (input.leftReleased) {
        // Must come before open is cleared: listContains() is false for a closed list, and the
        // click would then never pick a line.
        const int clicked = lineAt(input.mouseX, input.mouseY);
        open = false;
        if (clicked >= 0) {
            selected = clicked;
            return true;
        }
    }
    return false;
}

void GUIDropDown::draw()
{
    const GUIColors& colors = getGUIColors();
    const GUIInput& input = getGUIInput();
    const bool lit = enabled && (open || contains(input.mouseX, input.mouseY));
    setColor(!enabled ? colors.faceDisabled : lit ? colors.faceHover : colors.face);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    fillRect(left, top, w, h);
    GUIWidget::drawFrame();
    const GUIColor& ink = enabled ? colors.text : colors.textDisabled;
    const std::string& label = selected >= 0 ? lines[static_cast<size_t>(selected)] : std::string();
    // Centres the label in the part left of the square arrow area: a face 120 wide and 20 high
    // centres it 50 pixels from the left.
    drawText(left + (w - h) / 2.0f, top + h / 2.0f - 1.0f, label, ink, kTextCentered);
    // The arrow: a small triangle at the right end of the face.
    setColor(ink);
    const float cx = left + w - h / 2.0f;
    const float cy = top + h / 2.0f;
    const float size = h / 5.0f;
    drawLine(cx - size, cy - size / 2.0f, cx + size, cy - size / 2.0f);
    drawLine(cx - size, cy - size / 2.0f, cx, cy + size);
    drawLine(cx + size, cy - size / 2.0f, cx, cy + size);
}

void GUIDropDown::drawList()
{
    if (!open)
        return;
    const GUIColors& colors = getGUIColors();
    const float left = static_cast<float>(x);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const int shown = visibleRows();
    const float top = static_cast<float>(y) + h;
    setColor(colors.face);
    fillRect(left, top, w, h * static_cast<float>(shown));
    for (int row = 0; row < shown; ++row) {
        // Stays inside lines because scrollTo() keeps firstVisible + shown within the line count.
        const int line = firstVisible + row;
        const float rowTop = top + h * static_cast<float>(row);
        if (line == highlight) {
            setColor(colors.faceHover);
            fillRect(left, rowTop, w, h);
        }
        drawText(left + 4.0f, rowTop + h / 2.0f - 1.0f, lines[static_cast<size_t>(line)], colors.text, kTextCenteredY);
        if (line == selected) {
            setColor(colors.text);
            drawRect(left + 1.0f, rowTop + 1.0f, w - 2.0f, h - 2.0f);
        }
    }
    const int count = static_cast<int>(lines.size());
    if (count > shown) {
        const float track = h * static_cast<float>(shown);
        // Thumb and offset are the shown and skipped shares of the list. With 20 lines, 5 shown
        // and a track of 100, the thumb is 25 long; at firstVisible 15 it starts at 75 and ends
        // exactly at the bottom.
        const float thumb = track * static_cast<float>(shown) / static_cast<float>(count);
        const float offset = track * static_cast<float>(firstVisible) / static_cast<float>(count);
        setColor(colors.guideLight);
        fillRect(left + w - kScrollBarWidth, top, kScrollBarWidth, track);
        setColor(colors.guide);
        fillRect(left + w - kScrollBarWidth, top + offset, kScrollBarWidth, thumb);
    }
    // The outline comes last so that the row fills and scroll bar do not cover it.
    setColor(colors.windowOutline);
    drawRect(left, top, w, h * static_cast<float>(shown));
}

}  // namespace demogui
