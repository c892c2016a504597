#pragma once
// Which of SDL's video and audio drivers to use on this system, decided
// before each subsystem starts, and which kind of OpenGL context to ask for. The system's form lives in
// DriverChoicePosix.cpp, DriverChoiceWindows.cpp and DriverChoiceWeb.cpp.

#include <string>

namespace democore {

// SDL's audio driver hint ("pulseaudio", "pipewire,pulseaudio", "dummy" when
// nothing can play), or empty to leave SDL its own choice.
std::string soundDriverHint();

// SDL's video driver hint ("x11"), or empty to leave SDL its own choice. The
// environment's SDL_VIDEODRIVER still wins over it.
std::string videoDriverHint();

// The OpenGL context the window asks SDL for: natively the compatibility
// profile of any version (version 0); in a browser OpenGL ES 3.0, i.e.
// WebGL 2, with emscripten's emulation of the fixed-function pipeline.
struct GLContextRequest {
    bool embedded = false;  // OpenGL ES rather than the compatibility profile
    int majorVersion = 0;
    int minorVersion = 0;
};
GLContextRequest glContextRequest();

// Whether SDL's audio callback runs on a thread of its own, so that the
// program may wait for it: natively yes; in a browser it runs on the page's
// one thread between frames, and a wait for it would wait in vain.
bool audioCallbackHasOwnThread();

// How many device buffers late the audio callback may come while the output
// keeps playing what it holds: natively one; in a browser the callback waits
// for the page's thread, which a frame can hold for longer.
int audioCallbackJitterBuffers();

}  // namespace democore
