// The start-up settings window without a display: starting choices, the
// "Always on Top" rule, the choosers, and "+", Enter, "-" and Escape.

#include <gtest/gtest.h>

#include "GUITestSupport.h"
#include "gui/ConfigWindow.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "platform/KeyCodes.h"
#include "render/Font.h"
#include "base/FileUtils.h"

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
    ConfigDialog config;
};

}  // namespace

TEST_F(ConfigWindowTest, StartingChoicesFollowDeveloperModeAndTheCommandLine)
{
    auto developer = open(true);
    EXPECT_EQ(developer->getModeIndex(), 2);  // the last 1280 x 768 mode
    EXPECT_EQ(developer->find<GUIButton>("combo_mode")->getLabel(), "1280x768 32 bpp 75 hz");
    EXPECT_EQ(developer->find<GUIButton>("combo_multisampling")->getLabel(), "8x multisample");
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

TEST_F(ConfigWindowTest, FullscreenGreysOutAlwaysOnTopAndChoosersWrap)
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
    EXPECT_EQ(window->getModeIndex(), 3);
    press(*window, "combo_mode");
    EXPECT_EQ(window->getModeIndex(), 0);
    press(*window, "combo_multisampling");
    EXPECT_EQ(window->getMultisamplingIndex(), 4);
    press(*window, "combo_multisampling");
    EXPECT_EQ(window->find<GUIButton>("combo_multisampling")->getLabel(), "no multisampling");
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
            const float labelRight =
                box->getX() + box->getWidth() / 2.0f + 8.0f + textWidth(box->getLabel()) / 2.0f;
            EXPECT_LT(labelRight, groupRight) << name;
            EXPECT_GE(box->getHeight(), rows(1));
        }
        // Row steps leave the boxes apart.
        EXPECT_GT(window->findWidget("checkbox_sound")->getY(),
                  window->findWidget("checkbox_fullscreen")->getY() + rows(1) - 1);
        for (int step = 0; step < 5; ++step) {
            for (const char* name : {"combo_mode", "combo_multisampling"}) {
                const GUIButton* chooser = window->find<GUIButton>(name);
                EXPECT_LT(textWidth(chooser->getLabel()), chooser->getWidth()) << chooser->getLabel();
            }
            press(*window, "combo_mode");
            press(*window, "combo_multisampling");
        }
        EXPECT_GE(window->windowWidth(), window->pixelsX(80) + window->pixelsX(49));
    }
    setGUIFont(nullptr);
}
