#pragma once
// The overlay of convex polygons in a plane: the region they cover cut into
// convex faces, each lying inside the same set of polygons everywhere. A
// stack of translucent polygons drawn one over another can then be drawn as
// the faces, each once with the colour the stack gives it, which fills every
// covered pixel once instead of once per polygon over it.

#include <cstddef>
#include <vector>

namespace demomath {

class ConvexOverlay {
public:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };

    struct Face {
        std::vector<Point> corners;  // counter-clockwise, convex
        std::vector<int> cover;      // indices of the polygons over it, ascending
    };

    // Cuts the given convex polygons (corners in either winding; fewer than
    // three corners or no area: the polygon covers nothing). Stops when the
    // faces would exceed maxFaces, leaving the overlay incomplete.
    ConvexOverlay(const std::vector<std::vector<Point>>& polygons, std::size_t maxFaces);

    // False when the cut stopped at maxFaces; the faces are then unusable.
    bool isComplete() const { return complete; }
    // The covered faces (those inside no polygon are left out).
    const std::vector<Face>& getFaces() const { return faces; }

private:
    void cutBy(const std::vector<Point>& polygon, int index, std::size_t maxFaces);

    std::vector<Face> faces;
    bool complete = true;
};

}  // namespace demomath
