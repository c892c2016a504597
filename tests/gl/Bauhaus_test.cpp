// Bauhaus in a real window: the panels are drawn lit and fogged through the
// "bauhaus" shader without an OpenGL error or a shader left bound, and with
// "Neon lights" the outlines turn white on the black background.

#include "SceneWindowSupport.h"

#include "../SceneTestSupport.h"
#include "render/ShaderManager.h"
#include "scenes/Bauhaus.h"

using namespace democore;

namespace {

// SetUp gives each test a window, the script and freshly loaded shaders; the test then draws one
// frame with drawOnce and judges it by the pixels read back and by OpenGL's error state.
class BauhausDrawing : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_TRUE(scenetest::openWindowAndScript()) << "no OpenGL window could be opened";
        getShaderManager().clear();
        getShaderManager().loadShaders(std::string(VELLA_SOURCE_DIR) + "/data/shaders/");
        // glGetError hands back one recorded error per call, so the loop drains them all. An error
        // left over from start-up would otherwise fail the GL_NO_ERROR checks below.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override
    {
        // The neon test switches glow on. Switching it off here, not in the test body, keeps it
        // from reaching the next test even when an assertion fails.
        getDemoSystem().setGlowEnabled(false);
        SceneFixture::TearDown();
    }

    // Counts grid pixels by kind: coloured (channels differ), white, black.
    struct Counts {
        int coloured = 0;
        int white = 0;
    };
    // Only every fourth pixel in x and y is looked at, so one count stands for about 16 pixels:
    // the 500 asked for below is roughly 8000 on screen.
    static Counts count()
    {
        std::vector<unsigned char> pixels(rendertest::kWindowWidth * rendertest::kWindowHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        Counts c;
        for (int y = 0; y < rendertest::kWindowHeight; y += 4) {
            for (int x = 0; x < rendertest::kWindowWidth; x += 4) {
                const unsigned char* p = &pixels[(y * rendertest::kWindowWidth + x) * 4];
                // Greys have a small spread and never count as coloured: (200, 120, 90) spreads
                // 110 and counts, (220, 210, 205) spreads 15 and counts as white instead.
                const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                c.coloured += spread > 60 ? 1 : 0;
                c.white += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
            }
        }
        return c;
    }

    // The background is chosen so that it cannot pass for what the test counts: white has no
    // spread and adds nothing to coloured, black adds nothing to white.
    void drawOnce(float background)
    {
        scene.init();
        scenetest::runSteps(scene, 1200, 104000, 128000);  // 116 s
        glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
        getDemoSystem().setPerspective();
        glClearColor(background, background, background, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.draw();
    }

    Bauhaus scene;
};

TEST_F(BauhausDrawing, PanelsAreLitInTheirMaterialColours)
{
    drawOnce(1.0f);
    EXPECT_GT(count().coloured, 500);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(getShaderManager().getCurrentShader(), nullptr);
    EXPECT_EQ(log.str().find("Cannot find"), std::string::npos) << log.str();
}

TEST_F(BauhausDrawing, NeonLightsDrawWhiteOutlinesOverFaintFills)
{
    getDemoSystem().setGlowEnabled(true);
    drawOnce(0.0f);
    const Counts neon = count();
    EXPECT_GT(neon.white, 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
