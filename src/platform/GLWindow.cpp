// The program window on SDL2: an OpenGL compatibility context with depth 24
// and stencil 8, windowed or fullscreen, with optional multisampling, and the
// key and mouse tables filled from its events in Windows virtual-key numbers.
// Multisampling falls back by creating the window again with fewer samples
// when the driver refuses the requested visual.

#include "platform/GLWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "platform/DisplayLoss.h"
#include "platform/DriverChoice.h"

namespace democore {

namespace {

bool errorBoxesEnabled = true;

// Windows whose context exists, oldest first. Closing the window whose
// context is current hands the thread back to the newest one left, so a
// short-lived second window (the settings window, a test's window) never
// leaves a longer-lived one without a current context.
std::vector<GLWindow*>& openContexts()
{
    // Never destroyed: a window held by a static object closes during exit.
    static auto* windows = new std::vector<GLWindow*>();
    return *windows;
}

std::string modeText(const SDL_DisplayMode& mode)
{
    std::ostringstream text;
    text << mode.w << "x" << mode.h << " " << mode.refresh_rate << " hz";
    return text.str();
}

// Exactly the requested size and refresh rate with at least 32 bits (or 4
// bytes) per pixel, in enumeration order.
bool findExactMode(int display, int width, int height, int refreshRate, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) {
            continue;
        }
        const bool deep = SDL_BITSPERPIXEL(mode.format) >= 32 || SDL_BYTESPERPIXEL(mode.format) == 4;
        if (deep && mode.w == width && mode.h == height && mode.refresh_rate == refreshRate) {
            found = mode;
            return true;
        }
    }
    return false;
}

}  // namespace

bool GLWindow::acquireVideo()
{
    static bool acquired = false;
    if (acquired) {
        return true;
    }
    const std::string driver = videoDriverHint();
    if (!driver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    }
    for (int attempt = 0; attempt < 3 && !acquired; ++attempt) {
        if (attempt > 0) {
            SDL_Delay(200);
        }
        acquired = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (acquired && SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        quitOnLostDisplay();
    }
    return acquired;
}

GLWindow::GLWindow() = default;

GLWindow::~GLWindow()
{
    kill();
}

void GLWindow::setErrorBoxesEnabled(bool enabled)
{
    errorBoxesEnabled = enabled;
}

void GLWindow::fail(const std::string& text)
{
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    logLine(line);
    // A box needs a display; without one the log line is all there is.
    if (errorBoxesEnabled && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Error", text.c_str(), nullptr);
    }
}

// One attempt at the window with the given sample count; false when the
// driver refuses it (no visual matches).
bool GLWindow::openWindow(int samples, unsigned int flags)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits_);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const GLContextRequest context = glContextRequest();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        context.embedded ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (context.majorVersion > 0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, context.majorVersion);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, context.minorVersion);
    }
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

    window_ = SDL_CreateWindow("", 0, 0, width_, height_, flags);
    if (window_ == nullptr) {
        return false;
    }
    if (samples > 0 && !multisamplingGranted()) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_SetError("no pixel format with %d samples", samples);
        return false;
    }
    return true;
}

// Windows does not refuse a window whose sample count it lacks: the
// window's context comes without multisampling. A trial context tells.
bool GLWindow::multisamplingGranted()
{
    SDL_GLContext trial = SDL_GL_CreateContext(window_);
    if (trial == nullptr) {
        return true;  // the real context's creation reports the failure
    }
    int buffers = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_DeleteContext(trial);
    return buffers > 0;
}

// Multisampling: the requested count, then 2, then none. A refused count
// shows as a window that cannot be created (no matching visual) or, on
// Windows, as a context without multisampling.
bool GLWindow::openWithSampleFallback(int samples, unsigned int flags)
{
    bool created = openWindow(samples > 0 ? samples : 0, flags);
    if (!created && samples > 0) {
        logLine(std::string("window with ") + std::to_string(samples) + " samples refused: " + SDL_GetError());
        created = samples != 2 && openWindow(2, flags);
        if (created) {
            logLine("fallback to two samples");
        } else {
            logLine("could not initialize FSAA");
            created = openWindow(0, flags);
        }
    }
    return created;
}

