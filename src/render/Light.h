#pragma once
// Fixed-function OpenGL light: position, spot direction, three colours,
// attenuation and spot exponent, sent to one light with apply().

#include "math/Color3.h"
#include "math/Vector3.h"

namespace democore {

class Light {
public:
    float position[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float spotDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotExponent = 0.0f;

    // w becomes 1.
    void setPosition(const Vector3& p);
    void setSpotDirection(const Vector3& d);
    void setDiffuse(const Vector3& rgb, float alpha);
    void setDiffuse(const Color3& rgb, float alpha);
    void setDiffuse(float r, float g, float b, float a);
    void setAmbient(const Vector3& rgb, float alpha);
    void setAmbient(const Color3& rgb, float alpha);
    void setAmbient(float r, float g, float b, float a);
    void setSpecular(const Vector3& rgb, float alpha);
    void setSpecular(const Color3& rgb, float alpha);
    void setSpecular(float r, float g, float b, float a);

    // Sends everything to the light enumerant (GL_LIGHT0 + n).
    void apply(unsigned int light) const;
};

}  // namespace democore
