// Wovenmesh: turnEvery from progress, the strand walk (31 points, floor
// bounce, knots), seeded rebuilds, emitters on basic beats after the emit
// event, the paths' six-cube jumps with their guard, and the camera jumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "render/Mesh.h"
#include "scenes/Wovenmesh.h"
#include "sync/Beat.h"
#include "sync/Event.h"
#include "sync/TriggerList.h"

using namespace democore;

namespace {

// Each test gets a fresh scene but no init call: a test adds its own parameters, beats and events
// first and then calls init itself.
class WovenmeshScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addInt("wovenmesh", "seed", 3);
        params.addRange("wovenmesh", "elementenergy", Range(2.0f, 4.0f));
        params.addRange("wovenmesh", "camerarotation", Range(-0.003f, 0.003f));
    }

    // Folds the scene's visible state into one number, so two builds can be compared without
    // keeping both. Emitters are left out, so a difference in them shows only through the elements
    // they leave behind.
    std::uint64_t contentDigest() const
    {
        scenetest::Digest digest;
        for (const auto& element : scene.getElements()) {
            digest.add(element->kind);
            digest.add(element->position);
            digest.add(element->colour);
            digest.add(element->energy);
            // An element may have no curve; it then counts by kind, position, colour and energy
            // alone.
            if (element->curve) {
                for (const Vector3& p : element->curve->getPoints()) {
                    digest.add(p);
                }
            }
        }
        for (const auto& path : scene.getPaths()) {
            digest.add(path->head);
            for (const auto& cube : path->cubes) {
                digest.add(cube->position);
                // Only the presence of a material counts, so the digest does not depend on which
                // material object a cube holds.
                digest.add(cube->material ? 1 : 0);
            }
        }
        digest.add(scene.getCameraOffset());
        return digest.value();
    }

    Wovenmesh scene;
};

TEST_F(WovenmeshScene, TurnEveryGrowsWithProgress)
{
    scene.init();
    // The figures fit 2 + int(5 · progress): 0.19 gives 0.95 and so 2, 0.2 gives 1 and so 3, and
    // only a full 1.0 reaches 7. The pairs on both sides of 0.2 and 1.0 pin the rounding down.
    const std::pair<float, int> cases[] = {{0.0f, 2}, {0.19f, 2}, {0.2f, 3}, {0.5f, 4}, {0.99f, 6}, {1.0f, 7}};
    for (const auto& c : cases) {
        scene.setProgress(c.first);
        scene.update();
        EXPECT_EQ(scene.getTurnEvery(), c.second) << "progress " << c.first;
    }
}

TEST_F(WovenmeshScene, StrandIsARightAngledWalkThatBouncesOffTheFloor)
{
    scene.init();
    int bounces = 0;
    for (int i = 0; i < 200; ++i) {
        // Progress cycles through 0, 0.25, 0.5, 0.75 and 1, so the 200 strands are walked under
        // five different turnEvery values, 40 strands each.
        scene.setProgress(static_cast<float>(i % 5) / 4.0f);
        scene.update();
        const Vector3 start(0.0f, -2.0f, 0.0f);
        // Taken after update and before createStrand, so everything from this index on belongs to
        // the new strand: its knots, then the strand itself as the last element.
        const size_t before = scene.getElements().size();
        scene.createStrand(start, Color3(1.0f, 0.0f, 0.0f));
        const auto& elements = scene.getElements();
        const WovenElement& strand = *elements.back();
        ASSERT_EQ(strand.kind, WovenElement::Strand);
        const std::vector<Vector3>& points = strand.curve->getPoints();
        ASSERT_EQ(points.size(), 31u);
        EXPECT_EQ(points[0], start);
        // The start is stored twice, so the first gap has no length. The step check therefore
        // begins at k = 2 and covers 29 steps.
        EXPECT_EQ(points[1], start);
        for (size_t k = 2; k < points.size(); ++k) {
            EXPECT_NEAR((points[k] - points[k - 1]).length(), 0.5f, 1e-4);
        }
        // Knots come first, at corners of the walk, each one a small cube.
        std::vector<Vector3> knots;
        // Stops one short of the end, because the last element is the strand and not a knot.
        for (size_t k = before; k + 1 < elements.size(); ++k) {
            EXPECT_EQ(elements[k]->kind, WovenElement::Knot);
            ASSERT_TRUE(elements[k]->mesh);
            EXPECT_EQ(elements[k]->colour, Color3(1.0f, 0.0f, 0.0f));
            knots.push_back(elements[k]->position);
        }
        // A walker that came down below y = -3 and does not turn there goes
        // straight back up.
        for (size_t k = 2; k + 1 < points.size(); ++k) {
            const Vector3 in = points[k] - points[k - 1];
            const bool corner = std::find(knots.begin(), knots.end(), points[k]) != knots.end();
            // A step is 0.5 long, so 0.4 picks out the vertical ones with room for rounding. From
            // y = -2, two steps down reach -3.0, which is not yet below the floor; the third
            // reaches -3.5 and must be answered by a step up.
            if (points[k].y < -3.0f && in.y < -0.4f && !corner) {
                EXPECT_GT((points[k + 1] - points[k]).y, 0.4f) << "strand " << i << " point " << k;
                ++bounces;
            }
        }
    }
    // The bounce check is conditional; without this count the test would also pass if no strand
    // ever met the floor.
    EXPECT_GT(bounces, 0);
}

