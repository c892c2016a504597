#pragma once
// Single-level textures that give their texels back when drawn 1:1: linearly
// filtered and clamped at their edges, for pictures drawn offscreen and
// shown again (render targets, captures, the GUI's pictures).

namespace democore {

// Gives `texture` one level of width x height texels of `internalFormat`,
// filled from `pixels` (of `format` and `type`, as glTexImage2D takes them)
// or left undefined when null, filtered linearly and clamped at the edges.
// Leaves no texture bound.
void defineClampedTexture(unsigned int texture, int internalFormat, int width, int height, unsigned int format,
                          unsigned int type, const void* pixels = nullptr);
// The same on a new texture, which it returns.
unsigned int newClampedTexture(int internalFormat, int width, int height, unsigned int format, unsigned int type,
                               const void* pixels = nullptr);

}  // namespace democore
