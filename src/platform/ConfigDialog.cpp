// Start-up settings: the display modes the window may use (filtered from the
// system's list), multisampling, fullscreen, always on top, sound and glow.
// The choices come from a preset filled from the command line; the mode
// filtering and preselection rules are pure functions.

#include "platform/ConfigDialog.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/Log.h"
#include "platform/GLWindow.h"

namespace democore {

namespace {

// Settles the start-up settings in two stages. Construction gathers the display modes and filters
// them; runWithPreset then combines that list, the developer mode flag and a preset into the
// values the getters return. Both setDeveloperMode and setPreset therefore have to come before
// run(). This one preset is shared by all dialogs, while the settled values belong to each object.
// The static functions below work on their arguments alone, so the rules can be tried without a
// display.
ConfigPreset globalPreset;

// Gives "1920x1080@60", or "1920x1080" when the rate is 0 or less.
std::string sizeText(int width, int height, int refreshRate)
{
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    if (refreshRate > 0) {
        text += "@" + std::to_string(refreshRate);
    }
    return text;
}

}  // namespace

// Asks about display 0 only. If video cannot be acquired, the desktop size stays 0 x 0 and the
// list is empty, and runWithPreset falls back to a window.
ConfigDialog::ConfigDialog()
{
    std::vector<DisplayMode> all;
    if (GLWindow::acquireVideo()) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            desktopWidth_ = desktop.w;
            desktopHeight_ = desktop.h;
        }
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0) {
                DisplayMode entry;
                entry.width = mode.w;
                entry.height = mode.h;
                entry.bitsPerPixel = effectiveBits(static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
                                                   static_cast<int>(SDL_BYTESPERPIXEL(mode.format)));
                entry.refreshRate = mode.refresh_rate;
                all.push_back(entry);
            }
        }
    } else {
        logLine(std::string("cannot list display modes: ") + SDL_GetError());
    }
    modes_ = filterModes(all);
}

ConfigDialog::ConfigDialog(int desktopWidth, int desktopHeight, const std::vector<DisplayMode>& allModes)
    : desktopWidth_(desktopWidth), desktopHeight_(desktopHeight), modes_(filterModes(allModes))
{}

void ConfigDialog::setPreset(const ConfigPreset& preset)
{
    globalPreset = preset;
}

const ConfigPreset& ConfigDialog::getPreset()
{
    return globalPreset;
}

bool ConfigDialog::run()
{
    return runWithPreset(globalPreset);
}

// Later steps depend on earlier ones: fullscreen_ must be settled before the size, because a
// window may take any size while fullscreen needs a listed mode. modeIndex_ then decides whether
// the size is read from the list.
bool ConfigDialog::runWithPreset(const ConfigPreset& preset)
{
    // The dialog's defaults: 8x multisampling, Sound on, fullscreen unless
    // developer mode, the preselected mode.
    multisamplingIndex_ = DefaultMultisamplingIndex;
    if (preset.samples >= 0) {
        // A count that is not offered is rounded down and logged: 6 gives index 2, which is 4
        // samples.
        multisamplingIndex_ = indexForSampleCount(preset.samples);
        if (sampleCountForIndex(multisamplingIndex_) != preset.samples) {
            logLine("multisampling " + std::to_string(preset.samples) + " not offered, using " +
                    std::to_string(sampleCountForIndex(multisamplingIndex_)));
        }
    }
    fullscreen_ = preset.fullscreen < 0 ? !developerMode_ : preset.fullscreen != 0;
    sound_ = preset.sound;
    glow_ = preset.neon;
    alwaysOnTop_ = preset.alwaysOnTop;

    // This default stands unless the preset gives both a width and a height; one alone does not
    // replace it.
    modeIndex_ = preselectMode(modes_, developerMode_, desktopWidth_, desktopHeight_);
    if (preset.width > 0 && preset.height > 0) {
        bool exact = false;
        // found is -1 only for an empty list, and exact is then false, so modes_[found] is read
        // only with a valid index.
        const int found = findMode(modes_, preset.width, preset.height, preset.refreshRate, &exact);
        if (!fullscreen_) {
            // Any window size will do; the list entry only when it is that size.
            modeIndex_ = exact ? found : -1;
            width_ = preset.width;
            height_ = preset.height;
            refreshRate_ = exact ? modes_[found].refreshRate : std::max(0, preset.refreshRate);
        } else if (found >= 0) {
            modeIndex_ = found;
            if (!exact) {
                const DisplayMode& mode = modes_[found];
                logLine("no display mode " + sizeText(preset.width, preset.height, preset.refreshRate) +
                        ", using the nearest one " + sizeText(mode.width, mode.height, mode.refreshRate));
            }
        } else {
            modeIndex_ = -1;
        }
    }
    // A listed mode supplies all three values, so a fullscreen request for a missing size ends up
    // with the size of its nearest mode. A window of an unlisted size has index -1 and keeps the
    // values set above.
    if (modeIndex_ >= 0) {
        const DisplayMode& mode = modes_[static_cast<size_t>(modeIndex_)];
        width_ = mode.width;
        height_ = mode.height;
        refreshRate_ = mode.refreshRate;
    } else if (fullscreen_ || preset.width <= 0 || preset.height <= 0) {
        // No usable display mode: a window of the requested or desktop size.
        width_ = preset.width > 0 ? preset.width : (desktopWidth_ > 0 ? desktopWidth_ : 1280);
        height_ = preset.height > 0 ? preset.height : (desktopHeight_ > 0 ? desktopHeight_ : 768);
        refreshRate_ = std::max(0, preset.refreshRate);
        // Fullscreen cannot go ahead without a listed mode, so the flag is cleared and
        // isFullscreen() agrees with the window that was logged.
        if (fullscreen_) {
            logLine("no display mode for fullscreen, opening a " + sizeText(width_, height_, 0) + " window");
            fullscreen_ = false;
        }
    }
    accepted_ = true;
    return accepted_;
}

