// The start-up settings window without a display: starting choices, the
// "Always on Top" rule, the drop-down choosers, and "+", Enter, "-" and Escape.

#include <gtest/gtest.h>

#include "GUITestSupport.h"
#include "base/FileUtils.h"
#include "gui/ConfigWindow.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIDropDown.h"
#include "platform/KeyCodes.h"
#include "render/Font.h"

using namespace demogui;
using democore::ConfigDialog;
using democore::ConfigPreset;
using democore::DisplayMode;
namespace vk = democore::vk;

namespace {

const std::vector<DisplayMode> kModes = {
    {1920, 1080, 32, 60}, {1280, 768, 32, 60}, {1280, 768, 32, 75}, {1024, 768, 32, 60}};

class ConfigWindowTest : public ::testing::Test, public guitest::GUIFixture {
protected:
    ConfigWindowTest() : config(1920, 1080, kModes) {}
    std::unique_ptr<ConfigWindow> open(bool developerMode, const ConfigPreset& given = {})
    {
        auto window = std::make_unique<ConfigWindow>(config, developerMode, given);
        window->setBounds(0, 0, window->windowWidth(), window->windowHeight());
        window->init();
        return window;
    }
    void press(ConfigWindow& window, const std::string& name)
    {
        GUIWidget* widget = window.findWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        click(widget->getX() + 2, widget->getY() + 2, [&] { window.handleInput(); });
    }
    bool checked(const ConfigWindow& window, const std::string& name)
    {
        return window.find<GUICheckbox>(name)->isChecked();
    }
    GUIDropDown& chooser(const ConfigWindow& window, const std::string& name)
    {
        return *window.find<GUIDropDown>(name);
    }
    // Centre of the visible row of an open chooser's list.
    void clickRow(ConfigWindow& window, const std::string& name, int row)
    {
        const GUIDropDown& list = chooser(window, name);
        const int h = list.getHeight();
        const float wheel = getGUIInput().wheel;  // no wheel turn in the click
        for (bool down : {true, false}) {
            frame(list.getX() + 5, list.getY() + h * (1 + row) + h / 2, down, false, wheel);
            window.handleInput();
        }
    }
    // A frame in which the key went down, handled by the window.
    void key(ConfigWindow& window, int code)
    {
        keys.pressed = {code};
        const GUIInput& input = getGUIInput();
        frame(input.mouseX, input.mouseY, false, false, input.wheel);
        window.handleInput();
        keys.pressed.clear();
    }
    ConfigDialog config;
};

}  // namespace

TEST_F(ConfigWindowTest, StartingChoicesFollowDeveloperModeAndTheCommandLine)
{
    auto developer = open(true);
    EXPECT_EQ(developer->getModeIndex(), 2);  // the last 1280 x 768 mode
    const GUIDropDown& modes = chooser(*developer, "combo_mode");
    EXPECT_EQ(modes.getLines()[static_cast<size_t>(modes.getSelected())], "1280x768 32 bpp 75 hz");
    const GUIDropDown& samples = chooser(*developer, "combo_multisampling");
    EXPECT_EQ(samples.getLines()[static_cast<size_t>(samples.getSelected())], "8x multisample");
    EXPECT_FALSE(checked(*developer, "checkbox_fullscreen"));
    EXPECT_TRUE(checked(*developer, "checkbox_sound"));
    EXPECT_FALSE(checked(*developer, "checkbox_alwaysontop"));
    EXPECT_FALSE(checked(*developer, "checkbox_neon"));
    EXPECT_TRUE(developer->findWidget("checkbox_alwaysontop")->isEnabled());

    auto viewer = open(false);
    EXPECT_EQ(viewer->getModeIndex(), 0);  // the desktop's size
    EXPECT_TRUE(checked(*viewer, "checkbox_fullscreen"));
    EXPECT_FALSE(viewer->findWidget("checkbox_alwaysontop")->isEnabled());

    ConfigPreset given;
    given.width = 1024;
    given.height = 768;
    given.samples = 0;
    given.neon = true;
    given.sound = false;
    auto preset = open(false, given);
    EXPECT_EQ(preset->getModeIndex(), 3);
    EXPECT_EQ(preset->getMultisamplingIndex(), 0);
    EXPECT_TRUE(checked(*preset, "checkbox_neon"));
    EXPECT_FALSE(checked(*preset, "checkbox_sound"));
}

