// The spline editor without a display: screen mapping, the three mouse
// modes, keys, slider enabling, navigation buttons, effect linking and
// saving and reloading through the spline store.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "GUITestSupport.h"
#include "core/Demo.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIManager.h"
#include "gui/GUIRadioButton.h"
#include "gui/GUISlider.h"
#include "gui/GUITextField.h"
#include "gui/SplineEditorWindow.h"
#include "math/SplineManager.h"
#include "platform/KeyCodes.h"

using namespace demogui;
namespace fs = std::filesystem;
namespace vk = democore::vk;

namespace {

// The editor covers (0, 100) to (1280, 650); x = 400..1000, y = 200..600 is
// clear of its widgets.
class SplineEditor : public ::testing::Test, public guitest::GUIFixture {
protected:
    // Builds the whole GUI over a demo with one timeline entry, "globe" from 12000 to 20000, which
    // the effect linking test looks up by name. The closing route() handles one round of input, so
    // a test body starts from a window that has already run once.
    SplineEditor() : demo(democore::ProductionType::Demo)
    {
        demo.addTimelineEntry("globe", 12000, 20000, 1);
        manager = std::make_unique<GUIManager>(&demo);
        manager->setView(2);
        editor = manager->getSplineEditorWindow();
        route();
    }
    // Widget and mouse changes take effect in the window when handleInput() runs, so the tests
    // call this before checking their results.
    bool route() { return manager->handleInput(); }
    void setMode(int index)
    {
        // Selecting the radio button alone is not enough: the routed frame lets the window pick up
        // the new mode. The mouse is parked at (700, 500), clear of the widgets and not pressed,
        // so nothing else happens in that frame.
        editor->find<GUIRadioButton>("radiobutton_editmode")->select(index);
        frame(700, 500);
        route();
    }
    // Press at one point, hold while moving to another, release there.
    void drag(int fromX, int fromY, int toX, int toY)
    {
        // The unpressed frame comes first so that the next one counts as a fresh press at the
        // starting point. The last frame releases at the target, so a following drag starts from a
        // clean state.
        frame(fromX, fromY);
        route();
        frame(fromX, fromY, true);
        route();
        frame(toX, toY, true);
        route();
        frame(toX, toY, false);
        route();
    }
    demomath::Spline& spline() { return editor->getSpline(); }

    // Declared before manager, so it is destroyed after it: the manager is built with this
    // object's address.
    democore::Demo demo;
    std::unique_ptr<GUIManager> manager;
    // Borrowed from manager and not deleted here.
    SplineEditorWindow* editor = nullptr;
};

}  // namespace

TEST_F(SplineEditor, ScreenMappingFollowsScaleOffsetAndWindow)
{
    // The scale is milliseconds per pixel, so x = 400 gives 400 x 8 = 3200. Values grow downwards
    // over the window's height of 550: y = 375 is 275 below the top at 100, and 275 / 550 = 0.5.
    EXPECT_FLOAT_EQ(editor->getTimeScale(), 8.0f);
    EXPECT_EQ(editor->xToTime(400), 3200);
    EXPECT_EQ(editor->timeToX(3200), 400);
    EXPECT_EQ(editor->valueToY(0.0f), 100);
    EXPECT_EQ(editor->valueToY(1.0f), 650);
    EXPECT_FLOAT_EQ(editor->yToValue(375), 0.5f);
    // The offset is in pixels and comes off before scaling: (400 - 100) x 8 = 2400.
    editor->setScrollOffset(100);
    EXPECT_EQ(editor->xToTime(400), 2400);
    EXPECT_EQ(editor->timeToX(2400), 400);
    EXPECT_EQ(spline().getName(), "testispline");
    // The edited spline is registered in the global store by address, so a lookup by name reaches
    // the same object and not a copy.
    EXPECT_EQ(demomath::getSplineManager().getSpline("testispline"), &spline());
}

