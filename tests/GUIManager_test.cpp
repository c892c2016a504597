// The GUI manager and window routing without a display: views and Control+N,
// dialogs taking all input, keyboard focus, button clicks and input edges.

#include <gtest/gtest.h>

#include "GUITestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUIDialog.h"
#include "gui/GUIManager.h"
#include "gui/GUITextField.h"
#include "gui/GeneralInfoWindow.h"
#include "gui/HelpWindow.h"
#include "gui/RenderStatisticsWindow.h"
#include "gui/SplineEditorWindow.h"
#include "gui/TimelineWindow.h"
#include "platform/KeyCodes.h"

using namespace demogui;
namespace vk = democore::vk;

namespace {

// Scripts mouse and keyboard frames, lets handleInput route them, and reads back the views,
// dialogs, focus, text and clicks that result. A frame only updates the shared GUI input, so
// nothing reaches a window until the following handleInput call. The manager tests route through
// GUIManager; the window tests call one window directly, and this class records what gets through
// to it. The panel tests at the end check sizes, texts and axis arithmetic without routing input.
class ClickWindow : public GUIWindow {
public:
    void draw() override {}
    void init() override
    {
        addButton("button_one", 10, 10, "one", 80);
        addButton("button_off", 10, 40, "off", 80)->setEnabled(false);
        addTextField("field", 10, 80, 100, 15, "")->setEditable(true);
    }
    void onButton(const std::string& name) override { clicked.push_back(name); }
    void onLeftPress() override { ++windowPresses; }
    void onKey(int code) override { windowKeys.push_back(code); }
    std::vector<std::string> clicked;
    std::vector<int> windowKeys;
    int windowPresses = 0;
};

// The GUIFixture base is built first, so the key source, font and 1280 x 720 screen are in place
// before the manager is created. The manager is a member of this class and therefore goes away
// before the base resets them.
class GUIManagerTest : public ::testing::Test, public guitest::GUIFixture {
protected:
    GUIManagerTest() { manager = std::make_unique<GUIManager>(nullptr); }
    // True means that the GUI took the input, as it does for everything while a dialog is open.
    bool route() { return manager->handleInput(); }
    std::unique_ptr<GUIManager> manager;
};

// Puts the window at 200,100 with size 300 x 200, so button_one starts at 210,110. The tests use
// the offset 250,150 as a point inside the window but clear of its widgets.
class GUIWindowRouting : public ::testing::Test, public guitest::GUIFixture {
protected:
    GUIWindowRouting()
    {
        window.setBounds(200, 100, 300, 200);
        window.init();
    }
    ClickWindow window;
};

}  // namespace

TEST_F(GUIManagerTest, WindowsAndViewsArePlacedOnTheScreen)
{
    EXPECT_EQ(manager->getCurrentView(), 1);
    const std::vector<GUIWindow*> timelineView = {manager->getTimelineWindow(), manager->getGeneralInfoWindow(),
                                                  manager->getRenderStatisticsWindow(), manager->getHelpWindow()};
    EXPECT_EQ(manager->getView(1), timelineView);
    EXPECT_EQ(manager->getView(2), std::vector<GUIWindow*>{manager->getSplineEditorWindow()});
    // The same windows as view 1 without the timeline. Comparing vectors checks their order as
    // well.
    EXPECT_EQ(manager->getView(3), std::vector<GUIWindow*>(timelineView.begin() + 1, timelineView.end()));

    const GUIWindow* timeline = manager->getTimelineWindow();
    EXPECT_EQ(timeline->getY(), 300);
    EXPECT_EQ(timeline->getWidth(), 1280);
    EXPECT_EQ(manager->getHelpWindow()->getX(), 1080);
    EXPECT_EQ(manager->getSplineEditorWindow()->getHeight(), 550);
    const GUIDialog* dialog = manager->getDialog(GUIManager::TextInput);
    EXPECT_EQ(dialog->getX(), 540);
    EXPECT_EQ(dialog->getY(), 310);
    // An index without a dialog gives null, so a caller with a computed index has to check the
    // result.
    EXPECT_EQ(manager->getDialog(4), nullptr);
}

