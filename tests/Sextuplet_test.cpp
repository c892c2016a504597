// Sextuplet: seeded floors rebuilt identically, the half beat's vessels and
// random tiles (with the bounded vessel picking), no vessel outliving its
// tile, the capped fade-out spiral, and absurd parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <unordered_set>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Sextuplet.h"
#include "sync/Event.h"

using namespace democore;
using scenetest::Param;

namespace {

// Each test gets its own scene and the parameters from addParameters. It changes what it needs,
// calls init itself, and then moves the scene with layTrail, which advances the path while time
// stands still, or halfBeat, which advances time while the path stands still. Growth from the
// trail and effects of a beat can thus be checked apart.
class SextupletScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        addParameters(Vector3(0.3f, 0.2f, 0.0f));
    }
    // Kept apart from SetUp so that a test can clear the parameters and put back the same set with
    // another camera direction. Names left out here, such as vesselcount, hex_z and fadeoutspeed,
    // are added by the tests that need them.
    void addParameters(const Vector3& cameraDirection)
    {
        ParamManager& params = getParamManager();
        params.addInt("sextuplet", "seed", 6);
        params.addInt("sextuplet", "camerasplinepoints", 12);
        params.addVector3("sextuplet", "camerabasicdirection", cameraDirection);
        params.addFloat("sextuplet", "cameraspeed", 2.0f);
        params.addInt("sextuplet", "background_count", 20);
        params.addRange("sextuplet", "background_pos", Range(0.0f, 20.0f));
        params.addRange("sextuplet", "backgroundhexsize", Range(3.0f, 8.0f));
        params.addRange("sextuplet", "hexfadespeed", Range(0.01f, 0.04f));
        params.addRange("sextuplet", "hexfadeinmovement", Range(0.3f, 1.0f));
        params.addFloat("sextuplet", "hexculldistance", 15.0f);
        params.addInt("sextuplet", "randomcount", 4);
        params.addRange("sextuplet", "vesselenergy", Range(0.5f, 1.5f));
        params.addRange("sextuplet", "vesselspeed", Range(0.05f, 0.12f));
        params.addFloat("sextuplet", "fadeoutz", 3.0f);
        getSyncManager().addEvent("sextupletdepth", std::make_unique<Event>("sextupletdepth", 0, 0));
    }

    // Folds the seeded content into one number in a fixed order, so that two builds compare equal
    // only if tiles, background and camera curve come in the same sequence with the same values.
    std::uint64_t contentDigest() const
    {
        scenetest::Digest digest;
        for (const auto& hex : scene.getHexes()) {
            digest.add(hex->centre);
            digest.add(hex->slideIn);
            digest.add(hex->shadowShift);
            digest.add(hex->colour);
            digest.add(hex->fadeSpeed);
        }
        for (const auto& hex : scene.getBackgroundHexes()) {
            digest.add(hex.corners[0]);
            digest.add(hex.alpha);
        }
        for (const Vector3& p : scene.getCameraCurve().getPoints()) {
            digest.add(p);
        }
        return digest.value();
    }

    // Steps along the path without half beats until the floor has tiles.
    void layTrail(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            // Time stays at 0 and only the progress grows: 200 steps take it from 0 to 0.398.
            scenetest::runStepsAt(scene, 1, 0, 0.002f * static_cast<float>(i));
        }
    }

    // One step at a new half-beat count.
    void halfBeat(int count)
    {
        // At 60 beats a minute one falls on each full second, so the step at 1000 * count has that
        // count: halfBeat(2) steps at 2000 ms.
        getSyncManager().addBeat("beathalf", std::make_unique<Beat>("beathalf", 60.0f, 0));
        scenetest::runStepsAt(scene, 1, 1000 * count, scene.getProgress());
        // The beat at rate 0 takes the name over again, so that the steps a test runs afterwards
        // are not meant to bring further half beats.
        getSyncManager().addBeat("beathalf", std::make_unique<Beat>("beathalf", 0.0f, 0));
    }

    // Constructed before SetUp adds the parameters, so a test has to call init before it steps the
    // scene.
    Sextuplet scene;
};

TEST_F(SextupletScene, TheSameSeedRebuildsTheSameFloor)
{
    scene.init();
    const std::uint64_t first = contentDigest();
    EXPECT_EQ(scene.getHexes().size(), 1u);
    EXPECT_EQ(scene.getBackgroundHexes().size(), 20u);
    layTrail(200);
    // The floor has to have grown here; otherwise the second init would be compared with a floor
    // that never changed.
    EXPECT_GT(scene.getHexes().size(), 5u);
    scene.init();
    EXPECT_EQ(contentDigest(), first);
    EXPECT_TRUE(scene.getVessels().empty());
}

