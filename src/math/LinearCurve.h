#pragma once
// Polyline through its points: straight segments evaluated at even steps of
// the parameter (segment i covers t in [i, i + 1] / (count − 1)). It reads its
// points directly, so build() only exists for the shared life cycle.

#include "math/Curve.h"

#include <vector>

namespace demomath {

class LinearCurve : public Curve {
public:
    LinearCurve() = default;

    void addPoint(const Vector3& point);
    void build() {}
    void clearPoints();

    // (0, 0, 0) with fewer than 2 points or t outside [0, 1]; t = 0 gives the
    // first point and t = 1 the last.
    Vector3 evaluate(float t) const override;
    Vector3 derivative(float t) const override;

    int getCount() const { return static_cast<int>(points.size()); }

private:
    bool locate(float t, int& i, float& u) const;

    std::vector<Vector3> points;
};

}  // namespace demomath
