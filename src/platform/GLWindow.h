#pragma once
// The one top-level window with its OpenGL compatibility context (depth 24,
// stencil 8), optionally fullscreen and multisampled, and the keyboard and
// mouse state recorded from its events. Built on SDL2, which stays inside the
// .cpp: this header can be included from pure code.

#include <functional>
#include <string>
#include <utility>

#include "platform/KeyCodes.h"

struct SDL_Window;
union SDL_Event;

namespace democore {

class GLWindow {
public:
    GLWindow();
    ~GLWindow();  // kills the window if it still exists

    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Opens the window and makes its context current. samples 0 means no
    // multisampling; when the driver refuses the requested count the window is
    // created again with 2 samples ("fallback to two samples"), then without
    // ("could not initialize FSAA"). refreshRate only selects the fullscreen
    // display mode. On failure the Finnish message is logged and shown in a
    // message box (when a display exists) and false is returned.
    // Window and multisampling settings apply only here, at start.
    bool createWindow(int width, int height, int bits, bool fullscreen, bool alwaysOnTop, int samples, int refreshRate);

    // Destroys the context and the window; leaving fullscreen restores the
    // desktop mode and shows the cursor again. True also when nothing was open.
    bool kill();

    bool exists() const { return window_ != nullptr; }

    void setTitle(const std::string& text);
    // Moves a window to the middle of its display (the settings window opens there).
    void centreOnDesktop();
    void swapBuffers();

    // Drawable size in pixels as last reported (set at creation and by size events).
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isFullscreen() const { return fullscreen_; }
    bool isAlwaysOnTop() const { return alwaysOnTop_; }
    int getColorBits() const { return colorBits_; }
    int getDepthBits() const { return depthBits_; }
    // Samples per pixel the context really got (0 without multisampling).
    int getSamples() const { return samplesObtained_; }

    // Called with the new drawable size whenever the window reports a size
    // change (the viewport follows it).
    void setResizeHandler(std::function<void(int, int)> handler) { resizeHandler_ = std::move(handler); }

    // Takes at most one pending window event without waiting and handles it.
    // The pressed-key table is cleared first, so a key counts as pressed in
    // exactly the frame whose call handled its key-down. Returns true when the
    // event was the quit request (closing the window posts one).
    bool processOneMessage();

    // Handles one event as the window procedure would (clears the pressed
    // table, then updates keys, mouse, size). Returns true for the quit event.
    bool handleEvent(const SDL_Event& event);

    // Key state in virtual-key numbers (platform/KeyCodes.h). Held: the key is
    // down now. Pressed: a key-down (auto-repeat included) was handled by the
    // last processOneMessage/handleEvent call. Out-of-range codes read false.
    bool isKeyHeld(int virtualKey) const;
    bool wasKeyPressed(int virtualKey) const;
    // Reads the keyboard directly (state as of the last event pump), not the tables.
    static bool isKeyDownNow(int virtualKey);

    // Mouse in client pixels, origin top left; the wheel is the running sum of
    // the signed deltas, 120 per notch, positive away from the user.
    float getMouseX() const { return mouseX_; }
    float getMouseY() const { return mouseY_; }
    bool isLeftDown() const { return leftDown_; }
    bool isRightDown() const { return rightDown_; }
    float getWheel() const { return wheel_; }

    // Message boxes for creation failures; tests switch them off so a failure
    // under a virtual display cannot block on a box nobody clicks.
    static void setErrorBoxesEnabled(bool enabled);

    const std::string& getClassName() const { return className_; }

    // Starts SDL's video (X11, which GLEW's GLX needs) once per process and
    // keeps it: closing the last X connection makes a virtual X server reset,
    // and a window opened during the reset would be refused. Retries briefly.
    // False when there is no display.
    static bool acquireVideo();

private:
    void clearPressed();
    void fail(const std::string& text);
    bool openWindow(int samples, unsigned int flags);
    bool openWithSampleFallback(int samples, unsigned int flags);
    bool multisamplingGranted();
    void switchToFullscreen(int width, int height, int refreshRate);
    bool createContext();
    void showWindow();

    bool leftDown_ = false;
    bool rightDown_ = false;
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    float wheel_ = 0.0f;
    int colorBits_ = 32;
    int depthBits_ = 24;
    int width_ = 640;
    int height_ = 480;
    bool fullscreen_ = false;
    std::string className_ = "DemoGL";
    bool alwaysOnTop_ = false;
    bool pressed_[vk::Count] = {};
    bool held_[vk::Count] = {};

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool cursorHidden_ = false;
    int samplesObtained_ = 0;
    std::function<void(int, int)> resizeHandler_;
};

}  // namespace democore
