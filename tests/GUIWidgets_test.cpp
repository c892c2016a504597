// The six GUI controls without a display: selection clamping, click mapping,
// slider edges, text editing, and placement inside their window.

#include <gtest/gtest.h>

#include "GUITestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIListBox.h"
#include "gui/GUIRadioButton.h"
#include "gui/GUISlider.h"
#include "gui/GUITextField.h"
#include "gui/GUIWindow.h"
#include "platform/KeyCodes.h"

using namespace demogui;
namespace vk = democore::vk;

namespace {

// Checks the GUI controls one by one by calling their handlers directly, with no input routing in
// between. This window adds nothing but the empty overrides it needs to be created; its add
// functions make the controls and place them. For a mouse test, frame() first stores the position
// in the shared GUI input and the handler is called after it. Keys go straight to onKey, with
// Shift read from the fake keyboard.
class PlainWindow : public GUIWindow {
public:
    void draw() override {}
    void init() override {}
};

// The window's corner is at 100,50, so a control added at 10,20 is expected at 110,70 on the
// screen.
class GUIWidgets : public ::testing::Test, public guitest::GUIFixture {
protected:
    GUIWidgets() { window.setBounds(100, 50, 600, 400); }
    // Types a key into a widget as the window would deliver it.
    void typeInto(GUIWidget& widget, int code, bool shift = false)
    {
        // Shift has to be down while onKey runs. It is lifted again afterwards, so the next key
        // starts without it.
        if (shift)
            keys.held.insert(vk::Shift);
        widget.onKey(code);
        keys.held.erase(vk::Shift);
    }
    PlainWindow window;
};

// The values differ from the indexes, so mixing up the two would show. The lower-case "beta" lets
// the letter jump be tested across cases.
const GUIItems kThree = {{"Alpha", 10}, {"beta", 20}, {"Gamma", 30}};

}  // namespace

TEST_F(GUIWidgets, PositionsAreRelativeToTheWindowAndContainsIsHalfOpen)
{
    GUIButton* button = window.addButton("b", 10, 20, "ok");
    EXPECT_EQ(button->getX(), 110);
    EXPECT_EQ(button->getY(), 70);
    EXPECT_EQ(button->getWidth(), 2 * 6 + 10);  // label width + 10
    EXPECT_EQ(button->getHeight(), rows(1));
    EXPECT_TRUE(button->contains(110, 70));
    // The button is 2 * 6 + 10 = 22 wide, so its last column is 110 + 21. Column 110 + 22 is
    // already outside, and neighbours placed edge to edge share no pixel.
    EXPECT_TRUE(button->contains(110 + 21, 70 + rows(1) - 1));
    EXPECT_FALSE(button->contains(110 + 22, 70));
    EXPECT_FALSE(button->contains(109, 70));
    EXPECT_EQ(window.findWidget("b"), button);
    EXPECT_EQ(window.findWidget("missing"), nullptr);
}

TEST_F(GUIWidgets, ListAndRadioSelectionsAreClampedIntoTheEntries)
{
    GUIListBox* list = window.addListBox("list", 0, 0, 50, kThree, 0, "");
    GUIRadioButton* radio = window.addRadioButtons("radio", 0, 100, 50, kThree, 0, "");
    const struct {
        int index;
        int expected;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {-100, 0}};
    // Below the range gives the first entry (-100 becomes 0), above it the last (7 becomes 2); an
    // index is never refused.
    for (const auto& c : cases) {
        list->select(c.index);
        radio->select(c.index);
        EXPECT_EQ(list->getSelected(), c.expected) << c.index;
        EXPECT_EQ(radio->getSelected(), c.expected) << c.index;
    }
    radio->select(2);
    // Unlike select, which stops at the last entry, this wraps around: from 2 to 0.
    radio->selectNext();
    EXPECT_EQ(radio->getSelected(), 0);
    EXPECT_EQ(radio->getSelectedValue(), 10);

    // With no entries the requested 5 becomes 0 and the value is 0 as well, so a selection of 0
    // does not prove that an entry exists.
    list->setItems({}, 5);
    radio->setItems({}, 5);
    EXPECT_EQ(list->getSelected(), 0);
    EXPECT_EQ(radio->getSelected(), 0);
    EXPECT_EQ(list->getSelectedValue(), 0);
    // Must cope with zero entries, where wrapping by a remainder would divide by zero.
    radio->selectNext();
    EXPECT_EQ(radio->getSelectedValue(), 0);
}

