// The system services: window and GL start-up, projection shortcuts, keys,
// the demo clock fed by the music position, music control, loading bar,
// GL error reporting and the frames-per-second figure.

#include "core/DemoSystem.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <GL/glew.h>
#include <GL/glu.h>

#include "core/ClockSource.h"
#include "core/DemoContext.h"
#include "core/Log.h"

namespace democore {

namespace {

// Millisecond tick used during playback.
class TickClock : public ClockSource {
public:
    std::uint32_t now() override
    {
        using namespace std::chrono;
        // steady_clock counts from an arbitrary point and ignores changes to the system time, so
        // only differences between ticks mean anything. The cast keeps the low 32 bits, which wrap
        // after about 49.7 days.
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// Windows virtual-key numbers.
constexpr int keyShift = 16;
constexpr int keyTab = 9;
constexpr int keyLeft = 37;
constexpr int keyRight = 39;
// The virtual-key number of a letter is its uppercase ASCII code, so a character literal serves; a
// lowercase one would name a different key.
constexpr int keyJ = 'J';
constexpr int keyS = 'S';

}  // namespace

struct DemoSystem::Platform {
    TickClock tick;
};

DemoSystem& getDemoSystem()
{
    // Built on the first call and destroyed at program exit, so every caller shares one clock and
    // one set of flags.
    static DemoSystem instance;
    return instance;
}

// The timer receives the address of the tick inside platform. Members are initialised in
// declaration order, so platform has to be declared before timer in the class.
DemoSystem::DemoSystem() : platform(std::make_unique<Platform>()), timer(&platform->tick) {}

// Defaulted here, where Platform is a complete type, because unique_ptr needs that to delete it.
DemoSystem::~DemoSystem() = default;

void DemoSystem::init()
{
    loadingTotal = loadingDone = 0;
    frameCount = lastTime = accumulatedTime = 0;
    fps = 0.0f;
    musicAudible = true;
}

bool DemoSystem::initGraphics(const GraphicsSettings& settings)
{
    logLine("sound loaded, creating window");
    graphicsError = "no window system available";
    logLine("ERROR! could not create window!\n");
    logLine("ERROR! could not create window!\n");
    (void)settings;
    return false;
}

void DemoSystem::update()
{
    // The timer goes first because updateFps reads the time it has just set.
    timer.update(getSongPosition(), getSongLength());
    updateFps();
}

void DemoSystem::updateFps()
{
    const int now = timer.getTime();
    // A seek back makes the difference negative; the absolute value keeps the accumulated time
    // from shrinking.
    const int delta = std::abs(now - lastTime);
    lastTime = now;
    ++frameCount;
    accumulatedTime += delta;
    // The figure is renewed only after more than 1000 ms of demo time: 59 frames of 17 ms add up
    // to 1003 ms and give 59 / 1003 * 1000 = 58.8. The test also keeps the divisor above zero.
    if (accumulatedTime > 1000) {
        fps = static_cast<float>(frameCount) / static_cast<float>(accumulatedTime) * 1000.0f;
        frameCount = 0;
        accumulatedTime = 0;
    }
}

void DemoSystem::handleKeys(DemoContext& demo)
{
    if (!developerMode)
        return;
    const int step = isKeyHeld(keyShift) ? 2 : 1000;
    if (isKeyHeld(keyLeft))
        seekBy(-step);
    if (isKeyHeld(keyRight))
        seekBy(step);
    // J has two halves: the time jumps here, then the demo's own key handler below reloads the
    // script and re-initialises the scenes, unless Control is down.
    if (wasKeyPressed(keyJ))
        jumpToJumpTime();
    if (wasKeyPressed(keyS))
        toggleMute();
    if (wasKeyPressed(keyTab))
        gui = !gui;
    demo.handleDeveloperKeys();
}

bool DemoSystem::processWindowMessage()
{
    return true;
}

void DemoSystem::setTitle(const std::string&) {}

void DemoSystem::swapBuffers() {}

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
    // Bottom and top are swapped compared with setOrtho, so y grows downwards from the top left
    // corner in viewport pixels, as the debug lines expect.
    glOrtho(0.0, viewport.getWidth(), viewport.getHeight(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DemoSystem::setPerspective()
{
    viewport.applyPerspective();
}

bool DemoSystem::isKeyHeld(int) const
{
    return false;
}

bool DemoSystem::wasKeyPressed(int) const
{
    return false;
}

GLWindow* DemoSystem::getWindow() const
{
    return nullptr;
}

bool DemoSystem::loadSong(const std::string&)
{
    musicAudible = true;
    return true;
}

void DemoSystem::startSong()
{
    timer.restart();
}

void DemoSystem::pauseSong() {}

void DemoSystem::setPaused(bool flag)
{
    timer.setPaused(flag);
}

void DemoSystem::seekBy(int ms)
{
    timer.seekBy(ms);
}

void DemoSystem::jumpToJumpTime()
{
    timer.seekTo(jumpTime);
}

void DemoSystem::toggleMute()
{
    musicAudible = !musicAudible;
}

void DemoSystem::setSoundEnabled(bool flag)
{
    // A request to switch sound on has no effect while soundAllowed is false; switching off always
    // works.
    soundEnabled = flag && soundAllowed;
}

void DemoSystem::releaseSound() {}

int DemoSystem::getSongPosition() const
{
    return 0;
}

int DemoSystem::getSongLength() const
{
    return 0;
}

void DemoSystem::useVirtualClock()
{
    virtualClockOn = true;
    timer.setClock(&virtualClock);
}

void DemoSystem::drawLoadingBar()
{
    // Without a total there is no progress to show, and the fraction below would divide by zero.
    if (loadingTotal <= 0)
        return;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setOrtho(1024.0f, 768.0f);
    // Must follow the clear, since glClear leaves the depth buffer untouched while depth writes
    // are masked.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const float fraction = static_cast<float>(loadingDone) / static_cast<float>(loadingTotal);
    // The ninth power keeps the bar nearly opaque until late, then fades it out: alpha is 0.998 at
    // half, 0.61 at nine tenths and 0 when done.
    const float alpha = 1.0f - std::pow(fraction, 9.0f);

    glColor4f(0.4f, 0.4f, 0.4f, alpha);
    glBegin(GL_LINE_LOOP);
    glVertex2f(408.0f, 378.0f);
    glVertex2f(616.0f, 378.0f);
    glVertex2f(616.0f, 390.0f);
    glVertex2f(408.0f, 390.0f);
    glEnd();

    // The fill grows in whole units from 412 to at most 612, leaving a gap of 4 inside the frame.
    // With 3 of 7 loaded, 200 * 0.4286 = 85.7 is cut to 85, so x is 497.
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
    // setOrtho replaced the projection, so the perspective one is put back for whatever draws
    // next.
    setPerspective();
    glFlush();
    swapBuffers();
}

void DemoSystem::checkGLError(const std::string& callerText)
{
    const char* kind = nullptr;
    // glGetError returns one recorded error and clears it, so a call reports at most one. No error
    // takes the default branch, which is why kind is never null at the log line.
    switch (glGetError()) {
    case GL_INVALID_ENUM: kind = " : GL_INVALID_ENUM"; break;
    case GL_INVALID_VALUE: kind = " : GL_INVALID_VALUE"; break;
    case GL_INVALID_OPERATION: kind = " : GL_INVALID_OPERATION"; break;
    case GL_STACK_OVERFLOW: kind = " : GL_STACK_OVERFLOW"; break;
    case GL_STACK_UNDERFLOW: kind = " : GL_STACK_UNDERFLOW"; break;
    case GL_OUT_OF_MEMORY: kind = " : GL_OUT_OF_MEMORY"; break;
    default: return;
    }
    writeLogPrefix(logStream()) << "OpenGL error! " << callerText << kind << "\n" << std::flush;
}

}  // namespace democore
