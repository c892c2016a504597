#pragma once
// Catmull-Rom curve through a list of points: the curve scenes use for camera
// and object paths. Points are added to a pending list and become the curve
// with build(); the first and last point only shape the ends, so the curve
// runs from point[1] (t = 0) to point[count − 2] (t = 1) and needs 4 points.

#include "math/Curve.h"

#include <memory>
#include <vector>

namespace demomath {

class CatmullRomCurve : public Curve {
public:
    CatmullRomCurve() = default;

    void addPoint(const Vector3& point);
    // The pending points become the curve (replacing it) and the pending list
    // is emptied.
    void build();
    // Empties the curve (not the pending list).
    void clearPoints();

    // (0, 0, 0) with fewer than 4 points or t outside [0, 1].
    Vector3 evaluate(float t) const override;
    Vector3 derivative(float t) const override;

    void copyFrom(const CatmullRomCurve& other);
    std::unique_ptr<CatmullRomCurve> clone() const;
    void reverse();

    // Replaces the points by pointCount points (the present count when 0)
    // spaced evenly by arc length along the present curve, measured with
    // `steps` samples, so that the new curve moves at nearly constant speed.
    void resampleByArcLength(int pointCount, int steps);

    int getCount() const { return count; }
    const std::vector<Vector3>& getPoints() const { return points; }

private:
    // The segment and local parameter for t; false outside the domain.
    bool locate(float t, int& k, float& u) const;

    std::vector<Vector3> pending;
    int count = 0;
    std::vector<Vector3> points;
};

}  // namespace demomath
