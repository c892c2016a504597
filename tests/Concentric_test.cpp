// Concentric: arcs spawned one per step up to the progress-scaled count,
// cleared on every count of the quarter beat, dying when their energy is
// spent; the camera re-picked on half beats and sync triggers.

#include <gtest/gtest.h>

#include <memory>

#include "SceneTestSupport.h"
#include "scenes/Concentric.h"
#include "sync/Beat.h"
#include "sync/TriggerList.h"

using namespace democore;

namespace {

// Steps a Concentric scene and checks its arcs and camera through the scene's getters. SetUp
// prepares the base fixture, registers the parameter ranges and then calls init(). The tests add
// their own count, beats or triggers after that and before the first step, so the scene has to
// pick these up while it runs.
class ConcentricScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addRange("concentric", "radius", Range(1.0f, 2.0f));
        params.addRange("concentric", "piecewidth", Range(0.1f, 0.2f));
        params.addRange("concentric", "piecelength", Range(0.5f, 1.0f));
        params.addRange("concentric", "piecespeed", Range(0.01f, 0.01f));
        // Equal ends leave nothing to chance. The energy must outlast the 80 steps of the spawn
        // test, or dying arcs would upset its exact counts.
        params.addRange("concentric", "energy", Range(10.0f, 10.0f));
        scene.init();
    }

    // Looks at the first group only, and front() requires that there is one, so call it after
    // init().
    size_t pieceCount() const { return scene.getGroups().front()->pieces.size(); }

    Concentric scene;
};

TEST_F(ConcentricScene, SpawnsOnePiecePerStepUpToTheProgressScaledCount)
{
    getParamManager().addInt("concentric", "count", 100);
    // Progress 0.5: target = int(100 * (0.5 * 0.99 + 0.01)) = 50.
    for (int i = 0; i < 80; ++i) {
        scene.setProgress(0.5f);
        scene.update();
        // One arc is added per step until the target: step 0 gives 1, step 49 gives 50, and steps
        // 50 to 79 stay at 50.
        EXPECT_EQ(pieceCount(), static_cast<size_t>(std::min(i + 1, 50))) << "step " << i;
    }
    const auto& pieces = scene.getGroups().front()->pieces;
    for (size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_GE(pieces[i - 1]->position.z, pieces[i]->position.z) << "sorted back to front";
    }
    for (const auto& piece : pieces) {
        EXPECT_LE(piece->startAngle, piece->endAngle);
        EXPECT_GE(piece->baseOuter, piece->baseInner);
    }
}

TEST_F(ConcentricScene, CountZeroNeverSpawns)
{
    // This test adds no count itself, so it covers the scene without one, at full progress where
    // the most arcs would be due.
    scene.setProgress(1.0f);
    for (int i = 0; i < 50; ++i) {
        scene.update();
    }
    EXPECT_EQ(pieceCount(), 0u);
}

TEST_F(ConcentricScene, PieceWithTinyEnergyDiesInItsFirstStep)
{
    ParamManager& params = getParamManager();
    // Drops the ranges from SetUp, including the energy of 10, so that the tiny energy below is
    // the one in force.
    params.clearParameters();
    params.addInt("concentric", "count", 100);
    params.addRange("concentric", "energy", Range(0.005f, 0.005f));
    scene.setProgress(1.0f);
    scene.update();
    ASSERT_EQ(pieceCount(), 1u);  // born at the end of the step
    scene.update();
    // With a target of 100 a surviving first arc would make this 2.
    EXPECT_EQ(pieceCount(), 1u) << "the first piece died and one new piece was born";
    // The newborn still has its full energy, because it is added after the step has aged the
    // others.
    EXPECT_FLOAT_EQ(scene.getGroups().front()->pieces.front()->energy, 0.005f);
}

TEST_F(ConcentricScene, QuarterBeatClearsTheArcsAndHalfBeatMovesTheCamera)
{
    getParamManager().addInt("concentric", "count", 100);
    getParamManager().addRange("concentric", "cameradistance", Range(2.0f, 3.0f));
    getSyncManager().addBeat("beatquarter", std::make_unique<Beat>("beatquarter", 30.0f, 0));
    getSyncManager().addBeat("beathalf", std::make_unique<Beat>("beathalf", 60.0f, 0));
    // One bar (2000 ms) with one step per 10 ms: the arcs are thrown away at
    // the bar line, the camera jumps on every second beat.
    scenetest::runStepsAt(scene, 199, 2000, 1.0f);
    // The 199 steps run from 2000 to 3980 ms, so the camera is read before the step at 3990, which
    // still lies in the same half beat.
    const Vector3 eyeBefore = scene.getEyeBase();
    scenetest::runStepsAt(scene, 1, 3990, 1.0f);
    // The target is int(100 * (1.0 * 0.99 + 0.01)), where float rounding may give 99 instead of
    // 100.
    ASSERT_GE(pieceCount(), 99u);
    EXPECT_EQ(scene.getEyeBase(), eyeBefore) << "no new half beat yet";
    scenetest::runStepsAt(scene, 1, 4000, 1.0f);
    EXPECT_EQ(pieceCount(), 1u) << "cleared at the quarter beat, then one newborn";
    EXPECT_NE(scene.getEyeBase(), eyeBefore) << "new half beat: new camera";
}

TEST_F(ConcentricScene, SyncTriggerMovesTheCameraOnce)
{
    getParamManager().addRange("concentric", "cameradistance", Range(2.0f, 3.0f));
    auto triggers = std::make_unique<TriggerList>("concentricsync");
    triggers->add(Trigger{500, 100, 1.0f});
    // The list is filled before this call, since the move hands its ownership over.
    getSyncManager().addTriggers("concentricsync", std::move(triggers));
    scenetest::runSteps(scene, 10, 400, 1000);
    Vector3 eye = scene.getEyeBase();
    scenetest::runSteps(scene, 1, 500, 1000);
    EXPECT_NE(scene.getEyeBase(), eye);
    // Read again after the jump, so that the last check compares with the new camera and catches a
    // second move from the same trigger.
    eye = scene.getEyeBase();
    scenetest::runSteps(scene, 10, 510, 1000);
    EXPECT_EQ(scene.getEyeBase(), eye);
}

}  // namespace