TEST_F(SextupletScene, ABackgroundInOnePlaneIsDrawnAsItsOverlay)
{
    scene.init();
    const auto& pieces = scene.getBackgroundPieces();
    ASSERT_FALSE(pieces.empty());
    const float z = scene.getBackgroundHexes().front().corners[0].z;
    for (const SextupletBackgroundPiece& piece : pieces) {
        EXPECT_GE(piece.corners.size(), 3u);
        EXPECT_EQ(piece.corners[0].z, z);
        ASSERT_FALSE(piece.cover.empty());
        // With a background_count of 20 the hexagons are numbered 0 to 19, so a cover entry of 20
        // would point past them.
        EXPECT_LT(piece.cover.back(), 20);
    }

    // A camera path that climbs puts the hexagons in different planes.
    getParamManager().clearParameters();
    addParameters(Vector3(0.3f, 0.2f, 0.1f));
    scene.init();
    EXPECT_EQ(scene.getBackgroundHexes().size(), 20u);
    // The overlay needs a common plane. The hexagons are all still there, but no pieces are made
    // for them.
    EXPECT_TRUE(scene.getBackgroundPieces().empty());
}

TEST_F(SextupletScene, NeighboursWalkAroundTheSixCells)
{
    const Vector3 centre(2.0f, -1.0f, 0.7f);
    for (int k = 0; k < 6; ++k) {
        const Vector3 n = Sextuplet::neighbourCentre(centre, k);
        // The centres of adjacent hexagons with side 1 lie sqrt(3), about 1.732, apart. The
        // distance is measured from the centre at z 0, because a neighbour is placed on the floor
        // whatever the height passed in, here 0.7.
        EXPECT_NEAR((n - Vector3(centre.x, centre.y, 0.0f)).length(), std::sqrt(3.0f), 1e-5f);
        EXPECT_EQ(n.z, 0.0f);
        // The index wraps after six, so 7 names the same cell as 1. The tolerance is wider here
        // because the two results may round differently.
        const Vector3 same = Sextuplet::neighbourCentre(centre, k + 6);
        EXPECT_NEAR(same.x, n.x, 1e-4f);
        EXPECT_NEAR(same.y, n.y, 1e-4f);
    }
}

TEST_F(SextupletScene, AHalfBeatSendsVesselsAndRandomTilesOnceTheFloorHasSixTiles)
{
    getParamManager().addInt("sextuplet", "vesselcount", 3);
    scene.init();
    scenetest::runStepsAt(scene, 1, 0, 0.0f);  // the trail reaches the path's start
    const size_t few = scene.getHexes().size();
    ASSERT_LE(few, 5u);
    halfBeat(1);
    EXPECT_TRUE(scene.getVessels().empty());
    // Below six tiles the half beat adds nothing at all, neither vessels nor the four random
    // tiles.
    EXPECT_EQ(scene.getHexes().size(), few);

    layTrail(200);
    const size_t before = scene.getHexes().size();
    ASSERT_GT(before, 5u);
    halfBeat(2);
    EXPECT_EQ(scene.getVessels().size(), 3u);
    // Every tile lies near the path, so each vessel takes its first pick.
    EXPECT_EQ(scene.getLastVesselPicks(), 3);
    // randomcount is 4 and the bound allows for one tile fewer: from 30 tiles the floor must reach
    // at least 33.
    EXPECT_GE(scene.getHexes().size(), before + 4u - 1u);
}

TEST_F(SextupletScene, VesselPicksDropTheDistanceTestAfterAHundred)
{
    // Tiles raised 100 above the floor are never within 15 of the follow point.
    getParamManager().addRange("sextuplet", "hex_z", Range(100.0f, 100.0f));
    getParamManager().addInt("sextuplet", "vesselcount", 3);
    scene.init();
    layTrail(200);
    ASSERT_GT(scene.getHexes().size(), 5u);
    halfBeat(1);
    EXPECT_EQ(scene.getVessels().size(), 3u);
    // The tested picks are shared by all vessels of the step: kTestedPicks fail, then each of the
    // three vessels takes one untested pick. A separate allowance for each vessel would give three
    // times kTestedPicks, plus 3.
    EXPECT_EQ(scene.getLastVesselPicks(), Sextuplet::kTestedPicks + 3);
}

