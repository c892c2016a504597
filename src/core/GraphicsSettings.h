#pragma once
// What the window is opened with: the configuration dialog's choices, after
// the command line has overridden them. Applied once, at start-up.

namespace democore {

struct GraphicsSettings {
    int width = 1280;
    int height = 768;
    int refreshRate = 0;
    // 0..4: no multisampling, 2, 4, 8 or 16 samples.
    int multisamplingIndex = 3;
    bool fullscreen = false;
    bool alwaysOnTop = false;
    bool sound = true;
    bool glow = false;

    // 0 for index 0 (or below), else 2^index (index capped at 4).
    int sampleCount() const
    {
        if (multisamplingIndex <= 0)
            return 0;
        return 1 << (multisamplingIndex > 4 ? 4 : multisamplingIndex);
    }
};

}  // namespace democore
