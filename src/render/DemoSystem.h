#pragma once
// The process-wide service object: window and key state, viewport and
// projection shortcuts, the demo clock, the music, the developer flags from
// the script, the frames-per-second figure and the loading bar.
//
// Flags, setters and getters work before init and without a window (the
// script loader and the tests use them so); everything that draws needs the
// window and its GL context.

#include <memory>
#include <string>

#include "render/DemoTimer.h"
#include "render/ScreenTarget.h"
#include "render/Viewport.h"
#include "render/VirtualClock.h"

namespace democore {

class ConfigDialog;
class GLWindow;
class KeySource;

class DemoSystem {
public:
    DemoSystem();
    ~DemoSystem();

    DemoSystem(const DemoSystem&) = delete;
    DemoSystem& operator=(const DemoSystem&) = delete;

    // Creates the window object (nothing shown yet), zeroes the loading and
    // fps counters, makes the music audible.
    void init();

    // Window, OpenGL and GLEW start-up with the accepted dialog settings;
    // false when the window cannot be made. Applies at start only.
    bool initGraphics(const ConfigDialog& config);
    // A production's start after its dialog: the window (initGraphics), the
    // loading bar, and the script's song from data/audio/ when `withMusic`
    // (capture and render play without it). False when the window cannot be
    // made.
    bool openWindowAndMusic(const ConfigDialog& config, bool withMusic);

    // Before initGraphics: draw every frame into an offscreen target of the
    // dialog's size and sample count instead of the window, which becomes a
    // small preview without multisampling.
    void requestOffscreen() { offscreenRequested = true; }
    // The offscreen target (exists() false when drawing goes to the window),
    // and why it could not be made ("" when it was not asked for or made).
    const ScreenTarget& getScreenTarget() const { return screenTarget; }
    ScreenTarget& getScreenTarget() { return screenTarget; }
    const std::string& getOffscreenError() const { return offscreenError; }
    // Binds what frames are drawn into, the offscreen target or the window's
    // back buffer, with a viewport of its size.
    void bindScreen();

    // Closes the window (restoring the desktop mode after fullscreen).
    void killWindow();

    // Per frame, first in the loop: clock pulled to the music, then fps.
    void update();

    // Per frame: developer time keys, mute, GUI toggle. True when the
    // production's own developer keys are to be handled after them.
    bool handleKeys();
    // The developer GUI's input, asked first while the GUI is shown; true
    // when the GUI took this frame's input. Installed by the application.
    void setGuiInputHandler(bool (*handler)()) { guiInput = handler; }

    // Handles at most one pending window event; true when it was the quit
    // request (the window was closed).
    bool processWindowMessage();

    void setTitle(const std::string& text);
    void swapBuffers();

    int getTime() const { return timer.getTime(); }
    float getFps() const { return fps; }

    // Projection shortcuts: each loads the projection and leaves the
    // model-view matrix selected and loaded with identity.
    void setOrtho(float width, float height);  // origin bottom left
    void setOrthoScreen();                     // window pixels, origin top left
    void setPerspective();
    float getAspect() const { return viewport.getAspect(); }
    Viewport& getViewport() { return viewport; }

    // Key state in virtual-key numbers: held while down, pressed when its
    // key-down arrived since the previous window event. False without window.
    bool isKeyHeld(int virtualKey) const;
    bool wasKeyPressed(int virtualKey) const;
    // The keyboard read directly (as of the last event pump), not the tables.
    bool isKeyDown(int virtualKey) const;
    // Keys from this source instead of the window (held and down both read
    // its isHeld); null goes back to the window.
    void setKeySource(const KeySource* source) { keySource = source; }

    // The song's decoded samples once decoding has finished: interleaved
    // stereo frames at sampleRate. False while decoding or without a song.
    bool getSongSamples(const float*& samples, long long& frames, int& sampleRate) const;

    // The window (null before init); the GUI reads the mouse from it.
    GLWindow* getWindow() const;

