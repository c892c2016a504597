// The demo production: start-up from the script, scene registry and
// timeline, fixed-step updates on one grid of 10 ms moments, priority-ordered
// drawing, developer reloads and teardown.

#include "core/Demo.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/DemoTime.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "core/SaveDirectory.h"
#include "gui/ConfigRunner.h"
#include "math/Random.h"
#include "platform/ConfigDialog.h"
#include "platform/KeyCodes.h"
#include "render/DemoSystem.h"
#include "render/ShaderManager.h"
#include "scenes/SceneRegistry.h"
#include "script/ScriptLoader.h"
#include "script/ScriptWriter.h"
#include "sync/SyncManager.h"
#include "sync/TrackManager.h"

namespace democore {

namespace {
// The music's folder; the script names the file.
// The file the developer's save key writes the namespaces and texture
// settings to, in the save directory.
const char* const savedScriptName = "script_saved.txt";
}  // namespace

Demo::Demo(ProductionType type) : DemoContext(type) {}

Demo::Demo(ProductionType type, const std::string& path, const CommandLineOptions& options)
    : DemoContext(type), startedUp(true), scriptPath(path)
{
    DemoSystem& system = getDemoSystem();
    logLine("initializing demo");
    parseScriptFile();

    // The dialog's choices apply at start only; the command line presets them.
    ConfigDialog::setPreset(toConfigPreset(options));
    config = std::make_unique<ConfigDialog>();
    config->setDeveloperMode(system.isDeveloperMode());
    const bool accepted = ConfigDialog::getPreset().noDialog
                              ? config->run()
                              : demogui::runConfigWindow(*config, system.isDeveloperMode(), productionTitle);
    if (!accepted) {
        initialized = false;
        dialogCancelled = true;
        return;
    }
    // Capture runs without music; a script without a song plays silently on
    // the tick counter alone.
    initialized = system.openWindowAndMusic(*config, !options.capturing());
    if (initialized && system.getSongName().empty())
        logLine("no song named in the script, playing without music");
}

Demo::~Demo()
{
    logLine("demo quitting..");
    if (initialized) {
        timeline.clear();
        scenes.clear();
        getDemoSystem().releaseSound();
    }
    if (startedUp)
        getDemoSystem().killWindow();
}

bool Demo::isRunning()
{
    DemoSystem& system = getDemoSystem();
    if (system.isKeyHeld(vk::Escape))
        return false;
    return system.getTime() < endTime;
}

void registerScenes(Demo& demo)
{
    for (NamedScene& named : createScenes())
        demo.addScene(named.first, std::move(named.second));
    demo.setSceneFactory(&createScenes);
}

void Demo::addScene(const std::string& name, std::unique_ptr<Scene> scene)
{
    // An entry bound to a replaced scene must not keep the old pointer.
    auto found = scenes.find(name);
    if (found != scenes.end())
        for (auto& entry : timeline)
            if (entry->scene == found->second.get())
                entry->scene = nullptr;
    scenes[name] = std::move(scene);
    forgetCheckpoints();
    logLine("added scene \"" + name + "\" to the demo");
}

Scene* Demo::getScene(const std::string& name)
{
    auto found = scenes.find(name);
    if (found == scenes.end()) {
        logLine("error! Trying to fetch scene " + name + " but it does not exist\n");
        return nullptr;
    }
    return found->second.get();
}

void Demo::addTimelineEntry(const std::string& scene, int start, int end, int priority)
{
    timeline.push_back(std::make_unique<TimelineEntry>(scene, start, end, priority));
    forgetCheckpoints();
    logLine("created a timeline entry for scene \"" + scene + "\" at [" + std::to_string(start) + "," +
            std::to_string(end) + "]");
}

void Demo::clearTimeline()
{
    timeline.clear();
    forgetCheckpoints();
}

void Demo::releaseScenes()
{
    for (auto& scene : scenes)
        scene.second->release();
}

void Demo::initScenes()
{
    bindTimeline();
    if (seeded)
        randomSeed(seed);
    for (auto& scene : scenes)
        scene.second->init();
    // Freshly initialised scenes are at time 0: the next frame simulates
    // every step from there to its time (or from a checkpoint on the way).
    getSyncManager().resetBeats();
    steps.restart();
    tracksSeen = getTrackManager().getKeysRevision();
    checkpointsTrusted = true;
    resumeHorizon = INT_MAX;
}

void Demo::forgetCheckpoints()
{
    checkpoints.clear();
    checkpointsTrusted = false;
}

void Demo::resumeFromCheckpoint(int time)
{
    const SimulationCheckpoints::Checkpoint* checkpoint = checkpoints.find(time);
    if (!checkpoint)
        return;
    setRandomState(checkpoint->random);
    getSyncManager().restoreBeats(checkpoint->beats);
    for (const auto& copy : checkpoint->scenes)
        scenes[copy.first] = copy.second->snapshot();
    bindTimeline();
    steps.resumeAt(checkpoint->time);
    resumeHorizon = checkpoint->horizon;
}

void Demo::restartScenes()
{
    releaseScenes();
    if (sceneFactory) {
        // Entries are bound again by initScenes; until then none may point
        // at a scene that is gone.
        for (auto& entry : timeline)
            entry->scene = nullptr;
        for (NamedScene& named : sceneFactory())
            scenes[named.first] = std::move(named.second);
    }
    initScenes();
}

void Demo::useRandomSeed(std::uint32_t value)
{
    forgetCheckpoints();
    seeded = true;
    seed = value;
}

void Demo::bindTimeline()
{
    // An entry naming no registered scene stays unbound: it is reported once
    // and then neither updated nor drawn.
    for (auto& entry : timeline) {
        auto found = scenes.find(entry->sceneName);
        entry->scene = found == scenes.end() ? nullptr : found->second.get();
        if (!entry->scene && !entry->missingSceneReported) {
            logLine("timeline entry for scene \"" + entry->sceneName + "\" at [" + std::to_string(entry->start) + "," +
                    std::to_string(entry->end) + "] skipped: no scene of that name is registered");
            entry->missingSceneReported = true;
        }
    }
}

void Demo::start()
{
    logLine("starting demo now!");
    playing = true;
    started = true;
    getDemoSystem().startSong();
}

void Demo::stop()
{
    getDemoSystem().pauseSong();
    logLine("demo stopped!");
}

void Demo::togglePause()
{
    playing = !playing;
    getDemoSystem().setPaused(!playing);
}

void Demo::setPlaying(bool play)
{
    if (play != playing)
        togglePause();
}

void Demo::update()
{
    DemoSystem& system = getDemoSystem();
    if (playing && hasLoop() && system.getTime() >= loopEnd)
        wrapLoop();
    const bool seek = system.getSeekCount() != seeksSeen;
    seeksSeen = system.getSeekCount();
    updateAt(system.getTime(), seek);
}

void Demo::wrapLoop()
{
    logLine("loop: back to " + std::to_string(loopStart) + " ms");
    restartAt(loopStart);
}

void Demo::restartAt(int ms)
{
    getDemoSystem().jumpTo(ms);
    restartScenes();
}

void Demo::setLoopStart(int ms)
{
    loopStart = ms < 0 ? 0 : ms;
    if (loopEnd >= 0 && loopEnd <= loopStart) {
        loopEnd = -1;
        logLine("loop start at " + std::to_string(loopStart) + " ms, after the loop end: loop end dropped");
        return;
    }
    logLine("loop start at " + std::to_string(loopStart) + " ms");
}

void Demo::setLoopEnd(int ms)
{
    if (ms <= loopStart) {
        logLine("loop end at " + std::to_string(ms) + " ms ignored: not after the loop start " +
                std::to_string(loopStart) + " ms");
        return;
    }
    loopEnd = ms;
    logLine("loop end at " + std::to_string(loopEnd) + " ms");
}

void Demo::clearLoop()
{
    loopStart = 0;
    loopEnd = -1;
    logLine("loop cleared");
}

void Demo::updateAt(int time, bool seek)
{
    if (!started)
        return;
    // Keys an editor set are read by the running simulation from now on;
    // the checkpoints hold the old ones. As after F3, the next restart
    // simulates with the new keys from 0.
    if (getTrackManager().getKeysRevision() != tracksSeen)
        forgetCheckpoints();
    if (steps.isSeekBack(time) || (seek && time < steps.getLastStep()) || time >= resumeHorizon)
        restartScenes();
    if (steps.getLastStep() == 0)
        resumeFromCheckpoint(time);
    int stepTime = 0;
    while (steps.takeStep(time, stepTime))
        simulateStep(stepTime);
}

void Demo::simulateStep(int time)
{
    SyncManager& sync = getSyncManager();
    setStepTime(time);
    sync.updateBeats(time);
    for (auto& entry : timeline) {
        if (!entry->scene || !entry->isActiveAt(time))
            continue;
        entry->scene->setProgress(entry->progressAt(time));
        entry->scene->update();
    }
    // A new beat is seen by exactly one step.
    sync.clearBeatFlags();
    clearStepTime();
    // Only a simulation that reaches every later time exactly leaves moments
    // worth resuming from.
    if (checkpointsTrusted && resumeHorizon == INT_MAX && SimulationCheckpoints::isWanted(time, timeline))
        checkpoints.record(time, timeline, scenes, sync.saveBeats());
}

void Demo::draw()
{
    drawAt(getDemoSystem().getTime());
}

void Demo::drawAt(int time)
{
    getSyncManager().showBeatsAt(time);
    drawList.clear();
    for (auto& entry : timeline)
        if (entry->scene && entry->isActiveAt(time))
            drawList.push_back(entry.get());
    std::stable_sort(drawList.begin(), drawList.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->priority < b->priority; });
    for (TimelineEntry* entry : drawList) {
        entry->scene->setProgress(entry->progressAt(time));
        entry->scene->draw();
        getDemoSystem().setCanvasBlankBlack(false);
    }
}