TEST_F(SplineEditor, AddModePlacesPointsAndRefusesNegativeTimes)
{
    // The click is turned into a point by the mapping above: time 400 x 8 = 3200, value (375 -
    // 100) / 550 = 0.5.
    click(400, 375, [&] { route(); });
    ASSERT_EQ(spline().size(), 1);
    EXPECT_EQ(spline().getPoint(0).time, 3200);
    EXPECT_FLOAT_EQ(spline().getPoint(0).value, 0.5f);
    EXPECT_TRUE(logged("added point time 3200 value 0.5"));
    EXPECT_EQ(editor->find<GUITextField>("actioninfotextfield")->getText(), "added point time 3200 value 0.5");

    // With this offset the same click means (400 - 500) x 8 = -800 ms, so it is refused and the
    // first point stays the only one.
    editor->setScrollOffset(500);
    click(400, 375, [&] { route(); });
    EXPECT_EQ(spline().size(), 1);
    EXPECT_TRUE(logged("GUI error: cannot place points with negative time"));
}

TEST_F(SplineEditor, EditModePicksDragsAndPinsPointsAtZero)
{
    // With the offset of 200 set below, the points appear at 4000 / 8 + 200 = 700 and 6000 / 8 +
    // 200 = 950, with heights 100 + 0.2 x 550 = 210 and 375.
    spline().addPoint(4000, 0.2f);
    spline().addPoint(6000, 0.5f);
    editor->setScrollOffset(200);
    setMode(1);
    EXPECT_EQ(editor->getEditMode(), SplineEditorWindow::EditPoints);

    click(700 + 20, 210 + 20, [&] { route(); });  // within 30 pixels of (700, 210)
    EXPECT_EQ(editor->getSelected(), 0);
    // At least 100 pixels away from both points, so the click clears the selection.
    click(850, 500, [&] { route(); });
    EXPECT_EQ(editor->getSelected(), -1);

    // Dragged past its neighbour the point stays selected and the neighbour keeps its value.
    drag(700, 210, 1075, 375);
    // The drop means time (1075 - 200) x 8 = 7000 and value 0.5. Sorting then moves the dragged
    // point from index 0 to 1, and the selection has to follow it, or the next drag would act on
    // the neighbour.
    ASSERT_EQ(spline().size(), 2);
    EXPECT_EQ(spline().getPoint(0).time, 6000);
    EXPECT_FLOAT_EQ(spline().getPoint(0).value, 0.5f);
    EXPECT_EQ(spline().getPoint(1).time, 7000);
    EXPECT_EQ(editor->getSelected(), 1);

    // The time is pinned at 0 instead of becoming -160, which also makes the point the first one
    // again.
    drag(1075, 375, 180, 375);  // time (180 - 200) x 8 < 0
    EXPECT_EQ(spline().getPoint(0).time, 0);
    EXPECT_EQ(editor->getSelected(), 0);

    setMode(0);
    EXPECT_EQ(editor->getSelected(), -1);
}

TEST_F(SplineEditor, TimelineModeShiftsEveryPointAndRightDragScrolls)
{
    spline().addPoint(1000, 0.2f);
    spline().addPoint(2000, 0.5f);
    setMode(2);
    // In this mode a pixel is worth 25 ms, whatever the scale of 8: ten pixels to the left take
    // 250 ms off both points.
    drag(600, 500, 590, 500);
    EXPECT_EQ(spline().getPoint(0).time, 750);
    EXPECT_EQ(spline().getPoint(1).time, 1750);
    drag(600, 500, 550, 500);  // 1250 ms earlier would put the first point below 0
    // The shift is cut from 1250 to 750 ms for the whole spline, so the points keep their distance
    // of 1000.
    EXPECT_EQ(spline().getPoint(0).time, 0);
    EXPECT_EQ(spline().getPoint(1).time, 1000);

    // The right button scrolls by 5 for a pixel of movement: 10 pixels give an offset of 50.
    frame(600, 500);
    route();
    frame(600, 500, false, true);
    route();
    frame(610, 500, false, true);
    route();
    EXPECT_EQ(editor->getScrollOffset(), 50);
}

