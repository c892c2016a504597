// SDL keys to Windows virtual-key numbers.

#include "platform/KeyCodes.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

using namespace democore;

// Checks the translation from an SDL key, given as keycode and scancode, to a Windows virtual-key
// number. A table of known keys fixes exact results, and a sweep over all scancodes checks that
// the results stay within range. The function is called directly and the tests share no state.
TEST(KeyCodes, MapsSdlKeysToVirtualKeys)
{
    // The keycode is what the layout says the key types, the scancode is its physical position.
    // Having both in a row lets a case make them disagree.
    struct Case {
        int keycode;
        int scancode;
        int virtualKey;
    };
    // Letters and digits expect the ASCII code of the capital or digit, so SDLK_a (97) becomes 65.
    // Left and right Shift or Ctrl share a number, as do both Enter keys, and an unknown key gives
    // 0.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_j, SDL_SCANCODE_J, 74},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        // A layout-dependent letter follows the layout (AZERTY: the Q position types A).
        {SDLK_a, SDL_SCANCODE_Q, 65},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F2, SDL_SCANCODE_F2, 113},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
        // A non-ASCII key of a Nordic layout (ö) falls back to its US position (;).
        {0xF6, SDL_SCANCODE_SEMICOLON, 186},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.virtualKey, sdlKeyToVirtualKey(c.keycode, c.scancode)) << "keycode " << c.keycode;
    }
}

TEST(KeyCodes, EveryMappedCodeFitsTheKeyTables)
{
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // The macro sets a high bit on the scancode, so position A gives 0x40000004 and not
        // SDLK_a. Letter positions therefore arrive with a keycode that is no letter.
        const int key = sdlKeyToVirtualKey(SDL_SCANCODE_TO_KEYCODE(scancode), scancode);
        EXPECT_GE(key, 0);
        // Count is the first number out of range. 0, the result for an unknown key, is allowed.
        EXPECT_LT(key, vk::Count);
    }
}

}  // namespace