// The display mode closest to the request; on failure the program goes on
// as a borderless window of the requested size.
void GLWindow::switchToFullscreen(int width, int height, int refreshRate)
{
    const int display = SDL_GetWindowDisplayIndex(window_) >= 0 ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode;
    bool haveMode = findExactMode(display, width, height, refreshRate, mode);
    if (!haveMode) {
        SDL_DisplayMode wanted = {SDL_PIXELFORMAT_RGB888, width, height, refreshRate, nullptr};
        if (SDL_GetClosestDisplayMode(display, &wanted, &mode) != nullptr) {
            haveMode = true;
            logLine("no display mode " + modeText(wanted) + ", using " + modeText(mode));
        }
    }
    if (!haveMode || SDL_SetWindowDisplayMode(window_, &mode) != 0 ||
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        logLine(std::string("fullscreen switch failed: ") + SDL_GetError());
        fullscreen_ = false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    cursorHidden_ = true;
}

bool GLWindow::createContext()
{
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        logLine(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
        fail("GLWindow::createWindow(): ei voinut luoda GL-device contexia!\n");
        return false;
    }
    openContexts().push_back(this);
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logLine(std::string("SDL_GL_MakeCurrent: ") + SDL_GetError());
        fail("GLWindow::createWindow(): ei voinut aktivoida rendreing contexia\n");
        return false;
    }
    int buffers = 0;
    int got = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
    samplesObtained_ = buffers > 0 ? got : 0;
    return true;
}

// Shows the window and takes its size from the drawable, which fullscreen
// may have changed.
void GLWindow::showWindow()
{
    // Key state comes from key events in virtual-key numbers; no text input.
    SDL_StopTextInput();
    SDL_DisableScreenSaver();

    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);  // may be refused without a window manager

    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    if (drawableWidth > 0 && drawableHeight > 0) {
        width_ = drawableWidth;
        height_ = drawableHeight;
    }
    if (resizeHandler_) {
        resizeHandler_(width_, height_);
    }
}

bool GLWindow::createWindow(int width, int height, int bits, bool fullscreen, bool alwaysOnTop, int samples,
                            int refreshRate)
{
    {
        std::ostringstream line;
        line << "creating window " << width << "x" << height << "x" << bits << " fsaa = " << samples;
        logLine(line.str());
    }
    kill();  // a second call replaces the window

    width_ = width;
    height_ = height;
    colorBits_ = bits;
    fullscreen_ = fullscreen;
    alwaysOnTop_ = alwaysOnTop;
    samplesObtained_ = 0;

    // The video subsystem stands in for the window class registration.
    if (!acquireVideo()) {
        logLine(std::string("SDL video: ") + SDL_GetError());
        fail("GLWindow::createWindow(): " + className_ + " luokan rekisteröinti epäonnistui!\n");
        return false;
    }

    if (width <= 0 || height <= 0) {
        fail("GLWindow::createWindow(): haettua resoluutiota ei tueta!\n");
        kill();
        return false;
    }

    unsigned int flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else if (alwaysOnTop) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }

    if (!openWithSampleFallback(samples, flags)) {
        logLine(std::string("SDL_CreateWindow: ") + SDL_GetError());
        fail("GLWindow::createWindow(): ei voinut luoda ikkunaa!\n");
        kill();
        return false;
    }
    if (fullscreen) {
        switchToFullscreen(width, height, refreshRate);
    }
    if (!createContext()) {
        kill();
        return false;
    }
    showWindow();
    return true;
}

bool GLWindow::kill()
{
    if (context_ != nullptr) {
        std::vector<GLWindow*>& windows = openContexts();
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
        const bool wasCurrent = SDL_GL_GetCurrentContext() == context_;
        if (wasCurrent) {
            SDL_GL_MakeCurrent(window_, nullptr);
        }
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (wasCurrent && !windows.empty()) {
            SDL_GL_MakeCurrent(windows.back()->window_, windows.back()->context_);
        }
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);  // leaves the fullscreen mode
        window_ = nullptr;
    }
    if (cursorHidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorHidden_ = false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_EnableScreenSaver();
    }
    return true;
}

