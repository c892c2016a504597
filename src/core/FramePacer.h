#pragma once
// How frames are paced, decided once from the command line: live (the music
// or tick clock, until the production ends, played --loops times), capture
// (the virtual clock stepped to each capture time, until the last frame is
// written) or render (the virtual clock stepped one video frame at a time,
// until the last frame is encoded). Benchmarks and tests pace by steps: the
// virtual clock moved one frame per turn, nothing written. The frame asks the
// pacer, never the command line.

#include <memory>
#include <string>

#include "core/CommandLine.h"
#include "core/FrameCapture.h"
#include "core/VideoRender.h"

namespace democore {

class DemoSystem;
class GLWindow;

// The music of a render: the script's song (once the script is read) as an
// absolute path, since ffmpeg opens it; empty, with a log line, when the
// script names none or the file is missing.
std::string renderMusicPath();

class FramePacer {
public:
    enum class Mode { Live, Capture, Render, Stepped };

    // The mode the command line asks for (never Stepped).
    static Mode modeFor(const CommandLineOptions& options);

    FramePacer(const CommandLineOptions& options, Mode mode);
    ~FramePacer();

    Mode getMode() const { return mode; }
    // Live runs draw in real time (their frame times are worth logging).
    bool isLive() const { return mode == Mode::Live; }
    // Everything but a live run switches the system to the virtual clock;
    // called before anything reads the clock.
    void prepareClock(DemoSystem& system) const;
    // Capture and render draw offscreen at the asked size, whatever the
    // window and the screen (a capture --onscreen draws in the window);
    // called before the window opens.
    void prepareScreen(DemoSystem& system) const;
    // Render only: opens the encoder for the picture's size once the script
    // is read. 0 when ready (or not rendering), else the exit status, with
    // the reason on stderr.
    int beginRender(int endTime);

    // First in the frame: moves the virtual clock to the frame's time.
    void advanceClock(DemoSystem& system);
    // Whether the run goes on this frame; a live run and a stepped one
    // follow the production.
    bool continues(bool productionRunning, bool escapeHeld) const;
    // A live pass reached the production's end: logs the pass with the
    // resident memory when several were asked for; true when another pass
    // follows.
    bool passEnded();
    // After drawing: captures or encodes the frame; false when that was the
    // last one.
    bool frameDrawn(int time, const GLWindow& window);
    // A render presents only every few frames: presenting waits for the frame
    // to finish, which would undo the asynchronous read-back.
    bool presentsFrame() const { return !render || render->presentsFrame(); }
    // After the loop: the exit status of the capture or render (0 otherwise).
    int finish();

private:
    CommandLineOptions options;
    Mode mode;
    int passesDone = 0;
    std::unique_ptr<FrameCapture> capture;
    std::unique_ptr<VideoRender> render;
};

}  // namespace democore
