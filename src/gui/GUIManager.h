#pragma once
// The developer GUI: owns its windows and the three modal dialogs, groups the
// windows into three views (Control+1/2/3), routes the frame's input to the
// shown windows and draws them.
//
// Frame wiring: initGUI(demo) once at start-up; updateGUIInput() every frame
// after the demo's update; while the GUI is visible, handleInput() from the
// key handling (true: the GUI took the input) and draw() after the demo.

#include <memory>
#include <string>
#include <vector>

#include "render/RenderStatistics.h"

namespace democore {
class TimelineView;
}

namespace demogui {

class GeneralInfoWindow;
class GUIConfirmationDialog;
class GUIDialog;
class GUIInfoDialog;
class GUITextInputDialog;
class GUIWindow;
class HelpWindow;
class RenderStatisticsWindow;
class SplineEditorWindow;
class TimelineWindow;

class GUIManager {
public:
    enum DialogType { Confirmation = 1, Info = 2, TextInput = 3 };

    // Creates every window and dialog at the screen size the GUI holds now,
    // for the demo given to initGUI (null for none).
    GUIManager();
    explicit GUIManager(democore::TimelineView* shown);
    ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // This frame's input; true when the GUI took it (an open dialog, or a
    // widget that has the keyboard).
    bool handleInput();
    // The current view, the mouse marker and an open dialog on top.
    void draw();
    // Activates the dialog of a type for a window; text names the request
    // and comes back to the window with the result.
    void openDialog(GUIWindow* window, int type, const std::string& text);

    // 1, 2 or 3; other numbers are ignored.
    void setView(int view);
    int getCurrentView() const { return currentView; }
    const std::vector<GUIWindow*>& getView(int view) const;

    GUIDialog* getDialog(int type) const;
    GUIDialog* getActiveDialog() const { return activeDialog; }
    const std::string& getLastResult() const { return lastResult; }
    democore::TimelineView* getDemo() const { return demo; }

    TimelineWindow* getTimelineWindow() const { return timeline.get(); }
    GeneralInfoWindow* getGeneralInfoWindow() const { return generalInfo.get(); }
    RenderStatisticsWindow* getRenderStatisticsWindow() const { return statistics.get(); }
    HelpWindow* getHelpWindow() const { return help.get(); }
    SplineEditorWindow* getSplineEditorWindow() const { return splineEditor.get(); }

    // The render counters as they stood when this frame's GUI drawing began.
    const democore::RenderStatistics& getFrameStatistics() const { return frameStatistics; }

private:
    democore::TimelineView* demo = nullptr;
    int currentView = 1;
    std::vector<GUIWindow*> views[3];
    std::unique_ptr<TimelineWindow> timeline;
    std::unique_ptr<GeneralInfoWindow> generalInfo;
    std::unique_ptr<RenderStatisticsWindow> statistics;
    std::unique_ptr<HelpWindow> help;
    std::unique_ptr<SplineEditorWindow> splineEditor;
    std::unique_ptr<GUIConfirmationDialog> confirmation;
    std::unique_ptr<GUIInfoDialog> info;
    std::unique_ptr<GUITextInputDialog> textInput;
    GUIWindow* dialogOpener = nullptr;
    GUIDialog* activeDialog = nullptr;
    int activeDialogType = 0;
    std::string lastResult;
    std::string dialogName;
    democore::RenderStatistics frameStatistics;
};

// Once at start-up: the window size, the demo, the "guifont" at scale 0.5
// and the colours.
void initGUI(democore::TimelineView* demo);

// The process-wide GUI, created on first use (the first frame it is shown).
GUIManager& getGUIManager();

}  // namespace demogui
