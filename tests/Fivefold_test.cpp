// Fivefold: the figure list never exceeds twelve, pairs alternate their half
// turn, sizes stay continuous across a wrap, "effectspeed" 0 builds nothing,
// the glow adds extra triangles, and absurd parameters stay bounded.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Fivefold.h"

using namespace democore;
using scenetest::Param;

namespace {

// Gives each test a scene and a full parameter set. Tests that need other values clear the
// parameters and add their own before calling init().
class FivefoldScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        getDemoSystem().setGlowEnabled(false);
        ParamManager& params = getParamManager();
        params.addFloat("fivefold", "effectspeed", 0.3f);
        params.addFloat("fivefold", "pentaend", 2.0f);
        params.addColor3("fivefold", "color1", Color3(1.0f, 0.0f, 0.0f));
        params.addColor3("fivefold", "color2", Color3(0.0f, 1.0f, 0.0f));
        params.addColor3("fivefold", "color3", Color3(0.0f, 0.0f, 1.0f));
        params.addColor3("fivefold", "color4", Color3(0.5f, 0.5f, 0.5f));
    }
    void TearDown() override
    {
        // The glow switch belongs to the demo system, not to the scene, so the one test that turns
        // it on must not leave it on.
        getDemoSystem().setGlowEnabled(false);
        SceneFixture::TearDown();
    }

    // The scale of the figure at a list index.
    float scaleAt(int index) const
    {
        // Index 0 is the newest figure. Nothing checks the bound here, so the list must hold more
        // than index figures; the first matrix element serves as the scale.
        auto it = scene.getFigures().begin();
        std::advance(it, index);
        return (*it)->transform.m[0];
    }

    Fivefold scene;
};

TEST_F(FivefoldScene, TheListNeverExceedsTwelveAndEachPairAlternatesItsHalfTurn)
{
    scene.init();
    size_t most = 0;
    for (int step = 0; step < 400; ++step) {
        scenetest::runStepsAt(scene, 1, 10 * step, 0.3f);
        most = std::max(most, scene.getFigures().size());
        ASSERT_LE(scene.getFigures().size(), static_cast<size_t>(Fivefold::kMaxFigures));
        // Figures come and go in pairs, so an odd size would mean that a pair was split.
        ASSERT_EQ(scene.getFigures().size() % 2, 0u);
        if (!scene.getFigures().empty()) {
            const auto& first = *scene.getFigures().begin();
            const auto& second = *std::next(scene.getFigures().begin());
            EXPECT_NE(first->flipped, second->flipped);
            // The newest figure (the smallest, in front) has the highest number.
            EXPECT_EQ(first->number, scene.getCount());
        }
    }
    // The upper bound alone would also hold for a list that stays short. Reaching twelve proves
    // that 400 steps were enough to put the limit to work.
    EXPECT_EQ(most, static_cast<size_t>(Fivefold::kMaxFigures));
}

TEST_F(FivefoldScene, SizesStayContinuousAcrossAWrap)
{
    scene.init();
    // Run until twelve figures exist, then across the next wrap.
    int step = 0;
    // The cap of 1000 steps ends the loop if the list never fills, and the assertion after it
    // turns that case into a failure.
    while (scene.getFigures().size() < 12 && step < 1000) {
        scenetest::runStepsAt(scene, 1, 10 * step++, 0.0f);
    }
    ASSERT_EQ(scene.getFigures().size(), 12u);
    for (int k = 0; k < 20; ++k) {
        // Both values must be read before the step, since the step itself may wrap and push the
        // third figure two places back.
        const int countBefore = scene.getCount();
        const float third = scaleAt(2);
        scenetest::runStepsAt(scene, 1, 10 * step++, 0.0f);
        if (scene.getCount() != countBefore) {
            // After the wrap the figure that was third is fifth, and its size
            // moved by one step of zoom, not by a factor of φ⁴.
            const float ratio = scaleAt(4) / third;
            // φ⁴ is about 6.85, so a limit of 1.5 clearly tells one step of zoom from a jump. A
            // ratio above 1 shows that the figure is still growing.
            EXPECT_GT(ratio, 1.0f);
            EXPECT_LT(ratio, 1.5f);
            return;
        }
    }
    // Without this line a run in which the count never changes would pass with nothing compared.
    FAIL() << "no wrap within 20 steps";
}

