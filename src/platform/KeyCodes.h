#pragma once
// Key numbers used everywhere above the platform layer: the Windows
// virtual-key codes (0..255). The window layer maps SDL keys onto them, so the
// demo, the GUI and the scenes compare against these constants only.

namespace democore {
namespace vk {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;  // Alt
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int PrintScreen = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Key0 = 48;  // '0'..'9' are 48..57
constexpr int Key9 = 57;
constexpr int A = 65;  // 'A'..'Z' are 65..90
constexpr int J = 74;
constexpr int S = 83;
constexpr int Z = 90;
constexpr int LeftWindows = 91;
constexpr int RightWindows = 92;
constexpr int Apps = 93;
constexpr int Numpad0 = 96;  // 96..105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Separator = 108;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;  // F1..F24 are 112..135
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F9 = 120;
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
constexpr int LeftShift = 160;
constexpr int RightShift = 161;
constexpr int LeftControl = 162;
constexpr int RightControl = 163;
constexpr int LeftMenu = 164;
constexpr int RightMenu = 165;
constexpr int Oem1 = 186;       // ;:
constexpr int OemPlus = 187;    // =+
constexpr int OemComma = 188;   // ,<
constexpr int OemMinus = 189;   // -_
constexpr int OemPeriod = 190;  // .>
constexpr int Oem2 = 191;       // /?
constexpr int Oem3 = 192;       // `~
constexpr int Oem4 = 219;       // [{
constexpr int Oem5 = 220;       // backslash |
constexpr int Oem6 = 221;       // ]}
constexpr int Oem7 = 222;       // '"
constexpr int Oem102 = 226;     // the extra key beside left Shift on ISO keyboards

constexpr int Count = 256;

}  // namespace vk

// The virtual-key code for an SDL key (SDL_Keycode and SDL_Scancode values,
// passed as ints so this header stays free of SDL). Letters and digits follow
// the keyboard layout like Windows does; keys without a layout meaning
// (punctuation of non-US layouts) fall back to the US key at the same
// position. Both Shift keys give Shift (16), both Control keys Control (17),
// both Alt keys Menu (18), as in Windows key messages. 0 for unknown keys.
int sdlKeyToVirtualKey(int sdlKeycode, int sdlScancode);

}  // namespace democore
