#pragma once
// The production as the program starts it, for the benchmark programs: the
// one production run with its start-up steps reported to `mark`, paced on the
// virtual 60 Hz clock as frame capture is (or live with the music), with a
// fixed random seed.

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "base/Log.h"
#include "core/CommandLine.h"
#include "core/Production.h"
#include "platform/GLWindow.h"
#include "sync/TimelineEntry.h"

namespace benchsupport {

// A moment of each scene where it draws most. Scenes not listed (or a script
// whose entry does not hold the moment) use 70 % of the way through their
// entry.
inline int busyMoment(const democore::TimelineEntry& entry)
{
    static const std::map<std::string, int> moments = {
        {"credits", 10000},        {"concentric", 27500}, {"trollheim", 47700}, {"wovenmesh", 69300},
        {"sextuplet", 98000},      {"bauhaus", 120000},   {"fivefold", 140000}, {"globe", 162000},
        {"participation", 184000}, {"greetings", 200300},
    };
    const auto busy = moments.find(entry.sceneName);
    if (busy != moments.end() && busy->second > entry.start && busy->second < entry.end)
        return busy->second;
    return entry.start + (entry.end - entry.start) * 7 / 10;
}

struct StartupSettings {
    int width = 1280;
    int height = 720;
    int samples = -1;  // -1: the configuration dialog's default
    bool neon = false;
    // With music the song is loaded (and played silently) and the run is
    // live; without, the demo runs on the virtual 60 Hz clock as frame
    // capture does, one frame per step.
    bool music = false;
    // Developer mode on, as --developer turns it on.
    bool developer = false;
};

// The started production, or null when no window could be made. Run from the
// directory holding data/.
inline std::unique_ptr<democore::Production> startProduction(const StartupSettings& settings,
                                                             const std::function<void(const char*)>& mark)
{
    using namespace democore;
    CommandLineOptions command;
    command.noDialog = true;
    command.fullscreen = 0;
    command.width = settings.width;
    command.height = settings.height;
    command.samples = settings.samples;
    command.noSound = true;
    command.neon = settings.neon;
    command.watch = 0;
    command.developer = settings.developer;
    // Without music the start-up runs as frame capture does (no song, no
    // sound, a window); the directory is never written.
    if (!settings.music)
        command.captureDir = "-";
    auto production = std::make_unique<Production>(command, Production::Kind::Demo,
                                                   settings.music ? FramePacer::Mode::Live : FramePacer::Mode::Stepped);
    production->useRandomSeed(12345);
    if (!production->start(mark))
        return nullptr;
    return production;
}

// The production started unattended, as the benchmarks and picture tests run
// it: its log goes into `log`, which must outlive the run (redirectLog(nullptr)
// ends that), no fault shows a message box, and no start-up step is reported.
inline std::unique_ptr<democore::Production> startUnattended(const StartupSettings& settings, std::ostream& log)
{
    democore::redirectLog(&log);
    democore::GLWindow::setErrorBoxesEnabled(false);
    return startProduction(settings, [](const char*) {});
}

}  // namespace benchsupport