TEST_F(SplineEditor, SplineTypeEnablesOnlyItsShapeSliders)
{
    // Type 4 uses stiffness, type 5 uses tension and bias, and type 1 uses none of them.
    const struct {
        int type;
        bool stiffness;
        bool tensionAndBias;
    } cases[] = {{4, true, false}, {5, false, true}, {1, false, false}};
    for (const auto& c : cases) {
        editor->find<GUIRadioButton>("radiobutton_splinetype")->select(c.type);
        frame(700, 500);
        route();
        EXPECT_EQ(spline().getType(), c.type);
        EXPECT_EQ(editor->findWidget("slider_stiffness")->isEnabled(), c.stiffness) << c.type;
        EXPECT_EQ(editor->findWidget("slider_tension")->isEnabled(), c.tensionAndBias) << c.type;
        EXPECT_EQ(editor->findWidget("slider_bias")->isEnabled(), c.tensionAndBias) << c.type;
    }
    // A freshly built Spline has stiffness 0, so this 0.5 was put there by the editor.
    EXPECT_FLOAT_EQ(spline().getStiffness(), 0.5f);
    EXPECT_FLOAT_EQ(spline().getMax(), 1.0f);
    // Unticking the box lifts the upper limit from 1 to 100, once the next round of input has been
    // handled.
    editor->find<GUICheckbox>("checkbox_clamptounity")->setChecked(false);
    route();
    EXPECT_FLOAT_EQ(spline().getMax(), 100.0f);
}

TEST_F(SplineEditor, KeysWheelAndNavigationButtons)
{
    frame(700, 500);
    typeKey('A');
    route();
    EXPECT_EQ(editor->getEditMode(), SplineEditorWindow::EditPoints);
    typeKey('S');
    route();
    EXPECT_FALSE(editor->find<GUICheckbox>("checkbox_showcontrolpoints")->isChecked());

    frame(700, 500, false, false, 240.0f);
    route();
    EXPECT_FLOAT_EQ(editor->getTimeScale(), 11.0f);
    EXPECT_EQ(editor->find<GUITextField>("debugtextfield")->getText(), "starttime = 2");
    // The slider and the same wheel turn arrive in one frame. The scale ends at 8 and not 11, so
    // the slider's setting wins.
    editor->find<GUISlider>("slider_timezoom")->setValue(8.0f);
    frame(700, 500, false, false, 240.0f);
    route();
    EXPECT_FLOAT_EQ(editor->getTimeScale(), 8.0f);

    spline().addPoint(1000, 0.2f);
    spline().addPoint(9000, 0.5f);
    editor->onButton("button_gotosplineend");
    // The view starts 5000 ms before the last point, at 4000, so time 9000 lands at x = 625.
    EXPECT_EQ(editor->timeToX(9000), 5000 / 8);
    editor->onButton("button_gotosplinestart");
    EXPECT_EQ(editor->timeToX(1000), 0);
}

TEST_F(SplineEditor, DeleteKeyAndButtonsEditThePoints)
{
    spline().addPoint(4000, 0.2f);
    spline().addPoint(6000, 0.5f);
    spline().addPoint(8000, 0.7f);
    setMode(1);
    editor->setSelected(1);
    editor->onButton("button_splitpoint");
    EXPECT_EQ(spline().size(), 4);
    // The enabled states are checked after a routed frame, which lets the window take in the
    // split.
    frame(700, 500);
    route();
    EXPECT_TRUE(editor->findWidget("button_unsplitpoint")->isEnabled());
    EXPECT_FALSE(editor->findWidget("button_splitpoint")->isEnabled());
    editor->onButton("button_unsplitpoint");
    EXPECT_EQ(spline().size(), 3);

    editor->setSelected(0);
    // Held for one routed frame only, then cleared, so that the later frame in this test does not
    // carry the key as well.
    keys.pressed = {vk::Delete};
    frame(700, 500);
    route();
    keys.pressed.clear();
    EXPECT_EQ(spline().size(), 2);
    EXPECT_EQ(spline().getPoint(0).time, 6000);

    editor->onButton("button_deletespline");
    EXPECT_EQ(spline().size(), 0);
    EXPECT_EQ(editor->getSelected(), -1);
    frame(700, 500);
    route();
    // Nothing is left to save and no point is selected, so both buttons are off.
    EXPECT_FALSE(editor->findWidget("button_savespline")->isEnabled());
    EXPECT_FALSE(editor->findWidget("button_setcontrolpoint")->isEnabled());
}

