// Start-up settings window: widgets, the "Always on Top" rule, accept and cancel.

#include "gui/ConfigWindow.h"

#include <algorithm>

#include "gui/GUIButton.h"
#include "gui/GUICheckbox.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIDropDown.h"
#include "gui/GUIInput.h"
#include "platform/KeyCodes.h"

namespace demogui {

namespace {

constexpr int kMultisampleChoices = 5;
// Lines an open chooser shows at once; longer lists scroll. The list stays
// inside the small window.
constexpr int kChooserRows = 4;

// Labels of the four check boxes, in their order from the top.
const char* const kCheckboxLabels[] = {"Fullscreen", "Sound", "Always on Top", "Neon lights"};

// Layout in dialog units: the check boxes start at 13 and their group box
// ends at 78, where the side picture begins; the choosers are 108 wide; the
// check box rows are 10 apart.
constexpr int kCheckboxLeft = 13;
constexpr int kCheckboxGroupRight = 78;
constexpr int kChooserWidth = 108;
constexpr int kCheckboxRowStep = 10;
// Pixels kept free between a label and the edge of what holds it.
constexpr float kLabelMargin = 4.0f;

}  // namespace

ConfigWindow::ConfigWindow(const democore::ConfigDialog& config, bool developerMode,
                           const democore::ConfigPreset& given)
    : modes(config.getModes())
{
    using democore::ConfigDialog;
    modeIndex = ConfigDialog::preselectMode(modes, developerMode, config.getDesktopWidth(), config.getDesktopHeight());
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
    measureLayout();
}

void ConfigWindow::measureLayout()
{
    using democore::ConfigDialog;
    const float row = static_cast<float>(rows(1));
    // A check box label ends at the box's left + label width + row / 2 + 11
    // (the box is label + row + 6 wide and centres its label 8 right of its
    // middle); it has to stay inside the group box.
    float checkboxNeed = 0.0f;
    for (const char* label : kCheckboxLabels)
        checkboxNeed = std::max(checkboxNeed, textWidth(label) + row / 2.0f + 11.0f + kLabelMargin);
    // The choosers show every mode line and every multisampling line centred.
    float chooserNeed = 0.0f;
    for (const democore::DisplayMode& mode : modes)
        chooserNeed = std::max(chooserNeed, textWidth(ConfigDialog::modeLabel(mode)) + 2.0f * kLabelMargin);
    for (int i = 0; i < kMultisampleChoices; ++i)
        chooserNeed = std::max(chooserNeed, textWidth(ConfigDialog::multisampleLabel(i)) + 2.0f * kLabelMargin);
    chooserNeed = std::max(chooserNeed, textWidth("no display mode") + 2.0f * kLabelMargin);

    unitX = std::max({kUnitX, checkboxNeed / static_cast<float>(kCheckboxGroupRight - kCheckboxLeft),
                      chooserNeed / static_cast<float>(kChooserWidth)});
    unitY = std::max(kUnitY, (row + 1.0f) / static_cast<float>(kCheckboxRowStep));
}

std::string ConfigWindow::modeText() const
{
    if (modeIndex < 0 || modeIndex >= static_cast<int>(modes.size()))
        return "no display mode";
    return democore::ConfigDialog::modeLabel(modes[static_cast<size_t>(modeIndex)]);
}

GUIDropDown* ConfigWindow::addChooser(const std::string& name, int px, int py, std::vector<std::string> lines,
                                      int chosen)
{
    auto chooser = std::make_unique<GUIDropDown>(this, name, std::move(lines), chosen, kChooserRows);
    chooser->setBounds(px, py, pixelsX(kChooserWidth), rows(1));
    GUIDropDown* result = chooser.get();
    widgets.push_back(std::move(chooser));
    return result;
}

GUIDropDown* ConfigWindow::openChooser() const
{
    for (const char* name : {"combo_mode", "combo_multisampling"}) {
        GUIDropDown* chooser = find<GUIDropDown>(name);
        if (chooser && chooser->isOpen())
            return chooser;
    }
    return nullptr;
}

void ConfigWindow::init()
{
    std::vector<std::string> modeLines;
    for (const democore::DisplayMode& mode : modes)
        modeLines.push_back(democore::ConfigDialog::modeLabel(mode));
    if (modeLines.empty())
        modeLines.push_back(modeText());
    std::vector<std::string> sampleLines;
    for (int i = 0; i < kMultisampleChoices; ++i)
        sampleLines.push_back(democore::ConfigDialog::multisampleLabel(i));
    addChooser("combo_mode", pixelsX(13), pixelsY(125), modeLines, std::max(0, modeIndex));
    addChooser("combo_multisampling", pixelsX(13), pixelsY(140), sampleLines, multisamplingIndex);
    addCheckbox("checkbox_fullscreen", pixelsX(13), pixelsY(162), kCheckboxLabels[0])->setChecked(startFullscreen);
    addCheckbox("checkbox_sound", pixelsX(13), pixelsY(172), kCheckboxLabels[1])->setChecked(startSound);
    addCheckbox("checkbox_alwaysontop", pixelsX(13), pixelsY(182), kCheckboxLabels[2])->setChecked(startOnTop);
    addCheckbox("checkbox_neon", pixelsX(13), pixelsY(192), kCheckboxLabels[3])->setChecked(startNeon);
    addButton("button_ok", pixelsX(6), pixelsY(216), "+", pixelsX(48));
    addButton("button_cancel", pixelsX(81), pixelsY(216), "-", pixelsX(48));
    handleInput();
}

bool ConfigWindow::handleInput()
{
    // An open list takes all input: its Enter and Escape are its own.
    if (GUIDropDown* chooser = openChooser()) {
        if (chooser->handleOpenInput())
            takeChoice(*chooser);
        return false;
    }
    GUIWindow::handleInput();
    if (openChooser())
        return false;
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

void ConfigWindow::takeChoice(const GUIDropDown& chooser)
{
    if (chooser.getName() == "combo_mode" && !modes.empty())
        modeIndex = chooser.getSelected();
    else if (chooser.getName() == "combo_multisampling")
        multisamplingIndex = chooser.getSelected();
}

void ConfigWindow::onButton(const std::string& name)
{
    if (name == "button_ok") {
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
    drawRect(static_cast<float>(x + pixelsX(6)), static_cast<float>(y + pixelsY(117)), static_cast<float>(pixelsX(123)),
             static_cast<float>(pixelsY(43) - pixelsY(4)));
    drawRect(static_cast<float>(x + pixelsX(6)), static_cast<float>(y + pixelsY(158)), static_cast<float>(pixelsX(72)),
             static_cast<float>(pixelsY(48)));

    const float sideX = static_cast<float>(x + pixelsX(80));
    const float sideY = static_cast<float>(y + pixelsY(160));
    const float sideW = static_cast<float>(pixelsX(49));
    const float sideH = static_cast<float>(pixelsY(46));
    if (sidePicture)
        drawImage(sidePicture, sideX, sideY, sideW, sideH);
    setColor(colors.windowOutline);
    drawRect(sideX, sideY, sideW, sideH);
    drawWidgets();
    if (GUIDropDown* chooser = openChooser())
        chooser->drawList();
}

}  // namespace demogui
