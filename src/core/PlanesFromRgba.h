#pragma once
// Converts an RGBA picture as OpenGL reads it (bottom row first) into a
// yuv420p frame on the processor, as the graphics card's planar conversion
// lays it out: BT.709 matrix, limited range, chroma sited left
// (columns weighed 1/4, 1/2, 1/4, the two rows equally), the frame padded to
// `paddedWidth` x `paddedHeight` by repeating the last column and row. A
// driver that draws on the processor converts far slower in a shader than
// this loop does, and its drawing threads need the cores.

#include <cstddef>

namespace democore {

// `planes` holds paddedWidth * paddedHeight * 3 / 2 bytes: the Y plane, then
// Cb, then Cr, each top row first. paddedWidth and paddedHeight are even and
// at least width and height. `threads` bands of rows are converted at once.
void planesFromRgba(const unsigned char* rgba, int width, int height, int paddedWidth, int paddedHeight,
                    unsigned char* planes, int threads = 1);

}  // namespace democore
