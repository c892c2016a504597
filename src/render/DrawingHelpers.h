#pragma once
// Small shared drawing pieces: resolution-independent line and point sizes,
// a full-screen textured quad, and the copy of a named texture into a named
// render target that the post-processing chains are made of.

#include <string>

namespace democore {

// Line scale 1.4 and point scale 1.6 (both 1 until this runs). Called once
// during OpenGL start-up.
void initDrawingScales();

float getLineScale();
float getPointScale();

// glLineWidth(width * line scale * size factor).
void setLineWidth(float width);
// glPointSize(size * point scale * size factor).
void setPointSize(float size);

// A further factor on line widths and point sizes (1 at start), for pictures
// drawn at another resolution than the one their lines were made for. It
// applies from the next setLineWidth or setPointSize on.
void setLineAndPointFactor(float factor);

// The unit square (0,0)-(1,1) with unit-0 texture coordinates equal to its
// corners, in the current projection.
void drawUnitQuad();
// Binds the named texture to unit 0 and draws it over the unit square with
// an orthographic 0..1 projection, then restores the perspective. Depth,
// blending and colour are the caller's.
void drawTexturedQuad(const std::string& name);

// Draws the source texture over the whole target render target (blending
// off, white), then returns to the window. A shader bound by the caller stays
// in effect, which is how the post-processing passes filter while copying.
void renderToTarget(const std::string& source, const std::string& target);

}  // namespace democore
