// Piecewise cubic Bezier curve evaluation.

#include "math/BezierCurve.h"

#include <algorithm>
#include <cmath>

namespace demomath {

// Each point is stored with its control at the same index, which evaluate() relies on. The current
// curve stays unchanged until build().
void BezierCurve::addPoint(const Vector3& point, const Vector3& control)
{
    pendingPoints.push_back(point);
    pendingControls.push_back(control);
}

// Replaces the curve rather than extending it, so a second call with nothing added in between
// leaves it empty.
void BezierCurve::build()
{
    count = static_cast<int>(pendingPoints.size());
    points = pendingPoints;
    controls = pendingControls;
    pendingPoints.clear();
    pendingControls.clear();
}

void BezierCurve::clearPoints()
{
    count = 0;
    points.clear();
    controls.clear();
}

bool BezierCurve::locate(float t, int& i, float& u) const
{
    if (count < 2 || t < 0.0f || t > 1.0f) {
        return false;
    }
    const float s = t * static_cast<float>(count - 1);
    i = static_cast<int>(std::floor(s));
    u = s - static_cast<float>(i);
    return true;
}

Vector3 BezierCurve::evaluate(float t) const
{
    int i = 0;
    float u = 0.0f;
    if (!locate(t, i, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    // At t = 1, i is the last point and u = 0: the next point's weight is
    // zero, so the read is clamped to the array instead of running past it.
    const int next = std::min(i + 1, count - 1);
    const Vector3& p0 = points[i];
    const Vector3& p3 = points[next];
    const Vector3& c1 = controls[i];
    const Vector3& c2 = controls[next];
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float v = 1.0f - u;
    // The four weights sum to 1; at u = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * v * v * v + c1 * 3.0f * u * v * v + c2 * 3.0f * u2 * v + p3 * u3;
}

Vector3 BezierCurve::derivative(float t) const
{
    int i = 0;
    float u = 0.0f;
    if (!locate(t, i, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const int next = std::min(i + 1, count - 1);
    const Vector3& p0 = points[i];
    const Vector3& p3 = points[next];
    const Vector3& c1 = controls[i];
    const Vector3& c2 = controls[next];
    const float v = 1.0f - u;
    const Vector3 du = ((c1 - p0) * (v * v) + (c2 - c1) * (2.0f * u * v) + (p3 - c2) * (u * u)) * 3.0f;
    // The slope so far is per unit of u. Since u runs count - 1 times as fast as t, 5 points need
    // a factor of 4.
    return du * static_cast<float>(count - 1);
}

}  // namespace demomath