TEST_F(GUIWidgets, ListBoxClicksMapRowsBelowTheTitleAndLettersJump)
{
    GUIListBox* list = window.addListBox("list", 0, 0, 50, kThree, 2, "title");
    // One title row and three entries make four rows.
    EXPECT_EQ(list->getHeight(), rows(4));
    EXPECT_EQ(list->getWidth(), static_cast<int>(textWidth("Gamma")) + 8);
    const int top = list->getY();
    const int r = rows(1);
    const struct {
        // Distance from the top of the box. Row 0 is the title and picks the first entry; 2 * r +
        // 1 lies in the second row under the title's first, so it picks entry 1, and 4 * r - 1 is
        // the last pixel row of entry 2.
        int dy;
        int expected;
    } clicks[] = {{2, 0}, {r + 1, 0}, {2 * r + 1, 1}, {3 * r + 1, 2}, {4 * r - 1, 2}};
    for (const auto& c : clicks) {
        // Starts from the middle entry each time, so a result of 0 or 2 can only come from the
        // click.
        list->select(1);
        frame(list->getX() + 3, top + c.dy, true);
        list->onLeftPress();
        EXPECT_EQ(list->getSelected(), c.expected) << c.dy;
    }
    list->onKey('B');
    EXPECT_EQ(list->getSelectedValue(), 20);
    list->onKey('g');
    EXPECT_EQ(list->getSelected(), 2);
    // No entry begins with this letter, so the selection stays where it was.
    list->onKey('Z');
    EXPECT_EQ(list->getSelected(), 2);
    EXPECT_FALSE(list->hasFocus());
}

TEST_F(GUIWidgets, SliderMapsTheLeftEdgeToTheMinimumAndTheLastColumnToTheMaximum)
{
    // A width of 101 leaves 100 steps between the first and last column, so the position is dx /
    // 100. At dx = 25 the wide slider gives -1 + 0.25 * 3 = -0.25.
    GUISlider* unit = window.addSlider("unit", 0, 0, 101, 0.0f, 1.0f, 0.5f, "unit");
    GUISlider* wide = window.addSlider("wide", 0, 40, 101, -1.0f, 2.0f, 0.5f, "wide");
    EXPECT_TRUE(logged("created slider at 0,40 width = 101 height = " + std::to_string(rows(1))));
    const struct {
        int dx;
        float unitValue;
        float wideValue;
    } cases[] = {{0, 0.0f, -1.0f}, {100, 1.0f, 2.0f}, {50, 0.5f, 0.5f}, {25, 0.25f, -0.25f}};
    for (const auto& c : cases) {
        frame(unit->getX() + c.dx, unit->getY() + 1, true);
        unit->onLeftPress();
        // The mouse is over the other slider; this one starts at the same x, and its handler
        // follows the mouse without asking for it to be inside.
        wide->onLeftHeld();
        EXPECT_FLOAT_EQ(unit->getValue(), c.unitValue) << c.dx;
        EXPECT_FLOAT_EQ(wide->getValue(), c.wideValue) << c.dx;
    }
    wide->setValue(7.0f);
    EXPECT_FLOAT_EQ(wide->getValue(), 2.0f);
    EXPECT_FLOAT_EQ(wide->getPosition(), 1.0f);
    wide->setRange(1.0f, 100.0f, 8.0f);
    EXPECT_FLOAT_EQ(wide->getValue(), 8.0f);
    // The position is the share of the range: (8 - 1) / (100 - 1).
    EXPECT_FLOAT_EQ(wide->getPosition(), 7.0f / 99.0f);
    wide->setRange(3.0f, 3.0f, 5.0f);  // empty range: no division by zero
    EXPECT_FLOAT_EQ(wide->getValue(), 3.0f);
    EXPECT_FLOAT_EQ(wide->getPosition(), 0.0f);
}