TEST_F(GUIManagerTest, ControlAndANumberSwitchTheView)
{
    // The steps build on each other: a 3 without Control, Control+4 and Control alone must each
    // leave the view set by the step before, so reordering them changes the expected numbers.
    const struct {
        std::set<int> held;
        int view;
    } steps[] = {{{vk::Control, '2'}, 2}, {{'3'}, 2},         {{vk::Control, '3'}, 3},
                 {{vk::Control, '4'}, 3}, {{vk::Control}, 3}, {{vk::Control, '1'}, 1}};
    for (const auto& step : steps) {
        keys.held = step.held;
        frame(5, 5);
        route();
        EXPECT_EQ(manager->getCurrentView(), step.view);
    }
    EXPECT_EQ(viewName(2), "spline editor view");
    // The info window gets the view name from the manager it is given. The last step above left
    // view 1, hence the timeline's name.
    manager->getGeneralInfoWindow()->setManager(manager.get());
    EXPECT_EQ(manager->getGeneralInfoWindow()->lines().back(), "timeline view");
}

TEST_F(GUIManagerTest, AnOpenDialogTakesAllInputUntilItFinishes)
{
    keys.held = {vk::Control, '2'};
    frame(5, 5);
    route();
    // Held keys stay down in the fake keyboard until removed; without this, Control+2 would still
    // be held in the frames below.
    keys.held.clear();
    SplineEditorWindow* editor = manager->getSplineEditorWindow();

    // The "new spline" button opens the text-input dialog with its prompt.
    GUIWidget* newSpline = editor->findWidget("button_newspline");
    // The action runs twice, once with the button down and once after its release, since a button
    // click needs both frames.
    click(newSpline->getX() + 2, newSpline->getY() + 2, [&] { route(); });
    GUIDialog* dialog = manager->getActiveDialog();
    ASSERT_EQ(dialog, manager->getDialog(GUIManager::TextInput));
    GUITextField* field = dialog->find<GUITextField>("textfield_text");
    EXPECT_EQ(field->getText(), "splinename");

    // A click where the editor would add a point, Control+1 and a typed key
    // outside the dialog: the editor sees nothing and the view stays.
    click(400, 300, [&] { EXPECT_TRUE(route()); });
    keys.held = {vk::Control, '1'};
    frame(400, 300);
    EXPECT_TRUE(route());
    keys.held.clear();
    EXPECT_EQ(manager->getCurrentView(), 2);
    // Zero points shows that the click at 400,300 was stopped by the dialog and did not reach the
    // editor behind it.
    EXPECT_EQ(editor->getSpline().size(), 0);

    // Typing over the dialog edits the line, once per key; Enter does not finish.
    frame(dialog->getX() + 150, dialog->getY() + 5);
    // typeKey repeats the present mouse position, so the frame above has to move the mouse over
    // the dialog first. No Shift is held, so the X arrives as a small x.
    typeKey('X');
    EXPECT_TRUE(route());
    typeKey(vk::Return);
    EXPECT_TRUE(route());
    EXPECT_EQ(field->getText(), "splinenamex");
    EXPECT_EQ(manager->getActiveDialog(), dialog);

    GUIWidget* ok = dialog->findWidget("button_ok");
    click(ok->getX() + 2, ok->getY() + 2, [&] { route(); });
    EXPECT_EQ(manager->getActiveDialog(), nullptr);
    // The finished text travels from the dialog to the manager's last result and on to the editor,
    // which renames its spline and updates its own name field.
    EXPECT_EQ(manager->getLastResult(), "splinenamex");
    EXPECT_EQ(editor->getSpline().getName(), "splinenamex");
    EXPECT_EQ(editor->find<GUITextField>("textfield_splinename")->getText(), "splinenamex");
}

