// The production's scenes drawn into a real window: at a busy moment of each
// entry they put something on the screen without an OpenGL error, with their
// namespace missing they still draw without one, and what they draw does not
// depend on what was left in a shared shader before.

#include "SceneWindowSupport.h"

#include <string>
#include <vector>

#include "../SceneTestSupport.h"
#include "render/FontManager.h"
#include "render/ShaderManager.h"
#include "scenes/SceneRegistry.h"

using namespace democore;

namespace {

class SceneDrawing : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        VELLA_REQUIRE_WINDOW();
        scenetest::loadProductionResources();
        timeline = loadProductionScript();
        registerScenes(demo);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Starts the scene and steps it from its entry's start to a time.
    static void stepTo(Scene& scene, int start, int end, int time)
    {
        scene.init();
        scenetest::runSteps(scene, (time - start) / 10, start, end);
    }

    // Draws one frame of the scene as it stands on the clear level and
    // returns the window's pixels (RGBA).
    static std::vector<unsigned char> drawOnce(Scene& scene, float clearLevel)
    {
        glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
        getDemoSystem().setPerspective();
        glClearColor(clearLevel, clearLevel, clearLevel, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        scene.draw();
        std::vector<unsigned char> pixels(rendertest::kWindowWidth * rendertest::kWindowHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        return pixels;
    }

    // Steps the scene to a time and draws it on white; how many pixels of a
    // coarse grid are not white.
    int drawAt(Scene& scene, int start, int end, int time)
    {
        stepTo(scene, start, end, time);
        const std::vector<unsigned char> pixels = drawOnce(scene, 1.0f);
        int marked = 0;
        for (int y = 0; y < rendertest::kWindowHeight; y += 8) {
            for (int x = 0; x < rendertest::kWindowWidth; x += 8) {
                const unsigned char* p = &pixels[(y * rendertest::kWindowWidth + x) * 4];
                marked += (p[0] < 240 || p[1] < 240 || p[2] < 240) ? 1 : 0;
            }
        }
        return marked;
    }

    Demo demo{democore::ProductionType::Demo};
    std::vector<scripttest::TimelineRecord> timeline;
};

// A busy moment of each scene; its span comes from the production's script
// (greetings: a long name at its full strength, on the beat).
struct Moment {
    const char* scene;
    int time;
};

const Moment kMoments[] = {
    {"credits", 10000},  {"concentric", 27500}, {"trollheim", 47700}, {"wovenmesh", 69300},      {"sextuplet", 98000},
    {"bauhaus", 120000}, {"fivefold", 140000},  {"globe", 162000},    {"participation", 184000}, {"greetings", 200500},
};

TEST_F(SceneDrawing, EachSceneDrawsItsContentAtABusyMoment)
{
    for (const Moment& m : kMoments) {
        Scene* scene = demo.getScene(m.scene);
        ASSERT_NE(scene, nullptr) << m.scene;
        scripttest::TimelineRecord entry;
        ASSERT_TRUE(scenetest::findEntry(timeline, m.scene, entry));
        ASSERT_TRUE(m.time >= entry.start && m.time < entry.end) << m.scene << " is not on at " << m.time;
        const int marked = drawAt(*scene, entry.start, entry.end, m.time);
        // Greetings is a few thin names over a white band: far sparser than the rest.
        const int expected = std::string(m.scene) == "greetings" ? 30 : 100;
        EXPECT_GT(marked, expected) << m.scene << " drew (almost) nothing";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << m.scene;
        EXPECT_EQ(getShaderManager().getCurrentShader(), nullptr) << m.scene << " left a shader bound";
    }
    EXPECT_EQ(log.str().find("Cannot find"), std::string::npos) << log.str();
}

TEST_F(SceneDrawing, ScenesWithoutTheirNamespaceDrawWithoutErrors)
{
    getParamManager().clearParameters();
    for (const Moment& m : kMoments) {
        Scene* scene = demo.getScene(m.scene);
        ASSERT_NE(scene, nullptr) << m.scene;
        scripttest::TimelineRecord entry;
        ASSERT_TRUE(scenetest::findEntry(timeline, m.scene, entry));
        drawAt(*scene, entry.start, entry.end, entry.start + 2000);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << m.scene;
    }
}

// With Neon lights a scene drawn first into the black capture may leave out
// what changes no pixel there (sextuplet: its translucent black background);
// the colours must come out the same as when it draws everything.
TEST_F(SceneDrawing, OnABlankBlackCanvasTheSameColoursComeOut)
{
    DemoSystem& system = getDemoSystem();
    system.setGlowEnabled(true);
    Scene* scene = demo.getScene("sextuplet");
    ASSERT_NE(scene, nullptr);
    scripttest::TimelineRecord entry;
    ASSERT_TRUE(scenetest::findEntry(timeline, "sextuplet", entry));
    stepTo(*scene, entry.start, entry.end, 98000);
    std::vector<unsigned char> frames[2];
    for (bool blank : {false, true}) {
        system.setCanvasBlankBlack(blank);
        frames[blank ? 1 : 0] = drawOnce(*scene, 0.0f);
    }
    system.setCanvasBlankBlack(false);
    system.setGlowEnabled(false);
    size_t differing = 0;
    size_t lit = 0;
    for (size_t i = 0; i < frames[0].size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            differing += frames[0][i + c] != frames[1][i + c] ? 1 : 0;
        }
        lit += frames[0][i] > 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(lit, 1000u) << "sextuplet drew (almost) nothing";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Wovenmesh's knot cubes and trails share one shader; the knot cubes, drawn
// first, must set its fade-out themselves rather than take the last value.
TEST_F(SceneDrawing, WovenmeshKnotCubesIgnoreAFadeOutLeftInTheirShader)
{
    Scene* scene = demo.getScene("wovenmesh");
    ASSERT_NE(scene, nullptr);
    scripttest::TimelineRecord entry;
    ASSERT_TRUE(scenetest::findEntry(timeline, "wovenmesh", entry));
    stepTo(*scene, entry.start, entry.end, 69300);
    Shader* shader = getShaderManager().getShader("wovenmesh");
    ASSERT_NE(shader, nullptr);
    std::vector<unsigned char> frames[2];
    for (int left : {0, 1}) {
        shader->bind();
        shader->setUniform1f("fadeout", static_cast<float>(left));
        getShaderManager().unbindShader();
        frames[left] = drawOnce(*scene, 1.0f);
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "the knot cubes took the fade-out left in the shader";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
