#pragma once
// The spline editor view: one spline drawn over time and edited with the
// mouse. Points are added, picked and dragged, split and unsplit, the whole
// spline is shifted in time, its type and shape are set with radio buttons
// and sliders, and it is saved to and reloaded from the spline files.

#include <memory>
#include <string>

#include "gui/GUIWindow.h"
#include "math/Spline.h"

namespace demogui {

class SplineEditorWindow : public GUIWindow {
public:
    enum EditMode { AddPoints = 1, EditPoints = 2, EditTimeline = 3 };

    SplineEditorWindow();
    ~SplineEditorWindow() override;

    // Creates the widgets and the spline "testispline" (registered with the
    // spline store; this window keeps it alive).
    void init() override;
    void draw() override;
    // The framework's routing, then the widgets' state is applied to the spline.
    bool handleInput() override;
    void onButton(const std::string& name) override;
    void onDialogResult(const std::string& text, const std::string& result) override;
    void onKey(int code) override;
    void onLeftPress() override;
    void onLeftHeld() override;
    void onRightHeld() override;
    void onWheel() override;

    // Log line and "actioninfotextfield".
    void showAction(const std::string& text);
    // "GUI error: " log line and "actioninfotextfield".
    void showError(const std::string& text);
    void goToSplineStart();
    void goToSplineEnd();

    // Screen mapping (window pixels).
    int timeToX(int time) const;
    int xToTime(int px) const;
    int valueToY(float value) const;
    float yToValue(int py) const;

    demomath::Spline& getSpline() { return *spline; }
    int getSelected() const { return selected; }
    void setSelected(int index) { selected = index; }
    int getScrollOffset() const { return scrollOffset; }
    void setScrollOffset(int offset) { scrollOffset = offset; }
    float getTimeScale() const { return timeScale; }
    int getEditMode() const { return editMode; }

private:
    // The nearest point within 30 pixels of a screen position, or -1.
    int pickPoint(int px, int py) const;
    void deleteSelected();
    void clearPoints();
    void syncWidgetsFromSpline();
    void reloadSpline();
    void saveSpline();
    // Reads the zoom sliders and the edit mode.
    void readControls();

    int selected = -1;
    int scrollOffset = 0;
    float timeScale = 8.0f;
    float valueScale = 1.0f;
    int editMode = AddPoints;
    std::unique_ptr<demomath::Spline> spline;
};

}  // namespace demogui
