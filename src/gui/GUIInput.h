#pragma once
// The GUI's view of the mouse and keyboard: one snapshot per frame with the
// button edges and the one typed key, taken from the window by
// updateGUIInput(). Key state (Shift, Control, Delete) is read through a
// replaceable source so the GUI logic runs in tests without a window.

#include <vector>

namespace demogui {

struct GUIInput {
    int mouseX = 0;
    int mouseY = 0;
    int previousMouseX = 0;
    int previousMouseY = 0;
    float wheel = 0.0f;
    float previousWheel = 0.0f;
    bool leftHeld = false;
    bool rightHeld = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool leftReleased = false;
    bool rightReleased = false;
    bool keyTyped = false;
    int typedKey = 0;
    int screenWidth = 1024;
    int screenHeight = 768;

    // Whole wheel notches (120 each) since the previous frame.
    int wheelNotches() const { return static_cast<int>((wheel - previousWheel) / 120.0f); }
    int mouseDeltaX() const { return mouseX - previousMouseX; }
};

// Raw device state of one frame, as the window reports it.
struct GUIRawInput {
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float wheel = 0.0f;
    bool leftDown = false;
    bool rightDown = false;
    int screenHeight = 0;  // 0: keep the present height
};

// Where the GUI reads key state from (virtual-key numbers).
class GUIKeySource {
public:
    virtual ~GUIKeySource() = default;
    virtual bool isHeld(int virtualKey) const = 0;
    virtual bool wasPressed(int virtualKey) const = 0;
};

GUIInput& getGUIInput();

// Every frame: the snapshot from the demo window (nothing without a window).
void updateGUIInput();
// The same step from given device state; the typed key comes from the key source.
void updateGUIInputFrom(const GUIRawInput& raw);

// The codes that count as typed keys, in the order they are checked (the
// last one pressed in this order wins).
const std::vector<int>& typedKeyCodes();

// Null restores the demo window's key state.
void setGUIKeySource(const GUIKeySource* source);
bool guiKeyHeld(int virtualKey);
bool guiKeyPressed(int virtualKey);

}  // namespace demogui