TEST_F(WovenmeshScene, ReinitialisedSceneRebuildsTheSameContent)
{
    ParamManager& params = getParamManager();
    params.addFloat("wovenmesh", "cameraspeed", 0.05f);
    params.addFloat("wovenmesh", "pathcubesize", 0.25f);
    // One step first, so the remembered sync counts no longer change.
    scene.init();
    scenetest::runSteps(scene, 1, 0, 3000);
    // Both calls must make the same steps and strands in the same order, as the digest covers the
    // outcome of all of them.
    auto build = [&] {
        scene.init();
        // turnEvery is remembered across init: a first step sets it again.
        scenetest::runSteps(scene, 1, 0, 3000);
        for (int i = 0; i < 5; ++i) {
            scene.createStrand(Vector3(static_cast<float>(i), 0.0f, 0.0f), Color3(0.5f, 0.5f, 0.5f));
        }
        scenetest::runSteps(scene, 300, 0, 3000);
        return contentDigest();
    };
    const std::uint64_t first = build();
    // Two empty scenes would also have equal digests, so there must be elements and path cubes to
    // compare.
    EXPECT_FALSE(scene.getElements().empty());
    EXPECT_FALSE(scene.getPaths().front()->cubes.empty());
    EXPECT_EQ(build(), first);
}

TEST_F(WovenmeshScene, EmittersComeOnBasicBeatsOnceTheEmitEventHasBegun)
{
    ParamManager& params = getParamManager();
    // Equal ends leave no random spread. The energy must also outlast the test, since the running
    // total below holds only while no emitter dies.
    params.addRange("wovenmesh", "emitterenergy", Range(100.0f, 100.0f));
    params.addRange("wovenmesh", "emitinterval", Range(1000.0f, 1000.0f));
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    // The event starts at 1000 and lasts 3000 ms. At the beat at 3000 its value is 2000 / 3000,
    // and three times that gives 2 emitters; at 1500 it is 1/6, which rounds down to 0 and so
    // counts as 1.
    getSyncManager().addEvent("wovenemitstart", std::make_unique<Event>("wovenemitstart", 1000, 3000));
    scene.init();
    scenetest::runStepsAt(scene, 100, 0, 0.5f);  // beats at 0 and 500: the event has not begun
    EXPECT_TRUE(scene.getEmitters().empty());
    EXPECT_TRUE(scene.getElements().empty());

    // At each beat n = int(3 · value), or 1 when that is 0.
    const std::pair<int, size_t> beats[] = {{1000, 1}, {1500, 1}, {2000, 1}, {2500, 1},
                                            {3000, 2}, {3500, 2}, {4000, 3}};
    size_t total = 0;
    for (const auto& beat : beats) {
        scenetest::runStepsAt(scene, 1, beat.first, 0.5f);
        total += beat.second;
        EXPECT_EQ(scene.getEmitters().size(), total) << "beat at " << beat.first;
        // Beats are 500 ms apart at 120 per minute. With 10 ms steps, 49 of them run from 10 to
        // 490 ms after the beat and stop just before the next.
        scenetest::runStepsAt(scene, 49, beat.first + 10, 0.5f);  // no new beat in between
        EXPECT_EQ(scene.getEmitters().size(), total);
    }
}

