// Entry point: command line, data directory, start-up in a fixed order, the
// frame loop (one frame per turn, never sleeping) and the teardown.
//
// Sections: command line and data directory; start-up; the frame; teardown.

#include <GL/glew.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildVersion.h"
#include "core/CommandLine.h"
#include "core/DebugMessages.h"
#include "core/Demo.h"
#include "render/DemoSystem.h"
#include "core/FrameCapture.h"
#include "core/FrameTimeSummary.h"
#include "core/LiveEdit.h"
#include "base/Log.h"
#include "core/SaveDirectory.h"
#include "core/VideoRender.h"
#include "gui/GUIInput.h"
#include "gui/GUIManager.h"
#include "math/Random.h"
#include "platform/ChildProcess.h"
#include "platform/GLWindow.h"
#include "platform/InterruptSignal.h"
#include "platform/KeyCodes.h"
#include "platform/ProcessClock.h"
#include "core/PoetryRun.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/PostProcessor.h"
#include "render/RenderStatistics.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "base/FileUtils.h"
#include "scenes/SceneRegistry.h"
#include "sync/SyncManager.h"

namespace fs = std::filesystem;
using namespace democore;

namespace {

// ---------------------------------------------------------------------------
// Command line and data directory
// ---------------------------------------------------------------------------

const char* const scriptPath = "data/script.txt";

bool hasScript(const fs::path& directory)
{
    std::error_code error;
    return fs::is_regular_file(directory / scriptPath, error);
}

// --data when given; else the current directory when it holds the script;
// else the executable's directory, or its parent (a build directory inside
// the source tree), or ../share/vella beside it (an installed or unpacked
// package); else the current directory.
fs::path findDataRoot(const std::string& given)
{
    std::error_code error;
    if (!given.empty())
        return fs::absolute(given, error);
    const fs::path current = fs::current_path(error);
    if (hasScript(current))
        return current;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = executable.parent_path();
        if (hasScript(folder))
            return folder;
        if (hasScript(folder.parent_path()))
            return folder.parent_path();
        const fs::path installed = (folder.parent_path() / "share" / "vella").lexically_normal();
        if (hasScript(installed))
            return installed;
    }
    return current;
}

// Why no window could be opened, for the one-line message on stderr.
std::string windowFailureReason()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        return "no display available (DISPLAY is not set)";
    return "the window or its OpenGL context could not be created (details in log.txt)";
}

// The render's settings once the script is read: the span defaults to the
// script's end time, the music is the script's song (made absolute, since
// ffmpeg opens it).
RenderSettings renderSettings(const CommandLineOptions& options, int endTime)
{
    RenderSettings settings;
    settings.output = options.renderOutput;
    settings.framesDir = options.framesDir;
    settings.encoder = ChildProcess::findOnPath("ffmpeg");
    settings.fps = options.fps;
    settings.fromMs = options.fromMs >= 0 ? options.fromMs : 0;
    settings.toMs = options.toMs >= 0 ? options.toMs : endTime;
    settings.pixelBuffers = !options.noPixelBuffers;
    settings.progress = isatty(STDERR_FILENO) != 0;
    const std::string song = getDemoSystem().getSongName();
    if (song.empty()) {
        logLine("render: no song named in the script, the video has no sound");
    } else {
        std::error_code error;
        const fs::path music = resolvePathIgnoringCase("data/audio/" + song);
        if (fs::is_regular_file(music, error))
            settings.audioPath = fs::absolute(music, error).string();
        else
            logLine("render: music file " + music.string() + " not found, the video has no sound");
    }
    return settings;
}

// ---------------------------------------------------------------------------
// Start-up, frame loop and teardown
// ---------------------------------------------------------------------------