TEST_F(GUIManagerTest, ConfirmationAndInfoDialogsReportTheirResults)
{
    GUIWindow* opener = manager->getSplineEditorWindow();
    // Opened straight through the manager, so no button has to be clicked first.
    manager->openDialog(opener, GUIManager::Confirmation, "question");
    GUIDialog* dialog = manager->getActiveDialog();
    EXPECT_EQ(dialog->find<GUITextField>("textfield_text")->getText(), "are you sure?");
    GUIWidget* no = dialog->findWidget("button_no");
    click(no->getX() + 2, no->getY() + 2, [&] { route(); });
    EXPECT_EQ(manager->getLastResult(), "0");

    manager->openDialog(opener, GUIManager::Confirmation, "question");
    // Uses the dialog pointer from the first opening, which relies on the manager showing the same
    // Confirmation object again.
    GUIWidget* yes = dialog->findWidget("button_yes");
    click(yes->getX() + 2, yes->getY() + 2, [&] { route(); });
    EXPECT_EQ(manager->getLastResult(), "1");

    manager->openDialog(opener, GUIManager::Info, "note");
    GUIDialog* info = manager->getActiveDialog();
    EXPECT_EQ(info->find<GUITextField>("textfield_text")->getLines().front(), "this is info text?");
    GUIWidget* ok = info->findWidget("button_ok");
    click(ok->getX() + 2, ok->getY() + 2, [&] { route(); });
    EXPECT_EQ(manager->getActiveDialog(), nullptr);
    EXPECT_EQ(manager->getLastResult(), "1");
}

TEST_F(GUIWindowRouting, ButtonClickNeedsPressAndReleaseOverAnEnabledButton)
{
    GUIWidget* one = window.findWidget("button_one");
    click(one->getX() + 5, one->getY() + 5, [&] { window.handleInput(); });
    EXPECT_EQ(window.clicked, std::vector<std::string>{"button_one"});

    // Pressed on the button, released beside it.
    frame(one->getX() + 5, one->getY() + 5, true);
    window.handleInput();
    frame(one->getX() + 150, one->getY() + 5, false);
    window.handleInput();
    GUIWidget* off = window.findWidget("button_off");
    click(off->getX() + 5, off->getY() + 5, [&] { window.handleInput(); });
    // Still only the first click: neither the release 150 pixels along, past the 80-pixel button,
    // nor the full click on the disabled button adds a second.
    EXPECT_EQ(window.clicked.size(), 1u);

    // Over no widget the window itself gets the press.
    click(window.getX() + 250, window.getY() + 150, [&] { window.handleInput(); });
    // Exactly one, so the earlier presses on the enabled and the disabled button did not fall
    // through to the window.
    EXPECT_EQ(window.windowPresses, 1);
}

TEST_F(GUIWindowRouting, AFocusedTextFieldTakesKeysOnlyWhileTheMouseIsOverTheWindow)
{
    auto* field = window.find<GUITextField>("field");
    click(field->getX() + 2, field->getY() + 2, [&] { EXPECT_TRUE(window.handleInput()); });
    EXPECT_EQ(window.getFocus(), field);
    typeKey('Q');
    EXPECT_TRUE(window.handleInput());
    EXPECT_EQ(field->getText(), "q");
    // The focused field used up the key, so the window's own onKey was not called.
    EXPECT_TRUE(window.windowKeys.empty());

    frame(10, 10);  // outside the window
    typeKey('W');
    // The focused field still makes the window report the input as taken, although the key itself
    // is dropped because the mouse is outside.
    EXPECT_TRUE(window.handleInput());
    EXPECT_EQ(field->getText(), "q");

    frame(window.getX() + 250, window.getY() + 150);
    // Return ends the editing and is used up by that: the focus is gone afterwards and the
    // window's key list does not show it.
    typeKey(vk::Return);
    EXPECT_FALSE(window.handleInput());
    EXPECT_EQ(window.getFocus(), nullptr);
    typeKey('E');
    window.handleInput();
    EXPECT_EQ(field->getText(), "q");
    // Only the key typed after the focus was lost arrives here; Q, W and Return never reached the
    // window.
    EXPECT_EQ(window.windowKeys, std::vector<int>{'E'});
}

