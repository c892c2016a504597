#pragma once
// Full-screen passes built from named render targets and named shaders: the
// glow (a blurred, brightened copy added over the sharp picture), a blur, a
// layered overlay and an invert. The passes keep no state of their own; a
// missing target or shader logs its lookup line and the pass goes on with
// whatever remains bound.

#include <string>

namespace democore {

// The arguments of a glow: blur rounds, the growth of the blur's reach per
// round in each direction (texture units), the blur's weight, the exposure
// factor (0: no brightening) and whether the sharp capture is combined in.
struct GlowSettings {
    int iterations;
    float scaleX;
    float scaleY;
    float blurAlpha;
    float exposure;
    bool combine;
};

// "Neon lights": seven rounds reaching up to 0.05 of the picture each way,
// full weight, exposure 2.2, over the sharp capture.
constexpr GlowSettings kNeonGlow = {7, 0.05f, 0.05f, 1.0f, 2.2f, true};

class PostProcessor {
public:
    // Renders into capture buffer n (0..3, the window's size) from now on,
    // clearing colour and depth when asked.
    void beginCapture(int n, bool clear);
    // Back to the window.
    void endCapture();

    // Reducing copies: capture n -> 512 -> 256.
    void downsample(int n);

    // Adds a blurred and exposed copy of capture n to the window, over the
    // sharp capture when combine is set. The frame loop runs
    // glow(0, kNeonGlow).
    // With replaceWindow (and combine) the composite is written over the
    // window instead of added to it: the picture of adding it to a window
    // cleared to black, without the window's colour having been cleared.
    void glow(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float exposure, bool combine,
              bool replaceWindow = false);
    void glow(int n, const GlowSettings& settings, bool replaceWindow = false)
    {
        glow(n, settings.iterations, settings.scaleX, settings.scaleY, settings.blurAlpha, settings.exposure,
             settings.combine, replaceWindow);
    }

    // True when capture n and every target of the glow's chain bind to a
    // framebuffer, so nothing of the glow but its composite reaches the
    // window and the frame loop may skip clearing the window.
    bool canReplaceWindow(int n) const;

    // Adds a 256-pixel blur of capture n, weighted by combineAlpha, to the window.
    void blur(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float combineAlpha);

    // Draws capture n and a 64-pixel copy of it over it, blended with source
    // alpha and the given destination factor (an OpenGL blend enumerant).
    void layeredOverlay(int n, const float colour[4], unsigned int destinationFactor);

    // Draws capture n mixed with its inverse by blendFactor.
    void invert(int n, float blendFactor);
};

// The single post-processor, created on first use.
PostProcessor& getPostProcessor();

}  // namespace democore
