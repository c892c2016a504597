// Drawing helpers: scaled line and point sizes, the full-screen textured quad
// and the render-target copy used by the post-processing passes.

#include "render/DrawingHelpers.h"

#include <GL/glew.h>

#include "render/DemoSystem.h"
#include "render/TextureManager.h"

namespace democore {

namespace {

float lineScale = 1.0f;
float pointScale = 1.0f;
// Kept apart from the two scales, so initDrawingScales does not reset it. A width of 2 with scale
// 1.4 and factor 0.5 draws at 1.4.
float sizeFactor = 1.0f;

}  // namespace

void initDrawingScales()
{
    lineScale = 1.4f;
    pointScale = 1.6f;
}

float getLineScale()
{
    return lineScale;
}

float getPointScale()
{
    return pointScale;
}

void setLineWidth(float width)
{
    glLineWidth(width * lineScale * sizeFactor);
}

void setPointSize(float size)
{
    glPointSize(size * pointScale * sizeFactor);
}

void setLineAndPointFactor(float factor)
{
    sizeFactor = factor;
}

void drawUnitQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

void drawTexturedQuad(const std::string& name)
{
    // Bound first; the projection changes that follow do not touch the texture binding.
    getTextureManager().bindTexture(name, GL_TEXTURE0);
    DemoSystem& system = getDemoSystem();
    system.setOrtho(1.0f, 1.0f);
    drawUnitQuad();
    system.setPerspective();
}

void renderToTarget(const std::string& source, const std::string& target)
{
    TextureManager& textures = getTextureManager();
    // The target must be bound before drawing, since the quad goes to whichever framebuffer is
    // current.
    textures.bindTextureFBO(target);
    glDisable(GL_BLEND);
    // With a modulating texture environment the current colour multiplies each texel, so white
    // copies the source unchanged where a leftover colour would tint it.
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTexturedQuad(source);
    textures.unbindFBO();
}

}  // namespace democore
