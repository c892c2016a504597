// Restarts of the demo's simulation (seeks back, short and long, loop wraps
// and jumps) give every scene the state a fresh start gives at that time:
// scenes are built anew, and a restart that resumes from a checkpoint puts
// back the random generator and the beats exactly.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Demo.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "sync/SyncManager.h"
#include "sync/TrackManager.h"

using namespace democore;

namespace {

// Folds every step's random draw, new beat and progress into a trail. Its
// init leaves the trail alone, as a scene's init may leave a member: only
// building the scene anew starts it afresh.
class TrailScene : public Scene {
public:
    TrailScene() = default;
    void init() override { ++inits; }
    void update() override
    {
        ++updates;
        const bool beat = getSyncManager().getBeat("pulse")->isNewBeat();
        trail = trail * 1000003u + randomUint32() + (beat ? 1u : 0u) + static_cast<std::uint64_t>(progress * 1000.0f);
    }
    void draw() override {}

    std::uint64_t trail = 0;
    int inits = 0;
    int updates = 0;

protected:
    TrailScene(const TrailScene&) = default;
};

// The same, and a checkpoint may copy it.
class CopyableTrailScene : public TrailScene {
public:
    CopyableTrailScene() = default;
    std::unique_ptr<Scene> snapshot() const override { return std::unique_ptr<Scene>(new CopyableTrailScene(*this)); }

private:
    CopyableTrailScene(const CopyableTrailScene&) = default;
};

std::vector<NamedScene> trailScenes()
{
    std::vector<NamedScene> scenes;
    scenes.emplace_back("alpha", std::make_unique<CopyableTrailScene>());
    scenes.emplace_back("beta", std::make_unique<TrailScene>());
    scenes.emplace_back("gamma", std::make_unique<TrailScene>());
    scenes.emplace_back("delta", std::make_unique<TrailScene>());
    return scenes;
}

// alpha runs into beta (a copy bridges the checkpoint before beta) and
// beta into gamma at the edge only. Gamma, which cannot be copied, comes
// back after delta's entry, so the checkpoint before delta holds only until
// gamma's second entry, and there is none before alpha's second.
struct Span {
    const char* scene;
    int start;
    int end;
};
const Span kTimeline[] = {{"alpha", 0, 1000},    {"beta", 800, 2000},   {"gamma", 2000, 3000},
                          {"delta", 3200, 3400}, {"gamma", 3500, 4500}, {"alpha", 4000, 5000}};

class SeekExactness : public ::testing::Test {
protected:
    void SetUp() override
    {
        redirectLog(&logText);
        resetSync();
    }
    void TearDown() override
    {
        redirectLog(nullptr);
        getSyncManager().clear();
        getDemoSystem().jumpTo(0);
    }

    static void resetSync()
    {
        SyncManager& sync = getSyncManager();
        sync.clear();
        // A beat every 120 ms: none falls on a checkpoint's next step.
        sync.addBeat("pulse", std::make_unique<Beat>("pulse", 500.0f, 0));
    }

    static void prepare(Demo& demo)
    {
        for (NamedScene& named : trailScenes())
            demo.addScene(named.first, std::move(named.second));
        demo.setSceneFactory(&trailScenes);
        for (const Span& span : kTimeline)
            demo.addTimelineEntry(span.scene, span.start, span.end, 1);
        demo.useRandomSeed(7);
        demo.initScenes();
        demo.start();
    }

    static TrailScene& scene(Demo& demo, const char* name) { return *static_cast<TrailScene*>(demo.getScene(name)); }

    // The state of the scenes drawn at the time the demo has reached (the
    // others are never drawn or stepped again as they are).
    static std::string state(Demo& demo)
    {
        const int time = demo.getSimulatedTime();
        std::string text;
        for (const Span& span : kTimeline)
            if (span.start <= time && time < span.end)
                text += std::string(span.scene) + "=" + std::to_string(scene(demo, span.scene).trail) + " ";
        return text + "at " + std::to_string(time);
    }

    // What a fresh start simulated straight to `time` holds.
    std::string freshState(int time)
    {
        resetSync();
        Demo fresh{ProductionType::Demo};
        prepare(fresh);
        fresh.updateAt(time);
        return state(fresh);
    }

