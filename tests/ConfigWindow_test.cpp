// The start-up settings window without a display: starting choices, the
// "Always on Top" rule, the choosers, and "+", Enter, "-" and Escape.

#include <gtest/gtest.h>

#include "GUITestSupport.h"
#include "gui/ConfigWindow.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "platform/KeyCodes.h"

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
        window->setBounds(0, 0, ConfigWindow::windowWidth(), ConfigWindow::windowHeight());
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
