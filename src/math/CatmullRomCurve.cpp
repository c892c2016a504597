// Catmull-Rom curve: evaluation, derivative and arc-length resampling.

#include "math/CatmullRomCurve.h"

#include <algorithm>
#include <cmath>

namespace demomath {

void CatmullRomCurve::addPoint(const Vector3& point)
{
    pending.push_back(point);
}

void CatmullRomCurve::build()
{
    count = static_cast<int>(pending.size());
    points = pending;
    pending.clear();
}

void CatmullRomCurve::clearPoints()
{
    count = 0;
    points.clear();
}

bool CatmullRomCurve::locate(float t, int& k, float& u) const
{
    if (count < 4 || t < 0.0f || t > 1.0f) {
        return false;
    }
    const float s = t * static_cast<float>(count - 3);
    k = static_cast<int>(std::floor(s)) + 1;
    u = (s + 1.0f) - static_cast<float>(k);
    return true;
}

Vector3 CatmullRomCurve::evaluate(float t) const
{
    int k = 0;
    float u = 0.0f;
    if (!locate(t, k, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const Vector3& p0 = points[k - 1];
    const Vector3& p1 = points[k];
    const Vector3& p2 = points[k + 1];
    // At t = 1 the last segment's fourth point lies past the end; its weight
    // is zero there (u = 0), so any point will do and the array is not overrun.
    const Vector3& p3 = points[std::min(k + 2, count - 1)];
    const float u2 = u * u;
    const float u3 = u2 * u;
    const Vector3 cubic = ((p1 * 3.0f - p0) - p2 * 3.0f + p3) * u3;
    const Vector3 square = ((p0 * 2.0f - p1 * 5.0f) + p2 * 4.0f - p3) * u2;
    const Vector3 linear = (p2 - p0) * u;
    return (p1 * 2.0f + linear + square + cubic) * 0.5f;
}

Vector3 CatmullRomCurve::derivative(float t) const
{
    int k = 0;
    float u = 0.0f;
    if (!locate(t, k, u)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const Vector3& p0 = points[k - 1];
    const Vector3& p1 = points[k];
    const Vector3& p2 = points[k + 1];
    const Vector3& p3 = points[std::min(k + 2, count - 1)];
    const Vector3 cubic = ((p1 * 3.0f - p0) - p2 * 3.0f + p3) * (3.0f * u * u);
    const Vector3 square = ((p0 * 2.0f - p1 * 5.0f) + p2 * 4.0f - p3) * (2.0f * u);
    // d/dt = d/du · (count − 3)
    return ((p2 - p0) + square + cubic) * (0.5f * static_cast<float>(count - 3));
}

void CatmullRomCurve::copyFrom(const CatmullRomCurve& other)
{
    clearPoints();
    count = other.count;
    points = other.points;
}

std::unique_ptr<CatmullRomCurve> CatmullRomCurve::clone() const
{
    auto copy = std::make_unique<CatmullRomCurve>();
    copy->copyFrom(*this);
    return copy;
}

void CatmullRomCurve::reverse()
{
    if (count > 0 && !points.empty()) {
        std::reverse(points.begin(), points.end());
    }
}

void CatmullRomCurve::resampleByArcLength(int pointCount, int steps)
{
    if (steps <= 0 || pointCount < 0) {
        return;
    }
    const float step = 1.0f / static_cast<float>(steps);

    float length = 0.0f;
    Vector3 previous = evaluate(0.0f);
    for (float t = 0.0f; t < 1.0f; t += step) {
        const Vector3 p = evaluate(t);
        length += (p - previous).length();
        previous = p;
    }

    if (pointCount == 0) {
        pointCount = count;
    }
    if (pointCount == 0) {
        return;
    }
    const float spacing = length / static_cast<float>(pointCount);

    CatmullRomCurve resampled;
    float accumulated = 0.0f;
    float t = 0.0f;
    previous = evaluate(0.0f);
    for (int i = 0; i < pointCount; ++i) {
        // The walk stops at the end of the curve: past t = 1 every sample is
        // (0, 0, 0), which would never add distance (an endless loop) and would
        // put the last points at the origin. Float rounding of the measured
        // length makes reaching the end an ordinary case.
        while (spacing > accumulated && t <= 1.0f) {
            const Vector3 p = evaluate(t);
            accumulated += (p - previous).length();
            previous = p;
            t += step;
        }
        resampled.addPoint(evaluate(std::min(t, 1.0f)));
        accumulated -= spacing;
    }
    resampled.build();
    clearPoints();
    copyFrom(resampled);
}

}  // namespace demomath
