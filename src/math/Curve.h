#pragma once
// A three-dimensional path evaluated at a parameter between 0 and 1 (camera
// paths, moving objects). Curves are plain CPU-side values: outside their
// domain they return (0, 0, 0) and never fail otherwise.

#include "math/Vector3.h"

namespace demomath {

class Curve {
public:
    virtual ~Curve() = default;
    // The point at parameter t.
    virtual Vector3 evaluate(float t) const = 0;
    // The rate of change of the point with respect to t (the direction of
    // travel scaled by the speed); (0, 0, 0) wherever evaluate gives (0, 0, 0).
    virtual Vector3 derivative(float t) const = 0;
};

}  // namespace demomath
