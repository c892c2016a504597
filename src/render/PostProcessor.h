#pragma once
// Full-screen passes built from named render targets and named shaders: the
// glow (a blurred, brightened copy added over the sharp picture), a blur, a
// layered overlay and an invert. The passes keep no state of their own; a
// missing target or shader logs its lookup line and the pass goes on with
// whatever remains bound.

#include <string>

namespace democore {

class PostProcessor {
public:
    // "postprocess_2048", "postprocess_2048_2", "_3", "_4" for 0..3; empty
    // otherwise.
    static const std::string& captureBufferName(int n);

    // Renders into capture buffer n from now on, clearing colour and depth
    // when asked.
    void beginCapture(int n, bool clear);
    // Back to the window.
    void endCapture();

    // Halving copies: capture n -> 1024 -> 512 -> 256.
    void downsample(int n);

    // Adds a blurred and exposed copy of capture n to the window, over the
    // sharp capture when combine is set. The frame loop runs
    // glow(0, 7, 0.05f, 0.05f, 1.0f, 2.2f, true).
    // With replaceWindow (and combine) the composite is written over the
    // window instead of added to it: the picture of adding it to a window
    // cleared to black, without the window's colour having been cleared.
    void glow(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float exposure, bool combine,
              bool replaceWindow = false);

    // True when capture n and every target of the glow's chain bind to a
    // framebuffer, so nothing of the glow but its composite reaches the
    // window and the frame loop may skip clearing the window's colour.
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
