// Start-up settings: mode filtering, preselection, labels, multisample
// choices and how a command-line preset settles them.

#include "platform/ConfigDialog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"

namespace {

using democore::ConfigDialog;
using democore::ConfigPreset;
using democore::DisplayMode;

// Tests ConfigDialog on two levels: static helpers that filter, label and preselect display modes,
// and whole runs in which runWithPreset settles every choice. The runs share a fixture that
// redirects the log into a string, so a test can check both the values chosen and whether a
// fallback was reported. Preset fields left at their defaults leave the choice to the dialog,
// which then goes by developer mode, the desktop size and the modes it was given.
DisplayMode mode(int w, int h, int bits, int hz)
{
    DisplayMode m;
    m.width = w;
    m.height = h;
    m.bitsPerPixel = bits;
    m.refreshRate = hz;
    return m;
}

TEST(ConfigDialogModes, FilterKeepsDeepLargeModesInOrder)
{
    const std::vector<DisplayMode> all = {
        mode(1024, 768, 32, 60), mode(1280, 720, 32, 60),  // 720 is below 768
        mode(1024, 768, 16, 60),                           // 16-bit never listed
        mode(1024, 768, 32, 85), mode(600, 800, 32, 60),   // narrower than 640
        mode(1920, 1080, 32, 0),
    };
    // Both sides have to be large enough, so 1280x720 and 600x800 drop out although one side would
    // do. The same size at 60 and 85 Hz stays as two entries, and a rate of 0 does not exclude a
    // mode.
    const std::vector<DisplayMode> kept = ConfigDialog::filterModes(all);
    const std::vector<DisplayMode> expected = {mode(1024, 768, 32, 60), mode(1024, 768, 32, 85),
                                               mode(1920, 1080, 32, 0)};
    EXPECT_EQ(expected, kept);
    EXPECT_EQ("1024x768 32 bpp 60 hz", ConfigDialog::modeLabel(kept[0]));
    EXPECT_EQ("1024x768 32 bpp 85 hz", ConfigDialog::modeLabel(kept[1]));

    // A 24-bit mode stored in 4 bytes per pixel (what X servers report) counts as 32.
    EXPECT_EQ(32, ConfigDialog::effectiveBits(24, 4));
    // The bytes per pixel decide: the same 24 bits packed into 3 bytes stay 24, and a filter for
    // 32-bit modes would drop them.
    EXPECT_EQ(24, ConfigDialog::effectiveBits(24, 3));
    EXPECT_EQ(16, ConfigDialog::effectiveBits(16, 2));
}

TEST(ConfigDialogModes, Preselection)
{
    // Both sizes appear twice, so the cases can tell the last match from the first.
    const std::vector<DisplayMode> modes = {mode(1280, 768, 32, 60), mode(1920, 1080, 32, 60), mode(1280, 768, 32, 75),
                                            mode(1920, 1080, 32, 75)};
    struct Case {
        bool developer;
        int desktopW, desktopH;
        int expected;
    };
    const Case cases[] = {
        {true, 1920, 1080, 2},   // last 1280 x 768
        {false, 1920, 1080, 3},  // last of the desktop size
        {false, 1600, 1200, 0},  // no match: the first line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ConfigDialog::preselectMode(modes, c.developer, c.desktopW, c.desktopH));
    }
    // Developer mode without a 1280x768 entry still gets a valid index.
    EXPECT_EQ(0, ConfigDialog::preselectMode({mode(1920, 1080, 32, 0)}, true, 1920, 1080));
    // An empty list gives -1, so a caller must check the result before using it as an index.
    EXPECT_EQ(-1, ConfigDialog::preselectMode({}, false, 1920, 1080));
}

TEST(ConfigDialogModes, MultisampleChoices)
{
    const char* labels[] = {"no multisampling", "2x multisample", "4x multisample", "8x multisample",
                            "16x multisample"};
    const int counts[] = {0, 2, 4, 8, 16};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i], ConfigDialog::multisampleLabel(i));
        EXPECT_EQ(counts[i], ConfigDialog::sampleCountForIndex(i));
        // Index to count and back must return the same index for every line on offer.
        EXPECT_EQ(i, ConfigDialog::indexForSampleCount(counts[i]));
    }
    // Counts between two choices go down to the lower one: 3 gives 2x (index 1), 1 gives none
    // (index 0), and 64 ends at the highest, 16x (index 4).
    EXPECT_EQ(1, ConfigDialog::indexForSampleCount(3));
    EXPECT_EQ(0, ConfigDialog::indexForSampleCount(1));
    EXPECT_EQ(4, ConfigDialog::indexForSampleCount(64));
    EXPECT_TRUE(ConfigDialog::alwaysOnTopSelectable(false));
    EXPECT_FALSE(ConfigDialog::alwaysOnTopSelectable(true));
}

