#pragma once
// The poetry disk: a production that shows a title, an index of poems, each
// poem as floating words in 3D, and credits, with a jukebox of songs chosen
// by letter keys. Screens change by 500 ms cross-fades. Its script holds
// poem and songinfo blocks.
//
// State, fades, stepping and key handling are plain logic on an injected
// clock and key input; drawing is in PoetryDrawing.cpp.

#include <memory>
#include <string>
#include <vector>

#include "platform/ConfigDialog.h"
#include "poemdisk/Jukebox.h"
#include "poemdisk/Poem.h"
#include "script/DemoContext.h"

namespace democore {
class ClockSource;
class ConfigDialog;
}  // namespace democore

namespace poemdisk {

// The poetry disk's own script.
inline constexpr const char* kPoetryScriptPath = "data/poetry.txt";

class KeyInput;

enum PoetryState {
    STATE_TITLE = 1,
    STATE_INDEX = 2,
    STATE_POEM = 3,
    STATE_CREDITS = 4,
};

// Length of a screen's fade-out and of the next screen's fade-in.
constexpr int kCrossFadeMs = 500;
// The title screen gives way to the index after this long.
constexpr int kTitleMs = 3000;

class PoetryDisk : public democore::DemoContext {
public:
    // Full start-up: parses the script, takes the display settings (dialog or
    // command line), opens the window, starts the jukebox with its first song.
    // `clock` (not owned) replaces the platform's millisecond tick when given.
    // The preset fills the settings dialog; a capture loads no music.
    PoetryDisk(democore::ProductionType type, const std::string& scriptPath, const democore::ConfigPreset& preset,
               bool capturing, democore::ClockSource* clock = nullptr);
    // Without window, dialog or audio output: parses the script (an empty
    // path parses nothing) and starts in the title state. For tests and tools.
    PoetryDisk(democore::ProductionType type, const std::string& scriptPath, democore::ClockSource& clock);
    ~PoetryDisk() override;

    // The whole key handling, read from the window.
    void handleDeveloperKeys() override;
    bool isInitialized() override { return initialized; }
    bool isRunning() override { return running; }
    void initScenes() override {}
    void start() override {}
    void stop() override {}
    // Clock, state time, fades, pending change, 10 ms steps.
    void update() override;
    // The present screen (OpenGL).
    void draw() override;

    void addPoem(const PoemRecord& record) override;
    void addPoem(std::unique_ptr<Poem> poem);
    void addSongInfo(std::unique_ptr<SongInfo> songInfo) override;

    // Key handling from any input: F1 reload, per-state keys, letters for songs.
    void handleKeys(KeyInput& keys);
    // Makes poem k current and cross-fades to it; k past the last poem only
    // clears the current poem.
    void selectPoem(int k);
    // Starts a cross-fade to state s unless one is under way.
    void requestState(int s);
    // F1: reads the script again (poems and songs) and makes the poem at the
    // last selected index current, when there still is one.
    void reload();

    int getState() const { return state; }
    int getRequestedState() const { return requestedState; }
    bool isChangePending() const { return requestedState != state; }
    int getTimeInState() const { return timeInState; }
    int getCrossFadeTimer() const { return crossFadeTimer; }
    float getFadeIn() const { return fadeIn; }
    float getFadeOut() const { return fadeOut; }
    // fade-in x fade-out: the alpha everything on screen is drawn with.
    float getFade() const { return fadeIn * fadeOut; }
    const std::vector<std::unique_ptr<Poem>>& getPoems() const { return poems; }
    Poem* getCurrentPoem() const { return currentPoem; }
    int getLastSelected() const { return lastSelected; }
    Jukebox& getJukebox() { return *jukebox; }
    const std::string& getScriptPath() const { return scriptPath; }
    bool wasDialogCancelled() const { return dialogCancelled; }

    // The lines of the title and credits screens.
    static const std::vector<std::string>& titleLines();
    static const std::vector<std::string>& creditLines();

private:
    void parse();
    void stepOnce();

    std::unique_ptr<Jukebox> jukebox;
    std::string scriptPath;
    bool initialized = false;
    bool running = true;
    bool dialogCancelled = false;
    bool ownsWindow = false;
    std::unique_ptr<democore::ClockSource> ownClock;
    democore::ClockSource* clock = nullptr;
    std::unique_ptr<democore::ConfigDialog> config;
    bool firstUpdate = true;
    unsigned int lastClock = 0;
    int timeInState = 0;
    int state = STATE_TITLE;
    int requestedState = STATE_TITLE;
    int crossFadeTimer = 0;
    float fadeIn = 0.0f;
    float fadeOut = 1.0f;
    std::vector<std::unique_ptr<Poem>> poems;
    Poem* currentPoem = nullptr;
    int lastSelected = -1;
    int stepAccumulator = 0;
    float lastWheel = 0.0f;  // the window's wheel sum at the previous frame
};

}  // namespace poemdisk
