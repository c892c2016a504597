#pragma once
// Converts a finished RGB picture into the planes of Y'CbCr 4:2:0 on the
// graphics card (BT.709 matrix, limited range, chroma sited left as H.264
// assumes), so that reading a frame back moves 1.5 bytes a pixel and the
// encoder converts nothing. The planes are drawn into one RGBA framebuffer
// whose bytes, read in order, are exactly a yuv420p frame: the Y plane top
// row first, then Cb, then Cr. The frame is padded to a width of a multiple
// of 8 and an even height by repeating the last column or row; the encoder
// crops the columns it does not show. Several frames' planes can be kept
// at once, one in each slot, for a reader that takes them later.

#include <cstddef>
#include <string>
#include <vector>

#include "render/Shader.h"

namespace democore {

class PlanarConverter {
public:
    PlanarConverter() = default;
    ~PlanarConverter();

    PlanarConverter(const PlanarConverter&) = delete;
    PlanarConverter& operator=(const PlanarConverter&) = delete;

    // For pictures of width x height, with `slots` frames' planes (a
    // current GL context needed). False, with a one-line reason, when the
    // driver lacks what it needs.
    bool create(int width, int height, int slots, std::string& error);

    // A picture's padded size: a width of a multiple of 8, an even height.
    static int paddedWidthFor(int width) { return (width + 7) / 8 * 8; }
    static int paddedHeightFor(int height) { return height + height % 2; }
    // The bytes of a yuv420p frame of a padded size.
    static std::size_t frameBytesFor(int paddedWidth, int paddedHeight)
    {
        return static_cast<std::size_t>(paddedWidth) * static_cast<std::size_t>(paddedHeight) * 3 / 2;
    }

    // The frame's size after padding, its bytes, and the rows of
    // paddedWidth() bytes (paddedWidth() / 4 RGBA pixels) that hold them.
    int paddedWidth() const { return padded[0]; }
    int paddedHeight() const { return padded[1]; }
    std::size_t frameBytes() const;
    int rows() const;

    // Draws the planes of `texture` (width x height, bottom row first) into
    // `slot` and binds them as the read framebuffer (read as GL_RGBA).
    void convert(unsigned int texture, int slot = 0);
    // The RGBA texture of paddedWidth() / 4 x rows() holding a slot's planes.
    unsigned int planesTexture(int slot) const { return planes[static_cast<std::size_t>(slot)]; }

private:
    // Draws rows [firstRow, firstRow + rowCount) of the output with `pass`.
    void drawPass(Shader& pass, int firstRow, int rowCount);
    void release();

    int size[2] = {0, 0};
    int padded[2] = {0, 0};
    std::vector<unsigned int> framebuffers;
    std::vector<unsigned int> planes;
    Shader luma;
    Shader chroma;
    bool built = false;
};

}  // namespace democore
