// GUI manager: window creation, views, input routing, dialogs and drawing.

#include "gui/GUIManager.h"
#include "base/ProcessWide.h"

#include "gui/GUIConfirmationDialog.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInfoDialog.h"
#include "gui/GUIInput.h"
#include "gui/GUITextInputDialog.h"
#include "gui/GeneralInfoWindow.h"
#include "gui/HelpWindow.h"
#include "gui/RenderStatisticsWindow.h"
#include "gui/SplineEditorWindow.h"
#include "gui/TimelineWindow.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "render/DemoSystem.h"
#include "render/Font.h"
#include "render/FontManager.h"
#include "render/Viewport.h"

namespace demogui {

namespace {

// Builds the developer GUI once and then runs it frame by frame. initGUI stores the screen size,
// font, colours and this demo pointer, which the manager's constructor picks up, so it has to run
// before the first getGUIManager call. From then on handleInput sends each frame's input either to
// the open dialog or to the windows of the current view, and draw paints that view with the dialog
// on top. The view lists and activeDialog only point at objects owned by the manager's unique_ptr
// members.
democore::TimelineView* initialDemo = nullptr;

}  // namespace

void initGUI(democore::TimelineView* demo)
{
    democore::DemoSystem& system = democore::getDemoSystem();
    GUIInput& input = getGUIInput();
    const democore::GLWindow* window = system.getWindow();
    if (window && window->exists()) {
        input.screenWidth = window->getWidth();
        input.screenHeight = window->getHeight();
    } else {
        input.screenWidth = system.getViewport().getWidth();
        input.screenHeight = system.getViewport().getHeight();
    }
    initialDemo = demo;
    democore::Font* font = democore::getFontManager().getFont("guifont");
    if (font)
        font->setScale(0.5f);
    // A missing font is passed on as null, which selects the fixed-cell text metrics.
    setGUIFont(font);
    resetGUIColors();
}

GUIManager& getGUIManager()
{
    // The default constructor reads initialDemo on this first call; a later initGUI does not
    // change the demo of the existing manager.
    return democore::processWide<GUIManager>();
}

GUIManager::GUIManager() : GUIManager(initialDemo) {}

// Positions are worked out once from the screen size held now. draw() refreshes that size later
// but does not move the windows.
GUIManager::GUIManager(democore::TimelineView* shown) : demo(shown)
{
    const int screenWidth = getGUIInput().screenWidth;
    const int screenHeight = getGUIInput().screenHeight;

    confirmation = std::make_unique<GUIConfirmationDialog>();
    info = std::make_unique<GUIInfoDialog>();
    textInput = std::make_unique<GUITextInputDialog>();
    for (GUIDialog* dialog : {static_cast<GUIDialog*>(confirmation.get()), static_cast<GUIDialog*>(info.get()),
                              static_cast<GUIDialog*>(textInput.get())}) {
        // Centred: a 1024 x 768 screen puts the 200 x 100 dialog at (412, 334).
        dialog->setBounds((screenWidth - 200) / 2, (screenHeight - 100) / 2, 200, 100);
        dialog->setManager(this);
        dialog->init();
    }

    timeline = std::make_unique<TimelineWindow>();
    timeline->setBounds(0, 300, screenWidth, 250);
    timeline->setManager(this);
    timeline->setDemo(demo);
    timeline->init();

    splineEditor = std::make_unique<SplineEditorWindow>();
    splineEditor->setBounds(0, 100, screenWidth, 550);
    splineEditor->setManager(this);
    splineEditor->init();

    generalInfo = std::make_unique<GeneralInfoWindow>();
    generalInfo->setBounds(20, 35, 140, 72);
    generalInfo->setManager(this);
    generalInfo->init();

    statistics = std::make_unique<RenderStatisticsWindow>();
    // Below the info panel's seven lines.
    statistics->setBounds(20, 132, 150, 70);
    statistics->setManager(this);
    statistics->init();

    help = std::make_unique<HelpWindow>();
    help->setBounds(screenWidth - 200, 35, 150, 72);
    help->setManager(this);
    help->init();

    // Views share windows: the info, statistics and help panels are the same objects in views 1
    // and 3, so their state carries over when switching.
    views[0] = {timeline.get(), generalInfo.get(), statistics.get(), help.get()};
    views[1] = {splineEditor.get()};
    views[2] = {generalInfo.get(), statistics.get(), help.get()};
    currentView = 1;
}

// Defined here because the header only forward-declares the window and dialog types, and
// unique_ptr needs them complete to delete them.
GUIManager::~GUIManager() = default;

void GUIManager::setView(int view)
{
    if (view >= 1 && view <= 3)
        currentView = view;
}

// A number outside 1 to 3 yields the current view; the array itself counts from 0.
const std::vector<GUIWindow*>& GUIManager::getView(int view) const
{
    if (view < 1 || view > 3)
        view = currentView;
    return views[view - 1];
}

GUIDialog* GUIManager::getDialog(int type) const
{
    switch (type) {
    case Confirmation:
        return confirmation.get();
    case Info:
        return info.get();
    case TextInput:
        return textInput.get();
    default:
        return nullptr;
    }
}

void GUIManager::openDialog(GUIWindow* window, int type, const std::string& text)
{
    GUIDialog* dialog = getDialog(type);
    if (!dialog)
        return;
    dialog->open();
    dialogOpener = window;
    activeDialog = dialog;
    activeDialogType = type;
    dialogName = text;
}

bool GUIManager::handleInput()
{
    if (activeDialog) {
        // The typed key reaches the dialog through its own routing only, so
        // each key is entered once.
        deliverMouseEvents(*activeDialog);
        if (activeDialog->handleInput()) {
            lastResult = activeDialog->getResult();
            // The dialog state is cleared before the opener is told, so a dialog opened from
            // onDialogResult stays active instead of being wiped afterwards.
            activeDialog = nullptr;
            activeDialogType = 0;
            GUIWindow* opener = dialogOpener;
            dialogOpener = nullptr;
            if (opener)
                opener->onDialogResult(dialogName, lastResult);
        }
        // An open dialog is modal: the windows and the view keys get nothing, even in the frame
        // that closes it.
        return true;
    }

    // Checked before routing, so the newly chosen view receives this frame's input. With several
    // digits held, the highest wins.
    if (guiKeyHeld(democore::vk::Control)) {
        for (int view = 1; view <= 3; ++view) {
            if (guiKeyHeld('0' + view))
                setView(view);
        }
    }

    bool taken = false;
    // No early exit: each window of the view sees the input even after another one has taken it.
    for (GUIWindow* window : views[currentView - 1]) {
        if (window->handleInput())
            taken = true;
    }
    return taken;
}

void GUIManager::draw()
{
    // Copied before any GUI drawing, so the draw calls below cannot alter the numbers shown.
    frameStatistics = democore::getRenderStatistics();
    GUIInput& input = getGUIInput();
    const democore::GLWindow* window = democore::getDemoSystem().getWindow();
    if (window && window->exists()) {
        input.screenWidth = window->getWidth();
        input.screenHeight = window->getHeight();
    }
    begin2D(input.screenWidth, input.screenHeight);
    resetWindowColors();

    for (GUIWindow* shown : views[currentView - 1])
        shown->draw();

    // Drawn after the windows but before the dialog. With the mouse at (100, 50) the square spans
    // 98 to 102 by 48 to 52.
    setColor(getGUIColors().marker);
    fillRect(static_cast<float>(input.mouseX - 2), static_cast<float>(input.mouseY - 2), 4.0f, 4.0f);

    if (activeDialog)
        activeDialog->draw();
    end2D();
}

}  // namespace demogui
