#pragma once
// The one pattern for the program's process-wide managers and systems: one
// instance each, made on first use and never destroyed. Their members own
// OpenGL names, the window, spline and sync records that other managers
// point into; destroyed by exit() they would call into a window system and a
// context that are already gone, in an order nobody chose. What must be let
// go at the end (the window, the sound output) is let go explicitly by the
// production's teardown; the sound output alone is created and closed by
// hand (Sound::create and close), because the device must stop before the
// song it plays is freed.

namespace democore {

template <class T>
T& processWide()
{
    static T* const instance = new T();
    return *instance;
}

}  // namespace democore
