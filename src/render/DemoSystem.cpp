// The system services: window and GL start-up, projection shortcuts, keys,
// the demo clock fed by the music position, music control, loading bar,
// GL error reporting and the frames-per-second figure.

#include "render/DemoSystem.h"
#include "base/ProcessWide.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/ClockSource.h"
#include "base/DemoTime.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "platform/KeySource.h"
#include "platform/Song.h"
#include "platform/Sound.h"
#include "render/DrawingHelpers.h"

namespace democore {

namespace {

// Millisecond tick used during playback: the platform's monotonic counter,
// the same clock the audio callback stamps its buffers with. Wraps after
// 49 days like any 32-bit millisecond tick; the timer takes differences.
class TickClock : public ClockSource {
public:
    std::uint32_t now() override
    {
        // The step through 64 bits makes the narrowing wrap, since converting a double beyond the
        // 32-bit range directly is undefined. At 4294968 s the product is 4294968000, which wraps
        // to 704.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Sound::now() * 1000.0));
    }
};

}  // namespace

// Members are destroyed in reverse order, so the song goes before the window. The timer holds a
// pointer to tick until useVirtualClock swaps it.
struct DemoSystem::Platform {
    TickClock tick;
    std::unique_ptr<GLWindow> window;
    std::unique_ptr<Song> song;
};

DemoSystem& getDemoSystem()
{
    return processWide<DemoSystem>();
}

namespace {

// The sync records and spline lookups read this clock through a hook; it is
// in place whenever this file is linked in, before any of them is asked.
int systemDemoTime()
{
    return getDemoSystem().getTime();
}
// The comma expression installs the hook during static initialisation and yields true just to give
// the constant a value. Only a function address is passed, so no DemoSystem is created at this
// point.
const bool demoTimeInstalled = (setDemoTimeSource(&systemDemoTime), true);

// The preview window of offscreen drawing: the picture's shape, at most
// 640x360, so that it fits any screen.
void previewSize(const ConfigDialog& config, int& width, int& height)
{
    // A size of 0 becomes 1 here, which keeps the divisions below defined.
    const int w = std::max(1, config.getWidth());
    const int h = std::max(1, config.getHeight());
    // The smallest factor wins and 1.0 prevents enlarging: 1280x1024 gives min(1, 0.5, 0.3515625)
    // and so 450x360, while 400x300 stays as it is.
    const double scale = std::min({1.0, 640.0 / w, 360.0 / h});
    width = std::max(1, static_cast<int>(w * scale));
    height = std::max(1, static_cast<int>(h * scale));
}

}  // namespace

// The timer takes the address of the tick inside platform, so platform must stay declared before
// timer in the class: it is then built first and destroyed last.
DemoSystem::DemoSystem() : platform(std::make_unique<Platform>()), timer(&platform->tick) {}

// Defaulted here because unique_ptr needs the complete Platform type to delete it, and the header
// only declares that type.
DemoSystem::~DemoSystem() = default;

void DemoSystem::init()
{
    // A repeated call keeps the existing window and only resets the counters and the audible flag.
    if (!platform->window) {
        platform->window = std::make_unique<GLWindow>();
        platform->window->setResizeHandler([this](int width, int height) {
            // With an offscreen target the viewport keeps the target's size; resizing the preview
            // must not change the shape of the drawn picture.
            if (!screenTarget.exists())
                viewport.resize(width, height);
        });
    }
    loadingTotal = loadingDone = 0;
    frameCount = lastTime = accumulatedTime = 0;
    fps = 0.0f;
    musicAudible = true;
}

bool DemoSystem::initGraphics(const ConfigDialog& config)
{
    if (!platform->window)
        init();
    GLWindow& window = *platform->window;

    logLine("sound loaded, creating window");
    int previewWidth = 0, previewHeight = 0;
    previewSize(config, previewWidth, previewHeight);
    // Offscreen, the sample count goes to the target created further down, so the preview window
    // asks for none.
    const bool created = offscreenRequested ? window.createWindow(previewWidth, previewHeight, 32, false, false, 0, 0)
                                            : window.createWindow(config.getWidth(), config.getHeight(), 32,
                                                                  config.isFullscreen(), config.isAlwaysOnTop(),
                                                                  config.getSampleCount(), config.getRefreshRate());
    if (!created) {
        logLine("ERROR! could not create window!\n");
        logLine("ERROR! could not create window!\n");
        return false;
    }
    logLine("window created, starting up openGL");

    // The drawable can differ from the request (fullscreen takes the screen).
    viewport.initGL(window.getWidth(), window.getHeight());
    soundAllowed = config.isSoundEnabled();
    glow = config.isGlowEnabled();
    logLine("openGL started, starting up GLEW");

    // Must be set before glewInit: it makes GLEW load entry points that the driver does not list
    // among its extensions.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        logLine("cannot initialize GLEW!");
        logLine(std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    }
    // GLEW's probing can leave an error behind; it is not the caller's.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (offscreenRequested) {
        // Comes after glewInit because framebuffer calls need the entry points loaded there. A
        // failure does not make this method return false; the reason stays in offscreenError,
        // which the caller has to look at.
        if (screenTarget.create(config.getWidth(), config.getHeight(), config.getSampleCount(), offscreenError)) {
            logLine("drawing offscreen at " + std::to_string(screenTarget.getWidth()) + "x" +
                    std::to_string(screenTarget.getHeight()) + " with " + std::to_string(screenTarget.getSamples()) +
                    " samples");
            // initGL above took the size of the preview window, so the viewport has to be set
            // again to the size of the target.
            viewport.resize(screenTarget.getWidth(), screenTarget.getHeight());
            bindScreen();
        } else {
            logLine("cannot draw offscreen: " + offscreenError);
        }
    }
    initDrawingScales();
    return true;
}

