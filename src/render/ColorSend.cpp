// The OpenGL senders of the colour types: the colour math stays free of
// OpenGL, the calls that hand a colour to the current OpenGL state live here.

#include <GL/glew.h>

#include "math/Color3.h"
#include "math/Color4.h"

void Color3::sendWithAlpha(float alpha) const
{
    glColor4f(r, g, b, alpha);
}

void Color3::sendScaled(float k) const
{
    glColor3f(k * r, k * g, k * b);
}

void Color3::sendScaledWithAlpha(float k, float alpha) const
{
    glColor4f(k * r, k * g, k * b, alpha);
}

void Color4::send() const
{
    glColor4f(r, g, b, effectiveAlpha());
}
