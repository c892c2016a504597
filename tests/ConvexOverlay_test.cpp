/*
 * Checks an overlay that cuts overlapping convex polygons into faces, each carrying the indices of
 * the polygons that cover it. Input polygons go through the constructor, and the resulting faces
 * are compared with a brute-force point-in-polygon test on a fixed grid. The geometry helpers
 * agree on one convention, positive area for counter-clockwise order, so inputs of either winding
 * are turned before testing. A second check by summed area catches errors too small for the grid.
 */
#include "math/ConvexOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Random.h"

using demomath::ConvexOverlay;
using Point = ConvexOverlay::Point;
using Polygon = std::vector<Point>;

namespace {

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
double area(const Polygon& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

Polygon hexagon(double x, double y, double size, bool clockwise)
{
    Polygon corners;
    for (int i = 0; i < 6; ++i) {
        // Negating the angle reverses the winding: the corners start 30, 90, 150 degrees or -30,
        // -90, -150.
        const double a = (clockwise ? -1.0 : 1.0) * (i / 6.0 * 2.0 * M_PI + M_PI / 6.0);
        corners.push_back({x + size * std::cos(a), y + size * std::sin(a)});
    }
    return corners;
}

// A point is inside when it lies left of or on each edge, so the corners must be
// counter-clockwise. A point on a shared edge would count for both neighbours.
bool insideConvex(const Polygon& ccw, const Point& p)
{
    for (std::size_t i = 0; i < ccw.size(); ++i) {
        const Point& a = ccw[i];
        const Point& b = ccw[(i + 1) % ccw.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0) {
            return false;
        }
    }
    return true;
}

Polygon counterClockwise(Polygon polygon)
{
    if (area(polygon) < 0.0) {
        std::reverse(polygon.begin(), polygon.end());
    }
    return polygon;
}

// Every face is convex and counter-clockwise, the faces do not overlap, and
// at sampled points exactly one face holds the point when some polygon does,
// and its cover lists exactly the polygons holding it.
void expectPartition(const std::vector<Polygon>& polygons, const ConvexOverlay& overlay)
{
    ASSERT_TRUE(overlay.isComplete());
    for (const ConvexOverlay::Face& face : overlay.getFaces()) {
        EXPECT_GT(area(face.corners), 0.0);
        EXPECT_FALSE(face.cover.empty());
    }
    int covered = 0;
    for (int sy = 0; sy < 97; ++sy) {
        for (int sx = 0; sx < 97; ++sx) {
            // The uneven offsets 0.37 and 0.61 keep samples off round coordinates, where edges of
            // the test shapes lie.
            const Point p{-12.0 + 24.0 * (sx + 0.37) / 97.0, -12.0 + 24.0 * (sy + 0.61) / 97.0};
            std::vector<int> expected;
            for (std::size_t i = 0; i < polygons.size(); ++i) {
                // Polygons without area must not appear in any cover, yet they still use up an
                // index.
                if (polygons[i].size() >= 3 && std::fabs(area(polygons[i])) > 0.0 &&
                    insideConvex(counterClockwise(polygons[i]), p)) {
                    expected.push_back(static_cast<int>(i));
                }
            }
            int holders = 0;
            for (const ConvexOverlay::Face& face : overlay.getFaces()) {
                if (insideConvex(face.corners, p)) {
                    ++holders;
                    EXPECT_EQ(face.cover, expected) << "at " << p.x << ", " << p.y;
                }
            }
            EXPECT_EQ(holders, expected.empty() ? 0 : 1) << "at " << p.x << ", " << p.y;
            covered += expected.empty() ? 0 : 1;
        }
    }
    // Without this, a set of polygons that misses the grid would pass with nothing compared.
    EXPECT_GT(covered, 0);
}

}  // namespace

TEST(ConvexOverlay, CutsOverlappingPolygonsIntoFacesCoveredByTheSamePolygons)
{
    const std::vector<Polygon> polygons = {
        hexagon(0.0, 0.0, 5.0, true),
        hexagon(3.0, 1.0, 4.0, false),
        {{-9.0, -9.0}, {9.0, -9.0}, {9.0, -2.0}, {-9.0, -2.0}},
        hexagon(0.0, 0.0, 5.0, true),    // the same hexagon twice
        hexagon(-6.0, 6.0, 2.0, false),  // apart from the others but one
        {{1.0, 1.0}, {2.0, 2.0}},        // no area
        {{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}},
    };
    const ConvexOverlay overlay(polygons, 10000);
    expectPartition(polygons, overlay);
}

TEST(ConvexOverlay, ManyRandomHexagonsCoverTheirAreaOnce)
{
    randomSeed(6);
    std::vector<Polygon> polygons;
    double total = 0.0;
    for (int i = 0; i < 45; ++i) {
        polygons.push_back(
            hexagon(randomBetween(-8.0f, 8.0f), randomBetween(-8.0f, 8.0f), randomBetween(0.5f, 4.0f), i % 2 == 0));
        // Every second hexagon is clockwise and has negative area, hence the absolute value.
        total += std::fabs(area(polygons.back()));
    }
    const ConvexOverlay overlay(polygons, 100000);
    expectPartition(polygons, overlay);

    // The faces weighted by their cover add up to the polygons' areas.
    double weighted = 0.0;
    // Areas 10 and 6 overlapping by 2 give faces of 8, 2 and 4, and 8 + 2·2 + 4 = 16.
    for (const ConvexOverlay::Face& face : overlay.getFaces()) {
        weighted += area(face.corners) * static_cast<double>(face.cover.size());
    }
    EXPECT_NEAR(weighted, total, total * 1e-9);
}

TEST(ConvexOverlay, StopsAtTheFaceLimit)
{
    std::vector<Polygon> polygons;
    for (int i = 0; i < 30; ++i) {
        polygons.push_back(hexagon(0.2 * i, 0.1 * i, 3.0, false));
    }
    // Hitting the limit leaves no partial result: the overlay is incomplete and has no faces.
    const ConvexOverlay overlay(polygons, 50);
    EXPECT_FALSE(overlay.isComplete());
    EXPECT_TRUE(overlay.getFaces().empty());
}
