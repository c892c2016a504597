// Frame capture writes the back buffer as a PNG with the top row first.

#include "core/FrameCapture.h"
#include "render/Image.h"

#include <GL/glew.h>
#include <optional>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../ScopedGlobals.h"
#include "RenderTestSupport.h"

using namespace democore;

TEST(FrameCapture, WritesTheBackBufferTopRowFirst)
{
    ASSERT_TRUE(rendertest::ensureWindow());
    const int width = rendertest::kWindowWidth;
    const int height = rendertest::kWindowHeight;

    // Blue below, red in the upper half (GL rows count from the bottom).
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height - height / 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vella_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    FrameCapture capture(directory.string(), {0, 40});
    EXPECT_EQ(capture.framePath(40), (directory / "frame_40.png").string());

    // Both requested times are due at 50 ms: each gets the drawn picture.
    capture.captureDue(50, width, height, 0);
    EXPECT_TRUE(capture.done());
    EXPECT_EQ(capture.framesWritten(), 2);
    EXPECT_EQ(capture.framesFailed(), 0);

    const std::optional<democore::Image> image = democore::loadImageRGB((directory / "frame_40.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    const auto pixel = [&](int x, int y) {
        const unsigned char* p = image->pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(width - 1, height / 2 - 1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(width - 1, height - 1), (std::vector<int>{0, 0, 255}));

    // An unwritable target is a logged failure, not a crash.
    std::ostringstream logged;
    const testsupport::ScopedLog redirected(logged);
    EXPECT_FALSE(capture.writeBackBuffer((directory / "missing" / "x.png").string(), width, height, 0));
    EXPECT_NE(logged.str().find("cannot capture"), std::string::npos);
    std::filesystem::remove_all(directory);
}
