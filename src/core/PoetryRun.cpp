// The poetry disk's program run: the same start-up order as the demo (window,
// pictures, fonts), then one frame per loop turn: clock, window event, saved
// files, keys, update, draw on black, optional frame capture, swap.

#include "core/PoetryRun.h"

#include <GL/glew.h>

#include <iostream>
#include <memory>

#include "core/DebugMessages.h"
#include "render/DemoSystem.h"
#include "core/FrameCapture.h"
#include "core/LiveEdit.h"
#include "base/Log.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "poemdisk/PoetryDisk.h"
#include "render/FontManager.h"
#include "render/TextureManager.h"

namespace poemdisk {

using namespace democore;

// Runs the disk from window to exit code, either live or stepping through the capture times. With
// a capture, the virtual clock is set up first and handed to the disk; live, the disk gets a null
// clock. Inside the loop, a reason to stop only clears a flag, so the current frame is still
// drawn, captured and swapped before the loop ends. The exit code is settled after the loop from
// what the capture managed to write.
int runPoetryDisk(const CommandLineOptions& options)
{
    DemoSystem& system = getDemoSystem();
    system.init();
    std::unique_ptr<FrameCapture> capture;
    ClockSource* clock = nullptr;
    if (options.capturing()) {
        system.useVirtualClock();
        clock = &system.getVirtualClock();
        capture = std::make_unique<FrameCapture>(options.captureDir, options.captureTimes);
    }

    auto disk = std::make_unique<PoetryDisk>(3, kPoetryScriptPath, toConfigPreset(options), options.capturing(), clock);
    if (!disk->isInitialized()) {
        // Read before the reset, which destroys the disk. A cancelled dialog is a normal end with
        // code 0.
        const bool cancelled = disk->wasDialogCancelled();
        disk.reset();
        if (cancelled)
            return 0;
        std::cerr << "vella: the window or its OpenGL context could not be created (details in log.txt)\n";
        return 1;
    }

    TextureManager& textures = getTextureManager();
    textures.initFBOManager();
    textures.loadImages();
    FontManager& fonts = getFontManager();
    fonts.clear();
    fonts.addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("guifont", "data/fonts/testi.fnt", "testi_0.png");
    fonts.addFont("tailue", "data/fonts/tailue.fnt", "tailue.png");
    textures.uploadTextures();
    system.setTitle("vella - poetry");
    LiveEdit liveEdit;
    // The reload actions keep a reference to the disk, so liveEdit.frame() must not be called
    // after the disk is reset below.
    liveEdit.start(*disk, kPoetryScriptPath, liveEditWanted(options.watch, system.isDeveloperMode(), options.capturing()));

    GLWindow* window = system.getWindow();
    int exitCode = 0;
    bool running = true;
    do {
        // Moved before the update, so that this frame is computed for the time it is captured at.
        if (capture)
            capture->advanceClock(system.getVirtualClock());
        system.update();
        if (system.processWindowMessage())
            running = false;

        // Cleared before liveEdit.frame(), which adds the current errors again each frame; the
        // other way round they would be lost before they are drawn.
        getDebugMessages().clear();
        liveEdit.frame();
        // The disk's own keys only: the demo's seek, mute and GUI keys have
        // no meaning here, and S must choose a song.
        disk->handleDeveloperKeys();
        disk->update();
        if (!disk->isRunning())
            running = false;

        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        disk->draw();
        getDebugMessages().draw();

        if (capture) {
            // Taken before the swap, since the back buffer's content is undefined afterwards.
            capture->captureDue(system.getTime(), window->getWidth(), window->getHeight(), window->getSamples());
            if (capture->done())
                running = false;
        }
        system.swapBuffers();
    } while (running);

    textures.dumpUnusedImages();
    // Closing the window early leaves capture times undone, which counts as a failure just like a
    // frame that could not be written.
    if (capture && (!capture->done() || capture->framesFailed() > 0)) {
        std::cerr << "vella: wrote " << capture->framesWritten() << " of " << options.captureTimes.size()
                  << " frames to " << options.captureDir << " (details in log.txt)\n";
        exitCode = 1;
    }
    capture.reset();
    disk.reset();
    return exitCode;
}

}  // namespace poemdisk
