// Maps SDL keys onto Windows virtual-key numbers, the key numbers the rest of
// the program uses.

#include "platform/KeyCodes.h"

#include <SDL_keyboard.h>

namespace democore {

namespace {

// Keys by position, as on a US keyboard; used when the layout's key code says
// nothing Windows would (non-ASCII punctuation of other layouts).
int scancodeToVirtualKey(int scancode)
{
    // SDL numbers these positions consecutively, so the distance from A carries over:
    // SDL_SCANCODE_C is 2 past A and gives 65 + 2 = 67, 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return vk::A + (scancode - SDL_SCANCODE_A);
    }
    // Scancodes run 1 to 9 and then 0, so zero cannot join this range and has its own case below.
    // The 3 key gives '1' + 2 = 51.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return vk::Key0;
    case SDL_SCANCODE_MINUS:
        return vk::OemMinus;
    case SDL_SCANCODE_EQUALS:
        return vk::OemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
        return vk::Oem4;
    case SDL_SCANCODE_RIGHTBRACKET:
        return vk::Oem6;
    case SDL_SCANCODE_BACKSLASH:
        return vk::Oem5;
    // Shares a code with the US backslash position above, so callers cannot tell the two apart.
    case SDL_SCANCODE_NONUSHASH:
        return vk::Oem5;
    case SDL_SCANCODE_SEMICOLON:
        return vk::Oem1;
    case SDL_SCANCODE_APOSTROPHE:
        return vk::Oem7;
    case SDL_SCANCODE_GRAVE:
        return vk::Oem3;
    case SDL_SCANCODE_COMMA:
        return vk::OemComma;
    case SDL_SCANCODE_PERIOD:
        return vk::OemPeriod;
    case SDL_SCANCODE_SLASH:
        return vk::Oem2;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return vk::Oem102;
    default:
        return 0;
    }
}

}  // namespace

// The layout's key code decides first, and the position counts only when no range or case here
// matches. On a French layout the key at the US Q position reports SDLK_a and gives 65. The German
// u-umlaut has no case, so its position, the US left bracket, gives Oem4 (219).
int sdlKeyToVirtualKey(int sdlKeycode, int sdlScancode)
{
    const int key = sdlKeycode;
    // SDL letter key codes are lower-case ASCII while virtual keys use the upper-case values:
    // SDLK_c is 99 and gives 65 + (99 - 97) = 67.
    if (key >= SDLK_a && key <= SDLK_z) {
        return vk::A + (key - SDLK_a);
    }
    // Key codes follow ASCII, so unlike the scancodes they have 0 before 1 and one range covers
    // all ten digits.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return vk::Key0 + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return vk::F1 + (key - SDLK_F1);
    }
    // SDL's F13 to F24 do not follow directly on F12, so they need a range of their own. F13 gives
    // 112 + 12 = 124 and F24 gives 135.
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return vk::F1 + 12 + (key - SDLK_F13);
    }
    // The keypad also runs 1 to 9 before 0, hence the extra 1 here and the separate case for
    // SDLK_KP_0. Keypad 3 gives 96 + 1 + 2 = 99.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return vk::Numpad0 + 1 + (key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return vk::Backspace;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_CLEAR:
        return vk::Clear;
    case SDLK_RETURN:
        return vk::Return;
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_RETURN2:
        return vk::Return;
    case SDLK_LSHIFT:
        return vk::Shift;
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
        return vk::Control;
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
        return vk::Menu;
    case SDLK_RALT:
        return vk::Menu;
    case SDLK_MODE:
        return vk::Menu;  // AltGr on some layouts
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::CapsLock;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::PageUp;
    case SDLK_PAGEDOWN:
        return vk::PageDown;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_PRINTSCREEN:
        return vk::PrintScreen;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_LGUI:
        return vk::LeftWindows;
    case SDLK_RGUI:
        return vk::RightWindows;
    case SDLK_APPLICATION:
        return vk::Apps;
    case SDLK_KP_0:
        return vk::Numpad0;
    case SDLK_KP_MULTIPLY:
        return vk::Multiply;
    case SDLK_KP_PLUS:
        return vk::Add;
    case SDLK_KP_MINUS:
        return vk::Subtract;
    case SDLK_KP_PERIOD:
        return vk::Decimal;
    case SDLK_KP_DECIMAL:
        return vk::Decimal;
    case SDLK_KP_COMMA:
        return vk::Separator;
    case SDLK_KP_DIVIDE:
        return vk::Divide;
    case SDLK_NUMLOCKCLEAR:
        return vk::NumLock;
    case SDLK_SCROLLLOCK:
        return vk::ScrollLock;
    // Punctuation goes by the layout before the position: the German minus key sits at the US
    // slash position, yet gives OemMinus, not Oem2.
    case SDLK_SEMICOLON:
        return vk::Oem1;
    case SDLK_EQUALS:
        return vk::OemPlus;
    // Layouts with an unshifted plus key report this code. Without the case, the German one would
    // fall back to its US position and give Oem6.
    case SDLK_PLUS:
        return vk::OemPlus;
    case SDLK_COMMA:
        return vk::OemComma;
    case SDLK_MINUS:
        return vk::OemMinus;
    case SDLK_PERIOD:
        return vk::OemPeriod;
    case SDLK_SLASH:
        return vk::Oem2;
    case SDLK_BACKQUOTE:
        return vk::Oem3;
    case SDLK_LEFTBRACKET:
        return vk::Oem4;
    case SDLK_BACKSLASH:
        return vk::Oem5;
    case SDLK_RIGHTBRACKET:
        return vk::Oem6;
    case SDLK_QUOTE:
        return vk::Oem7;
    case SDLK_LESS:
        return vk::Oem102;
    default:
        break;
    }
    // Also catches letters outside ASCII: a key reporting a Cyrillic letter gets the Latin letter
    // of its US position.
    return scancodeToVirtualKey(sdlScancode);
}

}  // namespace democore
