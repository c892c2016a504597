#pragma once
// Piecewise cubic Bezier curve: one control point per point. Segment i runs
// from point[i] to point[i + 1], leaving point[i] towards control[i] and
// arriving at point[i + 1] from control[i + 1].

#include "math/Curve.h"

#include <vector>

namespace demomath {

class BezierCurve : public Curve {
public:
    BezierCurve() = default;

    void addPoint(const Vector3& point, const Vector3& control);
    // The pending points and controls become the curve; both lists are emptied.
    void build();
    void clearPoints();

    // (0, 0, 0) with fewer than 2 points or t outside [0, 1]; t = 1 gives the
    // last point.
    Vector3 evaluate(float t) const override;
    Vector3 derivative(float t) const override;

    int getCount() const { return count; }

private:
    // Segment index and local parameter for t; false outside the domain.
    bool locate(float t, int& i, float& u) const;

    std::vector<Vector3> pendingPoints;
    std::vector<Vector3> pendingControls;
    int count = 0;
    std::vector<Vector3> points;
    std::vector<Vector3> controls;
};

}  // namespace demomath
