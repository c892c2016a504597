#pragma once
// Which of SDL's video and audio drivers to use on this system, decided
// before each subsystem starts. The system's form lives in
// DriverChoicePosix.cpp and DriverChoiceWindows.cpp.

#include <string>

namespace democore {

// SDL's audio driver hint ("pulseaudio", "pipewire,pulseaudio", "dummy" when
// nothing can play), or empty to leave SDL its own choice.
std::string soundDriverHint();

// SDL's video driver hint ("x11"), or empty to leave SDL its own choice. The
// environment's SDL_VIDEODRIVER still wins over it.
std::string videoDriverHint();

}  // namespace democore
