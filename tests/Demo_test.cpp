// Timeline stepping of the demo with injected times: progress, update steps
// on the 10 ms grid whatever the frames, seeking back, draw order by
// priority, pause, unknown scene names.

#include "core/Demo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/DemoTime.h"
#include "base/Log.h"
#include "render/DemoSystem.h"
#include "sync/SyncManager.h"

using namespace democore;

namespace {

// Records what the demo asks of it into a shared journal.
class RecordingScene : public Scene {
public:
    RecordingScene(std::string sceneName, std::vector<std::string>& log) : name(std::move(sceneName)), journal(log) {}
    void init() override { journal.push_back("init " + name); }
    void release() override { journal.push_back("release " + name); }
    void update() override
    {
        ++updates;
        const bool newBeat = getSyncManager().getBeat("second")->isNewBeat();
        steps.push_back(std::to_string(currentDemoTime()) + (newBeat ? " beat " : " ") + std::to_string(progress));
    }
    void draw() override
    {
        journal.push_back("draw " + name);
        drawnProgress.push_back(progress);
        drawnOnBlankCanvas.push_back(getDemoSystem().isCanvasBlankBlack());
    }

    std::string name;
    std::vector<std::string>& journal;
    int updates = 0;
    // Each update step: the demo time it read, whether it saw a new beat, its progress.
    std::vector<std::string> steps;
    std::vector<float> drawnProgress;
    std::vector<bool> drawnOnBlankCanvas;
};

class DemoTimeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        redirectLog(&logText);
        getSyncManager().clear();
    }
    void TearDown() override
    {
        redirectLog(nullptr);
        getSyncManager().clear();
        if (!demo.isPlaying())
            getDemoSystem().setPaused(false);
    }

    RecordingScene* add(const std::string& name)
    {
        auto scene = std::make_unique<RecordingScene>(name, journal);
        RecordingScene* raw = scene.get();
        demo.addScene(name, std::move(scene));
        return raw;
    }

    std::ostringstream logText;
    std::vector<std::string> journal;
    Demo demo{democore::ProductionType::Demo};
};

}  // namespace

TEST_F(DemoTimeline, ProgressAndActivityFollowTheEntryInterval)
{
    RecordingScene* scene = add("bauhaus");
    demo.addTimelineEntry("bauhaus", 1000, 2000, 1);
    demo.initScenes();
    demo.start();

    struct Case {
        int time;
        bool drawn;
        float progress;
    };
    const Case cases[] = {
        {999, false, 0.0f}, {1000, true, 0.0f}, {1500, true, 0.5f}, {1999, true, 0.999f}, {2000, false, 0.0f}};
    for (const Case& c : cases) {
        scene->drawnProgress.clear();
        demo.updateAt(c.time);
        demo.drawAt(c.time);
        ASSERT_EQ(scene->drawnProgress.size(), c.drawn ? 1u : 0u) << "t = " << c.time;
        if (c.drawn) {
            EXPECT_NEAR(scene->drawnProgress[0], c.progress, 1e-6) << "t = " << c.time;
        }
    }
    EXPECT_NE(logText.str().find("created a timeline entry for scene \"bauhaus\" at [1000,2000]"), std::string::npos);
}

// Whatever frames reach a time, the scene sees the same update steps: one
// per 10 ms moment, each reading its own time and progress, and a new beat
// in exactly one step.
TEST_F(DemoTimeline, UpdateStepsDependOnlyOnTimeNotOnFrames)
{
    struct Frames {
        const char* name;
        std::vector<int> times;
    };
    std::vector<int> at60Hz;
    std::vector<int> at7Hz;
    for (int frame = 0; frame * 1000 / 60 <= 3000; ++frame)
        at60Hz.push_back(frame * 1000 / 60);
    for (int frame = 0; frame * 1000 / 7 <= 3000; ++frame)
        at7Hz.push_back(frame * 1000 / 7);
    at60Hz.push_back(3000);
    at7Hz.push_back(3000);
    const Frames cases[] = {
        {"one jump", {3000}}, {"60 Hz", at60Hz}, {"7 Hz", at7Hz}, {"uneven", {3, 999, 1000, 1001, 2500, 3000}}};

    std::vector<std::string> first;
    for (const Frames& frames : cases) {
        getSyncManager().addBeat("second", std::make_unique<Beat>("second", 60.0f, 0));
        Demo local{ProductionType::Demo};
        std::vector<std::string> unused;
        auto owned = std::make_unique<RecordingScene>("globe", unused);
        RecordingScene* scene = owned.get();
        local.addScene("globe", std::move(owned));
        local.addTimelineEntry("globe", 1000, 2000, 1);
        local.initScenes();
        local.start();
        for (int time : frames.times)
            local.updateAt(time);

        ASSERT_EQ(scene->steps.size(), 100u) << frames.name;
        EXPECT_EQ(scene->steps.front(), "1000 beat " + std::to_string(0.0f)) << frames.name;
        EXPECT_EQ(scene->steps[50], "1500 " + std::to_string(0.5f)) << frames.name;
        EXPECT_EQ(local.getSimulatedTime(), 3000) << frames.name;
        if (first.empty())
            first = scene->steps;
        EXPECT_EQ(scene->steps, first) << frames.name;
    }
}

