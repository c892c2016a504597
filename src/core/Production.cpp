// One production run: start-up, the frame and the teardown, for the demo and
// the poetry disk alike; the pacer decides how the clock moves and when the
// run ends.

#include "core/Production.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "base/Log.h"

#include "core/DebugMessages.h"
#include "core/Demo.h"
#include "core/SaveDirectory.h"
#include "gui/GUIInput.h"
#include "gui/GUIManager.h"
#include "math/Random.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "platform/MainLoop.h"
#include "platform/ProcessClock.h"
#include "poemdisk/PoetryDisk.h"
#include "render/DemoSystem.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/PostProcessor.h"
#include "render/RenderStatistics.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "sync/SyncManager.h"
#include "sync/TrackManager.h"

namespace democore {

namespace {

// Why no window could be opened, for the one-line message on stderr.
std::string windowFailureReason()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        return "no display available (DISPLAY is not set)";
    return "the window or its OpenGL context could not be created (details in log.txt)";
}

void markStep(const Production::StepMark& mark, const char* step)
{
    if (mark)
        mark(step);
}

bool guiTakesInput()
{
    return demogui::getGUIManager().handleInput();
}

// The poetry disk's state grows frame by frame, so its captures draw every
// frame on the way; the demo's are simulated to each time.
CommandLineOptions pacedOptions(CommandLineOptions options, Production::Kind kind)
{
    if (kind == Production::Kind::Poetry)
        options.playThrough = true;
    return options;
}

}  // namespace

Production::Production(const CommandLineOptions& commandLine, Kind productionKind)
    : Production(commandLine, productionKind, FramePacer::modeFor(commandLine))
{}

Production::Production(const CommandLineOptions& commandLine, Kind productionKind, FramePacer::Mode pace)
    : options(commandLine), kind(productionKind), pacer(pacedOptions(commandLine, productionKind), pace)
{}

Production::~Production()
{
    production.reset();
}

void Production::useRandomSeed(std::uint32_t value)
{
    seeded = true;
    seed = value;
}

bool Production::start(const StepMark& mark)
{
    DemoSystem& system = getDemoSystem();
    system.init();
    // The virtual clock replaces the tick counter before anything reads it.
    pacer.prepareClock(system);
    pacer.prepareScreen(system);
    markStep(mark, "system init");
    const bool started = kind == Kind::Demo ? startDemo(mark) : startPoetry(mark);
    if (!started) {
        production.reset();
        demo = nullptr;
    }
    return started;
}

bool Production::startDemo(const StepMark& mark)
{
    DemoSystem& system = getDemoSystem();
    auto created = std::make_unique<Demo>(ProductionType::Demo, kDemoScriptPath, options);
    demo = created.get();
    production = std::move(created);
    clearLevel = system.glowEnabled() ? 0.0f : 1.0f;
    markStep(mark, "demo: script, window, music");
    if (!windowOpened(demo->isInitialized(), demo->wasDialogCancelled()))
        return false;
    loadPictures(mark);
    getMeshManager().loadMeshes();
    markStep(mark, "load meshes");
    loadFonts(mark);
    if (seeded)
        randomSeed(seed);
    else
        seed = randomSeedFromClock();
    demo->useRandomSeed(seed);
    // The GUI's windows are built the first time it is shown.
    demogui::initGUI(demo);
    system.setGuiInputHandler(&guiTakesInput);
    registerScenes(*demo);
    markStep(mark, "register scenes");
    getTextureManager().uploadTextures();
    markStep(mark, "upload textures");
    getShaderManager().loadShaders();
    markStep(mark, "load shaders");
    demo->initScenes();
    markStep(mark, "init scenes");
    liveEdit.start(*demo, liveEditWanted(options.watch, system.isDeveloperMode(), options.capturing()));
    startEditorLink();
    exitStatus = pacer.beginRender(demo->getEndTime());
    if (exitStatus != 0)
        return false;
    demo->start();
    markStep(mark, "start");
    if (pacer.isLive())
        for (const TimelineEntry* entry : demo->getEntriesByStart())
            frameTimes.addEntry(entry->sceneName, entry->start, entry->end);
    return true;
}

bool Production::startPoetry(const StepMark& mark)
{
    DemoSystem& system = getDemoSystem();
    ClockSource* clock = pacer.isLive() ? nullptr : &system.getVirtualClock();
    auto created = std::make_unique<poemdisk::PoetryDisk>(ProductionType::PoetryDisk, poemdisk::kPoetryScriptPath,
                                                          toConfigPreset(options), options.capturing(), clock);
    poemdisk::PoetryDisk& disk = *created;
    production = std::move(created);
    markStep(mark, "poetry disk: script, window, music");
    if (!windowOpened(disk.isInitialized(), disk.wasDialogCancelled()))
        return false;
    loadPictures(mark);
    loadFonts(mark);
    getTextureManager().uploadTextures();
    markStep(mark, "upload textures");
    system.setTitle("vella - poetry");
    liveEdit.start(disk, poemdisk::kPoetryScriptPath,
                   liveEditWanted(options.watch, system.isDeveloperMode(), options.capturing()));
    return true;
}

void Production::startEditorLink()
{
    if (!options.sync)
        return;
    if (!getDemoSystem().isDeveloperMode() || options.capturing()) {
        logLine("sync editor: --sync works in a live developer-mode run only; no editor link");
        return;
    }
    std::string host;
    int port = 0;
    std::string error;
    TrackEditorLink::parseAddress(options.syncAddress, host, port, error);
    Demo& shown = *demo;
    editorLink.start(host, port,
                     {[] { return getDemoSystem().getTime(); }, [&shown] { return shown.isPlaying(); },
                      [](int ms) { getDemoSystem().jumpTo(ms); }, [&shown](bool paused) { shown.setPlaying(!paused); },
                      [] { return saveDirectory(); }});
}

