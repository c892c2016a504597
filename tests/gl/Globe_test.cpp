// Globe in a real window: the sphere and its backdrop reach the screen at a
// busy moment, and the field of view it widens for itself is back to the
// system's value after every draw, so the next scene sees no change.

#include "SceneWindowSupport.h"

#include "../SceneTestSupport.h"
#include "render/ShaderManager.h"
#include "scenes/Globe.h"

using namespace democore;

namespace {

class GlobeDrawing : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_TRUE(scenetest::openWindowAndScript()) << "no OpenGL window could be opened";
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Pixels of a coarse grid that are not the white background.
    static int markedPixels()
    {
        std::vector<unsigned char> pixels(rendertest::kWindowWidth * rendertest::kWindowHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        int marked = 0;
        for (int y = 0; y < rendertest::kWindowHeight; y += 8) {
            for (int x = 0; x < rendertest::kWindowWidth; x += 8) {
                const unsigned char* p = &pixels[(y * rendertest::kWindowWidth + x) * 4];
                marked += (p[0] < 240 || p[1] < 240 || p[2] < 240) ? 1 : 0;
            }
        }
        return marked;
    }

    Globe scene;
};

TEST_F(GlobeDrawing, DrawsTheSphereAndPutsTheFieldOfViewBack)
{
    Viewport& viewport = getDemoSystem().getViewport();
    glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
    viewport.setFov(45.0f);
    getDemoSystem().setPerspective();
    float projectionBefore[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    scene.init();
    scenetest::runSteps(scene, 1600, 144000, 168000);  // 160 s: the sphere is half built
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.draw();
    EXPECT_GT(markedPixels(), 500);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(viewport.getFov(), 45.0f);
    float projectionAfter[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projectionAfter[i], projectionBefore[i]) << i;
    }

    // An absurd field of view is clamped while drawing and also put back.
    getParamManager().clearParameters();
    getParamManager().addFloat("globe", "fov", -500.0f);
    scene.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(viewport.getFov(), 45.0f);
}

}  // namespace
