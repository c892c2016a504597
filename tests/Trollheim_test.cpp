// Trollheim: seeded growths rebuilt identically, the cube rate set by
// "addtime" (with its guard), culling, seeded batches of things, visibility
// and the camera's quarter turns.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "render/Mesh.h"
#include "scenes/Trollheim.h"
#include "sync/TriggerList.h"

using namespace democore;

namespace {

// Runs a Trollheim scene in fixed steps and checks its growths, things and camera offset against
// values worked out by the test or kept from an earlier run. The fixture puts common parameters in
// place; a test then adds or replaces its own, registers triggers, calls init and only then steps
// the scene at a chosen time and progress. Scene and tests share one random generator, so a test
// can seed it and predict a draw. Triggers act when a step sees their count change, so an early
// step settles the starting count.
class TrollheimScene : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addInt("trollheim", "seed", 7);
        params.addRange("trollheim", "cubesize", Range(0.2f, 0.35f));
        params.addRange("trollheim", "cubesperstrip", Range(4.0f, 12.0f));
        params.addRange("trollheim", "cubesperbranch", Range(2.0f, 6.0f));
        params.addRange("trollheim", "thing_alpha", Range(0.1f, 0.4f));
        params.addInt("trollheim", "howmanythings", 5);
        params.addInt("trollheim", "seed1", 101);
        params.addInt("trollheim", "seed2", 102);
        params.addInt("trollheim", "seed3", 103);
        params.addFloat("trollheim", "cameraspeed", 0.05f);
    }

    void addTriggers(const std::string& name, std::initializer_list<int> times)
    {
        auto list = std::make_unique<TriggerList>(name);
        for (int t : times) {
            list->add(Trigger{t, 100, 1.0f});
        }
        getSyncManager().addTriggers(name, std::move(list));
    }

    // Folds the growths into one number for comparing two runs. totalCubes still counts cubes
    // already culled from the list, and a vertex goes in because two cubes at the same position
    // can have different meshes.
    std::uint64_t growthDigest() const
    {
        scenetest::Digest digest;
        for (const auto& growth : scene.getGrowths()) {
            digest.add(growth->cubeSize);
            digest.add(growth->head);
            digest.add(growth->totalCubes);
            for (const auto& cube : growth->cubes) {
                digest.add(cube->position);
                digest.add(cube->mesh->vertices.front().position);
            }
        }
        return digest.value();
    }

    Trollheim scene;
};

TEST_F(TrollheimScene, ReinitialisedSceneRebuildsTheSameGrowths)
{
    ParamManager& params = getParamManager();
    params.addFloat("trollheim", "addtime", 0.03f);
    params.addInt("trollheim", "mincubesbetweenbranches", 3);
    params.addFloat("trollheim", "branchprobability", 0.3f);
    params.addFloat("trollheim", "regularbranchprobability", 0.5f);
    params.addFloat("trollheim", "culldistance", 6.0f);

    // The only draw of init is each growth's cube size, in growth order.
    randomSeed(7);
    std::vector<float> sizes;
    for (int i = 0; i < 12; ++i) {
        sizes.push_back(randomInRange(Range(0.2f, 0.35f)));
    }
    // The generator now stands twelve draws past the seed, so the sizes can match only if init
    // seeds it again from the "seed" parameter.
    scene.init();
    ASSERT_EQ(scene.getGrowths().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(scene.getGrowths()[i]->cubeSize, sizes[i]) << "growth " << i;
    }

    // One step first, so the remembered sync counts no longer change.
    scenetest::runStepsAt(scene, 1, 0, 0.3f);
    scene.init();
    scenetest::runStepsAt(scene, 600, 0, 0.3f);
    const std::uint64_t first = growthDigest();
    scene.init();
    scenetest::runStepsAt(scene, 600, 0, 0.3f);
    EXPECT_EQ(growthDigest(), first);

    params.clearParameters();
    params.addInt("trollheim", "seed", 8);
    params.addRange("trollheim", "cubesize", Range(0.2f, 0.35f));
    params.addRange("trollheim", "cubesperstrip", Range(4.0f, 12.0f));
    params.addFloat("trollheim", "addtime", 0.03f);
    params.addFloat("trollheim", "culldistance", 6.0f);
    scene.init();
    scenetest::runStepsAt(scene, 600, 0, 0.3f);
    EXPECT_NE(growthDigest(), first) << "another seed, other growths";
}

