// The per-frame mouse and key snapshot of the developer GUI and its key source.

#include "gui/GUIInput.h"

#include "platform/GLWindow.h"
#include "render/DemoSystem.h"

namespace demogui {

namespace {

// Holds the one snapshot of mouse and typed key that the GUI reads through getGUIInput().
// updateGUIInput() copies the window's state into a GUIRawInput, and updateGUIInputFrom() derives
// the button edges by comparing it with the held flags of the previous call. Update once per
// frame: a second call with the same state would clear the edges and the mouse movement.
GUIInput input;
// Not owned; the source must live until it is replaced or reset to null.
const GUIKeySource* keySource = nullptr;

std::vector<int> buildTypedKeyCodes()
{
    std::vector<int> codes;
    for (int code = 'A'; code <= 'Z'; ++code)
        codes.push_back(code);
    for (int code = '0'; code <= '9'; ++code)
        codes.push_back(code);
    // Backspace, enter, page keys, end, home, arrows, insert, delete, space,
    // then a few codes no key sends.
    const int rest[] = {8, 13, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 32, 46, 44, 59, 45, 33, 63};
    codes.insert(codes.end(), std::begin(rest), std::end(rest));
    return codes;
}

}  // namespace

GUIInput& getGUIInput()
{
    return input;
}

const std::vector<int>& typedKeyCodes()
{
    static const std::vector<int> codes = buildTypedKeyCodes();
    return codes;
}

void updateGUIInputFrom(const GUIRawInput& raw)
{
    // The old values must be saved before the new ones overwrite them, or deltas and wheel notches
    // would be zero.
    input.previousMouseX = input.mouseX;
    input.previousMouseY = input.mouseY;
    input.previousWheel = input.wheel;
    input.mouseX = static_cast<int>(raw.mouseX);
    input.mouseY = static_cast<int>(raw.mouseY);
    input.wheel = raw.wheel;

    // Edges are worked out before the held flags change. On the first frame down, leftHeld is
    // still false and leftPressed becomes true; on the next frame it is false again.
    input.rightPressed = raw.rightDown && !input.rightHeld;
    input.leftPressed = raw.leftDown && !input.leftHeld;
    input.rightReleased = !raw.rightDown && input.rightHeld;
    input.leftReleased = !raw.leftDown && input.leftHeld;
    input.leftHeld = raw.leftDown;
    input.rightHeld = raw.rightDown;

    // Only the height is refreshed here; GUIManager::draw() updates both sizes.
    if (raw.screenHeight > 0)
        input.screenHeight = raw.screenHeight;

    input.keyTyped = false;
    input.typedKey = 0;
    // There is no early exit: if A and Enter are pressed in the same frame, 13 comes later in the
    // table and wins.
    for (int code : typedKeyCodes()) {
        if (guiKeyPressed(code)) {
            input.keyTyped = true;
            input.typedKey = code;
        }
    }
}

void updateGUIInput()
{
    const democore::GLWindow* window = democore::getDemoSystem().getWindow();
    if (!window || !window->exists())
        return;
    GUIRawInput raw;
    raw.mouseX = window->getMouseX();
    raw.mouseY = window->getMouseY();
    raw.wheel = window->getWheel();
    raw.leftDown = window->isLeftDown();
    raw.rightDown = window->isRightDown();
    raw.screenHeight = window->getHeight();
    updateGUIInputFrom(raw);
}

void setGUIKeySource(const GUIKeySource* source)
{
    keySource = source;
}

bool guiKeyHeld(int virtualKey)
{
    if (keySource)
        return keySource->isHeld(virtualKey);
    return democore::getDemoSystem().isKeyHeld(virtualKey);
}

bool guiKeyPressed(int virtualKey)
{
    if (keySource)
        return keySource->wasPressed(virtualKey);
    return democore::getDemoSystem().wasKeyPressed(virtualKey);
}

}  // namespace demogui