    std::ostringstream logText;
};

}  // namespace

TEST_F(SeekExactness, AnyWayToATimeGivesTheFreshStartsState)
{
    enum class Move { Play, Seek, Restart };
    struct Step {
        Move move;
        int time;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"long seek back into an overlap", {{Move::Play, 4700}, {Move::Seek, 900}}},
        {"long seek back past a bridged checkpoint", {{Move::Play, 2990}, {Move::Seek, 2100}, {Move::Play, 2600}}},
        {"short seeks back, less than a clock correction",
         {{Move::Play, 2500}, {Move::Seek, 2450}, {Move::Seek, 2440}, {Move::Seek, 2300}}},
        {"resumed simulation played past its horizon", {{Move::Play, 4990}, {Move::Seek, 3300}, {Move::Play, 3700}}},
        {"loop wraps and jumps", {{Move::Play, 4200}, {Move::Restart, 1500}, {Move::Play, 1800}, {Move::Restart, 0}}},
        {"back to before the first checkpoint", {{Move::Play, 4999}, {Move::Seek, 300}, {Move::Play, 3100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetSync();
        Demo demo{ProductionType::Demo};
        prepare(demo);
        for (const Step& step : c.steps) {
            if (step.move == Move::Restart) {
                demo.restartAt(step.time);
                demo.updateAt(step.time);
            } else {
                demo.updateAt(step.time, step.move == Move::Seek);
            }
        }
        const std::string reached = state(demo);
        EXPECT_EQ(reached, freshState(c.steps.back().time));
    }
}

// A seek back resumes from the latest usable checkpoint: only the steps
// from there are simulated, in scenes built anew (init once, no other).
TEST_F(SeekExactness, SeeksBackResumeFromTheLatestUsableCheckpoint)
{
    Demo demo{ProductionType::Demo};
    prepare(demo);
    demo.updateAt(4990);
    // Before beta (alpha copied), gamma's first entry and delta (until
    // gamma's second entry); gamma's second entry and alpha's second follow
    // a gamma that cannot be copied.
    EXPECT_EQ(demo.getCheckpointCount(), 3);

    struct Case {
        int time;
        const char* scene;
        int updates;
    };
    const Case cases[] = {
        {900, "alpha", 90},    // from the step before beta (790): alpha's copy has 79 steps
        {900, "beta", 11},     // 800..900
        {2500, "gamma", 51},   // from the step before gamma (1990): 2000..2500
        {3300, "delta", 11},   // from the step before delta (3190): 3200..3300
        {4200, "gamma", 171},  // past that one's horizon, from 1990: 2000..2990 and 3500..4200
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " " + c.scene);
        demo.updateAt(4990);
        demo.updateAt(c.time, true);
        EXPECT_EQ(scene(demo, c.scene).inits, 1);
        EXPECT_EQ(scene(demo, c.scene).updates, c.updates);
    }
}

// Changing the timeline or a track's keys forgets the checkpoints, which hold
// a simulation of the old ones, and none is taken until the next restart: the
// running simulation goes on from the state the old ones gave.
TEST_F(SeekExactness, ChangingTheTimelineOrATrackForgetsTheCheckpoints)
{
    Demo demo{ProductionType::Demo};
    prepare(demo);
    demo.updateAt(1500);
    ASSERT_EQ(demo.getCheckpointCount(), 1);
    demo.addTimelineEntry("beta", 2200, 2400, 1);
    EXPECT_EQ(demo.getCheckpointCount(), 0);
    demo.updateAt(2500);
    EXPECT_EQ(demo.getCheckpointCount(), 0);
    demo.updateAt(1500, true);
    demo.updateAt(2500);
    EXPECT_EQ(demo.getCheckpointCount(), 2);

    // A key an editor sets changes what the simulation reads: the same.
    getTrackManager().requireTrack("look:size").setKey(TrackKey{10, 2.0f, KeyType::Step});
    demo.updateAt(2600);
    EXPECT_EQ(demo.getCheckpointCount(), 0);
    demo.updateAt(3100);
    EXPECT_EQ(demo.getCheckpointCount(), 0);
    getTrackManager().clear();
}
