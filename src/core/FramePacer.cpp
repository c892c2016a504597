// Paces the frame loop: live, frame capture, offline render or fixed steps,
// chosen once; counts the passes of a live run.

#include "core/FramePacer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/ChildProcess.h"
#include "platform/GLWindow.h"
#include "platform/InterruptSignal.h"
#include "platform/ProcessClock.h"
#include "render/DemoSystem.h"

namespace democore {

namespace {

namespace fs = std::filesystem;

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
    // A negative time means the option was not given: from -1 and to -1 with an end time of 90000
    // render [0, 90000).
    settings.fromMs = options.fromMs >= 0 ? options.fromMs : 0;
    settings.toMs = options.toMs >= 0 ? options.toMs : endTime;
    settings.pixelBuffers = !options.noPixelBuffers;
    settings.conversion = options.conversion;
    settings.quality = options.quality;
    settings.blur = options.blur;
    // Progress is for someone watching a whole render at a terminal; a piece, or a run with stderr
    // sent to a file, shows none.
    settings.progress = !options.piece && isatty(STDERR_FILENO) != 0;
    settings.piece = options.piece;
    if (options.piece)
        return settings;  // the music is added to the joined pieces
    settings.audioPath = renderMusicPath();
    return settings;
}

}  // namespace

std::string renderMusicPath()
{
    const std::string song = getDemoSystem().getSongName();
    if (song.empty()) {
        logLine("render: no song named in the script, the video has no sound");
        return {};
    }
    // With an error code these calls do not throw: a path that cannot be examined counts as
    // missing, and the render goes on without sound.
    std::error_code error;
    const fs::path music = resolvePathIgnoringCase("data/audio/" + song);
    if (fs::is_regular_file(music, error))
        return fs::absolute(music, error).string();
    logLine("render: music file " + music.string() + " not found, the video has no sound");
    return {};
}

// A render wins when the command line asks for a capture as well.
FramePacer::Mode FramePacer::modeFor(const CommandLineOptions& options)
{
    if (options.rendering())
        return Mode::Render;
    if (!options.captureDir.empty())
        return Mode::Capture;
    return Mode::Live;
}

// The capture needs only the options and is made at once; the render waits for beginRender(),
// which knows the script's end time. The later methods mostly test these two pointers instead of
// the mode, and at most one of them is set.
FramePacer::FramePacer(const CommandLineOptions& commandLine, Mode pace) : options(commandLine), mode(pace)
{
    if (mode == Mode::Capture)
        capture = std::make_unique<FrameCapture>(options.captureDir, options.captureTimes, options.playThrough,
                                                 options.blur, options.fps);
}

FramePacer::~FramePacer() = default;

void FramePacer::prepareClock(DemoSystem& system) const
{
    if (mode == Mode::Live)
        return;
    // The virtual clock has to be in place before its rate is set; the rate is the grid that
    // advanceFrame() steps along.
    system.useVirtualClock();
    system.getVirtualClock().setFramesPerSecond(options.fps);
}

void FramePacer::prepareScreen(DemoSystem& system) const
{
    if (mode == Mode::Render || (mode == Mode::Capture && !options.onscreen))
        system.requestOffscreen();
}

