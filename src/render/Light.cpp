// Fixed-function light: setters and sending every property to one GL light.

#include "render/Light.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace democore {

namespace {

// Holds a light's properties as arrays of four floats, the layout glLightfv reads, and sends them
// to OpenGL. The setters only change this object, each funnelling its values through store().
// Nothing reaches OpenGL until apply() runs, so a later change shows only after another apply().
void store(float* target, float a, float b, float c, float d)
{
    target[0] = a;
    target[1] = b;
    target[2] = c;
    target[3] = d;
}

}  // namespace

void Light::setPosition(const Vector3& p)
{
    // A w of 1 makes this a point in space, so attenuation takes effect; with 0 OpenGL would treat
    // the light as directional.
    store(position, p.x, p.y, p.z, 1.0f);
}
void Light::setSpotDirection(const Vector3& d)
{
    store(spotDirection, d.x, d.y, d.z, 1.0f);
}
void Light::setDiffuse(const Vector3& rgb, float alpha)
{
    store(diffuse, rgb.x, rgb.y, rgb.z, alpha);
}
void Light::setDiffuse(const Color3& rgb, float alpha)
{
    store(diffuse, rgb.r, rgb.g, rgb.b, alpha);
}
void Light::setDiffuse(float r, float g, float b, float a)
{
    store(diffuse, r, g, b, a);
}
void Light::setAmbient(const Vector3& rgb, float alpha)
{
    store(ambient, rgb.x, rgb.y, rgb.z, alpha);
}
void Light::setAmbient(const Color3& rgb, float alpha)
{
    store(ambient, rgb.r, rgb.g, rgb.b, alpha);
}
void Light::setAmbient(float r, float g, float b, float a)
{
    store(ambient, r, g, b, a);
}
void Light::setSpecular(const Vector3& rgb, float alpha)
{
    store(specular, rgb.x, rgb.y, rgb.z, alpha);
}
void Light::setSpecular(const Color3& rgb, float alpha)
{
    store(specular, rgb.r, rgb.g, rgb.b, alpha);
}
void Light::setSpecular(float r, float g, float b, float a)
{
    store(specular, r, g, b, a);
}

// OpenGL transforms the position and spot direction by the modelview matrix current at this call,
// so for a light given in world space the view transform must already be loaded.
void Light::apply(unsigned int light) const
{
    const GLenum id = static_cast<GLenum>(light);
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_AMBIENT, ambient);
    glLightfv(id, GL_SPECULAR, specular);
    glLightfv(id, GL_SPOT_DIRECTION, spotDirection);
    glLightf(id, GL_SPOT_EXPONENT, spotExponent);
    glLightf(id, GL_CONSTANT_ATTENUATION, constantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, linearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, quadraticAttenuation);
}

}  // namespace democore
