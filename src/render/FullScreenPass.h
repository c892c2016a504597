#pragma once
// A pass that covers a whole framebuffer with one shader and nothing of the
// scene's state: no blending unless asked, no depth, stencil, scissor,
// culling or alpha test, every colour channel written. The state is saved
// before and given back after.

namespace democore {

// The vertex shader of such a pass (GLSL 1.30): the quad's corners as they are.
extern const char* const fullScreenVertexSource;

// A texture of `internalFormat` (nearest filtering) and a framebuffer that
// draws into it; false when the framebuffer is incomplete (both are made
// anyway, for the caller to delete).
bool createTextureFramebuffer(unsigned int internalFormat, int width, int height, unsigned int& texture,
                              unsigned int& framebuffer);

// Saves the state and sets the plain one (blending off).
void beginFullScreenPass();
// The quad from corner to corner of the viewport, in clip coordinates.
void drawFullScreenQuad();
// Gives the saved state back.
void endFullScreenPass();

}  // namespace democore
