#pragma once
// A framed panel of widgets. The window owns its widgets, routes the frame's
// mouse events and typed key to them while the mouse is over it, keeps the
// widget that has the keyboard focus, and reports button clicks to itself.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIComponent.h"
#include "gui/GUIWidget.h"

namespace demogui {

class GUIButton;
class GUICheckbox;
class GUIListBox;
class GUIManager;
class GUIRadioButton;
class GUISlider;
class GUITextField;

class GUIWindow : public GUIComponent {
public:
    GUIWindow() = default;
    ~GUIWindow() override;

    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Frame, contents and widgets.
    virtual void draw() = 0;
    // Creates the widgets.
    virtual void init() = 0;
    // Routes this frame's input; true while one of its widgets has the focus.
    virtual bool handleInput();
    virtual void setManager(GUIManager* owner) { manager = owner; }
    // Mouse inside the window and inside one of its widgets.
    virtual bool isMouseOverWidget() const;
    // A button of this window was clicked.
    virtual void onButton(const std::string& /*name*/) {}
    // Window colour fill, black outline.
    virtual void drawFrame();
    virtual void drawWidgets();

    // Widget factories; positions are relative to the window.
    GUIButton* addButton(const std::string& name, int px, int py, const std::string& label, int w = -1);
    GUITextField* addTextField(const std::string& name, int px, int py, const std::string& text);
    GUITextField* addTextField(const std::string& name, int px, int py, int w, int h, const std::string& text);
    GUICheckbox* addCheckbox(const std::string& name, int px, int py, const std::string& label);
    GUIRadioButton* addRadioButtons(const std::string& name, int px, int py, int w, const GUIItems& options,
                                    int selected, const std::string& title);
    GUIListBox* addListBox(const std::string& name, int px, int py, int w, const GUIItems& items, int selected,
                           const std::string& title);
    GUISlider* addSlider(const std::string& name, int px, int py, int w, float minimum, float maximum, float value,
                         const std::string& label);

    // The widget of that name, or null.
    GUIWidget* findWidget(const std::string& name) const;
    template <typename T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(findWidget(name));
    }

    GUIManager* getManager() const { return manager; }
    GUIWidget* getFocus() const { return focus; }
    void setFocus(GUIWidget* widget) { focus = widget; }
    const std::vector<std::unique_ptr<GUIWidget>>& getWidgets() const { return widgets; }

protected:
    GUIManager* manager = nullptr;
    GUIWidget* focus = nullptr;
    std::vector<std::unique_ptr<GUIWidget>> widgets;
    std::vector<GUIButton*> buttons;
};

// Hands the frame's mouse events (presses, releases, holds, wheel) to a component.
void deliverMouseEvents(GUIComponent& component);

}  // namespace demogui