bool Production::windowOpened(bool initialized, bool dialogCancelled)
{
    if (initialized)
        return true;
    exitStatus = dialogCancelled ? 0 : 1;
    if (!dialogCancelled)
        std::cerr << "vella: " << windowFailureReason() << "\n";
    return false;
}

void Production::loadPictures(const StepMark& mark)
{
    TextureManager& textures = getTextureManager();
    textures.initFBOManager();
    textures.loadImages();
    markStep(mark, "load images");
}

void Production::loadFonts(const StepMark& mark)
{
    FontManager& fonts = getFontManager();
    fonts.clear();
    fonts.addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("guifont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("tailue", "data/fonts/tailue.fnt", "tailue.png");
    markStep(mark, "fonts");
}

void Production::updateCaption()
{
    DemoSystem& system = getDemoSystem();
    if (system.isDeveloperMode()) {
        std::snprintf(captionText, sizeof captionText, "time = %d fps = %g", system.getTime(),
                      static_cast<double>(system.getFps()));
        if (caption != captionText) {
            caption = captionText;
            system.setTitle(caption);
        }
    } else if (caption != productionTitle) {
        caption = productionTitle;
        system.setTitle(caption);
    }
}

bool Production::frame()
{
    pacer.advanceClock(getDemoSystem());
    bool running = update();
    draw();
    if (!present())
        running = false;
    return running;
}

bool Production::step()
{
    pacer.advanceClock(getDemoSystem());
    return update();
}

bool Production::update()
{
    DemoSystem& system = getDemoSystem();
    system.update();
    bool running = true;
    if (demo) {
        updateCaption();
        running = pacer.continues(demoContinues(), system.isKeyHeld(vk::Escape));
    }
    if (system.processWindowMessage())
        running = false;

    getDebugMessages().clear();
    liveEdit.frame();
    if (demo) {
        // Before the update: a key or row from the editor shows in this frame.
        editorLink.frame(static_cast<int>(ProcessClock::millisecondsSinceStart()));
        getTrackManager().setEditorState(editorLink.stateText());
    }
    if (demo) {
        if (system.handleKeys())
            demo->handleDeveloperKeys();
        demo->update();
        resetRenderStatistics();
        demogui::updateGUIInput();
    } else {
        // The disk's own keys only: the demo's seek, mute and GUI keys have
        // no meaning here, and S must choose a song.
        production->handleDeveloperKeys();
        production->update();
        if (!production->isRunning())
            running = false;
    }
    return running;
}

// A live run that reached the end time starts its next pass from 0 while
// passes remain; Escape ends every pass.
bool Production::demoContinues()
{
    if (demo->isRunning())
        return true;
    if (!pacer.isLive() || getDemoSystem().isKeyHeld(vk::Escape) || !pacer.passEnded())
        return false;
    demo->restartAt(0);
    return true;
}

void Production::draw()
{
    DemoSystem& system = getDemoSystem();
    drawFrame(*production, currentClearLevel(), demo && system.glowEnabled(), demo && system.guiVisible());
}

// The plain look's white background darkens to black over the script's
// "clearfadeout" event, so the production ends on black in both looks.
float Production::currentClearLevel() const
{
    SyncManager& sync = getSyncManager();
    if (demo == nullptr || !sync.hasEvent(kClearFadeOutEvent))
        return clearLevel;
    return clearLevel * (1.0f - sync.getEvent(kClearFadeOutEvent)->getValue());
}

void Production::drawFrame(DemoContext& content, float clearLevel, bool glow, bool gui)
{
    // With the glow the content draws into the capture and the glow's
    // composite covers the whole window, so the window needs no clearing when
    // every glow target is there: its colour is overwritten, and what draws
    // over the composite (GUI, debug messages) tests no depth.
    PostProcessor& post = getPostProcessor();
    getDemoSystem().bindScreen();
    const bool replaceWindow = glow && post.canReplaceWindow(0);
    glClearColor(clearLevel, clearLevel, clearLevel, 1.0f);
    if (!replaceWindow) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (glow) {
        post.beginCapture(0, true);
        DemoSystem& system = getDemoSystem();
        system.setCanvasBlankBlack(clearLevel == 0.0f);
        content.draw();
        system.setCanvasBlankBlack(false);
        post.endCapture();
        post.glow(0, kNeonGlow, replaceWindow);
    } else {
        content.draw();
    }
    if (gui)
        demogui::getGUIManager().draw();
    getDebugMessages().draw();
}

bool Production::present()
{
    DemoSystem& system = getDemoSystem();
    const bool more = pacer.frameDrawn(system.getTime(), *system.getWindow());
    if (pacer.presentsFrame())
        system.swapBuffers();
    if (demo) {
        if (pacer.isLive())
            frameTimes.frameDrawn(system.getTime());
        ProcessClock::logFirstFrame();
    }
    return more;
}

int Production::finish()
{
    if (demo) {
        demo->stop();
        if (pacer.isLive())
            frameTimes.writeToLog();
    }
    getTextureManager().dumpUnusedImages();
    if (demo)
        getShaderManager().dumpUnusedShaders();
    exitStatus = pacer.finish();
    production.reset();
    demo = nullptr;
    return exitStatus;
}

int runProduction(const CommandLineOptions& options, Production::Kind kind)
{
    // On the heap: in a browser the loop outlives this call's stack frame.
    auto run = std::make_shared<Production>(options, kind);
    if (!run->start())
        return run->getExitStatus();
    return runMainLoop([run] { return run->frame(); }, [run] { return run->finish(); });
}

}  // namespace democore
