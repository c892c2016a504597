// Polyline evaluation by straight-line interpolation.

#include "math/LinearCurve.h"

#include <cmath>

namespace demomath {

// Keeps points in the order they are added and samples the path between them. Both evaluate and
// derivative first ask locate for a segment and the fraction along it, and return zero when it
// refuses.
void LinearCurve::addPoint(const Vector3& point)
{
    points.push_back(point);
}

void LinearCurve::clearPoints()
{
    points.clear();
}

bool LinearCurve::locate(float t, int& i, float& u) const
{
    const int count = static_cast<int>(points.size());
    if (count < 2 || t < 0.0f || t > 1.0f) {
        return false;
    }
    // With 5 points, t = 0.6 gives s = 2.4: segment 2, u = 0.4.
    const float s = t * static_cast<float>(count - 1);
    i = static_cast<int>(std::floor(s));
    if (i > count - 2) {
        i = count - 2;  // t = 1 lies at the end of the last segment
    }
    u = s - static_cast<float>(i);
    return true;
}

Vector3 LinearCurve::evaluate(float t) const
{
    int i = 0;
    float u = 0.0f;
    if (!locate(t, i, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return points[i] + (points[i + 1] - points[i]) * u;
}

Vector3 LinearCurve::derivative(float t) const
{
    int i = 0;
    float u = 0.0f;
    if (!locate(t, i, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    // u grows by count − 1 per unit of t, hence the factor.
    return (points[i + 1] - points[i]) * static_cast<float>(points.size() - 1);
}

}  // namespace demomath