TEST_F(SplineEditor, MoveToEffectShiftsTheSplineToTheEntryStart)
{
    spline().addPoint(1000, 0.2f);
    spline().addPoint(3000, 0.5f);
    // The whole spline moves by 11000 so that its first point meets the entry's start at 12000.
    // The view scrolls along and shows that time at x = 0.
    editor->onDialogResult("dialog_link", "globe");
    EXPECT_EQ(spline().getStartTime(), 12000);
    EXPECT_EQ(spline().getEndTime(), 14000);
    EXPECT_EQ(editor->timeToX(12000), 0);
    EXPECT_TRUE(logged("spline time set to effect globe"));
    editor->onDialogResult("dialog_link", "nothing");
    EXPECT_TRUE(logged("GUI error: could not find effect nothing"));
    EXPECT_EQ(spline().getStartTime(), 12000);
    // A result from a dialog that has nothing to do with linking leaves the points alone.
    editor->onDialogResult("dialog_teststuff", "whatever");
    EXPECT_EQ(spline().size(), 2);
}

TEST_F(SplineEditor, SaveAndReloadGoThroughTheSplineStore)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("vella_gui_splines_" + std::to_string(::getpid()));
    fs::remove_all(root);
    demomath::SplineManager& store = demomath::getSplineManager();
    // The store is shared by the whole process and outlives this fixture, so its folder is
    // remembered here and put back at the end.
    const std::string previous = store.getDirectory();
    store.setDirectory(root.string() + "/");

    spline().addPoint(1000, 0.25f);
    spline().addPoint(2000, 0.75f);
    editor->find<GUIRadioButton>("radiobutton_splinetype")->select(5);
    route();
    editor->onButton("button_savespline");
    EXPECT_TRUE(fs::exists(root / "testispline.txt"));

    // Points and type are both changed, so the load has to bring back both.
    editor->onButton("button_deletespline");
    editor->find<GUIRadioButton>("radiobutton_splinetype")->select(1);
    route();
    editor->onButton("button_loadspline");
    ASSERT_EQ(spline().size(), 2);
    EXPECT_EQ(spline().getPoint(1).time, 2000);
    // The button must follow the loaded type: the window copies the button's choice into the
    // spline, so a stale 1 would overwrite the 5 at the next input.
    EXPECT_EQ(editor->find<GUIRadioButton>("radiobutton_splinetype")->getSelected(), 5);
    // SplineManager::loadSpline adds to the points already there, so the editor has to empty the
    // spline before it loads.
    editor->onButton("button_loadspline");  // reloading does not double the points
    EXPECT_EQ(spline().size(), 2);

    // A name without a file leaves the points being edited alone.
    editor->onDialogResult("dialog_savesplineas", "other");
    EXPECT_TRUE(fs::exists(root / "other.txt"));
    editor->find<GUITextField>("textfield_splinename")->setText("missing");
    // Lets the window take over the typed name before the load asks for it.
    route();
    editor->onButton("button_loadspline");
    EXPECT_EQ(spline().size(), 2);
    EXPECT_TRUE(logged("GUI error: could not load spline missing"));

    store.setDirectory(previous);
    fs::remove_all(root);
}
