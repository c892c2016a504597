// GUI window: widget factories, input routing and the frame.

#include "gui/GUIWindow.h"

#include "base/Log.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "gui/GUIListBox.h"
#include "gui/GUIRadioButton.h"
#include "gui/GUISlider.h"
#include "gui/GUITextField.h"

namespace demogui {

// Creates a window's widgets, routes the frame's input to them and draws them. widgets owns the
// controls, and its order is that of creation, input and drawing; buttons and focus are plain
// pointers into it. handleInput works in a fixed order: button clicks, the typed key for the
// focused widget, mouse events, and last a key nobody took. deliverMouseEvents may call several
// handlers in one frame, presses before releases before held buttons.
void deliverMouseEvents(GUIComponent& component)
{
    const GUIInput& input = getGUIInput();
    if (input.leftPressed)
        component.onLeftPress();
    if (input.rightPressed)
        component.onRightPress();
    if (input.leftReleased)
        component.onLeftRelease();
    if (input.rightReleased)
        component.onRightRelease();
    if (input.leftHeld)
        component.onLeftHeld();
    if (input.rightHeld)
        component.onRightHeld();
    if (input.wheelNotches() != 0)
        component.onWheel();
}

GUIWindow::~GUIWindow() = default;

// Returns whether a widget of this window holds the keyboard, not whether anything was clicked.
bool GUIWindow::handleInput()
{
    const GUIInput& input = getGUIInput();
    // With the mouse outside, nothing is delivered, not even keys, but the focus is kept and still
    // reported.
    if (!contains(input.mouseX, input.mouseY))
        return focus != nullptr;

    // Buttons report through onButton on release, and only the first match does so.
    if (input.leftReleased) {
        for (GUIButton* button : buttons) {
            // A greyed-out button cannot be clicked.
            if (button->isEnabled() && button->contains(input.mouseX, input.mouseY)) {
                onButton(button->getName());
                break;
            }
        }
    }

    // Remembers that the focused widget took the key. focus cannot tell this later, because the
    // key may have ended it: Return in a text field clears focus, yet must not reach the window's
    // own onKey.
    bool consumed = false;
    if (focus && input.keyTyped) {
        focus->onKey(input.typedKey);
        if (!focus->hasFocus())
            focus = nullptr;
        consumed = true;
    }

    bool overWidget = false;
    for (const std::unique_ptr<GUIWidget>& widget : widgets) {
        if (!widget->contains(input.mouseX, input.mouseY))
            continue;
        // Set before the enabled test, so a disabled widget still shields the window from the
        // click.
        overWidget = true;
        if (!widget->isEnabled())
            continue;
        deliverMouseEvents(*widget);
        // Asked on every frame the mouse is over the widget, not just on a click. A widget without
        // focus leaves the earlier one in place, and among overlapping widgets the last one
        // created wins.
        if (widget->hasFocus())
            focus = widget.get();
    }
    // The window gets mouse events itself only over its bare background.
    if (!overWidget)
        deliverMouseEvents(*this);

    if (input.keyTyped && !consumed)
        onKey(input.typedKey);
    return focus != nullptr;
}

// Disabled widgets count too. GUITextInputDialog::onKey uses this to ignore keys while the mouse
// is over a widget.
bool GUIWindow::isMouseOverWidget() const
{
    const GUIInput& input = getGUIInput();
    if (!contains(input.mouseX, input.mouseY))
        return false;
    for (const std::unique_ptr<GUIWidget>& widget : widgets) {
        if (widget->contains(input.mouseX, input.mouseY))
            return true;
    }
    return false;
}

void GUIWindow::drawFrame()
{
    const GUIColors& colors = getGUIColors();
    const GUIInput& input = getGUIInput();
    setColor(contains(input.mouseX, input.mouseY) ? colors.windowHover : colors.window);
    fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    setGUILineWidth(1.0f);
    setColor(colors.windowOutline);
    drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

void GUIWindow::drawWidgets()
{
    // Later widgets are painted over earlier ones where they overlap.
    for (const std::unique_ptr<GUIWidget>& widget : widgets)
        widget->draw();
}

GUIButton* GUIWindow::addButton(const std::string& name, int px, int py, const std::string& label, int w)
{
    auto button = std::make_unique<GUIButton>(this, name, label);
    // A width of -1 means fit the label: "ok" at 6 pixels a character gives 12 + 10 = 22. Other
    // widths are used unchanged.
    const int buttonWidth = w == -1 ? static_cast<int>(textWidth(label)) + 10 : w;
    button->setBounds(px, py, buttonWidth, rows(1));
    // Taken before the move, which empties the unique_ptr. The pointer stays valid when the vector
    // grows, since only the owning pointers move, and the window keeps ownership.
    GUIButton* result = button.get();
    widgets.push_back(std::move(button));
    buttons.push_back(result);
    return result;
}

GUITextField* GUIWindow::addTextField(const std::string& name, int px, int py, const std::string& text)
{
    auto field = std::make_unique<GUITextField>(this, name);
    // Bounds come before the text, because setText compares the text with the current width. The
    // 10 spare pixels match growToText, so the field keeps this width.
    field->setBounds(px, py, static_cast<int>(textWidth(text)) + 10, rows(1));
    field->setText(text);
    GUITextField* result = field.get();
    widgets.push_back(std::move(field));
    return result;
}

GUITextField* GUIWindow::addTextField(const std::string& name, int px, int py, int w, int h, const std::string& text)
{
    auto field = std::make_unique<GUITextField>(this, name);
    // w is only a lower limit for the new, unwrapped field: with w = 40, ten characters at 6
    // pixels widen it to 70.
    field->setBounds(px, py, w, h);
    field->setText(text);
    GUITextField* result = field.get();
    widgets.push_back(std::move(field));
    return result;
}

GUICheckbox* GUIWindow::addCheckbox(const std::string& name, int px, int py, const std::string& label)
{
    auto box = std::make_unique<GUICheckbox>(this, name, label);
    // Room for the label, one row height and 6 pixels: "grid" gives 24 + 15 + 6 = 45 with the
    // fallback cell.
    box->setBounds(px, py, static_cast<int>(textWidth(label)) + rows(1) + 6, rows(1));
    GUICheckbox* result = box.get();
    widgets.push_back(std::move(box));
    return result;
}

GUIRadioButton* GUIWindow::addRadioButtons(const std::string& name, int px, int py, int w, const GUIItems& options,
                                           int selected, const std::string& title)
{
    auto group = std::make_unique<GUIRadioButton>(this, name, options, selected, title);
    group->setBounds(px, py, w, rows(static_cast<int>(options.size())));
    // Must follow setBounds: it keeps the position but replaces w and the height, which does not
    // yet include the title.
    group->layout();
    GUIRadioButton* result = group.get();
    widgets.push_back(std::move(group));
    return result;
}

GUIListBox* GUIWindow::addListBox(const std::string& name, int px, int py, int w, const GUIItems& items, int selected,
                                  const std::string& title)
{
    auto list = std::make_unique<GUIListBox>(this, name, items, selected, title);
    list->setBounds(px, py, w, rows(static_cast<int>(items.size())));
    list->layout();
    GUIListBox* result = list.get();
    widgets.push_back(std::move(list));
    return result;
}

GUISlider* GUIWindow::addSlider(const std::string& name, int px, int py, int w, float minimum, float maximum,
                                float value, const std::string& label)
{
    auto slider = std::make_unique<GUISlider>(this, name, minimum, maximum, value, label);
    // The width is taken as given; the label does not widen a slider.
    slider->setBounds(px, py, w, rows(1));
    democore::logLine("created slider at " + std::to_string(px) + "," + std::to_string(py) +
                      " width = " + std::to_string(w) + " height = " + std::to_string(rows(1)));
    GUISlider* result = slider.get();
    widgets.push_back(std::move(slider));
    return result;
}

// Names are not checked for duplicates when widgets are added; the first one created is found.
GUIWidget* GUIWindow::findWidget(const std::string& name) const
{
    for (const std::unique_ptr<GUIWidget>& widget : widgets) {
        if (widget->getName() == name)
            return widget.get();
    }
    return nullptr;
}

}  // namespace demogui
