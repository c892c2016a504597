#pragma once
// Free math helpers: the production's π, spherical coordinates and smoothStep.

#include "math/Vector3.h"

// The effects' π: the float 3.141592, not the full value, so that angles
// computed from it match the production's look exactly.
constexpr float kPi = 3.141592f;

// radius · (sin polar · cos azimuth, sin polar · sin azimuth, cos polar): z is the pole.
Vector3 sphericalToCartesian(float radius, float polar, float azimuth);

// (r, acos(z / r), atan2(y, x)) with r = |v|; (0, 0, 0) when r < 0.00001.
Vector3 cartesianToSpherical(const Vector3& v);

// 0 below lo, 1 from hi on, else t²·(3 − 2t) with t = (x − lo)/(hi − lo).
float smoothStep(float x, float lo, float hi);