std::vector<TimelineEntry*> Demo::getEntriesByStart() const
{
    std::vector<TimelineEntry*> entries;
    for (auto& entry : timeline)
        entries.push_back(entry.get());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->start < b->start; });
    return entries;
}

bool Demo::parseScriptFile()
{
    const std::string path = resolvePathIgnoringCase(scriptPath);
    logLine("loading script " + path);
    scriptErrors.clear();
    std::string text;
    if (!readFileBytesWithin(path, MaxTextFileBytes, text)) {
        // Nothing is cleared: what was read before stays.
        logLine("cannot open script file " + path + " for reading!");
        logLine("Parsing done!");
        scriptErrors.push_back("cannot be read");
        return false;
    }
    forgetCheckpoints();
    ScriptLoader loader;
    loader.parseText(text, *this);
    scriptErrors = loader.getParseErrors();
    if (loader.getLines().empty())
        scriptErrors.push_back("the file holds no script");
    else if (loader.endedInsideBlock())
        scriptErrors.push_back("the file ends inside a block");
    if (!scriptErrors.empty())
        return false;
    lastGoodScript = std::move(text);
    return true;
}

void Demo::reload()
{
    clearTimeline();
    parseScriptFile();
    // Shaders that no longer build keep the program in use.
    getShaderManager().reloadShaders();
    restartScenes();
}