// Status 2 is a span that cannot be rendered, 1 a picture or encoder that could not be set up.
// Each failure drops the render, so the other methods then act as if there were none.
int FramePacer::beginRender(int endTime)
{
    if (mode != Mode::Render)
        return 0;
    const RenderSettings settings = renderSettings(options, endTime);
    std::string problem;
    if (settings.fromMs >= settings.toMs)
        problem = "--from " + std::to_string(settings.fromMs) + " is not before the end time " +
                  std::to_string(settings.toMs) + " ms";
    // Built even when the span is already refused; its plan is asked for the frame count only when
    // there is no problem yet.
    render = std::make_unique<VideoRender>(settings);
    // At 60 fps frames are about 16.7 ms apart, so a span of 10 ms can pass the check above and
    // still hold no frame.
    if (problem.empty() && render->getPlan().getFrameCount() == 0)
        problem = "no frame at " + std::to_string(settings.fps) + " fps lies in [" + std::to_string(settings.fromMs) +
                  ", " + std::to_string(settings.toMs) + ") ms";
    if (!problem.empty()) {
        std::cerr << "vella: " << problem << "\n";
        render.reset();
        return 2;
    }
    const DemoSystem& system = getDemoSystem();
    // The video takes its size from the offscreen target that prepareScreen() asked for, not from
    // the window, so that target must exist by now.
    const ScreenTarget& target = system.getScreenTarget();
    if (!target.exists()) {
        std::cerr << "vella: " << system.getOffscreenError() << "\n";
        render.reset();
        return 1;
    }
    if (!render->begin(target.getWidth(), target.getHeight(), problem)) {
        std::cerr << "vella: " << problem << "\n";
        render.reset();
        return 1;
    }
    return 0;
}

void FramePacer::advanceClock(DemoSystem& system)
{
    // Only a capture can move the clock backwards; the system is told of each such seek. A live
    // run matches no branch and its clock is left alone.
    if (capture) {
        if (capture->advanceClock(system.getVirtualClock()))
            system.countSeek();
    } else if (render)
        render->advanceClock(system.getVirtualClock());
    else if (mode == Mode::Stepped)
        system.getVirtualClock().advanceFrame();
}

bool FramePacer::continues(bool productionRunning, bool escapeHeld) const
{
    // Capture runs until its last frame, past the end time if asked; a
    // render until its last frame, Ctrl+C stopping it early.
    if (capture)
        return !capture->done() && !escapeHeld;
    if (render)
        return !render->done() && !interruptRequested() && !escapeHeld;
    // Escape is not looked at for live and stepped runs; productionRunning alone decides.
    return productionRunning;
}

bool FramePacer::passEnded()
{
    // Counted before the test, so with three loops the first and second pass return true and the
    // third false. With one loop nothing is logged and the run ends.
    ++passesDone;
    if (options.loops > 1) {
        // A pass that left an OpenGL error says so before its summary line.
        getDemoSystem().checkGLError("pass " + std::to_string(passesDone));
        char text[96];
        std::snprintf(text, sizeof text, "pass %d of %d done, resident memory %.1f MB", passesDone, options.loops,
                      static_cast<double>(ProcessClock::residentKilobytes()) / 1024.0);
        logLine(text);
    }
    return mode == Mode::Live && passesDone < options.loops;
}

bool FramePacer::frameDrawn(int time, const GLWindow& window)
{
    if (capture) {
        const ScreenTarget& target = getDemoSystem().getScreenTarget();
        // The offscreen picture is captured with 0 samples, so no multisample resolve is asked
        // for; a capture in the window passes the window's own count.
        if (target.exists())
            capture->captureDue(time, target.getWidth(), target.getHeight(), 0);
        else
            capture->captureDue(time, window.getWidth(), window.getHeight(), window.getSamples());
        return !capture->done();
    }
    if (render) {
        render->frameDrawn(window.getSamples());
        return !render->done();
    }
    return true;
}

int FramePacer::finish()
{
    int exitCode = 0;
    // A capture stopped by Escape is not done and so fails too, even if each frame it reached was
    // written.
    if (capture && (!capture->done() || capture->framesFailed() > 0)) {
        std::cerr << "vella: wrote " << capture->framesWritten() << " of " << options.captureTimes.size()
                  << " frames to " << options.captureDir << " (details in log.txt)\n";
        exitCode = 1;
    }
    // The render settles its own status and is told whether Ctrl+C cut it short.
    if (render)
        exitCode = render->finish(interruptRequested());
    // Released only after their counts and status have been read. A second call finds neither and
    // returns 0.
    capture.reset();
    render.reset();
    return exitCode;
}

}  // namespace democore