TEST_F(TrollheimScene, AddTimeSetsTheCubeRateAndAbsurdValuesStayBounded)
{
    struct Case {
        float addTime;
        int steps;
        int minCubes, maxCubes;  // per growth
    };
    // A step lasts 10 ms, so the count is steps times 0.01 over addtime: 10 steps at 0.005 give
    // 0.1 / 0.005 = 20 cubes. One more or fewer is allowed for rounding. At 5.0 the run of one
    // second ends before the first cube is due.
    const Case cases[] = {
        {0.05f, 100, 19, 21},   // 20 a second
        {0.02f, 100, 49, 51},   // 50 a second
        {0.005f, 10, 19, 21},   // two per step
        {0.0f, 100, 100, 100},  // guarded: one per step
        {-1.0f, 100, 100, 100},
        {1e-7f, 3, 3 * Trollheim::kMaxCubesPerStep, 3 * Trollheim::kMaxCubesPerStep},  // capped per step
        {5.0f, 100, 0, 0},
    };
    for (const Case& c : cases) {
        ParamManager& params = getParamManager();
        params.clearParameters();
        params.addRange("trollheim", "cubesize", Range(0.3f, 0.3f));
        params.addRange("trollheim", "cubesperstrip", Range(5.0f, 9.0f));
        // Branches and culling are both put out of reach, so totalCubes and the cube list grow
        // together and must agree.
        params.addInt("trollheim", "mincubesbetweenbranches", 1000000);
        params.addFloat("trollheim", "culldistance", 1e9f);
        params.addFloat("trollheim", "addtime", c.addTime);
        scene.init();
        const auto start = std::chrono::steady_clock::now();
        scenetest::runStepsAt(scene, c.steps, 0, 0.5f);
        // Without the cap an addtime of 1e-7 would ask for 0.01 / 1e-7 = 100,000 cubes per growth
        // in a single step; the time limit catches a step that grinds through them.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        for (const auto& growth : scene.getGrowths()) {
            EXPECT_GE(growth->totalCubes, c.minCubes) << "addtime " << c.addTime;
            EXPECT_LE(growth->totalCubes, c.maxCubes) << "addtime " << c.addTime;
            EXPECT_EQ(growth->cubes.size(), static_cast<size_t>(growth->totalCubes));
        }
    }
}

TEST_F(TrollheimScene, CubesBeyondTheCullDistanceAreForgotten)
{
    ParamManager& params = getParamManager();
    params.addFloat("trollheim", "addtime", 0.01f);
    params.addInt("trollheim", "mincubesbetweenbranches", 1000000);
    params.addFloat("trollheim", "culldistance", 0.1f);  // below every cube size
    scene.init();
    scenetest::runStepsAt(scene, 50, 0, 0.5f);
    for (const auto& growth : scene.getGrowths()) {
        // Culling empties the list but leaves totalCubes alone, so a count above zero shows that
        // cubes were made and then dropped.
        EXPECT_GT(growth->totalCubes, 0);
        EXPECT_TRUE(growth->cubes.empty());
    }
}

