#pragma once
// The demo: owns the named scenes and the timeline, steps every active scene
// at a fixed 10 ms (each step at its own moment of the demo time, so a frame
// depends only on its time) and draws the active ones by priority. Its full
// constructor runs the start-up that depends on the script (parse, dialog,
// window, music); in developer mode it handles the reload keys.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/SimulationCheckpoints.h"
#include "scenes/Scene.h"
#include "scenes/SceneRegistry.h"
#include "script/DemoContext.h"
#include "sync/StepGrid.h"
#include "sync/TimelineEntry.h"
#include "sync/TimelineView.h"

namespace democore {

class ConfigDialog;

// The window caption outside developer mode and the configuration window's title.
inline constexpr const char* productionTitle = "vella";

class Demo : public DemoContext, public TimelineView {
public:
    // Full start-up: parses the script, takes the display settings (dialog or
    // command line), opens the window and loads the music. isInitialized()
    // tells whether it all came up.
    Demo(ProductionType prodType, const std::string& scriptPath, const CommandLineOptions& options = {});

    // A demo with nothing started: no script, no window, no music. Scenes and
    // timeline entries are added by hand and stepped with updateAt/drawAt;
    // used by tests and tools.
    explicit Demo(ProductionType prodType);

    // Logs "demo quitting..", deletes scenes and timeline, releases the music
    // and closes the window.
    ~Demo() override;

    void handleDeveloperKeys() override;
    bool isInitialized() override { return initialized; }
    bool isRunning() override;
    void initScenes() override;
    void start() override;
    void stop() override;
    void update() override;
    void draw() override;

    void addTimelineEntry(const std::string& scene, int start, int end, int priority) override;
    void setEndTime(int ms) override { endTime = ms; }
    int getEndTime() const override { return endTime; }

    // Stores or replaces the scene of a name; the demo owns it.
    void addScene(const std::string& name, std::unique_ptr<Scene> scene);
    // Where the scenes come from: every re-initialisation (a seek back, a
    // jump, a loop wrap, F2) builds the factory's scenes anew before their
    // init, so each starts from the state a fresh start gives it, whatever
    // its init leaves alone. Without a factory the scenes are only
    // initialised again.
    using SceneFactory = std::vector<NamedScene> (*)();
    void setSceneFactory(SceneFactory factory) { sceneFactory = factory; }
    // The scenes as at a fresh start: released, built anew by the factory,
    // initialised, and the simulation back at time 0.
    void restartScenes();
    // The simulation keeps checkpoints on its way (see SimulationCheckpoints),
    // so a seek back resumes from the latest one before the time instead of
    // simulating from 0. Anything that changes what the scenes read while
    // they run (a parameter) must forget them; reading the script again and
    // a change of a keyframe track's keys do.
    void forgetCheckpoints();
    int getCheckpointCount() const { return checkpoints.size(); }
    // The scene of a name, or null (logged).
    Scene* getScene(const std::string& name);

    void clearTimeline();
    void releaseScenes();
    void togglePause();
    // Plays or pauses music and scenes (a tracker editor's pause).
    void setPlaying(bool play);
    bool isPlaying() const { return playing; }

    // Every entry ordered by start, ties in script order (timeline window).
    std::vector<TimelineEntry*> getEntriesByStart() const override;
    const std::vector<std::unique_ptr<TimelineEntry>>& getTimeline() const { return timeline; }

    // The frame's update at a given demo time: every update step of the
    // 10 ms grid up to that time not taken yet, each at its own moment. A
    // time before the last step restarts the scenes and simulates again from
    // 0 when it is a seek (`seek`, or a time well behind); a short way back
    // that is no seek (the music clock correcting the tick counter) holds
    // until time catches up.
    void updateAt(int time, bool seek = false);
    // The frame's drawing at a given demo time; changes no simulation state.
    void drawAt(int time);
    // The moment of the last update step taken (0 before the first).
    int getSimulatedTime() const { return steps.getLastStep(); }