    // Music.
    bool loadSong(const std::string& path);
    void startSong();
    void pauseSong();
    void setPaused(bool flag);
    // Seeks: the viewer's (or an editor's) moves of the time. Each one is
    // counted, so the demo's next update simulates exactly to the new time,
    // also a few milliseconds back.
    void seekBy(int ms);
    void jumpToJumpTime();
    // Song position and timer both set to ms.
    void jumpTo(int ms);
    // Counts a move of the clock made elsewhere (a capture stepping its
    // virtual clock back) as a seek.
    void countSeek() { ++seeks; }
    unsigned getSeekCount() const { return seeks; }
    void toggleMute();
    void releaseSound();
    int getSongPosition() const;
    int getSongLength() const;

    // Script democonfig values (take effect when read; sound at once).
    void setSoundEnabled(bool flag);
    bool isSoundEnabled() const { return soundEnabled && soundAllowed; }
    void setSoundAllowed(bool flag) { soundAllowed = flag; }
    // A forced developer mode (--developer) outlasts every script reload.
    void setDeveloperMode(bool flag) { developerMode = flag || developerForced; }
    void forceDeveloperMode(bool flag)
    {
        developerForced = flag;
        developerMode = developerMode || flag;
    }
    bool isDeveloperMode() const { return developerMode; }
    void setSongName(const std::string& name) { songName = name; }
    const std::string& getSongName() const { return songName; }
    void setJumpTime(int ms) { jumpTime = ms; }
    int getJumpTime() const { return jumpTime; }
    bool isMusicAudible() const { return musicAudible; }

    // "Neon lights": the glow pass and a black background. Applies at start.
    bool glowEnabled() const { return glow; }
    void setGlowEnabled(bool flag) { glow = flag; }
    // True while the frame's content draws into a capture just cleared to
    // black that no scene has drawn into yet, so translucent black drawn
    // there changes no pixel. The frame loop sets it after clearing the
    // capture; the demo clears it once a scene has drawn.
    bool isCanvasBlankBlack() const { return canvasBlankBlack; }
    void setCanvasBlankBlack(bool flag) { canvasBlankBlack = flag; }
    // Developer GUI shown (Tab).
    bool guiVisible() const { return gui; }
    void setGuiVisible(bool flag) { gui = flag; }

    // Loading bar.
    void addLoadingTotal(int amount) { loadingTotal += amount; }
    void addLoadingDone(int amount) { loadingDone += amount; }
    int getLoadingTotal() const { return loadingTotal; }
    int getLoadingDone() const { return loadingDone; }
    // Draws and presents one frame of the bar; nothing while the total is 0.
    void drawLoadingBar();

    // Logs "OpenGL error! " + caller + the kind when an error is pending.
    void checkGLError(const std::string& callerText);

    // The demo clock. Playback reads the platform's millisecond tick; frame
    // capture switches to the virtual 60 Hz clock.
    DemoTimer& getTimer() { return timer; }
    void useVirtualClock();
    bool usesVirtualClock() const { return virtualClockOn; }
    VirtualClock& getVirtualClock() { return virtualClock; }

private:
    struct Platform;

    void updateFps();

    bool developerMode = true;
    bool developerForced = false;
    bool gui = false;
    int loadingTotal = 0;
    int loadingDone = 0;
    int frameCount = 0;
    int lastTime = 0;
    int accumulatedTime = 0;
    float fps = 0.0f;
    Viewport viewport;
    bool offscreenRequested = false;
    ScreenTarget screenTarget;
    std::string offscreenError;
    int jumpTime = 0;
    unsigned seeks = 0;
    std::string songName;
    bool soundEnabled = true;
    bool soundAllowed = true;
    bool musicAudible = true;
    bool glow = false;
    bool canvasBlankBlack = false;
    bool (*guiInput)() = nullptr;
    std::unique_ptr<Platform> platform;
    const KeySource* keySource = nullptr;
    VirtualClock virtualClock;
    bool virtualClockOn = false;
    DemoTimer timer;
};

// The single DemoSystem, created on first call.
DemoSystem& getDemoSystem();

}  // namespace democore