TEST_F(TrollheimScene, AbsurdBranchLengthsAreCapped)
{
    ParamManager& params = getParamManager();
    params.clearParameters();
    params.addRange("trollheim", "cubesize", Range(0.3f, 0.3f));
    params.addRange("trollheim", "cubesperstrip", Range(1e6f, 1e6f));
    // A 10 ms step leaves 1 ms over after its cube, so four steps give int(40 / 9) = 4 cubes and
    // none of them makes two.
    params.addFloat("trollheim", "addtime", 0.009f);  // one cube in each of the first steps
    params.addFloat("trollheim", "branchprobability", 1.0f);
    params.addFloat("trollheim", "regularbranchprobability", 0.0f);  // spirals
    params.addRange("trollheim", "cubesperbranch", Range(1e9f, 1e9f));
    params.addFloat("trollheim", "culldistance", 1e9f);
    params.addInt("trollheim", "howmanythings", 1000000000);
    addTriggers("trollheimtausta", {1000});
    scene.init();
    scenetest::runStepsAt(scene, 1, 0, 0.5f);
    scenetest::runStepsAt(scene, 3, 1000, 0.5f);
    // Every cube starts a spiral of legs 64, 63, ... 2.
    const int spiral = Trollheim::kMaxBranchLength * (Trollheim::kMaxBranchLength + 1) / 2 - 1;
    for (const auto& growth : scene.getGrowths()) {
        // Four steps lay four cubes, and the spiral from one cube adds 64 * 65 / 2 - 1 = 2079
        // more, so a growth holds 4 + 4 * 2079 = 8320.
        EXPECT_EQ(growth->cubes.size(), static_cast<size_t>(4 + 4 * spiral));
    }
    EXPECT_EQ(scene.getThings().size(), static_cast<size_t>(Trollheim::kMaxThingsPerBatch));
}

TEST_F(TrollheimScene, ThingBatchesComeFromTheirSeeds)
{
    addTriggers("trollheimtausta", {100, 200, 300, 400});
    scene.init();
    scenetest::runStepsAt(scene, 1, 0, 0.5f);  // count 0 remembered
    // Alpha must stay the first value drawn for a batch, or this prediction breaks. The call
    // reseeds the shared generator, which does not matter here because a batch starts from its own
    // seed.
    auto firstAlpha = [](int seed) {
        randomSeed(static_cast<std::uint32_t>(seed));
        return randomInRange(Range(0.1f, 0.4f));
    };
    const size_t base = scene.getThings().size();
    // Counts 1, 2 and 3 take seed1, seed2 and seed3, and a count of 4 stays with seed3.
    const int seeds[] = {101, 102, 103, 103};
    for (int batch = 0; batch < 4; ++batch) {
        scenetest::runStepsAt(scene, 1, 100 * (batch + 1), 0.5f);
        ASSERT_EQ(scene.getThings().size(), base + 5u * (batch + 1));
        EXPECT_EQ(scene.getThings()[base + 5 * batch].alpha, firstAlpha(seeds[batch])) << "batch " << batch;
    }
    // Time moved back before the first trigger: the count changes to 0 and
    // a batch from "seed1" is added.
    scenetest::runStepsAt(scene, 1, 0, 0.5f);
    ASSERT_EQ(scene.getThings().size(), base + 25u);
    EXPECT_EQ(scene.getThings()[base + 20].alpha, firstAlpha(101));
}

TEST_F(TrollheimScene, AppearTriggersShowTheLaterGrowthsAndCameraTurnsAQuarter)
{
    addTriggers("trollappear", {1000, 2000});
    addTriggers("trollheimcameratrigger", {1000});
    scene.init();
    scenetest::runStepsAt(scene, 1, 500, 0.5f);
    auto visibleCount = [&] {
        int n = 0;
        for (const auto& growth : scene.getGrowths()) {
            n += growth->visible ? 1 : 0;
        }
        return n;
    };
    // Four growths show before the first trigger and four more after each of the two: 4, 8, 12.
    EXPECT_EQ(visibleCount(), 4);
    const Vector3 offset = scene.getCameraOffset();
    scenetest::runStepsAt(scene, 1, 1000, 0.5f);
    EXPECT_EQ(visibleCount(), 8);
    const Vector3 turned = scene.getCameraOffset();
    // A quarter turn about the y axis sends (x, z) to (-z, x), for example (3, 4) to (-4, 3).
    // Equal lengths then mean that the height keeps its size as well.
    EXPECT_NEAR(turned.x, -offset.z, 1e-4);
    EXPECT_NEAR(turned.z, offset.x, 1e-4);
    EXPECT_NEAR(turned.length(), offset.length(), 1e-4);
    scenetest::runStepsAt(scene, 1, 2000, 0.5f);
    EXPECT_EQ(visibleCount(), 12);
    // The camera list has no trigger at 2000, so the offset has to stay exactly the same, not just
    // near.
    EXPECT_EQ(scene.getCameraOffset(), turned);
}

}  // namespace