TEST_F(ConfigWindowTest, FullscreenGreysOutAlwaysOnTopAndAClickedLinePicks)
{
    auto window = open(true);
    press(*window, "checkbox_fullscreen");
    EXPECT_TRUE(checked(*window, "checkbox_fullscreen"));
    EXPECT_FALSE(window->findWidget("checkbox_alwaysontop")->isEnabled());
    press(*window, "checkbox_alwaysontop");  // greyed out: no effect
    EXPECT_FALSE(checked(*window, "checkbox_alwaysontop"));
    press(*window, "checkbox_fullscreen");
    press(*window, "checkbox_alwaysontop");
    EXPECT_TRUE(checked(*window, "checkbox_alwaysontop"));

    press(*window, "combo_mode");
    ASSERT_TRUE(chooser(*window, "combo_mode").isOpen());
    clickRow(*window, "combo_mode", 0);  // four modes, all in view
    EXPECT_FALSE(chooser(*window, "combo_mode").isOpen());
    EXPECT_EQ(window->getModeIndex(), 0);
    press(*window, "combo_multisampling");
    // Five lines in four rows: opened on 8x, the list shows 2x .. 16x.
    EXPECT_EQ(chooser(*window, "combo_multisampling").getFirstVisible(), 1);
    frame(10, 10, false, false, 120.0f);  // one notch away from the user
    window->handleInput();
    EXPECT_EQ(chooser(*window, "combo_multisampling").getFirstVisible(), 0);
    clickRow(*window, "combo_multisampling", 0);
    EXPECT_EQ(window->getMultisamplingIndex(), 0);
    EXPECT_FALSE(window->isFinished());

    press(*window, "button_ok");
    EXPECT_TRUE(window->isAccepted());
    const ConfigPreset preset = window->makePreset();
    EXPECT_EQ(preset.width, 1920);
    EXPECT_EQ(preset.samples, 0);
    EXPECT_EQ(preset.fullscreen, 0);
    EXPECT_TRUE(preset.alwaysOnTop);
    ASSERT_TRUE(config.runWithPreset(preset));
    EXPECT_EQ(config.getWidth(), 1920);
    EXPECT_EQ(config.getSampleCount(), 0);
    EXPECT_TRUE(config.isAlwaysOnTop());
    EXPECT_TRUE(config.isSoundEnabled());
}

// An open list owns Enter and Escape: Enter picks the highlighted line and
// Escape closes without a change; neither ends the window. A click outside
// the list closes it unchanged too.
TEST_F(ConfigWindowTest, OpenListKeysPickOrCloseWithoutEndingTheWindow)
{
    auto window = open(true);
    press(*window, "combo_multisampling");
    key(*window, vk::Down);
    EXPECT_EQ(chooser(*window, "combo_multisampling").getHighlight(), 4);
    key(*window, vk::Escape);
    EXPECT_FALSE(chooser(*window, "combo_multisampling").isOpen());
    EXPECT_EQ(window->getMultisamplingIndex(), 3);
    EXPECT_FALSE(window->isFinished());

    press(*window, "combo_multisampling");
    key(*window, vk::Up);
    key(*window, vk::Up);
    key(*window, vk::Return);
    EXPECT_EQ(window->getMultisamplingIndex(), 1);
    EXPECT_FALSE(window->isFinished());

    press(*window, "combo_mode");
    click(window->windowWidth() - 3, window->windowHeight() - 3, [&] { window->handleInput(); });
    EXPECT_FALSE(chooser(*window, "combo_mode").isOpen());
    EXPECT_EQ(window->getModeIndex(), 2);
    EXPECT_FALSE(window->isFinished());
}