TEST_F(GUIWindowRouting, InputEdgesComeOnceAndTheLastTypedKeyOfTheListWins)
{
    frame(0, 0, true);
    EXPECT_TRUE(getGUIInput().leftPressed);
    frame(3, 0, true, true, 240.0f);
    // A reference to the shared input, so the checks below see each new frame without fetching it
    // again.
    const GUIInput& input = getGUIInput();
    EXPECT_FALSE(input.leftPressed);
    EXPECT_TRUE(input.leftHeld);
    EXPECT_TRUE(input.rightPressed);
    EXPECT_EQ(input.mouseDeltaX(), 3);
    // The raw wheel is a running total and a notch is 120 of it: (240 - 0) / 120 = 2. The next
    // frame adds (300 - 240) / 120 = 0.5, which counts as 0.
    EXPECT_EQ(input.wheelNotches(), 2);
    frame(3, 0, false, true, 300.0f);
    EXPECT_TRUE(input.leftReleased);
    EXPECT_EQ(input.wheelNotches(), 0);  // half a notch
    frame(3, 0, false, true, 300.0f);
    EXPECT_FALSE(input.leftReleased);

    // A std::set keeps no insertion order, so the winner is decided by the order in which the GUI
    // checks its keys and not by the order written here.
    keys.pressed = {'A', vk::Backspace, '5'};
    frame(3, 0);
    EXPECT_TRUE(input.keyTyped);
    EXPECT_EQ(input.typedKey, vk::Backspace);
    // Keys that go down but do not count as typed, so keyTyped has to fall back to false.
    keys.pressed = {vk::F1, vk::Shift};
    frame(3, 0);
    EXPECT_FALSE(input.keyTyped);
    // frame() leaves this set alone; only typeKey empties it by itself.
    keys.pressed.clear();
}

TEST(GUIPanels, HelpListsTheKeysAndSizesItself)
{
    // A plain TEST has no fixture class, so it is made here, before the windows, to have the
    // fallback font set when they measure their text.
    guitest::GUIFixture fixture;
    HelpWindow help;
    help.fitToLines();
    EXPECT_EQ(HelpWindow::lines().size(), 11u);
    EXPECT_EQ(HelpWindow::lines()[2], "F3 - reload resources");
    EXPECT_EQ(help.getWidth(), 170);
    EXPECT_EQ(help.getHeight(), static_cast<int>(11 * (lineHeight() + 1)) + 6);
    RenderStatisticsWindow statistics;
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // count after it open.
    EXPECT_EQ(statistics.lines().front().rfind("meshes drawn = ", 0), 0u);
}

TEST(GUIPanels, TimelineAxisPutsNowAtTheCentreAt100MsPerPixel)
{
    // An entry that began 10 s ago and lasts 20 s spans the centre by 100 pixels each way.
    EXPECT_EQ(TimelineWindow::timeToX(50000, 60000, 1280), 540);
    // 640 is the middle of 1280, and (70000 - 60000) / 100 = 100 pixels are added to it.
    EXPECT_EQ(TimelineWindow::timeToX(70000, 60000, 1280), 740);
    EXPECT_EQ(TimelineWindow::timeToX(60000, 60000, 1280), 640);
    EXPECT_EQ(TimelineWindow::timeToX(60099, 60000, 1280), 640);  // truncated toward zero
    // -99 / 100 is 0 in integer division, where rounding down would give 639. The centre pixel
    // therefore covers 99 ms on both sides.
    EXPECT_EQ(TimelineWindow::timeToX(59901, 60000, 1280), 640);
}
