// Drawing helpers: scaled line and point sizes, the render counters, the
// textured quad and the copy into a render target.

#include "RenderTestSupport.h"

#include "render/DrawingHelpers.h"
#include "render/RenderStatistics.h"

using namespace democore;
using rendertest::LogCapture;
using rendertest::readPixel;

namespace {

// Registers a picture of one opaque colour, four bytes per pixel. It has no texture until
// uploadTextures runs, so callers add their pictures first and upload once.
void addSolid(const std::string& name, int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    Image image = createImage(width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    getTextureManager().addImage(name, image);
}

}  // namespace

TEST(DrawingHelpersGL, LineAndPointSizesAreScaledAfterStartUp)
{
    VELLA_REQUIRE_WINDOW();
    // The graphics start-up has set the scales.
    setLineWidth(2.0f);
    setPointSize(3.0f);
    GLfloat width = 0.0f;
    GLfloat size = 0.0f;
    // Asks OpenGL for the sizes in effect: 2.0 * 1.4 gives the 2.8 and 3.0 * 1.6 the 4.8 expected
    // below.
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(width, 2.8f);
    EXPECT_FLOAT_EQ(size, 4.8f);
    // The reciprocals cancel the scales, which brings both sizes back to OpenGL's default of 1.
    setLineWidth(1.0f / 1.4f);
    setPointSize(1.0f / 1.6f);
}

TEST(DrawingHelpersGL, TexturedQuadFillsTheWindowAndCountsTheBind)
{
    VELLA_REQUIRE_WINDOW();
    addSolid("blue32", 32, 32, 0, 0, 255);
    getTextureManager().uploadTextures();
    // Every counter starts above zero, 25 in total, so a reset that did nothing could not pass the
    // check for a sum of 0.
    getRenderStatistics() = RenderStatistics{3, 4, 5, 6, 7};
    resetRenderStatistics();
    const RenderStatistics& counters = getRenderStatistics();
    EXPECT_EQ(counters.meshesDrawn + counters.meshesCulled + counters.shadersBound + counters.texturesBound +
                  counters.materialsBound,
              0);

    // With the depth test off, nothing already in the depth buffer can hide the quad; it is
    // switched on again at the end because later tests use the same context.
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // White keeps a colour left by earlier drawing from tinting the texture.
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTexturedQuad("blue32");
    glReadBuffer(GL_BACK);
    // One pixel in from two opposite corners: both are blue only if the quad spans the whole
    // window, since the clear left it black.
    EXPECT_EQ(readPixel(1, 1), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(rendertest::kWindowWidth - 2, rendertest::kWindowHeight - 2),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(getRenderStatistics().texturesBound, 1);
    getTextureManager().unbindTextures();
    glEnable(GL_DEPTH_TEST);
}

TEST(DrawingHelpersGL, RenderToTargetCopiesOrFallsBackToTheCurrentFramebuffer)
{
    VELLA_REQUIRE_WINDOW();
    addSolid("red32", 32, 32, 255, 0, 0);
    getTextureManager().addImage("target64", createImage(64, 64));
    getTextureManager().addImage("target64x32", createImage(64, 32));
    getTextureManager().uploadTextures();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    LogCapture log;
    // The sizes match a framebuffer here, so the copy goes into the texture and nothing is logged.
    renderToTarget("red32", "target64");
    EXPECT_EQ(log.text(), "");
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // Drawing into the 64 x 64 target needs a viewport of that size; the window's must be back
    // afterwards, or later drawing would fill just a corner.
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight}));
    std::vector<unsigned char> pixels(64 * 64 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, getTextureManager().getTexture("target64")->id);
    // Reads the texture itself, not the window, to prove where the copy landed.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels[0], 255);
    // The last texel starts at byte 4095 * 4 = 16380. Red there and in the first texel shows that
    // the copy reaches both ends, and the zero green that it is not white.
    EXPECT_EQ(pixels[(64 * 64 - 1) * 4], 255);
    EXPECT_EQ(pixels[(64 * 64 - 1) * 4 + 1], 0);

    // A target no framebuffer fits: the line, and the copy lands in the window.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The window was just cleared to black, so red at its centre can only come from this call.
    renderToTarget("red32", "target64x32");
    EXPECT_TRUE(log.contains("Trying to bind texture target64x32 to a FBO but there is no suitable FBO available!\n"));
    glReadBuffer(GL_BACK);
    EXPECT_EQ(readPixel(rendertest::kWindowWidth / 2, rendertest::kWindowHeight / 2)[0], 255);

    getTextureManager().unbindTextures();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}