void DemoSystem::killWindow()
{
    if (platform->window)
        platform->window->kill();
}

void DemoSystem::update()
{
    if (Sound* sound = Sound::instance())
        sound->watchOutput();
    // The timer moves first because updateFps reads its time. Without a song, position and length
    // are both passed as 0.
    timer.update(getSongPosition(), getSongLength());
    updateFps();
}

void DemoSystem::updateFps()
{
    const int now = timer.getTime();
    // Time is demo time, so a seek backwards gives a negative difference; the absolute value keeps
    // it from lowering the sum.
    const int delta = std::abs(now - lastTime);
    lastTime = now;
    ++frameCount;
    accumulatedTime += delta;
    if (accumulatedTime > 1000) {
        // The figure changes only once more than 1000 ms have gathered: 66 frames in 1100 ms give
        // 60. Until then the previous figure stands.
        fps = static_cast<float>(frameCount) / static_cast<float>(accumulatedTime) * 1000.0f;
        frameCount = 0;
        accumulatedTime = 0;
    }
}

bool DemoSystem::handleKeys()
{
    if (!developerMode)
        return false;
    // While the GUI is shown and takes this frame's input (a focused text
    // field, a drag), neither the time keys nor the production's keys are seen.
    if (gui && guiInput && guiInput())
        return false;
    // Arrow keys act on every handled frame while held: 30 frames move the time by 30 s, or by 60
    // ms with Shift.
    const int step = isKeyDown(vk::Shift) ? 2 : 1000;
    if (isKeyHeld(vk::Left))
        seekBy(-step);
    if (isKeyHeld(vk::Right))
        seekBy(step);
    // From here on the keys react to the press, not to being held; a held key would otherwise flip
    // the mute or the GUI every frame.
    if (wasKeyPressed(vk::J))
        jumpToJumpTime();
    if (wasKeyPressed(vk::S))
        toggleMute();
    if (wasKeyPressed(vk::Tab))
        gui = !gui;
    return true;
}

bool DemoSystem::processWindowMessage()
{
    return platform->window && platform->window->processOneMessage();
}

void DemoSystem::setTitle(const std::string& text)
{
    if (platform->window)
        platform->window->setTitle(text);
}

