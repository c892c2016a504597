// The start-up settings window in a window of its own, driven from outside
// with xdotool: Enter accepts the preselected choices, Escape cancels.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "base/Log.h"
#include "gui/ConfigRunner.h"
#include "platform/ConfigDialog.h"

namespace {

// Sends a key to the settings window once it is shown; false when xdotool
// never found it.
bool sendKeyWhenShown(const std::string& key)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string command =
            "xdotool search --name '^vella settings$' windowfocus --sync key --clearmodifiers " + key +
            " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            return true;
    }
    return false;
}

bool hasXdotool()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The window reads its font and pictures relative to the data root.
class InSourceDir {
public:
    InSourceDir() : previous(std::filesystem::current_path()) { std::filesystem::current_path(VELLA_SOURCE_DIR); }
    ~InSourceDir() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// The whole scenario; exits 0 when every check held. Runs in a process of
// its own: the settings window makes its context current and destroys it,
// which must not disturb the shared window of the other OpenGL tests.
[[noreturn]] void runScenario()
{
    InSourceDir inSource;
    std::ostringstream log;
    democore::redirectLog(&log);
    const std::vector<democore::DisplayMode> modes = {{1280, 768, 32, 60}, {1920, 1080, 32, 60}};
    bool ok = true;
    auto check = [&ok](bool condition, const char* what) {
        if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            ok = false;
        }
    };

    democore::ConfigDialog accepted(1920, 1080, modes);
    auto enter = std::async(std::launch::async, [] { return sendKeyWhenShown("Return"); });
    check(demogui::runConfigWindow(accepted, true, "vella settings"), "Enter accepts");
    check(enter.get(), "window found for Enter");
    check(accepted.getWidth() == 1280 && accepted.getHeight() == 768, "1280 x 768 preselected");
    check(!accepted.isFullscreen(), "windowed in developer mode");
    check(accepted.getSampleCount() == 8, "8x multisample");
    check(accepted.isSoundEnabled(), "sound on");

    democore::ConfigDialog cancelled(1920, 1080, modes);
    auto escape = std::async(std::launch::async, [] { return sendKeyWhenShown("Escape"); });
    check(!demogui::runConfigWindow(cancelled, true, "vella settings"), "Escape cancels");
    check(escape.get(), "window found for Escape");
    democore::redirectLog(nullptr);
    check(log.str().find("cannot load") == std::string::npos, "font and pictures load");
    check(log.str().find("configuration cancelled") != std::string::npos, "cancel logged");
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(ConfigRunnerGL, EnterAcceptsAndEscapeCancelsInTheSettingsWindow)
{
    ASSERT_TRUE(hasXdotool()) << "xdotool is not installed (tools/setup.sh installs it)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runScenario(), ::testing::ExitedWithCode(0), "");
}
