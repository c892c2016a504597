// Bauhaus: every side wall ends with 33 panels around 8 holes, floors stack
// 2 apart and fade when left behind, the camera keeps still on every fourth
// beat, seeded floors are rebuilt identically, and absurd parameters stay
// bounded.

#include <gtest/gtest.h>

#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Bauhaus.h"

using namespace democore;
using scenetest::Param;

namespace {

// Runs the Bauhaus scene through fixed numbers of simulation steps and checks the floors, walls,
// panels and camera it ends up with. The fixture fills the shared parameter manager before each
// test, and a test then calls init() and steps the scene. Tests about the camera or extreme input
// also register a beat in the shared SyncManager or replace the parameters, and they do so before
// calling init() again.
class BauhausScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addInt("bauhaus", "seed", 12);
        // Climb per step: the tests derive their step counts from it, for example 300 steps x 0.05
        // = 15 units. Changing it shifts how many floors each test sees.
        params.addFloat("bauhaus", "cameraspeed", 0.05f);
        params.addRange("bauhaus", "cameraoffset", Range(7.0f, 10.0f));
        // The 8 in the distance bound of the fade test is this value, so the two must change
        // together.
        params.addFloat("bauhaus", "culldistance", 8.0f);
        params.addRange("bauhaus", "floorwidth", Range(1.0f, 2.0f));
        params.addRange("bauhaus", "floorheight", Range(0.8f, 1.0f));
        params.addRange("bauhaus", "floordepth", Range(1.0f, 2.0f));
        params.addRange("bauhaus", "positionradius", Range(0.0f, 1.0f));
        params.addRange("bauhaus", "cutsizex1", Range(0.3f, 0.6f));
        params.addRange("bauhaus", "cutsizey1", Range(0.3f, 0.5f));
        params.addRange("bauhaus", "cutstartx1", Range(0.1f, 0.3f));
        params.addRange("bauhaus", "cutstarty1", Range(0.1f, 0.3f));
        params.addRange("bauhaus", "rectanglefadeinspeed", Range(0.01f, 0.03f));
        params.addRange("bauhaus", "rectanglefadeindistance", Range(1.0f, 3.0f));
    }

    // Condenses how the stack was built into one number, so two runs can be compared with a single
    // check. The panels' alpha and drawn corners, which change while a panel fades in, are not
    // part of it.
    std::uint64_t floorDigest() const
    {
        scenetest::Digest digest;
        for (const auto& floor : scene.getFloors()) {
            digest.add(floor->position);
            for (const auto& wall : floor->walls) {
                for (const BauhausPanel& p : wall->panels) {
                    for (const Vector3& c : p.target) {
                        digest.add(c);
                    }
                    digest.add(p.flyOffset);
                    digest.add(static_cast<int>(p.style));
                    digest.add(p.fadeSpeed);
                }
            }
        }
        return digest.value();
    }

    Bauhaus scene;
};

TEST_F(BauhausScene, SideWallsEndWithThirtyThreePanelsAroundEightHoles)
{
    scene.init();
    scenetest::runStepsAt(scene, 300, 0, 0.5f);
    // With three floors or more, the spacing check below compares at least two neighbouring pairs
    // instead of passing on a single floor.
    ASSERT_GE(scene.getFloors().size(), 3u);
    float previousY = -1.0f;
    for (const auto& floor : scene.getFloors()) {
        ASSERT_EQ(floor->walls.size(), 5u);
        // Only walls 0 to 3 are side walls; the fifth, index 4, is checked separately below and
        // has a single panel.
        for (int w = 0; w < 4; ++w) {
            const auto& panels = floor->walls[w]->panels;
            EXPECT_EQ(panels.size(), 33u);
            int holes = 0;
            for (const BauhausPanel& p : panels) {
                holes += p.kind == BauhausPanel::Kind::Hole ? 1 : 0;
                EXPECT_LE(p.depth, BauhausWall::kMaxDepth);
            }
            EXPECT_EQ(holes, 8);
        }
        EXPECT_EQ(floor->walls[4]->panels.size(), 1u);
        // The start value -1 marks that there is no floor before the first one. From then on each
        // floor must lie 2 above the one before it, which also fixes the order of the list: lowest
        // first.
        if (previousY >= 0.0f) {
            EXPECT_FLOAT_EQ(floor->position.y, previousY + 2.0f);
        }
        previousY = floor->position.y;
    }
}

TEST_F(BauhausScene, PanelsFadeInToTheirTargetsAndLeftFloorsFadeAway)
{
    scene.init();
    scenetest::runStepsAt(scene, 2000, 0, 0.0f);  // base climbs 100 units
    ASSERT_FALSE(scene.getFloors().empty());
    // Every floor still present lies within reach of the climbing point or is fading.
    for (const auto& floor : scene.getFloors()) {
        // 8 is the cull distance and 2 the spacing of the floors; with the further 5 a floor may
        // be at most 15 units from the base, above or below.
        EXPECT_LE(std::fabs(floor->position.y - scene.getBase().y), 8.0f + 2.0f + 5.0f);
    }
    // A climb of 100 units at 2 units a floor passes about 50 floors, so a limit of 12 fails if
    // floors left behind are not removed.
    EXPECT_LE(scene.getFloors().size(), 12u);
    const auto& settled = scene.getFloors().front();
    for (const BauhausPanel& p : settled->walls[0]->panels) {
        if (p.kind == BauhausPanel::Kind::Panel) {
            // Compared exactly on purpose: a fade that only came close to 1, or corners that
            // stopped just short of their targets, would fail.
            EXPECT_EQ(p.alpha, 1.0f);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(p.drawn[i], p.target[i]);
            }
        }
    }
}

