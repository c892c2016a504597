#pragma once
// The program's one production run: start-up in a fixed order (window and
// music, pictures, meshes, fonts, GUI, scenes, shaders), the frame (clock,
// keys, saved files, update, clear, draw, glow, GUI, debug text, capture,
// swap) and the teardown. The entry point, the poetry disk, the benchmarks
// and the GL tests all go through it, so the frame that is tested and
// benchmarked is the frame that plays.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CommandLine.h"
#include "core/FramePacer.h"
#include "core/FrameTimeSummary.h"
#include "core/LiveEdit.h"
#include "core/TrackEditorLink.h"

namespace democore {

class Demo;
class DemoContext;

// The demo's script, relative to the data root.
inline constexpr const char* kDemoScriptPath = "data/script.txt";
// The script's event over which the plain look's white background turns black.
inline constexpr const char* kClearFadeOutEvent = "clearfadeout";

class Production {
public:
    enum class Kind { Demo, Poetry };
    // Called after each start-up step with its name (the start-up benchmark
    // times the steps).
    using StepMark = std::function<void(const char*)>;

    // Paced as the command line asks.
    Production(const CommandLineOptions& options, Kind kind);
    // Paced as given (benchmarks and tests step the virtual clock).
    Production(const CommandLineOptions& options, Kind kind, FramePacer::Mode pace);
    ~Production();
    Production(const Production&) = delete;
    Production& operator=(const Production&) = delete;

    // A fixed random seed instead of the clock's (benchmarks); before start.
    void useRandomSeed(std::uint32_t seed);
    // Start-up, run from the data root; true when the loop may run.
    // Otherwise getExitStatus() says why: 0 for a cancelled dialog, 1
    // without a window, 2 for a bad render span (the reason is on stderr).
    bool start(const StepMark& mark = nullptr);
    // One turn of the loop: the pacer's clock step, update, draw, present;
    // false when it was the last.
    bool frame();
    // The frame without drawing: the clock step and the update (benchmarks
    // stepping on to the moment they measure); false when the run ends.
    bool step();
    // Stops the production and reports unused resources; the exit status of
    // the capture or render.
    int finish();
    int getExitStatus() const { return exitStatus; }

    // The demo, or null for the poetry disk and before start.
    Demo* getDemo() { return demo; }

    // The frame's drawing at the system's time: clear to the grey level, the
    // content (inside the glow when asked), the GUI when asked, the debug
    // text. Tests draw a headless demo through it.
    static void drawFrame(DemoContext& content, float clearLevel, bool glow, bool gui);

private:
    bool startDemo(const StepMark& mark);
    bool startPoetry(const StepMark& mark);
    // Whether the content's constructor opened the window; otherwise sets
    // the exit status (0 for a cancelled dialog) and says why on stderr.
    bool windowOpened(bool initialized, bool dialogCancelled);
    void loadPictures(const StepMark& mark);
    void loadFonts(const StepMark& mark);
    // --sync in developer mode: the link to a tracker editor.
    void startEditorLink();
    void updateCaption();
    // The frame's parts: update (false when the run ends), drawing and
    // presentation (false after the last frame).
    bool update();
    bool demoContinues();
    void draw();
    float currentClearLevel() const;
    bool present();

    CommandLineOptions options;
    Kind kind;
    FramePacer pacer;
    std::unique_ptr<DemoContext> production;
    Demo* demo = nullptr;
    LiveEdit liveEdit;
    TrackEditorLink editorLink;
    // Real-time runs log each entry's frame times at the end.
    FrameTimeSummary frameTimes;
    bool seeded = false;
    std::uint32_t seed = 0;
    int exitStatus = 0;
    // White behind the demo, black with the glow and for the poetry disk;
    // chosen once at start-up.
    float clearLevel = 0.0f;
    std::string caption;
    char captionText[64] = {};
};

// Start-up, the frame loop and the teardown of one run, from the data root;
// the exit status.
int runProduction(const CommandLineOptions& options, Production::Kind kind);

}  // namespace democore