    // initScenes seeds the random generator with this first, so every
    // re-initialisation draws the same random content as the first.
    void useRandomSeed(std::uint32_t seed);

    // Reads the script again (F1, F2, J): timeline, democonfig, namespaces
    // and the other blocks; shaders reloaded; scenes restarted.
    void reload();

    // F3: the script and the shaders read again as F1 does, the timeline bound
    // again, but no scene re-initialised, so running scenes keep their state.
    void reloadResources();
    // The script alone read again the way F3 reads it (a save of the script).
    // A file that cannot be read, is empty or has parse errors (also one
    // caught half-written) is not taken: its errors are shown and the demo
    // plays on with the last version that parsed, until a save parses.
    void reloadScript();
    // The parse errors of the last reading of the script, first ones first.
    const std::vector<std::string>& getScriptErrors() const { return scriptErrors; }
    // The script file to read (the full constructor sets it).
    void setScriptPath(const std::string& path) { scriptPath = path; }

    // Loop of a span (developer keys F6, F7, F8): once the demo time reaches
    // the loop end, music and scenes go back to the loop start as J jumps.
    // -1 marks an unset end. The start alone (no end) loops nothing.
    void setLoopStart(int ms);
    void setLoopEnd(int ms);
    void clearLoop();
    bool hasLoop() const override { return loopEnd >= 0; }
    int getLoopStart() const override { return loopStart; }
    int getLoopEnd() const override { return loopEnd; }

    const std::string& getScriptPath() const { return scriptPath; }

    // Music and scenes back to a time, every scene re-initialised (the loop
    // marks' wrap and each further pass of --loops).
    void restartAt(int ms);

    // The viewer cancelled the configuration dialog (not a failure).
    bool wasDialogCancelled() const { return dialogCancelled; }

private:
    // Points every timeline entry at the registered scene of its name.
    void bindTimeline();
    // Reads the script file, keeping its parse errors. True when the reading
    // is whole (it parsed without errors and holds a script); its text is
    // then the last good one.
    bool parseScriptFile();
    // At or past the loop end: back to the loop start, scenes re-initialised.
    void wrapLoop();
    // One update step at its moment: beats, then every entry active then.
    void simulateStep(int time);
    // After a restart: the latest checkpoint before `time`, if any, put back.
    void resumeFromCheckpoint(int time);
    int endTime = 0;
    std::map<std::string, std::unique_ptr<Scene>> scenes;
    std::vector<std::unique_ptr<TimelineEntry>> timeline;
    std::unique_ptr<ConfigDialog> config;
    bool initialized = false;
    bool dialogCancelled = false;
    // Only a demo that went through start-up closes the window at teardown;
    // a headless demo must leave a window that someone else opened alone.
    bool startedUp = false;
    bool reloadKeyWasDown = false;
    std::string scriptPath;
    bool playing = false;
    // Set by start: update steps follow the clock from then on (a paused
    // clock stands still, so a paused demo takes no steps).
    bool started = false;
    StepGrid steps;
    SimulationCheckpoints checkpoints;
    // Whether the running simulation is the one a fresh start gives (from 0
    // or a checkpoint, nothing changed in place since), so its moments may
    // be kept; and the step it may not reach (a resumed simulation's horizon).
    bool checkpointsTrusted = false;
    int resumeHorizon = INT_MAX;
    SceneFactory sceneFactory = nullptr;
    // The system's seek count the last update saw (a change is a seek), and
    // the tracks' revision (a change forgets the checkpoints).
    unsigned seeksSeen = 0;
    std::uint64_t tracksSeen = 0;
    bool seeded = false;
    std::uint32_t seed = 0;

    // Enter time mark: demo time when Enter went down, -1 when up.
    int markStart = -1;
    int loopStart = 0;
    int loopEnd = -1;
    std::vector<std::string> scriptErrors;
    std::string lastGoodScript;
    // Reused every frame by draw.
    std::vector<TimelineEntry*> drawList;
};

// Adds the production's scene set to a demo, in registration order.
void registerScenes(Demo& demo);

}  // namespace democore
