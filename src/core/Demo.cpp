// The demo production: start-up from the script, scene registry and
// timeline, fixed-step updates, priority-ordered drawing, developer reloads
// and teardown.

#include "core/Demo.h"

#include <algorithm>

#include "core/DemoSystem.h"
#include "core/Log.h"

namespace democore {

namespace {
// Windows virtual-key numbers.
constexpr int keyEnter = 13;
constexpr int keyControl = 17;
constexpr int keyEscape = 27;
constexpr int keySpace = 32;
constexpr int keyF1 = 112;
constexpr int keyF2 = 113;
constexpr int keyJ = 'J';
constexpr int keyS = 'S';

// The music's folder; the script names the file.
const char* const audioFolder = "data/audio/";
}  // namespace

Demo::Demo(int type) : DemoContext(type) {}

Demo::Demo(int type, const std::string& path, const CommandLineOptions& options)
    : DemoContext(type), scriptPath(path)
{
    DemoSystem& system = getDemoSystem();
    logLine("initializing demo");

    GraphicsSettings settings;
    settings = applyCommandLine(settings, options);

    if (!system.initGraphics(settings)) {
        initialized = false;
        return;
    }

    logLine("loading sound " + system.getSongName());
    initialized = true;

    system.addLoadingTotal(30);
    system.addLoadingDone(2);
    system.drawLoadingBar();
    if (!options.capturing())
        system.loadSong(audioFolder + system.getSongName());
    system.addLoadingDone(28);
}

Demo::~Demo()
{
    logLine("demo quitting..");
    if (initialized) {
        timeline.clear();
        scenes.clear();
        getDemoSystem().releaseSound();
    }
}

bool Demo::isRunning()
{
    DemoSystem& system = getDemoSystem();
    if (system.isKeyHeld(keyEscape))
        return false;
    return system.getTime() < endTime;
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
    logLine("created a timeline entry for scene \"" + scene + "\" at [" + std::to_string(start) + "," +
            std::to_string(end) + "]");
}

void Demo::clearTimeline()
{
    timeline.clear();
}

void Demo::releaseScenes()
{
    for (auto& scene : scenes)
        scene.second->release();
}

void Demo::initScenes()
{
    // An entry naming no registered scene stays unbound: it is reported once
    // and then neither updated nor drawn.
    for (auto& entry : timeline) {
        auto found = scenes.find(entry->sceneName);
        entry->scene = found == scenes.end() ? nullptr : found->second.get();
        if (!entry->scene && !entry->missingSceneReported) {
            logLine("timeline entry for scene \"" + entry->sceneName + "\" at [" + std::to_string(entry->start) +
                    "," + std::to_string(entry->end) + "] skipped: no scene of that name is registered");
            entry->missingSceneReported = true;
        }
    }
    for (auto& scene : scenes)
        scene.second->init();
}

void Demo::start()
{
    logLine("starting demo now!");
    playing = true;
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

void Demo::update()
{
    updateAt(getDemoSystem().getTime());
}

void Demo::updateAt(int time)
{
    if (!playing)
        return;
    for (auto& entry : timeline) {
        if (!entry->scene || !entry->isActiveAt(time))
            continue;
        entry->scene->setProgress(entry->progressAt(time));
        entry->stepClock.update(time);
        while (entry->stepClock.takeStep())
            entry->scene->update();
    }
}

void Demo::draw()
{
    drawAt(getDemoSystem().getTime());
}

void Demo::drawAt(int time)
{
    drawList.clear();
    for (auto& entry : timeline)
        if (entry->scene && entry->isActiveAt(time))
            drawList.push_back(entry.get());
    std::stable_sort(drawList.begin(), drawList.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->priority < b->priority; });
    for (TimelineEntry* entry : drawList)
        entry->scene->draw();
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

void Demo::reload()
{
    clearTimeline();
    initScenes();
}

void Demo::handleDeveloperKeys()
{
    DemoSystem& system = getDemoSystem();
    if (!system.isDeveloperMode())
        return;

    const bool f1 = system.isKeyHeld(keyF1);
    const bool f2 = system.isKeyHeld(keyF2);
    const bool control = system.isKeyHeld(keyControl);
    const bool j = system.isKeyHeld(keyJ);
    const bool s = system.isKeyHeld(keyS);
    const bool reloadScript = (f1 || f2 || j) && !control;
    const bool reinit = (f2 || j) && !control;

    if (system.wasKeyPressed(keySpace))
        togglePause();
    if (reloadScript)
        reload();
    if (reinit) {
        releaseScenes();
        initScenes();
    }
    if (s)
        system.setSoundEnabled(!system.isSoundEnabled());

    // Time mark: Enter down remembers the time, Enter up logs the span.
    const bool enter = system.isKeyHeld(keyEnter);
    if (enter && markStart < 0) {
        markStart = system.getTime();
    } else if (!enter && markStart >= 0) {
        logRawLine(std::to_string(markStart) + " " + std::to_string(system.getTime() - markStart));
        markStart = -1;
    }
}

}  // namespace democore
