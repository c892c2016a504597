#pragma once
// The command line: parsed by a pure function into a plain record, so every
// option and every bad value is checked without starting anything.

#include <string>
#include <vector>

#include "core/EncoderCommand.h"
#include "platform/ConfigDialog.h"

namespace democore {

struct CommandLineOptions {
    bool help = false;
    // --version: print the version line and exit.
    bool version = false;
    // Accept the preselected settings without showing the configuration dialog.
    bool noDialog = false;
    // -1: as preselected; 0: --windowed; 1: --fullscreen.
    int fullscreen = -1;
    // --mode WxH[@HZ]; 0 when not given (refresh -1 when not given).
    int width = 0;
    int height = 0;
    int refreshRate = -1;
    // --samples N (0, 2, 4, 8 or 16); -1 when not given.
    int samples = -1;
    bool noSound = false;
    bool neon = false;
    // --poetry: run the poetry disk (data/poetry.txt) instead of the demo.
    bool poetry = false;
    // --developer: developer mode on, whatever the script's democonfig says.
    bool developer = false;
    // --watch 1, --no-watch 0, -1: watch data/ in developer mode only.
    int watch = -1;
    // --data DIR: the directory holding data/; empty when not given.
    std::string dataDir;
    // --capture DIR --at T1,T2,...: frame capture on the virtual clock.
    std::string captureDir;
    std::vector<int> captureTimes;
    // --play-through: the capture draws every frame of the --fps clock on the
    // way to each time instead of seeking there.
    bool playThrough = false;
    // --onscreen: the capture draws in the window's back buffer as playing
    // does, not offscreen.
    bool onscreen = false;
    // --render FILE (a video through ffmpeg) or --frames DIR (PNG frames):
    // offline rendering of [fromMs, toMs) on the virtual clock.
    std::string renderOutput;
    std::string framesDir;
    // --fps N: frames per second of the virtual clock (capture and render).
    int fps = 60;
    // --from MS, --to MS; -1 when not given (0 and the script's end time).
    int fromMs = -1;
    int toMs = -1;
    // --loops N: the whole production played N times in one process (a soak
    // test of a real-time run).
    int loops = 1;
    // --sync [HOST:]PORT: in developer mode, connect to a tracker editor
    // (address empty: localhost:1338).
    bool sync = false;
    std::string syncAddress;
    // --no-pbo: plain glReadPixels instead of pixel buffer objects.
    bool noPixelBuffers = false;
    // --blur N: motion blur of N moments a frame (1: none).
    int blur = 1;
    // --quality draft|upload|master: the encoder preset of --render.
    Quality quality = Quality::upload;
    // --convert auto|gpu|cpu: where --render converts frames to planes.
    PlaneConversion conversion = PlaneConversion::automatic;
    // --jobs N: --render in N child processes, each rendering pieces of the
    // span, joined at the end; 0 for --jobs auto. 1 renders in this process.
    int jobs = 1;
    // --pieces N: how many pieces (0: chosen from the span and the jobs).
    int pieces = 0;
    // --render-plan PLAN: write the pieces and their command for other
    // machines' job runners instead of rendering.
    std::string renderPlan;
    // --piece: this process renders one piece of such a render (video only,
    // frames done reported on standard output, renamed when complete).
    bool piece = false;
    // --join PLAN: join the rendered pieces of a plan, with the music.
    std::string joinPlan;

    // A render in pieces, through child processes or a plan.
    bool farming() const { return jobs != 1 || !renderPlan.empty(); }

    bool rendering() const { return !renderOutput.empty() || !framesDir.empty(); }
    // Frame capture or offline rendering: the virtual clock, no dialog and
    // no music playback.
    bool capturing() const { return !captureDir.empty() || rendering(); }
};

struct CommandLineResult {
    bool ok = true;
    // One line, without the program name, when !ok.
    std::string error;
    CommandLineOptions options;
};

// Arguments without the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The options a piece's process gets: these arguments without those that
// choose the output, the span, the jobs and the data directory (each piece
// gets its own), and with --piece.
std::vector<std::string> pieceArguments(const std::vector<std::string>& args);

// The --help text (see HelpText.h).
std::string commandLineHelp();

// The configuration dialog's preset for these options. Frame capture implies
// no dialog, no sound and (unless --fullscreen) a window; rendering with
// Neon lights a window without multisampling unless --samples is given.
ConfigPreset toConfigPreset(const CommandLineOptions& options);

}  // namespace democore
