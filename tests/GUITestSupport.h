#pragma once
// Shared pieces of the GUI's headless tests: a scripted keyboard, frames of
// mouse input fed through the GUI's own input step, and log capture.

#include <set>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "gui/GUIInput.h"
#include "gui/GUIStyle.h"

namespace guitest {

class FakeKeys : public demogui::GUIKeySource {
public:
    bool isHeld(int key) const override { return held.count(key) > 0; }
    bool wasPressed(int key) const override { return pressed.count(key) > 0; }
    std::set<int> held;
    std::set<int> pressed;
};

// Installs the fake keyboard, a 1280 x 720 screen, the fixed fallback font
// metrics (6 pixels per character, rows of 15) and captures the log.
class GUIFixture {
public:
    GUIFixture()
    {
        demogui::setGUIKeySource(&keys);
        demogui::setGUIFont(nullptr);
        demogui::getGUIInput() = demogui::GUIInput{};
        demogui::getGUIInput().screenWidth = 1280;
        demogui::getGUIInput().screenHeight = 720;
        democore::redirectLog(&log);
    }
    ~GUIFixture()
    {
        democore::redirectLog(nullptr);
        demogui::setGUIKeySource(nullptr);
        demogui::getGUIInput() = demogui::GUIInput{};
    }

    // One frame of device state; the typed key comes from keys.pressed,
    // which is emptied afterwards (a key-down counts in one frame only).
    void frame(int mouseX, int mouseY, bool left = false, bool right = false, float wheel = 0.0f)
    {
        demogui::GUIRawInput raw;
        raw.mouseX = static_cast<float>(mouseX);
        raw.mouseY = static_cast<float>(mouseY);
        raw.leftDown = left;
        raw.rightDown = right;
        raw.wheel = wheel;
        demogui::updateGUIInputFrom(raw);
    }
    // A frame in which a key went down at the present mouse position.
    void typeKey(int code)
    {
        keys.pressed = {code};
        const demogui::GUIInput& input = demogui::getGUIInput();
        frame(input.mouseX, input.mouseY, input.leftHeld, input.rightHeld, input.wheel);
        keys.pressed.clear();
    }
    // Press and release at a point: two frames, each followed by the action.
    template <typename Step>
    void click(int mouseX, int mouseY, Step step)
    {
        frame(mouseX, mouseY, true);
        step();
        frame(mouseX, mouseY, false);
        step();
    }
    bool logged(const std::string& part) const { return log.str().find(part) != std::string::npos; }

    FakeKeys keys;
    std::ostringstream log;
};

}  // namespace guitest