void Demo::reloadResources()
{
    reloadScript();
    getShaderManager().reloadShaders();
}

void Demo::reloadScript()
{
    clearTimeline();
    if (!parseScriptFile() && !lastGoodScript.empty()) {
        logLine("script " + scriptPath + " not taken (" + scriptErrors.front() +
                "): playing on with the last version that parsed");
        clearTimeline();
        ScriptLoader previous;
        previous.parseText(lastGoodScript, *this);
    }
    bindTimeline();
}

void Demo::handleDeveloperKeys()
{
    DemoSystem& system = getDemoSystem();
    if (!system.isDeveloperMode())
        return;

    // Read live from the keyboard: reloads repeat every frame the key is down.
    const bool f1 = system.isKeyDown(vk::F1);
    const bool f2 = system.isKeyDown(vk::F2);
    const bool control = system.isKeyDown(vk::Control);
    const bool j = system.isKeyDown(vk::J);
    // F2 and J restart the scenes as F1's reload does.
    const bool reloadScript = (f1 || f2 || j) && !control;

    if (system.wasKeyPressed(vk::Space))
        togglePause();
    if (reloadScript)
        reload();
    // Once per press: unlike F1 it has no reason to repeat while held.
    const bool f3 = system.isKeyDown(vk::F3) && !control;
    if (f3 && !reloadKeyWasDown)
        reloadResources();
    reloadKeyWasDown = f3;
    // F5 writes the namespaces and texture settings beside the script; the
    // script itself is never overwritten.
    if (system.wasKeyPressed(vk::F5)) {
        const std::string path = saveDirectory() + savedScriptName;
        std::error_code error;
        std::filesystem::create_directories(saveDirectory(), error);
        std::string reason;
        if (saveScript(path, &reason))
            logLine("saved parameters to " + path);
        else
            logLine("could not save parameters to " + path + " (" + reason + "): nothing there was changed");
    }
    // S is handled once per press by the system's mute toggle; flipping the
    // sound flag here as well, every frame S is down, would undo that mute.

    if (system.wasKeyPressed(vk::F6))
        setLoopStart(system.getTime());
    if (system.wasKeyPressed(vk::F7))
        setLoopEnd(system.getTime());
    if (system.wasKeyPressed(vk::F8))
        clearLoop();

    // Time mark: Enter down remembers the time, Enter up logs the span.
    const bool enter = system.isKeyDown(vk::Return);
    if (enter && markStart < 0) {
        markStart = system.getTime();
    } else if (!enter && markStart >= 0) {
        logRawLine(std::to_string(markStart) + " " + std::to_string(system.getTime() - markStart));
        markStart = -1;
    }
}

}  // namespace democore
