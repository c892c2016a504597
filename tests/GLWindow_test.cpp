// The window's key and mouse tables, fed with SDL events directly (no
// display), and window creation failing cleanly without a display.

#include "platform/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "ScopedGlobals.h"
#include "base/Log.h"

namespace {

using democore::GLWindow;
namespace vk = democore::vk;

// Feeds hand-made SDL events to handleEvent on a GLWindow that was never created, then reads the
// key, mouse and wheel state back. The builders zero the whole event and fill in a few fields, so
// a test depends on no leftover data. Every test has its own window and starts from clean state,
// but inside a test the order counts: a press lasts until the next event and wheel turns add up.
// The creation test takes another path, calling createWindow with the display variables overridden
// and checking the result and the log.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    // Derived from the type so that the two cannot disagree: anything other than SDL_KEYDOWN is
    // marked as released.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event motionEvent(int x, int y)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event wheelEvent(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEWHEEL;
    // The cast drops fractions, so 0.5 would give y = 0 beside preciseY = 0.5. The tests pass
    // whole notches, where both fields agree.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = direction;
    return event;
}

const SDL_Event tabDown = keyEvent(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
const SDL_Event tabUp = keyEvent(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB);

TEST(GLWindowKeys, PressedLastsUntilTheNextEventHeldUntilRelease)
{
    GLWindow window;
    // False means that the loop goes on; of the events sent here, only SDL_QUIT is expected to
    // return true.
    EXPECT_FALSE(window.handleEvent(tabDown));
    EXPECT_TRUE(window.wasKeyPressed(vk::Tab));
    EXPECT_TRUE(window.isKeyHeld(vk::Tab));

    // Any other event ends the press; the key stays held.
    window.handleEvent(motionEvent(5, 6));
    EXPECT_FALSE(window.wasKeyPressed(vk::Tab));
    EXPECT_TRUE(window.isKeyHeld(vk::Tab));

    // A second key-down (auto-repeat included) counts as a new press.
    window.handleEvent(tabDown);
    EXPECT_TRUE(window.wasKeyPressed(vk::Tab));

    window.handleEvent(tabUp);
    // The key-up is itself a later event, so it ends the press as well as the hold.
    EXPECT_FALSE(window.wasKeyPressed(vk::Tab));
    EXPECT_FALSE(window.isKeyHeld(vk::Tab));
}

TEST(GLWindowKeys, PerFrameMessageCallClearsPressedEvenWithoutEvents)
{
    GLWindow window;  // no window, no SDL: nothing queued
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    ASSERT_TRUE(window.wasKeyPressed(vk::Right));
    // Nothing is queued, so no event can end the press; the call itself has to do it. The key
    // stays held because no key-up came.
    EXPECT_FALSE(window.processOneMessage());
    EXPECT_FALSE(window.wasKeyPressed(vk::Right));
    EXPECT_TRUE(window.isKeyHeld(vk::Right));
}

TEST(GLWindowKeys, BothShiftKeysAreShiftAndAltKeysAreNotRecorded)
{
    GLWindow window;
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT));
    EXPECT_TRUE(window.isKeyHeld(vk::Shift));
    window.handleEvent(keyEvent(SDL_KEYUP, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    EXPECT_FALSE(window.isKeyHeld(vk::Shift));

    // Alt, F10 and Alt combinations are system keys.
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    EXPECT_FALSE(window.isKeyHeld(vk::Menu));
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT));
    EXPECT_FALSE(window.wasKeyPressed(vk::F4));
    // This event carries no modifier, so F10 is kept out for its own sake and not because of Alt.
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10));
    EXPECT_FALSE(window.isKeyHeld(vk::F10));

    // A key released while Alt is down does not stay stuck.
    window.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    ASSERT_TRUE(window.isKeyHeld(vk::A));
    // With Alt in its modifiers this key-up is a system key too. If it were skipped like the
    // key-downs above, A would stay held.
    window.handleEvent(keyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_LALT));
    EXPECT_FALSE(window.isKeyHeld(vk::A));

    // One code below zero and one past 255: both queries must answer false instead of indexing
    // outside the table.
    EXPECT_FALSE(window.isKeyHeld(-1));
    EXPECT_FALSE(window.wasKeyPressed(256));
}

TEST(GLWindowMouse, PositionButtonsAndWheel)
{
    GLWindow window;
    window.handleEvent(motionEvent(100, 50));
    EXPECT_EQ(100.0f, window.getMouseX());
    EXPECT_EQ(50.0f, window.getMouseY());

    window.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8));
    EXPECT_TRUE(window.isLeftDown());
    // The press carries its own position, so x goes from 100 to 7 without a motion event.
    EXPECT_EQ(7.0f, window.getMouseX());
    window.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9, 10));
    EXPECT_TRUE(window.isRightDown());
    EXPECT_EQ(10.0f, window.getMouseY());
    // Released at 0,0, unlike the last press at 9,10, so that a release that moved the mouse would
    // show.
    window.handleEvent(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0));
    EXPECT_FALSE(window.isLeftDown());
    EXPECT_TRUE(window.isRightDown());
    EXPECT_EQ(9.0f, window.getMouseX());  // releases do not move the mouse

    window.handleEvent(wheelEvent(1));
    window.handleEvent(wheelEvent(1));
    // A notch counts 120 and the total is kept: 2 * 120 = 240, then 240 - 3 * 120 = -120. The
    // flipped -1 below counts as +1 and brings it back to 0.
    EXPECT_EQ(240.0f, window.getWheel());
    window.handleEvent(wheelEvent(-3));
    EXPECT_EQ(-120.0f, window.getWheel());
    // A flipped wheel (natural scrolling) still counts away from the user as positive.
    window.handleEvent(wheelEvent(-1, SDL_MOUSEWHEEL_FLIPPED));
    EXPECT_EQ(0.0f, window.getWheel());
}

TEST(GLWindowEvents, QuitEventEndsTheLoop)
{
    GLWindow window;
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    EXPECT_TRUE(window.handleEvent(quit));
    // The quit answer belongs to that one event; the next event returns false again.
    EXPECT_FALSE(window.handleEvent(tabDown));
}

TEST(GLWindowCreation, WithoutDisplayFailsWithLogLineAndNoBox)
{
    const testsupport::ScopedEnv display("DISPLAY", nullptr);
    const testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const testsupport::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);  // the window's own choice (X11) is tested

    std::ostringstream log;
    // Declared after the stream and before the window, so it is destroyed while the stream still
    // exists and after the window is gone.
    const testsupport::ScopedLog redirected(log);
    GLWindow window;
    EXPECT_FALSE(window.createWindow(640, 480, 32, false, false, 0, 0));
    EXPECT_FALSE(window.exists());
    EXPECT_NE(std::string::npos, log.str().find("creating window 640x480x32 fsaa = 0"));
    // The text is compared byte for byte, so this file's encoding of the accented letters must
    // match that of the logged message.
    EXPECT_NE(std::string::npos, log.str().find("GLWindow::createWindow(): DemoGL luokan rekisteröinti epäonnistui!"));
}

}  // namespace
