#pragma once
// OpenGL drawing of the poetry disk's screens and of a poem's reading view.

#include <vector>

namespace poemdisk {

class PoetryDisk;
class PoemView;
struct GlyphQuad;

// The screen of the disk's present state, faded by its fade factors.
void drawPoetryDisk(const PoetryDisk& disk);

// Camera, the view's text as one quad batch, and the scroll bar. `quads` is
// scratch space kept by the caller between frames.
void drawPoemView(const PoemView& view, std::vector<GlyphQuad>& quads);

}  // namespace poemdisk
