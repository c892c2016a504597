// Start-up settings window: widgets, the "Always on Top" rule, accept and cancel.

#include "gui/ConfigWindow.h"

#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "platform/KeyCodes.h"

namespace demogui {

namespace {

constexpr int kMultisampleChoices = 5;

}  // namespace

ConfigWindow::ConfigWindow(const democore::ConfigDialog& config, bool developerMode,
                           const democore::ConfigPreset& given)
    : modes(config.getModes())
{
    using democore::ConfigDialog;
    modeIndex = ConfigDialog::preselectMode(modes, developerMode, config.getDesktopWidth(),
                                            config.getDesktopHeight());
    if (given.width > 0 && given.height > 0) {
        bool exact = false;
        const int found = ConfigDialog::findMode(modes, given.width, given.height, given.refreshRate, &exact);
        if (found >= 0)
            modeIndex = found;
    }
    if (given.samples >= 0)
        multisamplingIndex = ConfigDialog::indexForSampleCount(given.samples);
    startFullscreen = given.fullscreen < 0 ? !developerMode : given.fullscreen != 0;
    startSound = given.sound;
    startOnTop = given.alwaysOnTop;
    startNeon = given.neon;
}

std::string ConfigWindow::modeText() const
{
    if (modeIndex < 0 || modeIndex >= static_cast<int>(modes.size()))
        return "no display mode";
    return democore::ConfigDialog::modeLabel(modes[static_cast<size_t>(modeIndex)]);
}

void ConfigWindow::refreshLabels()
{
    if (GUIButton* mode = find<GUIButton>("combo_mode"))
        mode->setLabel(modeText());
    if (GUIButton* samples = find<GUIButton>("combo_multisampling"))
        samples->setLabel(democore::ConfigDialog::multisampleLabel(multisamplingIndex));
}

void ConfigWindow::init()
{
    // The two choosers step through their lists, wrapping, one click at a time.
    addButton("combo_mode", pixelsX(13), pixelsY(125), modeText(), pixelsX(108));
    addButton("combo_multisampling", pixelsX(13), pixelsY(140), "", pixelsX(108));
    addCheckbox("checkbox_fullscreen", pixelsX(13), pixelsY(162), "Fullscreen")->setChecked(startFullscreen);
    addCheckbox("checkbox_sound", pixelsX(13), pixelsY(172), "Sound")->setChecked(startSound);
    addCheckbox("checkbox_alwaysontop", pixelsX(13), pixelsY(182), "Always on Top")->setChecked(startOnTop);
    addCheckbox("checkbox_neon", pixelsX(13), pixelsY(192), "Neon lights")->setChecked(startNeon);
    addButton("button_ok", pixelsX(6), pixelsY(216), "+", pixelsX(48));
    addButton("button_cancel", pixelsX(81), pixelsY(216), "-", pixelsX(48));
    refreshLabels();
    handleInput();
}

bool ConfigWindow::handleInput()
{
    GUIWindow::handleInput();
    const GUICheckbox* fullscreen = find<GUICheckbox>("checkbox_fullscreen");
    if (GUIWidget* onTop = findWidget("checkbox_alwaysontop"))
        onTop->setEnabled(democore::ConfigDialog::alwaysOnTopSelectable(fullscreen && fullscreen->isChecked()));

    const GUIInput& input = getGUIInput();
    if (input.keyTyped && input.typedKey == democore::vk::Return)
        onButton("button_ok");
    if (guiKeyPressed(democore::vk::Escape))
        cancel();
    return false;
}

void ConfigWindow::onButton(const std::string& name)
{
    if (name == "combo_mode") {
        if (!modes.empty())
            modeIndex = (modeIndex + 1) % static_cast<int>(modes.size());
        refreshLabels();
    } else if (name == "combo_multisampling") {
        multisamplingIndex = (multisamplingIndex + 1) % kMultisampleChoices;
        refreshLabels();
    } else if (name == "button_ok") {
        accepted = true;
        finished = true;
    } else if (name == "button_cancel") {
        cancel();
    }
}

void ConfigWindow::cancel()
{
    accepted = false;
    finished = true;
}

democore::ConfigPreset ConfigWindow::makePreset() const
{
    democore::ConfigPreset preset;
    preset.noDialog = true;
    auto checked = [this](const char* name) {
        const GUICheckbox* box = find<GUICheckbox>(name);
        return box && box->isChecked();
    };
    preset.fullscreen = checked("checkbox_fullscreen") ? 1 : 0;
    if (modeIndex >= 0 && modeIndex < static_cast<int>(modes.size())) {
        const democore::DisplayMode& mode = modes[static_cast<size_t>(modeIndex)];
        preset.width = mode.width;
        preset.height = mode.height;
        preset.refreshRate = mode.refreshRate;
    }
    preset.samples = democore::ConfigDialog::sampleCountForIndex(multisamplingIndex);
    preset.sound = checked("checkbox_sound");
    preset.neon = checked("checkbox_neon");
    // Read even while greyed out, as the setting is stored either way.
    preset.alwaysOnTop = checked("checkbox_alwaysontop");
    return preset;
}

void ConfigWindow::draw()
{
    drawFrame();
    const GUIColors& colors = getGUIColors();
    const float topX = static_cast<float>(x + pixelsX(6));
    const float topY = static_cast<float>(y + pixelsY(7));
    const float topW = static_cast<float>(pixelsX(124));
    const float topH = static_cast<float>(pixelsY(110));
    if (topPicture)
        drawImage(topPicture, topX, topY, topW, topH);
    setColor(colors.windowOutline);
    drawRect(topX, topY, topW, topH);

    // Group boxes around the choosers and around the check boxes.
    setColor(colors.textDisabled);
    drawRect(static_cast<float>(x + pixelsX(6)), static_cast<float>(y + pixelsY(117)),
             static_cast<float>(pixelsX(123)), static_cast<float>(pixelsY(43) - pixelsY(4)));
    drawRect(static_cast<float>(x + pixelsX(6)), static_cast<float>(y + pixelsY(158)),
             static_cast<float>(pixelsX(72)), static_cast<float>(pixelsY(48)));

    const float sideX = static_cast<float>(x + pixelsX(80));
    const float sideY = static_cast<float>(y + pixelsY(160));
    const float sideW = static_cast<float>(pixelsX(49));
    const float sideH = static_cast<float>(pixelsY(46));
    if (sidePicture)
        drawImage(sidePicture, sideX, sideY, sideW, sideH);
    setColor(colors.windowOutline);
    drawRect(sideX, sideY, sideW, sideH);
    drawWidgets();
}

}  // namespace demogui