TEST_F(FivefoldScene, ZeroSpeedBuildsNothingAndTheGlowAddsExtraTriangles)
{
    // The fixture has already added a speed of 0.3, so the parameters are cleared to leave 0 as
    // the only value.
    getParamManager().clearParameters();
    getParamManager().addFloat("fivefold", "effectspeed", 0.0f);
    scene.init();
    scenetest::runStepsAt(scene, 500, 0, 0.5f);
    EXPECT_TRUE(scene.getFigures().empty());

    getParamManager().clearParameters();
    getParamManager().addFloat("fivefold", "effectspeed", 1.0f);
    getDemoSystem().setGlowEnabled(true);
    scene.init();
    scenetest::runStepsAt(scene, 3, 0, 0.5f);
    // An empty list would let the loop below pass without checking a single figure.
    ASSERT_FALSE(scene.getFigures().empty());
    for (const auto& figure : scene.getFigures()) {
        EXPECT_TRUE(figure->hasExtras);
    }
}

TEST_F(FivefoldScene, FiguresAfterPentaendAreWhite)
{
    getParamManager().clearParameters();
    getParamManager().addFloat("fivefold", "effectspeed", 2.5f);  // one wrap per step
    getParamManager().addFloat("fivefold", "pentaend", 0.5f);
    getParamManager().addColor3("fivefold", "color1", Color3(1.0f, 0.0f, 0.0f));
    scene.init();
    // Two steps at 0.4 fall before pentaend 0.5 and the two at 0.6 fall after it, so the list
    // holds figures of both kinds.
    scenetest::runStepsAt(scene, 2, 0, 0.4f);
    scenetest::runStepsAt(scene, 2, 20, 0.6f);
    const auto& newest = *scene.getFigures().begin();
    const auto& oldest = *scene.getFigures().rbegin();
    EXPECT_EQ(newest->tips[0].colour, Color3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(newest->edges[0].colour, Color3(1.0f, 1.0f, 1.0f));
    // The oldest figure dates from before pentaend and is not white: passing that point does not
    // recolour figures that already exist.
    EXPECT_EQ(oldest->edges[0].colour, Color3(0.0f, 0.0f, 0.0f));
}

TEST_F(FivefoldScene, RunsWithMissingZeroNegativeAndHugeParameters)
{
    const std::vector<Param> params = {{Param::Float, "effectspeed"},
                                       {Param::Float, "pentaend"},
                                       {Param::RangeType, "camerapositionmovement"},
                                       {Param::RangeType, "cameratargetmovement"},
                                       {Param::RangeType, "camerarotation"},
                                       {Param::Colour, "color1"},
                                       {Param::Colour, "color2"},
                                       {Param::Colour, "color3"},
                                       {Param::Colour, "color4"}};
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    // The same scene object goes through all the values, so init() must recover from whatever the
    // previous round left. 1e30 is a finite float but fits no integer type, which tests any count
    // worked out from the speed.
    for (float value : {0.0f, -1.0f, -1000.0f, 1e6f, 1e30f}) {
        getParamManager().clearParameters();
        scenetest::fillNamespace("fivefold", params, value);
        scene.init();
        scenetest::runSteps(scene, 1000, 0, 10000);
        EXPECT_LE(scene.getFigures().size(), 12u) << value;
    }
    // With no parameters at all the result is the same as with a speed of 0: no figures.
    getParamManager().clearParameters();
    scene.init();
    scenetest::runSteps(scene, 1000, 0, 10000);
    EXPECT_TRUE(scene.getFigures().empty());
}

}  // namespace