class ConfigDialogRun : public ::testing::Test {
protected:
    void SetUp() override { democore::redirectLog(&log_); }
    // The log holds a pointer to log_, so it has to be detached here, before the fixture and its
    // stream are destroyed.
    void TearDown() override { democore::redirectLog(nullptr); }
    std::ostringstream log_;
    // A display with one mode and no known refresh rate.
    ConfigDialog xvfbLike_{1920, 1080, {mode(1920, 1080, 32, 0)}};
    // The desktop size is listed at 60 Hz (index 2) and 75 Hz (index 3), which lets tests see how
    // the rate settles a tie.
    ConfigDialog monitor_{
        1920,
        1080,
        {mode(1024, 768, 32, 60), mode(1280, 768, 32, 60), mode(1920, 1080, 32, 60), mode(1920, 1080, 32, 75)}};
};

TEST_F(ConfigDialogRun, DefaultsFollowDeveloperMode)
{
    ASSERT_TRUE(monitor_.runWithPreset(ConfigPreset()));
    EXPECT_TRUE(monitor_.isAccepted());
    EXPECT_TRUE(monitor_.isFullscreen());
    // Nothing was preset, so the last mode of the desktop size is taken, and the 75 Hz below
    // follows from it.
    EXPECT_EQ(3, monitor_.getModeIndex());
    EXPECT_EQ(75, monitor_.getRefreshRate());
    EXPECT_EQ(8, monitor_.getSampleCount());
    EXPECT_TRUE(monitor_.isSoundEnabled());
    EXPECT_FALSE(monitor_.isGlowEnabled());
    EXPECT_FALSE(monitor_.isAlwaysOnTop());

    // The same dialog runs a second time, so the fullscreen choice of the first run must not carry
    // over. The mode is set before the run, which reads it for its defaults.
    monitor_.setDeveloperMode(true);
    monitor_.runWithPreset(ConfigPreset());
    EXPECT_FALSE(monitor_.isFullscreen());
    EXPECT_EQ(1280, monitor_.getWidth());
    EXPECT_EQ(768, monitor_.getHeight());
}

TEST_F(ConfigDialogRun, PresetChoices)
{
    ConfigPreset preset;
    preset.fullscreen = 0;
    preset.width = 800;
    preset.height = 600;
    preset.samples = 0;
    preset.sound = false;
    preset.neon = true;
    ASSERT_TRUE(xvfbLike_.runWithPreset(preset));
    // Any size for a window, even one no display mode has.
    EXPECT_FALSE(xvfbLike_.isFullscreen());
    EXPECT_EQ(800, xvfbLike_.getWidth());
    EXPECT_EQ(600, xvfbLike_.getHeight());
    // A window size need not come from the mode list, so there may be no index; check for -1
    // before looking a mode up.
    EXPECT_EQ(-1, xvfbLike_.getModeIndex());
    EXPECT_EQ(0, xvfbLike_.getSampleCount());
    EXPECT_FALSE(xvfbLike_.isSoundEnabled());
    EXPECT_TRUE(xvfbLike_.isGlowEnabled());
    // A free window size is no fallback, so nothing may be logged.
    EXPECT_EQ("", log_.str());
}

TEST_F(ConfigDialogRun, FullscreenSizeWithoutModeTakesTheNearestAndSaysSo)
{
    ConfigPreset preset;
    preset.fullscreen = 1;
    preset.width = 1280;
    preset.height = 800;
    preset.refreshRate = 60;
    ASSERT_TRUE(monitor_.runWithPreset(preset));
    EXPECT_TRUE(monitor_.isFullscreen());
    // 1280x768 has the right width and is only 32 lines short, while 1024x768 is also 256 columns
    // too narrow and 1920x1080 is 640 too wide.
    EXPECT_EQ(1, monitor_.getModeIndex());
    EXPECT_EQ(1280, monitor_.getWidth());
    EXPECT_EQ(768, monitor_.getHeight());
    EXPECT_NE(std::string::npos, log_.str().find("no display mode 1280x800@60, using the nearest one 1280x768@60"));

    // Exact size, refresh rate chosen among equals.
    log_.str("");
    preset.width = 1920;
    preset.height = 1080;
    preset.refreshRate = 75;
    monitor_.runWithPreset(preset);
    EXPECT_EQ(3, monitor_.getModeIndex());
    EXPECT_EQ("", log_.str());
}

TEST_F(ConfigDialogRun, NoUsableModeOpensAWindowInstead)
{
    // 600 lines are below the minimum of 768, so the dialog's own list ends up empty.
    ConfigDialog none(1024, 600, {mode(1024, 600, 32, 60)});
    ASSERT_TRUE(none.getModes().empty());
    // Having no mode is not a failure: the run still succeeds, with a window of the desktop size
    // passed above.
    ASSERT_TRUE(none.runWithPreset(ConfigPreset()));
    EXPECT_FALSE(none.isFullscreen());
    EXPECT_EQ(1024, none.getWidth());
    EXPECT_EQ(600, none.getHeight());
    EXPECT_NE(std::string::npos, log_.str().find("no display mode for fullscreen"));
}

TEST_F(ConfigDialogRun, OddSampleCountTakesTheChoiceBelow)
{
    ConfigPreset preset;
    preset.samples = 6;
    xvfbLike_.runWithPreset(preset);
    // 6 lies between 4 and 8 and goes down, never up, and the log names both numbers.
    EXPECT_EQ(4, xvfbLike_.getSampleCount());
    EXPECT_NE(std::string::npos, log_.str().find("multisampling 6 not offered, using 4"));
}

}  // namespace