int runProduction(const CommandLineOptions& options)
{
    DemoSystem& system = getDemoSystem();
    system.init();
    std::unique_ptr<FrameCapture> capture;
    if (options.capturing()) {
        // The virtual clock replaces the tick counter before anything reads it.
        system.useVirtualClock();
        system.getVirtualClock().setFramesPerSecond(options.fps);
    }
    if (!options.captureDir.empty())
        capture = std::make_unique<FrameCapture>(options.captureDir, options.captureTimes);

    auto production = std::make_unique<Demo>(1, scriptPath, options);
    Demo& scenes = *production;
    std::unique_ptr<DemoContext> demo = std::move(production);
    float clearColor[3] = {1.0f, 1.0f, 1.0f};
    if (system.glowEnabled())
        clearColor[0] = clearColor[1] = clearColor[2] = 0.0f;

    if (!demo->isInitialized()) {
        const bool cancelled = scenes.wasDialogCancelled();
        demo.reset();
        if (cancelled)
            return 0;
        std::cerr << "vella: " << windowFailureReason() << "\n";
        return 1;
    }

    TextureManager& textures = getTextureManager();
    textures.initFBOManager();
    textures.loadImages();
    getMeshManager().loadMeshes();
    FontManager& fonts = getFontManager();
    fonts.clear();
    fonts.addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("guifont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("tailue", "data/fonts/tailue.fnt", "tailue.png");
    randomSeedFromClock();
    // The GUI's windows are built the first time it is shown.
    demogui::initGUI(&scenes);
    system.setGuiInputHandler([] { return demogui::getGUIManager().handleInput(); });
    registerScenes(scenes);
    textures.uploadTextures();
    getShaderManager().loadShaders();
    demo->initScenes();
    LiveEdit liveEdit;
    liveEdit.start(scenes, liveEditWanted(options.watch, system.isDeveloperMode(), options.capturing()));

    std::unique_ptr<VideoRender> render;
    if (options.rendering()) {
        const RenderSettings settings = renderSettings(options, scenes.getEndTime());
        std::string problem;
        if (settings.fromMs >= settings.toMs)
            problem = "--from " + std::to_string(settings.fromMs) + " is not before the end time " +
                      std::to_string(settings.toMs) + " ms";
        render = std::make_unique<VideoRender>(settings);
        if (problem.empty() && render->getPlan().getFrameCount() == 0)
            problem = "no frame at " + std::to_string(settings.fps) + " fps lies in [" +
                      std::to_string(settings.fromMs) + ", " + std::to_string(settings.toMs) + ") ms";
        if (!problem.empty()) {
            std::cerr << "vella: " << problem << "\n";
            render.reset();
            demo.reset();
            return 2;
        }
        GLWindow* target = system.getWindow();
        if (!render->begin(target->getWidth(), target->getHeight(), problem)) {
            std::cerr << "vella: " << problem << "\n";
            render.reset();
            demo.reset();
            return 1;
        }
    }
    demo->start();

    // Real-time runs log each entry's frame times at the end.
    FrameTimeSummary frameTimes;
    const bool realTime = !capture && !render;
    if (realTime)
        for (const TimelineEntry* entry : scenes.getEntriesByStart())
            frameTimes.addEntry(entry->sceneName, entry->start, entry->end);

    GLWindow* window = system.getWindow();
    std::string caption;
    char captionText[64];
    int exitCode = 0;
    bool running = true;
    do {
        if (capture)
            capture->advanceClock(system.getVirtualClock());
        else if (render)
            render->advanceClock(system.getVirtualClock());
        system.update();
        getSyncManager().updateBeats();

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

        if (capture)
            // Capture runs until its last frame, past the end time if asked.
            running = !capture->done() && !system.isKeyHeld(vk::Escape);
        else if (render)
            // Render runs until its last frame; Ctrl+C stops it early.
            running = !render->done() && !interruptRequested() && !system.isKeyHeld(vk::Escape);
        else
            running = demo->isRunning();
        if (system.processWindowMessage())
            running = false;

        getDebugMessages().clear();
        liveEdit.frame();
        if (system.handleKeys())
            demo->handleDeveloperKeys();
        demo->update();
        resetRenderStatistics();
        demogui::updateGUIInput();

        // With the glow the demo draws into the capture and the glow's
        // composite covers the whole window, so the window's colour needs no
        // clearing when every glow target is there.
        PostProcessor& post = getPostProcessor();
        const bool replaceWindow = system.glowEnabled() && post.canReplaceWindow(0);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], 1.0f);
        glClear(replaceWindow ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (system.glowEnabled()) {
            post.beginCapture(0, true);
            demo->draw();
            post.endCapture();
            post.glow(0, kNeonGlow, replaceWindow);
        } else {
            demo->draw();
        }
        if (system.guiVisible())
            demogui::getGUIManager().draw();
        getDebugMessages().draw();

        if (capture) {
            capture->captureDue(system.getTime(), window->getWidth(), window->getHeight(), window->getSamples());
            if (capture->done())
                running = false;
        } else if (render) {
            render->frameDrawn(window->getSamples());
            if (render->done())
                running = false;
        }
        // A render shows only every few frames: presenting waits for the
        // frame to be finished, which would undo the asynchronous read-back.
        if (!render || render->presentsFrame())
            system.swapBuffers();
        if (realTime)
            frameTimes.frameDrawn(system.getTime());
        ProcessClock::logFirstFrame();
    } while (running);

    demo->stop();
    if (realTime)
        frameTimes.writeToLog();
    textures.dumpUnusedImages();
    getShaderManager().dumpUnusedShaders();
    if (capture && (!capture->done() || capture->framesFailed() > 0)) {
        std::cerr << "vella: wrote " << capture->framesWritten() << " of " << options.captureTimes.size()
                  << " frames to " << options.captureDir << " (details in log.txt)\n";
        exitCode = 1;
    }
    if (render)
        exitCode = render->finish(interruptRequested());
    capture.reset();
    render.reset();
    demo.reset();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::cerr << "vella: " << parsed.error << "\n";
        return 2;
    }
    CommandLineOptions options = parsed.options;
    if (options.help) {
        std::cout << commandLineHelp();
        return 0;
    }
    if (options.version) {
        std::cout << versionLine() << "\n";
        return 0;
    }

    std::error_code error;
    if (!options.dataDir.empty() && !fs::is_directory(options.dataDir, error)) {
        std::cerr << "vella: data directory '" << options.dataDir << "' does not exist\n";
        return 2;
    }
    // Output paths are relative to where vella was started, not to the data
    // directory.
    for (std::string* folder : {&options.captureDir, &options.framesDir}) {
        if (folder->empty())
            continue;
        const fs::path directory = fs::absolute(*folder, error);
        fs::create_directories(directory, error);
        if (!fs::is_directory(directory, error)) {
            std::cerr << "vella: cannot create directory '" << *folder << "'\n";
            return 2;
        }
        *folder = directory.string();
    }
    if (!options.renderOutput.empty()) {
        // Both checked before a window opens.
        if (ChildProcess::findOnPath("ffmpeg").empty()) {
            std::cerr << "vella: ffmpeg not found on PATH; --render needs it (or use --frames DIR)\n";
            return 1;
        }
        const fs::path video = fs::absolute(options.renderOutput, error);
        if (!fs::is_directory(video.parent_path(), error) || fs::is_directory(video, error)) {
            std::cerr << "vella: cannot write video '" << options.renderOutput << "': "
                      << (fs::is_directory(video, error) ? "it is a directory" : "no such directory") << "\n";
            return 2;
        }
        options.renderOutput = video.string();
    }
    // Ctrl+C stops a render cleanly; installed before the window system,
    // which then leaves it in place.
    if (options.rendering())
        installInterruptHandler();

    // log.txt was opened in the starting directory; data paths are relative
    // to the data root from here on.
    const fs::path root = findDataRoot(options.dataDir);
    if (chdir(root.c_str()) != 0) {
        std::cerr << "vella: cannot enter data directory '" << root.string() << "'\n";
        return 2;
    }

    useSaveDirectory(root.string());
    getDemoSystem().forceDeveloperMode(options.developer);
    try {
        return options.poetry ? poemdisk::runPoetryDisk(options) : runProduction(options);
    } catch (const std::exception& failure) {
        logLine(std::string("fatal error: ") + failure.what());
        std::cerr << "vella: " << failure.what() << "\n";
        return 1;
    }
}
