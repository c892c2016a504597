#pragma once
// Start-up settings: display mode, multisampling, fullscreen, always on top,
// sound and "Neon lights". Construction lists the display modes the window may
// use; run() settles the choices. Until the interactive dialog exists, run()
// takes them from a preset that the command line fills (ConfigPreset). These
// settings apply at start only.

#include <string>
#include <vector>

namespace democore {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // a 4-byte-per-pixel mode counts as 32
    int refreshRate = 0;   // Hz, 0 when the system does not say

    bool operator==(const DisplayMode& other) const
    {
        return width == other.width && height == other.height && bitsPerPixel == other.bitsPerPixel &&
               refreshRate == other.refreshRate;
    }
};

// Choices given on the command line. Zero / -1 means "not given: use the
// dialog's default".
struct ConfigPreset {
    bool noDialog = false;  // --no-dialog
    int fullscreen = -1;    // --windowed 0, --fullscreen 1, -1: fullscreen unless developer mode
    int width = 0;          // --mode WxH[@HZ]
    int height = 0;
    int refreshRate = 0;       // 0: any
    int samples = -1;          // --samples N; -1: the default (8)
    bool sound = true;         // --no-sound clears it
    bool neon = false;         // --neon
    bool alwaysOnTop = false;  // windowed only
};

class ConfigDialog {
public:
    // Records the desktop size and builds the filtered mode list.
    ConfigDialog();
    // Pure construction for tests: the given desktop size and raw mode list
    // (enumeration order), filtered as usual.
    ConfigDialog(int desktopWidth, int desktopHeight, const std::vector<DisplayMode>& allModes);

    // The preset every later run() uses (set once by the entry point).
    static void setPreset(const ConfigPreset& preset);
    static const ConfigPreset& getPreset();

    // Developer mode changes the defaults: windowed, 1280 x 768 preselected.
    void setDeveloperMode(bool developerMode) { developerMode_ = developerMode; }

    // Settles the settings; true when accepted (always, with the preset).
    bool run();
    // run() with an explicit preset (tests).
    bool runWithPreset(const ConfigPreset& preset);

    // Readers for the window start-up.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getRefreshRate() const { return refreshRate_; }
    int getModeIndex() const { return modeIndex_; }  // -1: a window size not in the list
    int getMultisamplingIndex() const { return multisamplingIndex_; }
    int getSampleCount() const { return sampleCountForIndex(multisamplingIndex_); }
    bool isFullscreen() const { return fullscreen_; }
    bool isAlwaysOnTop() const { return alwaysOnTop_; }
    bool isSoundEnabled() const { return sound_; }
    bool isGlowEnabled() const { return glow_; }
    bool isAccepted() const { return accepted_; }
    int getDesktopWidth() const { return desktopWidth_; }
    int getDesktopHeight() const { return desktopHeight_; }
    const std::vector<DisplayMode>& getModes() const { return modes_; }

    // --- Pure rules (no display needed) ---

    // Bits per pixel of an enumerated mode: 32 when it takes 4 bytes per pixel.
    static int effectiveBits(int bitsPerPixel, int bytesPerPixel);
    // Keeps modes of at least 32 bits, width >= 640 and height >= 768, in order.
    static std::vector<DisplayMode> filterModes(const std::vector<DisplayMode>& all);
    // Developer mode: the last 1280 x 768 mode; otherwise the last mode of the
    // desktop size; else 0 (the first). -1 for an empty list.
    static int preselectMode(const std::vector<DisplayMode>& modes, bool developerMode, int desktopWidth,
                             int desktopHeight);
    // The mode with exactly this size (and refresh rate, unless 0); else the
    // nearest one by size, then refresh rate. -1 for an empty list.
    static int findMode(const std::vector<DisplayMode>& modes, int width, int height, int refreshRate, bool* exact);
    // "%dx%d 32 bpp %d hz"
    static std::string modeLabel(const DisplayMode& mode);
    // Multisample choices 0, 2, 4, 8, 16: "no multisampling", "%dx multisample".
    static std::string multisampleLabel(int index);
    static int sampleCountForIndex(int index);    // 0 for index 0, else 2^index
    static int indexForSampleCount(int samples);  // the largest choice not above samples
    // "Always on Top" can be changed only while fullscreen is off.
    static bool alwaysOnTopSelectable(bool fullscreen) { return !fullscreen; }

    static constexpr int DefaultMultisamplingIndex = 3;

private:
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
    std::vector<DisplayMode> modes_;
    bool developerMode_ = false;

    int modeIndex_ = 0;
    int multisamplingIndex_ = 4;
    bool fullscreen_ = false;
    bool sound_ = false;
    bool alwaysOnTop_ = false;
    bool glow_ = false;
    bool accepted_ = false;
    int width_ = 0;
    int height_ = 0;
    int refreshRate_ = 0;
};

}  // namespace democore