// A format with 24 colour bits stored in 4 bytes counts as 32 and passes filterModes; 24 bits in 3
// bytes stays 24 and is dropped.
int ConfigDialog::effectiveBits(int bitsPerPixel, int bytesPerPixel)
{
    return bytesPerPixel == 4 ? 32 : bitsPerPixel;
}

std::vector<DisplayMode> ConfigDialog::filterModes(const std::vector<DisplayMode>& all)
{
    std::vector<DisplayMode> kept;
    for (const DisplayMode& mode : all) {
        // The height limit drops 1280x720 but keeps 1366x768. Order and repeated sizes are kept,
        // since preselectMode depends on the order.
        if (mode.bitsPerPixel >= 32 && mode.width >= 640 && mode.height >= 768) {
            kept.push_back(mode);
        }
    }
    return kept;
}

int ConfigDialog::preselectMode(const std::vector<DisplayMode>& modes, bool developerMode, int desktopWidth,
                                int desktopHeight)
{
    if (modes.empty()) {
        return -1;
    }
    const int wantWidth = developerMode ? 1280 : desktopWidth;
    const int wantHeight = developerMode ? 768 : desktopHeight;
    int chosen = 0;
    // There is no early exit, so the last match wins: with 1920x1080 at 144 Hz and then at 60 Hz
    // on a desktop of that size, index 1 is chosen.
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width == wantWidth && modes[i].height == wantHeight) {
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

// Distance is the width difference plus the height difference, and the refresh rate only breaks
// ties. For 1900x1000, a 1920x1080 mode scores 20 + 80 = 100 and beats 1280x1024 at 620 + 24 =
// 644. On a full tie the earlier mode stays, as both comparisons are strict.
int ConfigDialog::findMode(const std::vector<DisplayMode>& modes, int width, int height, int refreshRate, bool* exact)
{
    int best = -1;
    long long bestSize = LLONG_MAX;
    int bestRefresh = INT_MAX;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode& mode = modes[i];
        // Widened before subtracting, so that extreme sizes from the caller cannot overflow int.
        const long long size = std::llabs(static_cast<long long>(mode.width) - width) +
                               std::llabs(static_cast<long long>(mode.height) - height);
        // With no rate asked for, each mode scores 0 here, so a match in size alone counts as
        // exact.
        const int refresh = refreshRate > 0 ? std::abs(mode.refreshRate - refreshRate) : 0;
        if (size < bestSize || (size == bestSize && refresh < bestRefresh)) {
            best = static_cast<int>(i);
            bestSize = size;
            bestRefresh = refresh;
        }
    }
    if (exact != nullptr) {
        *exact = best >= 0 && bestSize == 0 && bestRefresh == 0;
    }
    return best;
}

// The 32 is fixed text; bitsPerPixel is not read.
std::string ConfigDialog::modeLabel(const DisplayMode& mode)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%dx%d 32 bpp %d hz", mode.width, mode.height, mode.refreshRate);
    return text;
}

std::string ConfigDialog::multisampleLabel(int index)
{
    if (index <= 0) {
        return "no multisampling";
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%dx multisample", sampleCountForIndex(index));
    return text;
}

// Index 3 gives 1 << 3 = 8. Indexes above 4 are held at 16 and negative ones give 0, so any int is
// accepted.
int ConfigDialog::sampleCountForIndex(int index)
{
    if (index <= 0) {
        return 0;
    }
    return 1 << (index > 4 ? 4 : index);
}

int ConfigDialog::indexForSampleCount(int samples)
{
    int index = 0;
    // For 6 samples the loop passes 2 and 4 and stops before 8, returning 2. Counts below 2,
    // negative ones included, return 0, and those above 16 return 4.
    while (index < 4 && sampleCountForIndex(index + 1) <= samples) {
        ++index;
    }
    return index;
}

}  // namespace democore