TEST_F(SextupletScene, NoVesselOutlivesItsTile)
{
    // Long-lived vessels that never move, on a floor whose tiles then all fade out.
    ParamManager& params = getParamManager();
    params.addInt("sextuplet", "vesselcount", 20);
    params.addRange("sextuplet", "vesselenergy", Range(100.0f, 100.0f));
    params.addRange("sextuplet", "vesselspeed", Range(0.0f, 0.0f));
    scene.init();
    layTrail(200);
    halfBeat(3);
    ASSERT_EQ(scene.getVessels().size(), 20u);
    params.clearParameters();
    // No distance is below -1, so every tile counts as too far away and fades out.
    params.addFloat("sextuplet", "hexculldistance", -1.0f);
    for (int step = 0; step < 250; ++step) {
        scenetest::runStepsAt(scene, 1, 5000 + 10 * step, scene.getProgress());
        // Rebuilt after every step from the tiles that still exist. A vessel's tile is only
        // compared by address and not read, and the assertion ends the test before another step
        // could use a tile that is gone.
        std::unordered_set<const SextupletHex*> alive;
        for (const auto& hex : scene.getHexes()) {
            alive.insert(hex.get());
        }
        for (const auto& vessel : scene.getVessels()) {
            ASSERT_EQ(alive.count(vessel->hex), 1u) << "step " << step;
        }
    }
    // The loop checks nothing once the vessels are gone. With energy 100 and speed 0 they are
    // meant to go because their tiles did, not because they ran out or moved away.
    EXPECT_TRUE(scene.getVessels().empty());
}

TEST_F(SextupletScene, TheFadeOutSpiralIsCappedPerStepAndStartsOncePerRun)
{
    getParamManager().addFloat("sextuplet", "fadeoutspeed", 1e9f);
    getSyncManager().addEvent("sextupletfadeout", std::make_unique<Event>("sextupletfadeout", 1000, 3000));
    scene.init();
    // Brings the trail up to progress 0.5 before counting. The later steps keep that progress, so
    // the tiles they add come from the spiral.
    scenetest::runStepsAt(scene, 1, 0, 0.5f);
    size_t before = scene.getHexes().size();
    scenetest::runStepsAt(scene, 1, 1000, 0.5f);  // the spiral's first tile
    EXPECT_EQ(scene.getHexes().size(), before + 1);
    before = scene.getHexes().size();
    scenetest::runStepsAt(scene, 1, 1010, 0.5f);
    // Exactly the cap: a spiral that started again would add its first tile once more and break
    // the equality.
    EXPECT_EQ(scene.getHexes().size(), before + Sextuplet::kMaxSpiralTilesPerStep);
}

TEST_F(SextupletScene, RunsWithMissingZeroNegativeAndHugeParameters)
{
    const std::vector<Param> params = {
        {Param::Int, "seed"},
        {Param::Int, "camerasplinepoints"},
        {Param::Vector, "camerabasicdirection"},
        {Param::Float, "cameraspeed"},
        {Param::Int, "background_count"},
        {Param::RangeType, "background_pos"},
        {Param::RangeType, "backgroundhexsize"},
        {Param::RangeType, "background_alpha"},
        {Param::Float, "background_z"},
        {Param::RangeType, "hex_z"},
        {Param::RangeType, "hexfadespeed"},
        {Param::RangeType, "hexfadeinmovement"},
        {Param::Float, "hexculldistance"},
        {Param::Float, "shadow_z"},
        {Param::Int, "vesselcount"},
        {Param::Int, "randomcount"},
        {Param::RangeType, "vesselenergy"},
        {Param::RangeType, "vesselspeed"},
        {Param::RangeType, "vessel_z"},
        {Param::Float, "cameraz"},
        {Param::Float, "camerazwobble"},
        {Param::Float, "camerazwobblespeed"},
        {Param::Float, "camerafollowspeed"},
        {Param::Float, "fadeoutz"},
        {Param::Float, "fadeoutspeed"},
        {Param::Colour, "color1"},
        {Param::Colour, "color2"},
        {Param::Colour, "color3"},
        {Param::Colour, "color4"},
    };
    getSyncManager().addBeat("beathalf", std::make_unique<Beat>("beathalf", 60.0f, 0));
    getSyncManager().addEvent("sextupletfadeout", std::make_unique<Event>("sextupletfadeout", 5000, 3000));
    // Each value goes into all the listed parameters at once. The 1000 steps of 10 ms cover a half
    // beat every second and the fade-out that starts at 5000.
    for (float value : {0.0f, -1.0f, -1000.0f, 1e6f}) {
        getParamManager().clearParameters();
        scenetest::fillNamespace("sextuplet", params, value);
        scene.init();
        scenetest::runSteps(scene, 1000, 0, 10000);
        // The count may pass kMaxTiles by a small margin, but must not grow with the parameters,
        // even at 1e6.
        EXPECT_LE(scene.getHexes().size(), static_cast<size_t>(Sextuplet::kMaxTiles) + 64u) << value;
    }
    // The last round has no parameters at all, while the beat and the fade-out event stay. It has
    // no expectation of its own: getting through the steps is the test.
    getParamManager().clearParameters();
    scene.init();
    scenetest::runSteps(scene, 1000, 0, 10000);
}

}  // namespace
