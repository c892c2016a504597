#pragma once
// An offscreen stand-in for the window's back buffer: a framebuffer object of
// a chosen size with colour, depth and stencil, multisampled when asked, so
// that a picture of any size the driver allows is drawn whatever the window
// and the screen are. A multisampled target is resolved into a single-sample
// texture before it is read; a single-sample target draws into that texture
// directly. It can keep several pictures and draw into one at a time, so
// that finished pictures are read while later ones are drawn.

#include <string>
#include <vector>

namespace democore {

class ScreenTarget {
public:
    ScreenTarget() = default;
    ~ScreenTarget();

    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

    // Makes the framebuffers (a current GL context needed). `samples` is
    // lowered to what the driver offers. False, with a one-line reason, when
    // the size is beyond the driver's limits or the framebuffer incomplete.
    bool create(int width, int height, int samples, std::string& error);
    bool exists() const { return framebuffer != 0; }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getSamples() const { return samples; }
    // The framebuffer drawing goes to.
    unsigned int getFramebuffer() const { return framebuffer; }

    // Binds the target for drawing with a viewport of its size.
    void bindForDrawing() const;
    // Resolves the samples when multisampled and binds the single-sample
    // picture as the read framebuffer (colour attachment 0). Leaves the
    // drawing framebuffer bound to the target.
    void bindForReading() const;
    // The single-sample picture as a texture (valid after bindForReading).
    unsigned int getTexture() const { return pictures[current]; }

    // Keeps `count` pictures of the target's size (at least one; false, with
    // the one picture kept, when the driver refuses more). The first is the
    // one drawn into.
    bool setPictureCount(int count);
    int getPictureCount() const { return static_cast<int>(pictures.size()); }
    int getCurrentPicture() const { return static_cast<int>(current); }
    unsigned int getPictureTexture(int index) const { return pictures[static_cast<std::size_t>(index)]; }
    // The next picture, in turn, is the one drawn (or resolved) into.
    void nextPicture();

    // Draws the picture scaled into the window's back buffer (a preview),
    // then binds the target again.
    void showIn(int windowWidth, int windowHeight) const;

    // The largest width and height the driver can draw into (a current GL
    // context needed), and its most samples.
    static int largestSide();
    static int mostSamples();

private:
    void release();
    // Makes picture `current` the colour the target draws or resolves into.
    void attachCurrentPicture();

    int width = 0;
    int height = 0;
    int samples = 0;
    unsigned int framebuffer = 0;   // drawn into
    unsigned int colour = 0;        // multisampled colour renderbuffer
    unsigned int depthStencil = 0;  // depth and stencil renderbuffer
    unsigned int resolveFramebuffer = 0;
    std::vector<unsigned int> pictures;  // single-sample pictures (textures)
    std::size_t current = 0;
};

}  // namespace democore
