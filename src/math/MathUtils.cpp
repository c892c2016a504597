// Spherical coordinate conversions and smoothStep.

#include "math/MathUtils.h"

#include <cmath>

Vector3 sphericalToCartesian(float radius, float polar, float azimuth)
{
    const float sinPolar = std::sin(polar);
    return Vector3(sinPolar * std::cos(azimuth), sinPolar * std::sin(azimuth), std::cos(polar)) * radius;
}

Vector3 cartesianToSpherical(const Vector3& v)
{
    const float r = v.length();
    if (std::fabs(r) < 0.00001f) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    // Rounding can push z / r a hair past ±1, where acos has no value.
    const float cosPolar = std::fmin(std::fmax(v.z / r, -1.0f), 1.0f);
    return Vector3(r, std::acos(cosPolar), std::atan2(v.y, v.x));
}

float smoothStep(float x, float lo, float hi)
{
    if (lo > x) {
        return 0.0f;
    }
    if (x >= hi) {
        return 1.0f;
    }
    float t = (x - lo) / (hi - lo);
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
