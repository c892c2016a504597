// The production run as the program makes it, each in a fresh process: the
// demo (plain and with the glow) and the poetry disk started, paced by frame
// capture, drawn by the production's own frame and torn down; the captured
// frames are real pictures, not one flat colour.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/CommandLine.h"
#include "core/Production.h"
#include "platform/GLWindow.h"
#include "render/Image.h"

using namespace democore;

namespace {

// Distinct colours on a coarse grid of a written frame; 0 when unreadable.
size_t coloursIn(const std::string& path)
{
    const std::optional<Image> image = loadImageRGB(path);
    if (!image || !image->hasPixels())
        return 0;
    std::set<unsigned> colours;
    for (int y = 0; y < image->height; y += 4) {
        for (int x = 0; x < image->width; x += 4) {
            const unsigned char* p = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4];
            colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
        }
    }
    return colours.size();
}

// Runs one capture from the source tree's data and exits with 0 when the run
// succeeded and every frame is a picture; what failed goes to stderr.
[[noreturn]] void captureAndCheck(Production::Kind kind, bool neon, int width, int height,
                                  const std::vector<int>& times)
{
    std::ostringstream log;
    redirectLog(&log);
    GLWindow::setErrorBoxesEnabled(false);
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vella_production_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    bool ok = chdir(VELLA_SOURCE_DIR) == 0;

    CommandLineOptions options;
    options.captureDir = directory.string();
    options.captureTimes = times;
    options.fps = 20;
    options.width = width;
    options.height = height;
    options.neon = neon;
    const int status = ok ? runProduction(options, kind) : -1;
    if (status != 0) {
        std::fprintf(stderr, "failed: the run's exit status is %d\n", status);
        ok = false;
    }
    for (int time : times) {
        const std::string frame = directory.string() + "/frame_" + std::to_string(time) + ".png";
        const size_t colours = coloursIn(frame);
        if (colours < 2) {
            std::fprintf(stderr, "failed: %s has %zu colours\n", frame.c_str(), colours);
            ok = false;
        }
    }
    redirectLog(nullptr);
    if (!ok)
        std::fprintf(stderr, "%s", log.str().c_str());
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    std::exit(ok ? 0 : 1);
}

TEST(ProductionRun, TheDemoIsCapturedThroughItsOwnFramePlainAndWithTheGlow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(captureAndCheck(Production::Kind::Demo, false, 320, 180, {10000, 27500}), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(captureAndCheck(Production::Kind::Demo, true, 320, 180, {10000, 27500}), ::testing::ExitedWithCode(0),
                "");
}

TEST(ProductionRun, ThePoetryDiskIsCapturedThroughTheSameRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(captureAndCheck(Production::Kind::Poetry, false, 640, 480, {1000, 4500}), ::testing::ExitedWithCode(0),
                "");
}

}  // namespace
