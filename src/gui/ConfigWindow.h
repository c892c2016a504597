#pragma once
// The start-up settings window: display mode, multisampling, "Fullscreen",
// "Sound", "Always on Top", "Neon lights", "+" to accept and "-" to cancel,
// built from the GUI widgets. Enter accepts, Escape cancels. Pure logic; the
// window it is shown in comes from runConfigWindow (ConfigRunner.h).

#include <string>
#include <vector>

#include "gui/GUIWindow.h"
#include "platform/ConfigDialog.h"

namespace demogui {

class GUIDropDown;

class ConfigWindow : public GUIWindow {
public:
    // Dialog units of the layout become pixels with at least these factors.
    static constexpr float kUnitX = 1.5f;
    static constexpr float kUnitY = 1.625f;

    // The modes offered and the starting choices: the preselected mode, 8x
    // multisampling, windowed in developer mode and fullscreen otherwise,
    // sound on; values given on the command line take their place. The
    // layout is measured here with the GUI font as set at this moment.
    ConfigWindow(const democore::ConfigDialog& config, bool developerMode, const democore::ConfigPreset& given);

    // Dialog units to pixels. The factors grow beyond kUnitX and kUnitY when
    // a label in the GUI font would not fit its control (a check box label
    // inside its group box, a chooser line inside its button, a row height).
    int pixelsX(int units) const { return static_cast<int>(static_cast<float>(units) * unitX); }
    int pixelsY(int units) const { return static_cast<int>(static_cast<float>(units) * unitY); }
    // Window size in pixels (136 x 237 dialog units).
    int windowWidth() const { return pixelsX(136); }
    int windowHeight() const { return pixelsY(237); }

    void init() override;
    void draw() override;
    bool handleInput() override;
    void onButton(const std::string& name) override;

    bool isFinished() const { return finished; }
    bool isAccepted() const { return accepted; }
    // Closing the window counts as cancel.
    void cancel();
    int getModeIndex() const { return modeIndex; }
    int getMultisamplingIndex() const { return multisamplingIndex; }
    // The choices as a preset for ConfigDialog::runWithPreset.
    democore::ConfigPreset makePreset() const;

    // Texture names of the two pictures (0: none, a drawn stand-in is used).
    void setPictures(unsigned int top, unsigned int side)
    {
        topPicture = top;
        sidePicture = side;
    }

    // The chooser whose list is open, or null.
    GUIDropDown* openChooser() const;

private:
    std::string modeText() const;
    void measureLayout();
    GUIDropDown* addChooser(const std::string& name, int px, int py, std::vector<std::string> lines, int chosen);
    // A line was picked in a chooser: it becomes the mode or multisampling choice.
    void takeChoice(const GUIDropDown& chooser);

    std::vector<democore::DisplayMode> modes;
    int modeIndex = -1;
    int multisamplingIndex = democore::ConfigDialog::DefaultMultisamplingIndex;
    bool startFullscreen = true;
    bool startSound = true;
    bool startOnTop = false;
    bool startNeon = false;
    bool finished = false;
    bool accepted = false;
    unsigned int topPicture = 0;
    unsigned int sidePicture = 0;
    float unitX = kUnitX;
    float unitY = kUnitY;
};

}  // namespace demogui
