#pragma once
// The production's start-up as the program runs it, for the benchmark
// programs: system, demo (script, window, music), textures, meshes, fonts,
// scenes, shaders, scene initialisation and start. `mark` is called after
// each step with its name, so callers can time the steps.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/CommandLine.h"
#include "core/Demo.h"
#include "render/DemoSystem.h"
#include "sync/TimelineEntry.h"
#include "math/Random.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "scenes/SceneRegistry.h"

namespace benchsupport {

// A moment of each scene where it draws most. Scenes not listed (or a script
// whose entry does not hold the moment) use 70 % of the way through their
// entry.
inline int busyMoment(const democore::TimelineEntry& entry)
{
    static const std::map<std::string, int> moments = {
        {"credits", 10000},   {"concentric", 27500}, {"trollheim", 47700},     {"wovenmesh", 69300},
        {"sextuplet", 98000}, {"bauhaus", 120000},   {"fivefold", 140000},     {"globe", 162000},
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
    // With music the song is loaded (and played silently); without, the
    // demo runs on the virtual 60 Hz clock as frame capture does.
    bool music = false;
};

// The started demo, or null when no window could be made. Run from the
// directory holding data/.
inline std::unique_ptr<democore::Demo> startProduction(const StartupSettings& settings,
                                                       const std::function<void(const char*)>& mark)
{
    using namespace democore;
    DemoSystem& system = getDemoSystem();
    system.init();
    if (!settings.music)
        system.useVirtualClock();
    mark("system init");

    CommandLineOptions command;
    command.noDialog = true;
    command.fullscreen = 0;
    command.width = settings.width;
    command.height = settings.height;
    command.samples = settings.samples;
    command.noSound = true;
    command.neon = settings.neon;
    // Without music the start-up runs as frame capture does (no song, no
    // sound, a window); the directory is never written.
    if (!settings.music)
        command.captureDir = "-";
    auto demo = std::make_unique<Demo>(1, "data/script.txt", command);
    mark("demo: script, window, music");
    if (!demo->isInitialized())
        return nullptr;

    TextureManager& textures = getTextureManager();
    textures.initFBOManager();
    textures.loadImages();
    mark("load images");
    getMeshManager().loadMeshes();
    mark("load meshes");
    FontManager& fonts = getFontManager();
    fonts.clear();
    fonts.addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("guifont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("tailue", "data/fonts/tailue.fnt", "tailue.png");
    mark("fonts");
    randomSeed(12345);
    registerScenes(*demo);
    mark("register scenes");
    textures.uploadTextures();
    mark("upload textures");
    getShaderManager().loadShaders();
    mark("load shaders");
    demo->initScenes();
    mark("init scenes");
    demo->start();
    mark("start");
    return demo;
}

}  // namespace benchsupport