TEST_F(BauhausScene, TheCameraKeepsStillOnEveryFourthBeat)
{
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    scene.init();
    // Beats every 500 ms: counts 1, 2, 3 pick a new camera, count 4 keeps it.
    for (int count = 1; count <= 4; ++count) {
        // One step 10 ms before the beat and one on it, for example at 490 and 500 ms, so that a
        // difference in the offset comes from the beat's own step.
        scenetest::runStepsAt(scene, 1, 500 * count - 10, 0.0f);
        // Taken as a copy, since the next step may change the scene's own offset.
        const Vector3 before = scene.getCameraOffset();
        scenetest::runStepsAt(scene, 1, 500 * count, 0.0f);
        if (count % 4 == 0) {
            EXPECT_EQ(scene.getCameraOffset(), before) << count;
        } else {
            EXPECT_NE(scene.getCameraOffset(), before) << count;
        }
    }
}

TEST_F(BauhausScene, ZeroSpeedBuildsNoFloorAndTheSameSeedRebuildsTheSameStack)
{
    scene.init();
    scenetest::runStepsAt(scene, 400, 0, 0.3f);
    const std::uint64_t first = floorDigest();
    // Guards the comparison below, which two empty stacks would also pass.
    ASSERT_FALSE(scene.getFloors().empty());
    // The second init() has to drop the old floors and start again from the seed; floors kept from
    // the first run, or random numbers carried on from it, would change the digest.
    scene.init();
    scenetest::runStepsAt(scene, 400, 0, 0.3f);
    EXPECT_EQ(floorDigest(), first);

    // Removes the fixture's values too, so the zero speed is the sole parameter set here. Without
    // a climb the base stays at height 0 and no floor is built, however many steps run.
    getParamManager().clearParameters();
    getParamManager().addFloat("bauhaus", "cameraspeed", 0.0f);
    scene.init();
    scenetest::runStepsAt(scene, 1000, 0, 0.5f);
    EXPECT_TRUE(scene.getFloors().empty());
    EXPECT_EQ(scene.getBase().y, 0.0f);
}

TEST_F(BauhausScene, RunsWithMissingZeroNegativeAndHugeParameters)
{
    // Each entry pairs a parameter with its type, so that fillNamespace can give all of them the
    // same extreme value in one call.
    std::vector<Param> params = {
        {Param::Int, "seed"},
        {Param::Colour, "lightambient"},
        {Param::Colour, "lightdiffuse"},
        {Param::Colour, "lightspecular"},
        {Param::Vector, "lightposition"},
        {Param::Float, "fogstart"},
        {Param::Float, "fogend"},
        {Param::Float, "cameraspeed"},
        {Param::RangeType, "cameraoffset"},
        {Param::RangeType, "cameratargetoffset"},
        {Param::RangeType, "camerarotationdelta"},
        {Param::RangeType, "cameraupvectorrotate"},
        {Param::Float, "culldistance"},
        {Param::RangeType, "floorwidth"},
        {Param::RangeType, "floorheight"},
        {Param::RangeType, "floordepth"},
        {Param::RangeType, "positionradius"},
        {Param::RangeType, "rectanglefadeinspeed"},
        {Param::RangeType, "rectanglefadeindistance"},
        {Param::Colour, "color1"},
        {Param::Colour, "color2"},
        {Param::Colour, "color3"},
        {Param::Colour, "color4"},
    };
    for (const char* cut :
         {"cutsizex1", "cutsizex2", "cutsizey1", "cutsizey2", "cutstartx1", "cutstartx2", "cutstarty1", "cutstarty2"}) {
        params.push_back({Param::RangeType, cut});
    }
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    // Zero, a small and a large negative, and a huge value. Parameters are cleared before each
    // round so nothing from the previous one remains, and the floor count must stay within
    // kMaxFloors even when the climb speed itself is 1e6.
    for (float value : {0.0f, -1.0f, -1000.0f, 1e6f}) {
        getParamManager().clearParameters();
        scenetest::fillNamespace("bauhaus", params, value);
        scene.init();
        scenetest::runSteps(scene, 1000, 0, 10000);
        EXPECT_LE(scene.getFloors().size(), static_cast<size_t>(Bauhaus::kMaxFloors)) << value;
    }
    // Last round with no parameters at all: the stack must stay empty, the same result as a camera
    // speed of 0 in the test above.
    getParamManager().clearParameters();
    scene.init();
    scenetest::runSteps(scene, 1000, 0, 10000);
    EXPECT_TRUE(scene.getFloors().empty());
}

}  // namespace