TEST_F(DemoTimeline, SeekingBackSimulatesAgainFromZeroAShortWayBackHolds)
{
    RecordingScene* scene = add("globe");
    demo.addTimelineEntry("globe", 0, 100000, 1);
    demo.initScenes();
    demo.start();
    demo.updateAt(5000);
    EXPECT_EQ(scene->updates, 500);

    // The music clock pulling the time back a little: no step until the
    // time is past the last one again.
    demo.updateAt(4800);
    demo.updateAt(5000);
    EXPECT_EQ(scene->updates, 500);
    demo.updateAt(5010);
    EXPECT_EQ(scene->updates, 501);

    // A seek back: the scenes start again and are stepped from 0.
    journal.clear();
    scene->steps.clear();
    demo.updateAt(2000);
    EXPECT_EQ(journal, (std::vector<std::string>{"release globe", "init globe"}));
    ASSERT_EQ(scene->steps.size(), 200u);
    EXPECT_EQ(scene->steps.front().substr(0, 3), "10 ");
    EXPECT_EQ(demo.getSimulatedTime(), 2000);
}

// Only the first scene drawn finds the frame loop's blank canvas; the
// others draw over it.
TEST_F(DemoTimeline, EntriesDrawInPriorityOrderTiesInScriptOrder)
{
    RecordingScene* a = add("a");
    RecordingScene* b = add("b");
    add("c");
    add("d");
    demo.addTimelineEntry("c", 0, 1000, 2);
    demo.addTimelineEntry("a", 0, 1000, 5);
    demo.addTimelineEntry("d", 0, 1000, 2);
    demo.addTimelineEntry("b", 0, 500, -1);
    demo.initScenes();
    journal.clear();

    getDemoSystem().setCanvasBlankBlack(true);
    demo.drawAt(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw b", "draw c", "draw d", "draw a"}));
    EXPECT_EQ(b->drawnOnBlankCanvas, std::vector<bool>{true});
    EXPECT_EQ(a->drawnOnBlankCanvas, std::vector<bool>{false});
    EXPECT_FALSE(getDemoSystem().isCanvasBlankBlack());

    journal.clear();
    demo.drawAt(500);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw c", "draw d", "draw a"}));

    const std::vector<TimelineEntry*> byStart = demo.getEntriesByStart();
    ASSERT_EQ(byStart.size(), 4u);
    EXPECT_EQ(byStart[0]->sceneName, "c");
    EXPECT_EQ(byStart[3]->sceneName, "b");
}

TEST_F(DemoTimeline, PausedFramesDrawButNeitherStepNorMoveProgress)
{
    RecordingScene* scene = add("fivefold");
    demo.addTimelineEntry("fivefold", 0, 10000, 1);
    demo.initScenes();

    // Not started: nothing is stepped.
    demo.updateAt(1000);
    EXPECT_EQ(scene->updates, 0);

    demo.start();
    demo.updateAt(1000);
    EXPECT_EQ(scene->updates, 100);
    demo.togglePause();
    EXPECT_FALSE(demo.isPlaying());
    EXPECT_TRUE(getDemoSystem().getTimer().isPaused());
    // The paused clock stands still, and so do the frames' times.
    for (int frame = 0; frame < 9; ++frame) {
        demo.updateAt(1000);
        demo.drawAt(1000);
    }
    EXPECT_EQ(scene->updates, 100);
    EXPECT_EQ(scene->drawnProgress.size(), 9u);
    for (float p : scene->drawnProgress)
        EXPECT_FLOAT_EQ(p, 0.1f);

    demo.togglePause();
    EXPECT_TRUE(demo.isPlaying());
    EXPECT_FALSE(getDemoSystem().getTimer().isPaused());
}

TEST_F(DemoTimeline, EntryNamingNoSceneIsReportedOnceAndSkipped)
{
    RecordingScene* scene = add("credits");
    demo.addTimelineEntry("credits", 0, 1000, 1);
    demo.addTimelineEntry("nosuchscene", 0, 1000, 0);
    demo.start();
    demo.initScenes();
    demo.initScenes();
    demo.updateAt(500);
    journal.clear();
    demo.drawAt(500);

    EXPECT_EQ(journal, (std::vector<std::string>{"draw credits"}));
    EXPECT_GT(scene->updates, 0);
    const std::string text = logText.str();
    const std::string report = "timeline entry for scene \"nosuchscene\" at [0,1000] skipped";
    const std::size_t first = text.find(report);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(report, first + 1), std::string::npos);
    EXPECT_EQ(demo.getScene("nosuchscene"), nullptr);
    EXPECT_NE(logText.str().find("error! Trying to fetch scene nosuchscene but it does not exist\n"),
              std::string::npos);
}

TEST_F(DemoTimeline, ReplacingASceneUnbindsItsEntriesAndInitRunsInNameOrder)
{
    add("zeta");
    add("alpha");
    demo.addTimelineEntry("zeta", 0, 1000, 1);
    demo.initScenes();
    EXPECT_EQ(journal, (std::vector<std::string>{"init alpha", "init zeta"}));

    add("zeta");  // the old scene is destroyed; the entry must not keep it
    journal.clear();
    demo.drawAt(10);
    EXPECT_TRUE(journal.empty());
    demo.releaseScenes();
    EXPECT_EQ(journal, (std::vector<std::string>{"release alpha", "release zeta"}));
    EXPECT_NE(logText.str().find("added scene \"zeta\" to the demo"), std::string::npos);
}

TEST_F(DemoTimeline, EndTimeDecidesRunning)
{
    // Time restarts at 0 on start; without an end time the loop ends at once.
    demo.start();
    EXPECT_FALSE(demo.isRunning());
    demo.setEndTime(3000);
    EXPECT_EQ(demo.getEndTime(), 3000);
    EXPECT_TRUE(demo.isRunning());
}