TEST_F(GUIWidgets, TextFieldTypesWithShiftAndEditsAroundTheCursor)
{
    GUITextField* field = window.addTextField("name", 0, 0, "");
    field->setEditable(true);
    field->startEditing();
    EXPECT_TRUE(field->hasFocus());
    typeInto(*field, 'A');
    typeInto(*field, 'B', true);
    EXPECT_EQ(field->getText(), "aB");
    EXPECT_TRUE(logged("textfield keypress = 66"));
    typeInto(*field, '7');
    typeInto(*field, vk::Space);
    EXPECT_EQ(field->getText(), "aB7 ");

    typeInto(*field, vk::Delete);  // cursor after the last character: nothing
    EXPECT_EQ(field->getText(), "aB7 ");
    typeInto(*field, vk::Backspace);
    EXPECT_EQ(field->getText(), "aB7");
    // The two blanks at the end matter: index 3 held the space typed last.
    EXPECT_TRUE(logged("string[3] =  "));
    typeInto(*field, vk::Left);
    typeInto(*field, vk::Left);
    // Two steps left from the end of "aB7" put the cursor at 1, and Delete removes the character
    // at the cursor, the B.
    typeInto(*field, vk::Delete);
    EXPECT_EQ(field->getText(), "a7");
    // More steps than there are characters, to show that the cursor stops at 0. The loop to the
    // right below stops at 3, one past the last character.
    for (int i = 0; i < 5; ++i)
        typeInto(*field, vk::Left);
    EXPECT_EQ(field->getCursor(), 0);
    typeInto(*field, vk::Backspace);  // nothing before the cursor
    EXPECT_EQ(field->getText(), "a7");
    typeInto(*field, 'X', true);
    EXPECT_EQ(field->getText(), "Xa7");
    for (int i = 0; i < 9; ++i)
        typeInto(*field, vk::Right);
    EXPECT_EQ(field->getCursor(), 3);
    // None of these keys may put a character into the text.
    for (int code : {vk::Home, vk::End, vk::Up, vk::Down, vk::Insert, vk::PageUp, vk::PageDown})
        typeInto(*field, code);
    EXPECT_EQ(field->getText(), "Xa7");

    typeInto(*field, vk::Return);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_GE(field->getWidth(), static_cast<int>(textWidth("Xa7")) + 10);
}

TEST_F(GUIWidgets, ReadOnlyTextFieldIgnoresKeysAndClickPlacesTheCursor)
{
    GUITextField* field = window.addTextField("info", 0, 0, "hello");
    field->onKey('A');
    EXPECT_EQ(field->getText(), "hello");
    // A field that is not editable drops the key before the line that logs it.
    EXPECT_FALSE(logged("textfield keypress"));

    frame(field->getX() + 13, field->getY() + 2, true);  // just past "he" (6 pixels a character)
    field->onLeftPress();
    // The click starts editing even in a read-only field; it is the key handling that leaves the
    // text alone.
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(field->getCursor(), 3);
    frame(field->getX() + 500, field->getY() + 2, true);
    field->onLeftPress();
    // A click stops at index 4 of the five letters, whereas typing can leave the cursor one past
    // the end.
    EXPECT_EQ(field->getCursor(), 4);  // at most on the last character
}

TEST_F(GUIWidgets, WrappedTextFieldPacksWordsIntoLinesNoWiderThanTheField)
{
    GUITextField* field = window.addTextField("wrapped", 0, 0, 60, 40, "");
    field->setWrapped(true);
    field->setText("short");
    EXPECT_EQ(field->getLines(), (std::vector<std::string>{"short"}));
    field->setText("one two three four");
    // 60 pixels hold 10 characters, and the blank after each word counts: "three four " would need
    // 11 characters or 66 pixels, so "four " moves to its own line.
    EXPECT_EQ(field->getLines(), (std::vector<std::string>{"one two ", "three ", "four "}));
    // The width stays as given, unlike that of the name field above, which is at least as wide as
    // its text.
    EXPECT_EQ(field->getWidth(), 60);
}

TEST_F(GUIWidgets, CheckboxTogglesOnPress)
{
    GUICheckbox* box = window.addCheckbox("box", 0, 0, "show");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->getWidth(), static_cast<int>(textWidth("show")) + rows(1) + 6);
    // The press alone toggles the box; unlike a button it waits for no release, and no mouse frame
    // has to be set up first.
    box->onLeftPress();
    EXPECT_FALSE(box->isChecked());
    box->onLeftPress();
    EXPECT_TRUE(box->isChecked());
}