void DemoSystem::bindScreen()
{
    if (screenTarget.exists()) {
        screenTarget.bindForDrawing();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The choice of draw and read buffer belongs to the bound framebuffer, so both calls must
    // follow the bind.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, viewport.getWidth(), viewport.getHeight());
}

void DemoSystem::swapBuffers()
{
    if (!platform->window)
        return;
    // Uses the window's own size, because the viewport holds the target's size while drawing
    // offscreen.
    if (screenTarget.exists())
        screenTarget.showIn(platform->window->getWidth(), platform->window->getHeight());
    platform->window->swapBuffers();
}

void DemoSystem::setOrtho(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::setOrthoScreen()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const GLWindow* window = platform->window.get();
    // Window pixels count only when frames go to the window itself; offscreen, the viewport has
    // the size of the target.
    const bool inWindow = window && window->exists() && !screenTarget.exists();
    const int width = inWindow ? window->getWidth() : viewport.getWidth();
    const int height = inWindow ? window->getHeight() : viewport.getHeight();
    // Bottom and top are swapped against setOrtho, so y grows downwards: at a height of 720, y = 0
    // is the top edge and y = 720 the bottom edge.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::setPerspective()
{
    viewport.applyPerspective();
}

bool DemoSystem::isKeyHeld(int virtualKey) const
{
    // An installed source replaces the window entirely; a key it does not report is not looked up
    // in the window.
    if (keySource)
        return keySource->isHeld(virtualKey);
    return platform->window && platform->window->isKeyHeld(virtualKey);
}

bool DemoSystem::wasKeyPressed(int virtualKey) const
{
    if (keySource)
        return keySource->wasPressed(virtualKey);
    return platform->window && platform->window->wasKeyPressed(virtualKey);
}

bool DemoSystem::isKeyDown(int virtualKey) const
{
    if (keySource)
        return keySource->isHeld(virtualKey);
    return platform->window && platform->window->exists() && GLWindow::isKeyDownNow(virtualKey);
}

bool DemoSystem::getSongSamples(const float*& samples, long long& frames, int& sampleRate) const
{
    const Song* song = platform->song.get();
    if (!song || !song->isDecodeDone() || !song->decodedSamples())
        return false;
    // The pointer comes from the current song, which loadSong replaces and releaseSound drops, so
    // callers should fetch it again instead of keeping it. The outputs are untouched when the
    // check above fails, but are written even when the frame count is 0.
    samples = song->decodedSamples();
    frames = song->getDecodedFrames();
    sampleRate = song->getSampleRate();
    return frames > 0;
}

GLWindow* DemoSystem::getWindow() const
{
    return platform->window.get();
}

bool DemoSystem::openWindowAndMusic(const ConfigDialog& config, bool withMusic)
{
    if (!initGraphics(config))
        return false;
    logLine("loading sound " + getSongName());
    // Loading the song counts for 30 units. If nothing else was added, the first bar stands at
    // 2/30, which is 13 of its 200 units.
    addLoadingTotal(30);
    addLoadingDone(2);
    drawLoadingBar();
    if (withMusic && !getSongName().empty())
        loadSong("data/audio/" + getSongName());
    addLoadingDone(28);
    return true;
}

bool DemoSystem::loadSong(const std::string& path)
{
    musicAudible = true;
    // One sound system per process; when it cannot start, no song is made.
    Sound* sound = Sound::instance() ? Sound::instance() : Sound::create();
    // A sound system that does not start still counts as success, so the production goes on
    // without a new song.
    if (!sound->init())
        return true;
    platform->song = std::make_unique<Song>();
    platform->song->load(resolvePathIgnoringCase(path));
    Sound::setSoundAllowed(soundEnabled && soundAllowed);
    Song::setVolume(platform->song.get(), 1.0f);
    return true;
}

void DemoSystem::startSong()
{
    // Without a song the timer still restarts, so a silent production runs on its own clock.
    if (platform->song)
        platform->song->play();
    timer.restart();
}

void DemoSystem::pauseSong()
{
    if (platform->song)
        platform->song->pause();
}

void DemoSystem::setPaused(bool flag)
{
    // Music and timer stop together here, whereas pauseSong leaves the timer running.
    if (platform->song)
        platform->song->setPaused(flag);
    timer.setPaused(flag);
}

void DemoSystem::seekBy(int ms)
{
    // Song and timer must move by the same amount, because update feeds the song's position back
    // to the timer.
    if (platform->song)
        platform->song->seekBy(ms);
    timer.seekBy(ms);
    countSeek();
}

void DemoSystem::jumpToJumpTime()
{
    jumpTo(jumpTime);
}

void DemoSystem::jumpTo(int ms)
{
    // The clamp to 0 applies to the song only; the timer receives ms unchanged.
    if (platform->song)
        platform->song->setPosition(ms < 0 ? 0 : ms);
    timer.seekTo(ms);
    countSeek();
}

void DemoSystem::toggleMute()
{
    musicAudible = !musicAudible;
    Song::setVolume(platform->song.get(), musicAudible ? 1.0f : 0.0f);
}

void DemoSystem::setSoundEnabled(bool flag)
{
    // A script can switch the sound off but cannot switch it on against the dialog's setting.
    soundEnabled = flag && soundAllowed;
    // A script reload must not undo the developer's mute.
    if (Sound::instance())
        Song::setVolume(platform->song.get(), musicAudible ? 1.0f : 0.0f);
}

void DemoSystem::releaseSound()
{
    // The song is paused, released and destroyed before the sound system it plays through is
    // closed.
    if (platform->song) {
        platform->song->pause();
        platform->song->release();
        platform->song.reset();
    }
    if (Sound::instance())
        Sound::instance()->close();
}

int DemoSystem::getSongPosition() const
{
    return platform->song ? platform->song->getPosition() : 0;
}

int DemoSystem::getSongLength() const
{
    return platform->song ? platform->song->getLength() : 0;
}

void DemoSystem::useVirtualClock()
{
    virtualClockOn = true;
    timer.setClock(&virtualClock);
}

void DemoSystem::drawLoadingBar()
{
    // Also guards the division by loadingTotal below.
    if (loadingTotal <= 0)
        return;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setOrtho(1024.0f, 768.0f);
    // Depth writes go off only after the clear, since glClear leaves the depth buffer alone while
    // they are masked. They are switched on again at the end.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const float fraction = static_cast<float>(loadingDone) / static_cast<float>(loadingTotal);
    // The ninth power keeps the bar nearly opaque until late: alpha is about 0.998 at one half,
    // 0.61 at 0.9 and 0 when loading is complete.
    const float alpha = 1.0f - std::pow(fraction, 9.0f);

    glColor4f(0.4f, 0.4f, 0.4f, alpha);
    glBegin(GL_LINE_LOOP);
    glVertex2f(408.0f, 378.0f);
    glVertex2f(616.0f, 378.0f);
    glVertex2f(616.0f, 390.0f);
    glVertex2f(408.0f, 390.0f);
    glEnd();

    // The filled part starts 4 units inside the outline and grows in whole units up to x = 612,
    // which leaves the same margin on the right.
    const float x = 412.0f + std::trunc(200.0f * fraction);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glBegin(GL_QUADS);
    glVertex2f(412.0f, 382.0f);
    glVertex2f(x, 382.0f);
    glVertex2f(x, 386.0f);
    glVertex2f(412.0f, 386.0f);
    glEnd();

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Replaces the 1024x768 projection, so that drawing after the bar finds the perspective one.
    setPerspective();
    glFlush();
    swapBuffers();
}

void DemoSystem::checkGLError(const std::string& callerText)
{
    const char* kind = nullptr;
    // Each call fetches and clears one pending error, so a second one is reported by a later check
    // under that caller's text.
    switch (glGetError()) {
    case GL_INVALID_ENUM:
        kind = " : GL_INVALID_ENUM";
        break;
    case GL_INVALID_VALUE:
        kind = " : GL_INVALID_VALUE";
        break;
    case GL_INVALID_OPERATION:
        kind = " : GL_INVALID_OPERATION";
        break;
    case GL_STACK_OVERFLOW:
        kind = " : GL_STACK_OVERFLOW";
        break;
    case GL_STACK_UNDERFLOW:
        kind = " : GL_STACK_UNDERFLOW";
        break;
    case GL_OUT_OF_MEMORY:
        kind = " : GL_OUT_OF_MEMORY";
        break;
    default:
        return;
    }
    writeLogPrefix(logStream()) << "OpenGL error! " << callerText << kind << "\n" << std::flush;
}

}  // namespace democore