void GLWindow::setTitle(const std::string& text)
{
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, text.c_str());
    }
}

void GLWindow::centreOnDesktop()
{
    if (window_ != nullptr) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void GLWindow::swapBuffers()
{
    if (window_ != nullptr) {
        SDL_GL_SwapWindow(window_);
    }
}

void GLWindow::clearPressed()
{
    for (bool& key : pressed_) {
        key = false;
    }
}

bool GLWindow::processOneMessage()
{
    clearPressed();
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return false;
    }
    // SDL queues every mouse movement where Windows merges them; take a run of
    // them as one, or one event per frame would fall behind the mouse.
    if (event.type == SDL_MOUSEMOTION) {
        SDL_Event next;
        while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
               next.type == SDL_MOUSEMOTION) {
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        }
    }
    return handleEvent(event);
}

bool GLWindow::handleEvent(const SDL_Event& event)
{
    clearPressed();
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // Closing posts the quit request, seen by a later call.
            if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && !SDL_HasEvent(SDL_QUIT)) {
                SDL_Event quit;
                SDL_zero(quit);
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
                break;
            }
            int w = event.window.data1;
            int h = event.window.data2;
            if (window_ != nullptr) {
                SDL_GL_GetDrawableSize(window_, &w, &h);
            }
            if (w > 0 && h > 0) {
                width_ = w;
                height_ = h;
                if (resizeHandler_) {
                    resizeHandler_(width_, height_);
                }
            }
        }
        break;
    case SDL_KEYDOWN: {
        const int key = sdlKeyToVirtualKey(event.key.keysym.sym, event.key.keysym.scancode);
        // Alt, F10 and keys pressed with the left Alt are system keys: not
        // recorded. AltGr (right Alt) combinations type characters and count.
        const bool system = key == vk::Menu || key == vk::F10 || (event.key.keysym.mod & KMOD_LALT) != 0;
        if (key > 0 && key < vk::Count && !system) {
            pressed_[key] = true;
            held_[key] = true;
        }
        break;
    }
    case SDL_KEYUP: {
        // Every release clears the held state, also of keys released while
        // Alt is down, so no key stays stuck.
        const int key = sdlKeyToVirtualKey(event.key.keysym.sym, event.key.keysym.scancode);
        if (key > 0 && key < vk::Count) {
            held_[key] = false;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        mouseX_ = static_cast<float>(event.motion.x);
        mouseY_ = static_cast<float>(event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            leftDown_ = true;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            rightDown_ = true;
        } else {
            break;
        }
        mouseX_ = static_cast<float>(event.button.x);
        mouseY_ = static_cast<float>(event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            leftDown_ = false;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            rightDown_ = false;
        }
        break;
    case SDL_MOUSEWHEEL: {
        float delta = event.wheel.preciseY;
        if (delta == 0.0f) {
            delta = static_cast<float>(event.wheel.y);
        }
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            delta = -delta;
        }
        wheel_ += delta * 120.0f;
        break;
    }
    default:
        break;
    }
    return false;
}

bool GLWindow::isKeyHeld(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < vk::Count && held_[virtualKey];
}

bool GLWindow::wasKeyPressed(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < vk::Count && pressed_[virtualKey];
}

bool GLWindow::isKeyDownNow(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= vk::Count) {
        return false;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr) {
        return false;
    }
    // The side-specific codes name one physical key each.
    switch (virtualKey) {
    case vk::LeftShift:
        return state[SDL_SCANCODE_LSHIFT] != 0;
    case vk::RightShift:
        return state[SDL_SCANCODE_RSHIFT] != 0;
    case vk::LeftControl:
        return state[SDL_SCANCODE_LCTRL] != 0;
    case vk::RightControl:
        return state[SDL_SCANCODE_RCTRL] != 0;
    case vk::LeftMenu:
        return state[SDL_SCANCODE_LALT] != 0;
    case vk::RightMenu:
        return state[SDL_SCANCODE_RALT] != 0;
    default:
        break;
    }
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] != 0 &&
            sdlKeyToVirtualKey(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)), scancode) == virtualKey) {
            return true;
        }
    }
    return false;
}

}  // namespace democore
