// The glow pass end to end: a textured square drawn into the capture target,
// the production's glow arguments and shaders, pixels read back from the
// window. Also the pass's behaviour when its shaders are missing.

#include "RenderTestSupport.h"

#include <vector>

#include "render/PostProcessor.h"
#include "render/ShaderManager.h"

using namespace democore;
using rendertest::LogCapture;
using rendertest::readPixel;

namespace {

constexpr int kCenterX = rendertest::kWindowWidth / 2;
constexpr int kCenterY = rendertest::kWindowHeight / 2;
// The square covers 0.4..0.6 of the window in both directions.
constexpr int kSquareRight = rendertest::kWindowWidth * 6 / 10;

void prepare()
{
    TextureManager& textures = getTextureManager();
    const std::pair<const char*, int> targets[] = {{"postprocess_512", 512},   {"postprocess_256", 256},
                                                   {"postprocess_256_2", 256}, {"postprocess_128", 128},
                                                   {"postprocess_128_2", 128}, {"postprocess_64", 64}};
    bool added = false;
    for (const auto& [name, size] : targets) {
        if (textures.getTexture(name) == nullptr) {
            textures.addImage(name, createImage(size, size));
            added = true;
        }
    }
    if (textures.getTexture("white32") == nullptr) {
        Image white = createImage(32, 32);
        std::fill(white.pixels.begin(), white.pixels.end(), 255);
        textures.addImage("white32", white);
        added = true;
    }
    if (added) {
        textures.uploadTextures();
    }
    ShaderManager& shaders = getShaderManager();
    shaders.clear();
    shaders.loadShaders(std::string(VELLA_SOURCE_DIR) + "/data/shaders/");
}

void drawWhiteSquare()
{
    TextureManager& textures = getTextureManager();
    textures.bindTexture("white32", GL_TEXTURE0);
    getDemoSystem().setOrtho(1.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.4f, 0.4f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(0.6f, 0.4f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(0.6f, 0.6f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.4f, 0.6f);
    glEnd();
    getDemoSystem().setPerspective();
    textures.unbindTextures();
}

// One frame as the main loop draws it, left in the back buffer for reading.
void renderFrame(bool glow)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PostProcessor& post = getPostProcessor();
    if (glow) {
        post.beginCapture(0, true);
    }
    drawWhiteSquare();
    if (glow) {
        post.glow(0, kNeonGlow);
    }
    glReadBuffer(GL_BACK);
}

}  // namespace

// The capture is a framebuffer of the window's size; buffers outside 0..3
// log and leave the window bound.
TEST(PostProcessorGL, CaptureIsTheWindowsSize)
{
    VELLA_REQUIRE_WINDOW();
    prepare();
    PostProcessor& post = getPostProcessor();
    for (int n : {0, 3}) {
        post.beginCapture(n, true);
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_NE(framebuffer, 0) << n;
        EXPECT_EQ(viewport[2], rendertest::kWindowWidth) << n;
        EXPECT_EQ(viewport[3], rendertest::kWindowHeight) << n;
        post.endCapture();
    }
    LogCapture log;
    for (int n : {-1, 4}) {
        post.beginCapture(n, true);
        GLint framebuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        EXPECT_EQ(framebuffer, 0) << n;
    }
    EXPECT_NE(log.text().find("cannot bind capture buffer 4"), std::string::npos);
    EXPECT_FALSE(post.canReplaceWindow(4));
}

TEST(PostProcessorGL, GlowAddsAHaloAroundABrightSquare)
{
    VELLA_REQUIRE_WINDOW();
    prepare();
    const int nearX = kSquareRight + 12;
    const int farX = 40;

    renderFrame(false);
    EXPECT_EQ(readPixel(kCenterX, kCenterY)[0], 255);
    EXPECT_EQ(readPixel(nearX, kCenterY)[0], 0);

    LogCapture log;
    // The first glow frame resets the capture's filter to sample level 0;
    // from the second frame on the picture is steady.
    for (int frame = 0; frame < 3; ++frame) {
        renderFrame(true);
        getDemoSystem().swapBuffers();
    }
    renderFrame(true);
    const std::array<int, 4> center = readPixel(kCenterX, kCenterY);
    const std::array<int, 4> near = readPixel(nearX, kCenterY);
    const std::array<int, 4> above = readPixel(kCenterX, rendertest::kWindowHeight * 6 / 10 + 12);
    const std::array<int, 4> far = readPixel(farX, 40);
    EXPECT_EQ(center[0], 255);
    EXPECT_EQ(center[1], 255);
    EXPECT_GT(near[0], 40) << "no halo right of the square";
    EXPECT_LT(near[0], 255);
    EXPECT_GT(above[1], 40) << "no halo above the square";
    EXPECT_EQ(far[0], 0);
    // White in, white glow out: the halo is grey, not tinted.
    EXPECT_NEAR(near[0], near[2], 2);
    EXPECT_EQ(log.text(), "") << "the glow logged problems";

    // Everything is back where the frame loop expects it.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The frame loop with every glow target present skips clearing the window's
// colour and lets the composite overwrite it: the picture must be exactly the
// one of adding the composite to a window cleared to black.
TEST(PostProcessorGL, ReplacingTheWindowGivesThePictureOfAddingOverBlack)
{
    VELLA_REQUIRE_WINDOW();
    prepare();
    PostProcessor& post = getPostProcessor();
    EXPECT_TRUE(post.canReplaceWindow(0));

    const size_t size = static_cast<size_t>(rendertest::kWindowWidth) * rendertest::kWindowHeight * 4;
    auto readWindow = [&] {
        std::vector<unsigned char> pixels(size);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        return pixels;
    };
    auto glowFrame = [&](bool replace) {
        // Junk where the window is not cleared, so a pixel left over shows;
        // the capture is cleared to black as the frame loop does.
        glClearColor(replace ? 0.7f : 0.0f, replace ? 0.2f : 0.0f, replace ? 0.4f : 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        post.beginCapture(0, true);
        drawWhiteSquare();
        post.glow(0, kNeonGlow, replace);
    };
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        glowFrame(false);
        getDemoSystem().swapBuffers();
    }
    glowFrame(false);
    const std::vector<unsigned char> added = readWindow();
    getDemoSystem().swapBuffers();
    glowFrame(true);
    const std::vector<unsigned char> replaced = readWindow();
    size_t differing = 0;
    for (size_t i = 0; i < size; ++i) {
        differing += added[i] != replaced[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(replaced[(static_cast<size_t>(kCenterY) * rendertest::kWindowWidth + kCenterX) * 4], 250);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(log.text(), "");
}

// The passes the production does not call, each over the same capture.
TEST(PostProcessorGL, BlurInvertAndOverlayDrawTheCapture)
{
    VELLA_REQUIRE_WINDOW();
    prepare();
    PostProcessor& post = getPostProcessor();
    const int nearX = kSquareRight + 12;
    auto capture = [&] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        post.beginCapture(0, true);
        drawWhiteSquare();
        post.endCapture();
    };
    LogCapture log;
    // Two rounds, so the capture's filter has been reset to level 0 once.
    for (int round = 0; round < 2; ++round) {
        capture();
        post.blur(0, 4, 0.05f, 0.05f, 1.0f, 1.0f);
    }
    glReadBuffer(GL_BACK);
    EXPECT_EQ(readPixel(kCenterX, kCenterY)[0], 255);
    EXPECT_GT(readPixel(nearX, kCenterY)[0], 10) << "no blur outside the square";
    EXPECT_EQ(readPixel(40, 40)[0], 0);

    capture();
    post.invert(0, 1.0f);
    EXPECT_EQ(readPixel(kCenterX, kCenterY)[0], 0);
    EXPECT_EQ(readPixel(40, 40)[0], 255);

    capture();
    const float half[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    post.layeredOverlay(0, half, GL_ONE);
    EXPECT_EQ(readPixel(kCenterX, kCenterY)[0], 255);
    EXPECT_EQ(readPixel(40, 40)[0], 0);
    EXPECT_EQ(log.text(), "");
    getTextureManager().unbindTextures();
    glEnable(GL_DEPTH_TEST);
}

TEST(PostProcessorGL, MissingShadersAreLoggedAndThePassStillCompletes)
{
    VELLA_REQUIRE_WINDOW();
    prepare();
    getShaderManager().clear();
    LogCapture log;
    renderFrame(true);
    EXPECT_TRUE(log.contains("Cannot find shader postprocess_glowreduce!\n"));
    EXPECT_TRUE(log.contains("Cannot find shader postprocess_glowblur!\n"));
    // Without the single-pass blur the glow falls back to its rounds.
    EXPECT_TRUE(log.contains("Cannot find shader postprocess_blurx!\n"));
    EXPECT_TRUE(log.contains("Cannot find shader postprocess_glowcombine!\n"));
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
}
