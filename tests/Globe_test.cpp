// Globe: the triangle counts of the three meshes, projection onto the
// sphere, bottom-first fade windows, reproducible geometry, camera changes on
// "globesync", and absurd parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Globe.h"
#include "sync/TriggerList.h"

using namespace democore;
using scenetest::Param;

namespace {

// Checks a scene that builds two foreground meshes and a backdrop from random numbers, fades their
// triangles in by height and moves its camera on sync triggers. The fixture registers a baseline
// set of "globe" parameters before each test, and the tests then call init, step the scene and
// read its meshes and camera back. Parameters, sync triggers and the random generator live outside
// the scene, so a test sets them up before the init that should see them. Tests needing other
// parameters clear the baseline first.
class GlobeScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before its parameter manager is filled.
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addFloat("globe", "fadeinstart", 0.0f);
        params.addFloat("globe", "fadeinend", 0.1f);
        params.addRange("globe", "fadeinspeed", Range(0.01f, 0.02f));
        params.addRange("globe", "cameradistance", Range(4.0f, 6.0f));
        for (const char* name : {"color1", "color2", "color3", "color4"}) {
            params.addColor3("globe", name, Color3(0.2f, 0.4f, 0.6f));
        }
    }

    // Hashes what init builds: corners, alpha and fade window of the three meshes, in a fixed
    // order. The current fade is left out because stepping the scene changes it, so digests from
    // separate builds stay comparable.
    std::uint64_t geometryDigest() const
    {
        scenetest::Digest digest;
        for (const GlobeMesh* mesh : {&scene.getMesh(0), &scene.getMesh(1), &scene.getBackdrop()}) {
            for (const GlobeTriangle& t : mesh->triangles) {
                for (const Vector3& c : t.corners) {
                    digest.add(c);
                }
                digest.add(t.alpha);
                digest.add(t.fadeStart);
                digest.add(t.fadeEnd);
            }
        }
        return digest.value();
    }

    Globe scene;
};

TEST_F(GlobeScene, MeshesHaveTheirTriangleCountsShapesAndBottomFirstWindows)
{
    // A fixed seed makes a failure in the random geometry repeatable.
    randomSeed(3);
    scene.init();
    ASSERT_EQ(scene.getMesh(0).triangles.size(), 1280u);
    ASSERT_EQ(scene.getMesh(1).triangles.size(), 1280u);
    ASSERT_EQ(scene.getBackdrop().triangles.size(), 540u);

    // One corner clearly inside the unit sphere is enough to show that mesh 1 is not projected
    // onto it. That is also why the loop below, which demands length 1, skips this mesh.
    bool flatOffSphere = false;
    for (const GlobeTriangle& t : scene.getMesh(1).triangles) {
        for (const Vector3& c : t.corners) {
            flatOffSphere = flatOffSphere || c.length() < 0.99f;
        }
    }
    EXPECT_TRUE(flatOffSphere);
    for (const GlobeMesh* mesh : {&scene.getMesh(0), &scene.getBackdrop()}) {
        const auto& tris = mesh->triangles;
        for (size_t i = 0; i < tris.size(); ++i) {
            for (const Vector3& c : tris[i].corners) {
                ASSERT_NEAR(c.length(), 1.0f, 1e-4f);
            }
            // Neighbours may share a height, so heights use "less or equal", but their windows
            // must still open one after the other.
            if (i > 0) {
                // Sorted by the height of the first corner; windows follow the order.
                EXPECT_LE(tris[i - 1].corners[0].y, tris[i].corners[0].y);
                EXPECT_LT(tris[i - 1].fadeStart, tris[i].fadeStart);
            }
            // The starts are spread evenly over fadeinstart to fadeinend, here 0 to 0.1: triangle
            // 640 of 1280 starts at 0.05. Dividing by the count, not count minus one, keeps the
            // last start just below 0.1.
            EXPECT_NEAR(tris[i].fadeStart, 0.1f * static_cast<float>(i) / static_cast<float>(tris.size()), 1e-5f);
        }
    }
    for (const GlobeTriangle& t : scene.getBackdrop().triangles) {
        EXPECT_GE(t.alpha, 0.4f);
        EXPECT_LE(t.alpha, 0.95f);
    }
}

