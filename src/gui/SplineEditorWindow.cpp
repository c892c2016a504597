// Spline editor window: widgets, mouse modes, keys, buttons, dialogs and the
// drawing of the curve with its points.

#include "gui/SplineEditorWindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/Log.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIDialog.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "gui/GUIManager.h"
#include "gui/GUIRadioButton.h"
#include "gui/GUISlider.h"
#include "gui/GUITextField.h"
#include "math/SplineManager.h"
#include "platform/KeyCodes.h"
#include "render/DemoSystem.h"
#include "sync/TimelineEntry.h"
#include "sync/TimelineView.h"

namespace demogui {

namespace {

// The curve is drawn in red, the current demo time in blue and the link between split partners in
// green; draw() uses black for points and the start and end lines.
const GUIColor kCurveColor{1.0f, 0.0f, 0.0f, 1.0f};
const GUIColor kTimeCursorColor{0.0f, 0.0f, 1.0f, 1.0f};
const GUIColor kPartnerColor{0.0f, 1.0f, 0.0f, 1.0f};
const GUIColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Squared pixels, 30 * 30, so pickPoint() can compare squared distances without taking a root.
constexpr int kPickRadiusSquared = 900;
// Milliseconds between two time markers; draw() divides by 1000, so the labels read 0, 4, 8 and so
// on.
constexpr int kMarkerSpacing = 4000;

// Stream output drops trailing zeros: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string formatFloat(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// The spline exists from construction on, so the methods use it without a null check. Its name and
// its entry in the store come later, in init().
SplineEditorWindow::SplineEditorWindow() : spline(std::make_unique<demomath::Spline>()) {}

// The store was given a raw pointer in init(), so the entry must go before the unique_ptr member
// frees the spline; a destructor body runs before the members are destroyed. Removal goes by the
// name the spline has now, which may have been edited since init().
SplineEditorWindow::~SplineEditorWindow()
{
    demomath::getSplineManager().removeSpline(spline->getName());
}

// Order matters here: the spline is named before it is added to the store, the name field is
// filled from the spline because handleInput() later copies that field back, and readControls()
// comes last, when the widgets it looks up exist.
void SplineEditorWindow::init()
{
    spline->setName("testispline");
    demomath::getSplineManager().addSpline(spline.get());

    // One text row is the vertical unit of both widget columns; the right column starts 150 pixels
    // in from the window's edge.
    const int r = rows(1);
    const int right = width - 150;
    // The numbers beside the labels are passed unchanged to spline->setType() in handleInput(), so
    // they must match the spline's own type values.
    addRadioButtons("radiobutton_splinetype", right, 10, 140,
                    {{"Piecewise", 0}, {"Linear", 1}, {"Cosine", 2}, {"Cubic", 3}, {"Cardinal", 4}, {"Hermite", 5}}, 1,
                    "spline type");
    addSlider("slider_stiffness", right, 10 + 8 * r, 140, -1.0f, 2.0f, 0.5f, "stiffness");
    addSlider("slider_tension", right, 10 + 10 * r, 140, -1.0f, 1.0f, 0.0f, "tension");
    addSlider("slider_bias", right, 10 + 11 * r, 140, -3.0f, 3.0f, 0.0f, "bias");

    addRadioButtons("radiobutton_editmode", 10, 10, 100,
                    {{"add points", AddPoints}, {"edit points", EditPoints}, {"edit timeline", EditTimeline}}, 0,
                    "edit mode");
    addCheckbox("checkbox_showcontrolpoints", 10, 10 + 5 * r, "show points");
    addCheckbox("checkbox_showruler", 10, 10 + 6 * r, "show ruler");
    addCheckbox("checkbox_showtimemarkers", 10, 10 + 7 * r, "show time markers");
    addCheckbox("checkbox_clamptounity", 10, 10 + 9 * r, "clamp to unity");
    addSlider("slider_valuezoom", 10, 10 + 10 * r, 140, 1.0f, 100.0f, 1.0f, "value scale");
    // The start value 8 agrees with the initial timeScale and with the zoom that goToSplineStart()
    // and goToSplineEnd() set.
    addSlider("slider_timezoom", 10, 10 + 11 * r, 140, 1.0f, 100.0f, 8.0f, "time scale");
    addButton("button_deletecontrolpoint", 10, 10 + 13 * r, "delete point", 115);
    addButton("button_setcontrolpoint", 10, 10 + 14 * r, "set point value")->setEnabled(false);
    addButton("button_splitpoint", 10, 10 + 15 * r, "split point");
    addButton("button_unsplitpoint", 10, 10 + 16 * r, "unsplit point");
    addButton("button_gotosplinestart", 10, 10 + 18 * r, "go to spline start");
    addButton("button_gotosplineend", 10, 10 + 19 * r, "go to spline end");
    addButton("button_movetoeffect", 10, 10 + 20 * r, "move to effect");
    addButton("button_teststuff", 10, 10 + 21 * r, "teststuff");
    addButton("button_newspline", 10, 10 + 23 * r, "new spline");
    addButton("button_savespline", 10, 10 + 24 * r, "save spline");
    addButton("button_savesplineas", 10, 10 + 25 * r, "save spline as");
    addButton("button_loadspline", 10, 10 + 26 * r, "reload spline");
    addButton("button_deletespline", 10, 10 + 27 * r, "delete spline");

    GUITextField* name = addTextField("textfield_splinename", width / 2, 20, "");
    name->setEditable(true);
    name->setText(spline->getName());
    addTextField("splineinfotextfield", 10, height - 40, "");
    addTextField("actioninfotextfield", 10, height - 40 + r, "");
    addTextField("debugtextfield", 10, height + 10, "");
    readControls();
}

// ---------------------------------------------------------------------------
// Screen mapping
// ---------------------------------------------------------------------------

int SplineEditorWindow::timeToX(int time) const
{
    // timeScale is milliseconds per pixel and scrollOffset is the x at which time 0 lies. With
    // scale 8 and offset 100, time 4000 maps to 500 + 100 = 600. The cast drops any fraction of a
    // pixel.
    return static_cast<int>(static_cast<float>(time) / timeScale + static_cast<float>(scrollOffset));
}

int SplineEditorWindow::xToTime(int px) const
{
    // Inverse of timeToX(): with scale 8 and offset 100, pixel 600 gives 500 * 8 = 4000.
    // Neighbouring pixels are then 8 ms apart, so a time that went through a pixel can come back
    // slightly changed.
    return static_cast<int>(static_cast<float>(px - scrollOffset) * timeScale);
}

int SplineEditorWindow::valueToY(float value) const
{
    // Value 0 lies on the window's top edge and value 1 on its bottom edge, so larger values are
    // drawn lower. With y = 100 and height = 400, 0.25 maps to 200.
    return static_cast<int>(static_cast<float>(y) + static_cast<float>(height) * value);
}

float SplineEditorWindow::yToValue(int py) const
{
    // A window without height has no value axis, and the division below needs a divisor above
    // zero.
    if (height <= 0)
        return 0.0f;
    return static_cast<float>(py - y) / static_cast<float>(height);
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

void SplineEditorWindow::readControls()
{
    // The lower limit keeps the scale above zero, because timeToX() divides by it.
    if (const GUISlider* slider = find<GUISlider>("slider_timezoom"))
        timeScale = std::max(slider->getValue(), 0.001f);
    if (const GUISlider* slider = find<GUISlider>("slider_valuezoom"))
        valueScale = slider->getValue();
    if (const GUIRadioButton* modes = find<GUIRadioButton>("radiobutton_editmode"))
        editMode = modes->getSelectedValue();
}

bool SplineEditorWindow::handleInput()
{
    // The base class routes the input first, so the widget state read below already includes this
    // frame's changes. The result is kept because it also decides whether the Delete key may act
    // at the end.
    const bool taken = GUIWindow::handleInput();
    readControls();

    const bool hasPoints = spline->size() > 0;
    // Points may have gone since the last call. With 3 points left, index 3 becomes 2; with none
    // left it becomes -1, which means no selection.
    if (selected >= spline->size())
        selected = spline->size() - 1;
    if (GUIWidget* button = findWidget("button_deletecontrolpoint"))
        button->setEnabled(editMode == EditPoints && selected >= 0);
    if (GUIWidget* button = findWidget("button_setcontrolpoint"))
        button->setEnabled(false);
    for (const char* name : {"button_savespline", "button_savesplineas", "button_deletespline"}) {
        if (GUIWidget* button = findWidget(name))
            button->setEnabled(hasPoints);
    }

    // The limits are set again on every call, so the checkbox is their only source; reloadSpline()
    // therefore has to preserve them across a load.
    const GUICheckbox* clamp = find<GUICheckbox>("checkbox_clamptounity");
    if (clamp && clamp->isChecked())
        spline->setRange(0.0f, 1.0f);
    else
        spline->setRange(-100.0f, 100.0f);

    // The text field is the master copy of the name. Code that renames the spline must change the
    // field too, or the next call here puts the old name back.
    if (GUITextField* name = find<GUITextField>("textfield_splinename")) {
        name->setEditable(true);
        spline->setName(name->getText());
    }

    GUIWidget* split = findWidget("button_splitpoint");
    GUIWidget* unsplit = findWidget("button_unsplitpoint");
    // Exactly one of the two buttons is enabled for a selected point. With no selection both keep
    // the state they had, which is why onButton() checks the point again.
    if (selected >= 0 && split && unsplit) {
        const bool isSplit = spline->getPoint(selected).split;
        unsplit->setEnabled(isSplit);
        split->setEnabled(!isSplit);
    }

    // A selection lives only in "edit points" mode; in the other modes it is dropped on every
    // call, including one set through setSelected().
    if (editMode != EditPoints)
        selected = -1;

    const GUIRadioButton* type = find<GUIRadioButton>("radiobutton_splinetype");
    GUISlider* stiffness = find<GUISlider>("slider_stiffness");
    GUISlider* tension = find<GUISlider>("slider_tension");
    GUISlider* bias = find<GUISlider>("slider_bias");
    // From here the widgets overwrite the spline's type and shape on every call. Settings that
    // arrive another way, such as from a file, must be copied into the widgets first;
    // syncWidgetsFromSpline() does that.
    if (type)
        spline->setType(type->getSelectedValue());
    // The slider values are applied for every spline type; only the enabled state follows the
    // type, stiffness for Cardinal, bias and tension for Hermite.
    if (stiffness) {
        spline->setStiffness(stiffness->getValue());
        stiffness->setEnabled(spline->getType() == demomath::Spline::Cardinal);
    }
    if (bias) {
        spline->setBias(bias->getValue());
        bias->setEnabled(spline->getType() == demomath::Spline::Hermite);
    }
    if (tension) {
        spline->setTension(tension->getValue());
        tension->setEnabled(spline->getType() == demomath::Spline::Hermite);
    }

    const GUIInput& input = getGUIInput();
    // Shows the time under the mouse, and the curve's value at that time only when there are
    // points to evaluate.
    if (GUITextField* info = find<GUITextField>("splineinfotextfield")) {
        const int time = xToTime(input.mouseX);
        std::string text = "time : " + std::to_string(time);
        if (hasPoints)
            text += " value = " + formatFloat(spline->getValue(time));
        text += " scrollingoffset = " + std::to_string(scrollOffset);
        info->setText(text);
    }

    // Delete removes the selected point, unless a text field is being typed into.
    if (!taken && guiKeyPressed(democore::vk::Delete))
        deleteSelected();
    return taken;
}

// Linear scan for the smallest squared pixel distance. The comparison is strict: offsets of 18 and
// 24 pixels give 324 + 576 = 900 and do not count, and of two points equally near the lower index
// wins.
int SplineEditorWindow::pickPoint(int px, int py) const
{
    int best = -1;
    int bestDistance = kPickRadiusSquared;
    for (int i = 0; i < spline->size(); ++i) {
        const demomath::ControlPoint point = spline->getPoint(i);
        const int dx = timeToX(point.time) - px;
        const int dy = valueToY(point.value) - py;
        const int distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void SplineEditorWindow::onLeftPress()
{
    const GUIInput& input = getGUIInput();
    if (editMode == AddPoints) {
        const int time = xToTime(input.mouseX);
        // A click left of time 0 is refused with a message, and no point is added.
        if (time < 0) {
            showError("cannot place points with negative time");
            return;
        }
        const float value = yToValue(input.mouseY);
        spline->addPoint(time, value);
        showAction("added point time " + std::to_string(time) + " value " + formatFloat(value));
    } else if (editMode == EditPoints) {
        // A click away from every point yields -1 and so clears the selection.
        selected = pickPoint(input.mouseX, input.mouseY);
    }
}

void SplineEditorWindow::onLeftHeld()
{
    const GUIInput& input = getGUIInput();
    // The index is checked on each call, since the selection may be empty or the list may have
    // shrunk since the press.
    if (editMode == EditPoints && selected >= 0 && selected < spline->size()) {
        // Dragging past time 0 holds the point at 0, in line with onLeftPress(), which takes no
        // negative times.
        const int time = std::max(0, xToTime(input.mouseX));
        const float value = yToValue(input.mouseY);
        // The value first, while the index still names the dragged point;
        // moving it in time may reorder the points, so look it up again.
        spline->setPointValue(selected, value);
        spline->setPointTime(selected, time);
        const std::vector<demomath::ControlPoint>& points = spline->getPoints();
        // Looks for the exact time and value just written, which is why the floats are compared
        // with ==. When no point holds both, selected keeps its index.
        for (int i = 0; i < spline->size(); ++i) {
            if (points[static_cast<size_t>(i)].time == time && points[static_cast<size_t>(i)].value == value) {
                selected = i;
                break;
            }
        }
    } else if (editMode == EditTimeline) {
        // A fixed 25 ms per pixel of mouse movement whatever the zoom: 10 pixels to the right move
        // the whole spline 250 ms later.
        spline->shiftTimes(25 * input.mouseDeltaX());
    }
}

void SplineEditorWindow::onRightHeld()
{
    // Scrolls five times as far as the mouse moves, so 10 pixels of drag shift the view by 50.
    // This works in every edit mode and leaves the points alone.
    scrollOffset += 5 * getGUIInput().mouseDeltaX();
}

void SplineEditorWindow::onWheel()
{
    const int notches = getGUIInput().wheelNotches();
    if (GUISlider* zoom = find<GUISlider>("slider_timezoom")) {
        // Each notch changes the scale by 1.5 ms per pixel, so two notches take 8 to 11. The
        // change goes through the slider because readControls() reads timeScale back from it; a
        // change to timeScale alone would be lost.
        zoom->setValue(zoom->getValue() + 1.5f * static_cast<float>(notches));
        timeScale = std::max(zoom->getValue(), 0.001f);
    }
    if (GUITextField* debug = find<GUITextField>("debugtextfield"))
        debug->setText("starttime = " + std::to_string(notches));
}

void SplineEditorWindow::onKey(int code)
{
    // Steps to the next edit mode and copies it to editMode at once, so handlers that run before
    // the next readControls() already see it.
    if (code == democore::vk::A) {
        if (GUIRadioButton* modes = find<GUIRadioButton>("radiobutton_editmode")) {
            modes->selectNext();
            editMode = modes->getSelectedValue();
        }
    } else if (code == democore::vk::S) {
        if (GUICheckbox* show = find<GUICheckbox>("checkbox_showcontrolpoints"))
            show->setChecked(!show->isChecked());
    }
}

// ---------------------------------------------------------------------------
// Buttons and dialogs
// ---------------------------------------------------------------------------

void SplineEditorWindow::showAction(const std::string& text)
{
    // The log gets the text even when the field does not exist, for example before init().
    democore::logLine("spline editor: " + text);
    if (GUITextField* field = find<GUITextField>("actioninfotextfield"))
        field->setText(text);
}

void SplineEditorWindow::showError(const std::string& text)
{
    democore::logLine("GUI error: " + text);
    if (GUITextField* field = find<GUITextField>("actioninfotextfield"))
        field->setText(text);
}

void SplineEditorWindow::goToSplineStart()
{
    // Picks the offset that puts the start at the screen's left edge. With timeScale at 8, a start
    // of 4000 gives -500, and timeToX(4000) is 500 - 500 = 0.
    scrollOffset = static_cast<int>(-static_cast<float>(spline->getStartTime()) / timeScale);
    if (GUISlider* zoom = find<GUISlider>("slider_timezoom"))
        zoom->setValue(8.0f);
    // Takes the slider's new value into timeScale now instead of at the next handleInput().
    readControls();
}

void SplineEditorWindow::goToSplineEnd()
{
    // Leaves 5000 ms between the left edge and the end. With timeScale at 8, an end of 21000 gives
    // an offset of -2000, which places the end at 2625 - 2000 = 625 pixels.
    scrollOffset = static_cast<int>(static_cast<float>(5000 - spline->getEndTime()) / timeScale);
    if (GUISlider* zoom = find<GUISlider>("slider_timezoom"))
        zoom->setValue(8.0f);
    readControls();
}

void SplineEditorWindow::deleteSelected()
{
    if (selected < 0 || selected >= spline->size())
        return;
    // The screen position has to be taken before the deletion, because afterwards the index names
    // another point or none.
    const demomath::ControlPoint point = spline->getPoint(selected);
    const int px = timeToX(point.time);
    const int py = valueToY(point.value);
    spline->deletePoint(selected);
    // The nearest point within the pick radius of the deleted one becomes the selection, so
    // repeated deletes can clear a cluster; if none is that close, the selection is empty.
    selected = spline->size() > 0 ? pickPoint(px, py) : -1;
}

// Empties the spline in place. The object stays the same, so the pointer held by the store remains
// valid, and the loop relies on each deletePoint(0) making the list shorter.
void SplineEditorWindow::clearPoints()
{
    while (spline->size() > 0)
        spline->deletePoint(0);
    selected = -1;
}

// The opposite direction to handleInput(): spline settings go into the widgets. It has to run
// before the next handleInput(), which would otherwise replace loaded settings with the old slider
// values.
void SplineEditorWindow::syncWidgetsFromSpline()
{
    if (GUISlider* slider = find<GUISlider>("slider_stiffness"))
        slider->setValue(spline->getStiffness());
    if (GUISlider* slider = find<GUISlider>("slider_bias"))
        slider->setValue(spline->getBias());
    if (GUISlider* slider = find<GUISlider>("slider_tension"))
        slider->setValue(spline->getTension());
    if (GUIRadioButton* type = find<GUIRadioButton>("radiobutton_splinetype"))
        type->select(spline->getType());
}

void SplineEditorWindow::reloadSpline()
{
    // Read into a fresh spline first: a missing or broken file leaves the
    // points being edited untouched.
    demomath::Spline loaded;
    // Gives up only when the load reports failure and also delivered no points; a failed result
    // that still brought points is accepted.
    if (!demomath::getSplineManager().loadFreshSpline(*spline, loaded) && loaded.size() == 0) {
        showError("could not load spline " + spline->getName());
        return;
    }
    // The limits follow the clamp checkbox, not the loaded data, so they are saved before the
    // assignment and put back after it. Assigning into the existing object, rather than replacing
    // it, keeps the store's pointer valid.
    const float low = spline->getMin();
    const float high = spline->getMax();
    *spline = loaded;
    spline->setRange(low, high);
    // The old index means nothing in the new list of points.
    selected = -1;
    syncWidgetsFromSpline();
    showAction("loaded spline " + spline->getName());
}

void SplineEditorWindow::saveSpline()
{
    if (demomath::getSplineManager().saveSpline(*spline))
        showAction("saved spline " + spline->getName());
    else
        showError("could not save spline " + spline->getName());
}

void SplineEditorWindow::onButton(const std::string& name)
{
    // Opens the text dialog with a preset text. The answer does not come back here: it arrives
    // later in onDialogResult(), where dialogName tells the requests apart. Without a manager
    // nothing opens.
    auto askText = [this](const std::string& dialogName, const std::string& prompt) {
        if (!manager)
            return;
        manager->openDialog(this, GUIManager::TextInput, dialogName);
        if (GUIDialog* dialog = manager->getDialog(GUIManager::TextInput))
            dialog->setText(prompt);
    };

    if (name == "button_deletecontrolpoint") {
        deleteSelected();
    } else if (name == "button_gotosplinestart") {
        goToSplineStart();
    } else if (name == "button_gotosplineend") {
        goToSplineEnd();
    } else if (name == "button_splitpoint") {
        // The button's state alone is not enough, as handleInput() refreshes it only while a point
        // is selected; range and split state are therefore checked again.
        if (selected >= 0 && selected < spline->size() && !spline->getPoint(selected).split)
            spline->splitPoint(selected);
    } else if (name == "button_unsplitpoint") {
        if (selected >= 0 && selected < spline->size() && spline->getPoint(selected).split) {
            spline->unsplitPoint(selected);
            // Unsplitting can shorten the list: if index 3 was selected and 3 points remain, the
            // selection moves to 2.
            if (selected >= spline->size())
                selected = spline->size() - 1;
        }
    } else if (name == "button_savespline") {
        saveSpline();
    } else if (name == "button_savesplineas") {
        askText("dialog_savesplineas", spline->getName());
    } else if (name == "button_newspline") {
        askText("dialog_newsplinename", "splinename");
    } else if (name == "button_loadspline") {
        reloadSpline();
    } else if (name == "button_deletespline") {
        // Removes the points from the spline being edited; the object, its name and its store
        // entry stay.
        clearPoints();
    } else if (name == "button_movetoeffect") {
        askText("dialog_link", "effect name");
    } else if (name == "button_teststuff") {
        askText("dialog_teststuff", "replace this text");
    }
}

// Despite its name, text holds the dialog name that onButton() passed on, and result is what the
// user entered.
void SplineEditorWindow::onDialogResult(const std::string& text, const std::string& result)
{
    if (text == "dialog_link") {
        const democore::TimelineView* demo = manager ? manager->getDemo() : nullptr;
        if (demo) {
            // The first entry whose scene name equals the answer exactly is used; later entries
            // with the same scene are not looked at.
            for (const democore::TimelineEntry* entry : demo->getEntriesByStart()) {
                if (entry->sceneName == result) {
                    spline->moveTo(entry->start);
                    // Scrolls to the spline's new place, which may lie outside the part shown
                    // before.
                    goToSplineStart();
                    showAction("spline time set to effect " + result);
                    return;
                }
            }
        }
        // Reached without a manager, without a demo or without a matching entry, since a match
        // returns from inside the loop.
        showError("could not find effect " + result);
    } else if (text == "dialog_newsplinename" || text == "dialog_savesplineas") {
        // A new spline starts empty, while "save as" keeps the points and only changes the name
        // they are saved under.
        if (text == "dialog_newsplinename")
            clearPoints();
        // Both copies of the name are set: the field, because handleInput() copies it to the
        // spline, and the spline itself, because saveSpline() below runs before that happens.
        if (GUITextField* name = find<GUITextField>("textfield_splinename"))
            name->setText(result);
        spline->setName(result);
        if (text == "dialog_savesplineas")
            saveSpline();
    }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void SplineEditorWindow::draw()
{
    // Painted from back to front: frame, time markers, curve, points, start and end lines, time
    // cursor, and last the widgets.
    drawFrame();
    const GUIInput& input = getGUIInput();
    const GUIColors& colors = getGUIColors();
    const float top = static_cast<float>(y);
    const float bottom = static_cast<float>(y + height);
    // The times at the screen's two edges limit the markers and the curve. With scale 8, offset 0
    // and a 1920 pixel screen they are 0 and 15360.
    const int leftTime = xToTime(0);
    const int rightTime = xToTime(input.screenWidth);
    const int r = rows(1);

    const GUICheckbox* markers = find<GUICheckbox>("checkbox_showtimemarkers");
    if (markers && markers->isChecked()) {
        // Integer division rounds towards zero. A left edge of 9500 starts at 8000, just off
        // screen; -9500 starts at -8000, the first marker in view.
        int marker = leftTime / kMarkerSpacing * kMarkerSpacing;
        for (; marker <= rightTime; marker += kMarkerSpacing) {
            const float mx = static_cast<float>(timeToX(marker));
            setColor(colors.guideLight);
            drawLine(mx, top, mx, bottom);
            drawText(mx, bottom - static_cast<float>(r) - 1.0f, std::to_string(marker / 1000), kTextCenteredXTop);
        }
    }

    if (spline->size() > 0) {
        // Only the visible part of the curve is sampled. When the spline lies wholly off screen,
        // from ends up beyond to and the loop below does not run.
        const int from = std::max(spline->getStartTime(), leftTime);
        const int to = std::min(spline->getEndTime(), rightTime);
        // One vertex per millisecond is finer than a pixel at any zoom; step
        // by half a pixel's worth of time instead.
        const int step = std::max(1, static_cast<int>(timeScale / 2.0f));
        setGUILineWidth(2.0f);
        setColor(kCurveColor);
        // Each pass joins the previous sample to this one, hence the start at from + step. At
        // scale 8 the step is 4 ms, so from 0 to 10 draws 0-4 and 4-8 and leaves the last 2 ms,
        // less than half a pixel, undrawn.
        for (int t = from + step; t <= to; t += step) {
            const int previous = t - step;
            drawLine(static_cast<float>(timeToX(previous)), static_cast<float>(valueToY(spline->getValue(previous))),
                     static_cast<float>(timeToX(t)), static_cast<float>(valueToY(spline->getValue(t))));
        }
        // The width stays in force for later lines, so it is put back before the rulers and
        // cursors are drawn.
        setGUILineWidth(1.0f);
    }

    const GUICheckbox* showPoints = find<GUICheckbox>("checkbox_showcontrolpoints");
    const GUICheckbox* ruler = find<GUICheckbox>("checkbox_showruler");
    if (showPoints && showPoints->isChecked()) {
        const std::vector<demomath::ControlPoint>& points = spline->getPoints();
        for (int i = 0; i < spline->size(); ++i) {
            const demomath::ControlPoint& point = points[static_cast<size_t>(i)];
            const float px = static_cast<float>(timeToX(point.time));
            const float py = static_cast<float>(valueToY(point.value));
            // Needed for each point, because the partner line of the point before may have left
            // the colour green.
            setColor(kBlack);
            // Split points are drawn hollow and the others filled, so the two can be told apart
            // without selecting them.
            if (point.split)
                drawCircle(px, py, 3.0f);
            else
                fillCircle(px, py, 3.0f);
            drawText(px + 4.0f, py + 4.0f, std::to_string(i), kTextPlain);
            if (i == selected) {
                setColor(kBlack);
                drawCircle(px, py, 10.0f);
                // The ruler belongs to the selected point only: a line across the whole screen at
                // its height, labelled with its value.
                if (ruler && ruler->isChecked()) {
                    drawLine(0.0f, py, static_cast<float>(input.screenWidth), py);
                    drawText(px + 10.0f, py - static_cast<float>(r), formatFloat(point.value), kTextPlain);
                }
            }
            // The partner index is range-checked before use, so a split point with a partner of -1
            // simply gets no line.
            if (point.split && point.partner >= 0 && point.partner < spline->size()) {
                const demomath::ControlPoint& partner = points[static_cast<size_t>(point.partner)];
                setColor(kPartnerColor);
                drawLine(px, py, static_cast<float>(timeToX(partner.time)),
                         static_cast<float>(valueToY(partner.value)));
            }
        }
    }

    setColor(kBlack);
    const float startX = static_cast<float>(timeToX(spline->getStartTime()));
    drawLine(startX, top, startX, bottom);
    // With a single point the start and the end coincide, so one line labelled "time" replaces the
    // pair.
    if (spline->size() == 1) {
        drawText(startX, bottom - 50.0f, "time " + std::to_string(spline->getStartTime()), kTextPlain);
    } else {
        drawText(startX, bottom - 50.0f, "start " + std::to_string(spline->getStartTime()), kTextPlain);
        const float endX = static_cast<float>(timeToX(spline->getEndTime()));
        setColor(kBlack);
        drawLine(endX, top, endX, bottom);
        drawText(endX, bottom - 50.0f, "end " + std::to_string(spline->getEndTime()), kTextPlain);
    }

    // The demo time goes through the same mapping as the points, so the cursor shows where on the
    // curve the demo is now.
    const float nowX = static_cast<float>(timeToX(democore::getDemoSystem().getTime()));
    setColor(kTimeCursorColor);
    drawLine(nowX, top, nowX, bottom);

    // Drawn last so that the curve and the full-height lines do not cover the controls.
    drawWidgets();
}

}  // namespace demogui
