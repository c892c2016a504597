// Viewport size and perspective, and the first-time OpenGL state.

#include "render/Viewport.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "render/DrawingHelpers.h"

namespace democore {

// The size is stored first because the line factor and the aspect ratio are both computed from it.
void Viewport::resize(int newWidth, int newHeight)
{
    width = newWidth;
    // A height of 0, as a minimised window may report, would make getAspect() divide by zero.
    height = newHeight < 1 ? 1 : newHeight;
    // A height of 1440 gives a factor of 2, doubling line widths and point sizes.
    setLineAndPointFactor(lineFactor());
    glViewport(0, 0, width, height);
    applyPerspective();
}

void Viewport::setFov(float degrees)
{
    fov = degrees;
    applyPerspective();
}

void Viewport::setPerspective(float degrees, float nearDistance, float farDistance)
{
    fov = degrees;
    nearPlane = nearDistance;
    farPlane = farDistance;
    applyPerspective();
}

void Viewport::applyPerspective() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, getAspect(), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Viewport::initGL(int newWidth, int newHeight)
{
    resize(newWidth, newHeight);
    glViewport(0, 0, width, height);
    applyPerspective();
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Fragments at equal depth pass, so geometry drawn again in the same place still shows.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // Normals are used at the length they have after the model-view transform, so scaling affects
    // lighting.
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace democore