TEST_F(GlobeScene, TheSameSeedRebuildsTheSameGeometry)
{
    randomSeed(11);
    scene.init();
    const std::uint64_t first = geometryDigest();
    scenetest::runStepsAt(scene, 200, 0, 0.5f);
    // Stepping must leave no trace in the next build: with the generator back at the same seed,
    // init has to replace everything the digest covers.
    randomSeed(11);
    scene.init();
    EXPECT_EQ(geometryDigest(), first);
}

TEST_F(GlobeScene, TrianglesFadeInBottomFirstAndNotBeforeFadeinstart)
{
    scene.init();
    scenetest::runStepsAt(scene, 150, 0, 0.0f);  // globeTime 0.03
    const auto& tris = scene.getMesh(0).triangles;
    // At 0.03 the first window, opened at 0, must be complete, while the last opens at 0.1 * 1279
    // / 1280, about 0.0999, and must not have begun.
    EXPECT_EQ(tris.front().fade, 1.0f);
    EXPECT_EQ(tris.back().fade, 0.0f);
    for (size_t i = 1; i < tris.size(); ++i) {
        // Equality is allowed because finished triangles all stand at 1 and waiting ones at 0.
        EXPECT_GE(tris[i - 1].fade, tris[i].fade);
    }

    // Drops the fixture's values too, so the new window from 5 to 6 is not mixed with the old one.
    // The second init is needed to compute the fade windows again.
    getParamManager().clearParameters();
    getParamManager().addFloat("globe", "fadeinstart", 5.0f);
    getParamManager().addFloat("globe", "fadeinend", 6.0f);
    scene.init();
    scenetest::runStepsAt(scene, 1000, 0, 1.0f);
    for (const GlobeTriangle& t : scene.getMesh(0).triangles) {
        // An assertion that stops at the first bad triangle avoids up to 1280 reports of the same
        // failure.
        ASSERT_EQ(t.fade, 0.0f);
    }
}

TEST_F(GlobeScene, ASyncTriggerMovesTheCameraAndRewindsTheClock)
{
    auto list = std::make_unique<TriggerList>("globesync");
    list->add(Trigger{1000, 100, 1.0f});
    getSyncManager().addTriggers("globesync", std::move(list));
    scene.init();
    scenetest::runStepsAt(scene, 100, 0, 0.4f);
    // Time has stayed at 0, before the trigger at 1000, so the eye is still at its starting place.
    EXPECT_EQ(scene.getEyeBase(), Vector3(0.0f, 0.0f, -6.0f));
    scenetest::runStepsAt(scene, 1, 1000, 0.4f);
    // The new direction is not checked, only that the distance lies in the cameradistance range of
    // 4 to 6.
    const float distance = scene.getEyeBase().length();
    EXPECT_GE(distance, 4.0f);
    EXPECT_LE(distance, 6.0f);
    // At 0.03 per 150 steps the clock would be near 0.02 by now, so 0.06 shows that the trigger
    // set it.
    EXPECT_NEAR(scene.getGlobeTime(), 0.06f, 1e-6f);
}

TEST_F(GlobeScene, RunsWithMissingZeroNegativeAndHugeParameters)
{
    const std::vector<Param> params = {{Param::Float, "fov"},
                                       {Param::RangeType, "cameradistance"},
                                       {Param::RangeType, "cameramove"},
                                       {Param::RangeType, "cameratargetdistance"},
                                       {Param::RangeType, "cameratargetmove"},
                                       {Param::Float, "fadeinstart"},
                                       {Param::Float, "fadeinend"},
                                       {Param::RangeType, "fadeinspeed"},
                                       {Param::Colour, "color1"},
                                       {Param::Colour, "color2"},
                                       {Param::Colour, "color3"},
                                       {Param::Colour, "color4"}};
    getSyncManager().addBeat("beatquarter", std::make_unique<Beat>("beatquarter", 30.0f, 0));
    for (float value : {0.0f, -1.0f, -1000.0f, 1e6f}) {
        // Each round starts empty, so one value cannot hide behind another from the round before.
        getParamManager().clearParameters();
        scenetest::fillNamespace("globe", params, value);
        scene.init();
        scenetest::runSteps(scene, 1000, 0, 10000);
        EXPECT_EQ(scene.getMesh(0).triangles.size(), 1280u);
    }
    // The last pass has no parameters at all, not even the fixture's, so the scene runs on its own
    // defaults.
    getParamManager().clearParameters();
    scene.init();
    scenetest::runSteps(scene, 1000, 0, 10000);
    EXPECT_EQ(scene.getBackdrop().triangles.size(), 540u);
}

}  // namespace