TEST_F(WovenmeshScene, EmittersDieBelowTheFloorOrWithoutEnergy)
{
    ParamManager& params = getParamManager();
    params.addRange("wovenmesh", "emitterenergy", Range(0.05f, 2.0f));
    params.addRange("wovenmesh", "emitterspeed", Range(0.5f, 1.0f));
    params.addRange("wovenmesh", "emitinterval", Range(0.02f, 0.05f));
    // 600 beats per minute is one every 100 ms, so every tenth step of the loop can add emitters
    // while others die.
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 600.0f, 0));
    getSyncManager().addEvent("wovenemitstart", std::make_unique<Event>("wovenemitstart", 0, 1000));
    scene.init();
    size_t seen = 0;
    for (int i = 0; i < 300; ++i) {
        scenetest::runStepsAt(scene, 1, 10 * i, 0.5f);
        // An emitter is counted again in each step it survives; the sum only proves that the
        // checks below had something to look at.
        seen += scene.getEmitters().size();
        for (const auto& emitter : scene.getEmitters()) {
            EXPECT_GT(emitter->position.y, -3.0f);
            EXPECT_GT(emitter->energy, 0.0f);
        }
    }
    EXPECT_GT(seen, 0u);
    EXPECT_FALSE(scene.getElements().empty()) << "the emitters dropped strands";
}

TEST_F(WovenmeshScene, PathsJumpSixCubesAtATimeAndBadCubeSizesStayBounded)
{
    struct Case {
        float cubeSize;
        bool grows;
        int steps;
    };
    const Case cases[] = {{0.25f, true, 100},
                          {1.0f, false, 100} /* goal always within six cubes */,
                          {0.0f, false, 100},
                          {-0.5f, false, 100},
                          {1e-6f, true, 3}};
    for (const Case& c : cases) {
        ParamManager& params = getParamManager();
        // This also drops what SetUp added, so each case runs with the cube size as its only
        // parameter.
        params.clearParameters();
        params.addFloat("wovenmesh", "pathcubesize", c.cubeSize);
        // The same scene serves all cases. Cubes left from the 0.25 case would make the next one,
        // which expects none, fail, so init has to empty the paths.
        scene.init();
        const auto start = std::chrono::steady_clock::now();
        size_t most = 0;
        for (int i = 0; i < c.steps; ++i) {
            scenetest::runStepsAt(scene, 1, 0, static_cast<float>(i) / 100.0f);
            for (const auto& path : scene.getPaths()) {
                most = std::max(most, path->cubes.size());
                if (c.cubeSize > 0.1f) {
                    EXPECT_EQ(path->cubes.size() % 6, 0u) << "cube size " << c.cubeSize;
                }
                // Cubes pile up from step to step, so the bound grows with the number of steps
                // taken: after the third step it is 54 · kMaxPathPasses.
                EXPECT_LE(path->cubes.size(), static_cast<size_t>(18 * Wovenmesh::kMaxPathPasses * (i + 1)));
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(most > 0, c.grows) << "cube size " << c.cubeSize;
    }
}

TEST_F(WovenmeshScene, QuarterBeatsAndTriggersMoveTheCameraFar)
{
    // 30 beats per minute puts the beats at 0, 2000 and 4000; the trigger at 3000 falls between
    // two of them, so each jump has a single cause.
    getSyncManager().addBeat("beatquarter", std::make_unique<Beat>("beatquarter", 30.0f, 0));
    auto triggers = std::make_unique<TriggerList>("woventrigger");
    triggers->add(Trigger{3000, 100, 1.0f});
    getSyncManager().addTriggers("woventrigger", std::move(triggers));
    scene.init();
    // Uses up the beat at 0, so its jump is already part of the first offset compared.
    scenetest::runStepsAt(scene, 1, 0, 0.5f);
    for (int t : {2000, 3000, 4000}) {
        const Vector3 before = scene.getCameraOffset();
        // The step 10 ms earlier must leave the offset exactly as it was, which ties the jump to
        // the step at t.
        scenetest::runStepsAt(scene, 1, t - 10, 0.5f);
        EXPECT_EQ(scene.getCameraOffset(), before) << "nothing new just before " << t;
        scenetest::runStepsAt(scene, 1, t, 0.5f);
        const Vector3 after = scene.getCameraOffset();
        EXPECT_GE((after - before).length(), 20.0f) << "at " << t;
        EXPECT_GE(after.y, -5.5f);
        EXPECT_LE(after.y, -3.0f);
    }
}

}  // namespace
