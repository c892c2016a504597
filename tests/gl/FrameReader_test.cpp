// Frame read-back for rendering: frames come out oldest first, each with its
// own pixels, bottom row first, through the pixel buffer ring and through
// plain glReadPixels alike.

#include "core/FrameReader.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

using namespace democore;

namespace {

// Frame i: red level 10 * (i + 1) in the lower rows, blue 200 in the top row.
void drawFrame(int i, int width, int height)
{
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>(10 * (i + 1)) / 255.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height - 1, width, 1);
    glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

TEST(FrameReader, FramesInOrderBottomRowFirst)
{
    ASSERT_TRUE(rendertest::ensureWindow());
    const int width = 64, height = 32, frames = 7;
    for (bool pixelBuffers : {true, false}) {
        SCOPED_TRACE(pixelBuffers ? "pixel buffers" : "glReadPixels");
        FrameReader reader(width, height, pixelBuffers, FrameReader::Pixels::rgba);
        // Mesa offers the extension, so asking for the ring gets it.
        EXPECT_EQ(reader.usesPixelBuffers(), pixelBuffers);
        int next = 0;
        const auto takeOldest = [&] {
            const unsigned char* p = reader.oldest();
            ASSERT_NE(p, nullptr);
            const std::size_t top = static_cast<std::size_t>(height - 1) * width * 4;
            EXPECT_EQ(p[0], 10 * (next + 1)) << "frame " << next;
            EXPECT_EQ(p[2], 0);
            EXPECT_EQ(p[3], 255);
            EXPECT_EQ(p[top], 0);
            EXPECT_EQ(p[top + 2], 200);
            EXPECT_EQ(p[top + 4 * (width - 1) + 2], 200);
            reader.releaseOldest();
            ++next;
        };
        for (int i = 0; i < frames; ++i) {
            drawFrame(i, width, height);
            if (reader.isFull())
                takeOldest();
            reader.read(0);
        }
        while (reader.pending() > 0)
            takeOldest();
        EXPECT_EQ(next, frames);
        EXPECT_EQ(reader.oldest(), nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