// Thirty modes: the list shows four rows, the highlight drags the view
// along, End reaches the last mode and the wheel cannot scroll past either end.
TEST_F(ConfigWindowTest, ALongModeListScrolls)
{
    std::vector<DisplayMode> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({1024 + 16 * i, 768, 32, 60});
    config = ConfigDialog(1024, 768, many);
    auto window = open(false);
    press(*window, "combo_mode");
    GUIDropDown& list = chooser(*window, "combo_mode");
    EXPECT_EQ(list.visibleRows(), 4);
    EXPECT_EQ(list.getFirstVisible(), 0);
    for (int i = 0; i < 5; ++i)
        key(*window, vk::Down);
    EXPECT_EQ(list.getHighlight(), 5);
    EXPECT_EQ(list.getFirstVisible(), 2);
    key(*window, vk::End);
    EXPECT_EQ(list.getFirstVisible(), 26);
    frame(10, 10, false, false, -5.0f * 120.0f);  // towards the user: down
    window->handleInput();
    EXPECT_EQ(list.getFirstVisible(), 26);
    frame(10, 10, false, false, 0.0f);  // five notches back up
    window->handleInput();
    EXPECT_EQ(list.getFirstVisible(), 21);
    clickRow(*window, "combo_mode", 3);
    EXPECT_EQ(window->getModeIndex(), 24);
    EXPECT_EQ(window->makePreset().width, 1024 + 16 * 24);
}

TEST_F(ConfigWindowTest, EnterAcceptsEscapeAndMinusCancel)
{
    auto entered = open(true);
    frame(5, 5);
    typeKey(vk::Return);
    entered->handleInput();
    EXPECT_TRUE(entered->isFinished());
    EXPECT_TRUE(entered->isAccepted());

    auto escaped = open(true);
    keys.pressed = {vk::Escape};
    frame(5, 5);
    escaped->handleInput();
    keys.pressed.clear();
    EXPECT_TRUE(escaped->isFinished());
    EXPECT_FALSE(escaped->isAccepted());

    auto minus = open(true);
    press(*minus, "button_cancel");
    EXPECT_TRUE(minus->isFinished());
    EXPECT_FALSE(minus->isAccepted());
}

// Every label stays inside what holds it, measured in the fixed fallback
// metrics and in the real GUI font: a check box label ends left of its group
// box's edge (where the side picture starts), a chooser line inside its button.
TEST_F(ConfigWindowTest, LabelsFitTheirControlsInTheGUIFont)
{
    democore::Font font("guifont", "testi_0.png");
    std::vector<std::string> lines;
    ASSERT_TRUE(democore::readLines(std::string(VELLA_SOURCE_DIR) + "/data/fonts/testi.fnt", lines, false));
    font.parseDescriptor(lines);
    ASSERT_GT(font.getHeight(), 0.0f);
    font.setScale(0.5f);
    config = ConfigDialog(1920, 1080, {{1920, 1080, 32, 144}, {1280, 768, 32, 60}});

    for (democore::Font* measured : {static_cast<democore::Font*>(nullptr), &font}) {
        SCOPED_TRACE(measured ? "GUI font" : "fallback metrics");
        setGUIFont(measured);
        auto window = open(false);
        const int groupRight = window->pixelsX(78);
        for (const char* name : {"checkbox_fullscreen", "checkbox_sound", "checkbox_alwaysontop", "checkbox_neon"}) {
            const GUICheckbox* box = window->find<GUICheckbox>(name);
            const float labelRight = box->getX() + box->getWidth() / 2.0f + 8.0f + textWidth(box->getLabel()) / 2.0f;
            EXPECT_LT(labelRight, groupRight) << name;
            EXPECT_GE(box->getHeight(), rows(1));
        }
        // Row steps leave the boxes apart.
        EXPECT_GT(window->findWidget("checkbox_sound")->getY(),
                  window->findWidget("checkbox_fullscreen")->getY() + rows(1) - 1);
        for (const char* name : {"combo_mode", "combo_multisampling"}) {
            const GUIDropDown& list = chooser(*window, name);
            for (const std::string& line : list.getLines())
                EXPECT_LT(textWidth(line), list.getWidth()) << line;
        }
        EXPECT_GE(window->windowWidth(), window->pixelsX(80) + window->pixelsX(49));
    }
    setGUIFont(nullptr);
}
