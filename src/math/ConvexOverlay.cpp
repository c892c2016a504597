#include "math/ConvexOverlay.h"

#include <algorithm>
#include <cmath>

namespace demomath {

namespace {

using Point = ConvexOverlay::Point;
using Polygon = std::vector<Point>;

double signedArea(const Polygon& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Which side of the directed line a→b p lies on: positive on the left.
double side(const Point& a, const Point& b, const Point& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Splits a convex polygon by the line a→b into the part on its left and the
// part on its right. A crossing point is computed once and given to both
// parts, so neighbouring faces share their corners exactly.
void splitByLine(const Polygon& polygon, const Point& a, const Point& b, Polygon& left, Polygon& right)
{
    left.clear();
    right.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % n];
        const double dp = side(a, b, p);
        const double dq = side(a, b, q);
        if (dp >= 0.0) {
            left.push_back(p);
        }
        if (dp <= 0.0) {
            right.push_back(p);
        }
        if ((dp > 0.0 && dq < 0.0) || (dp < 0.0 && dq > 0.0)) {
            const double t = dp / (dp - dq);
            const Point crossing{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            left.push_back(crossing);
            right.push_back(crossing);
        }
    }
}

struct Box {
    double minX, minY, maxX, maxY;
};

Box boundsOf(const Polygon& polygon)
{
    Box box{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (const Point& p : polygon) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

bool overlaps(const Box& a, const Box& b)
{
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// Clips the subject by every edge of the convex cutter in turn: each piece
// that falls beyond an edge goes to the sink, and what is left, the part of
// the subject inside the cutter, is returned.
template <typename Sink>
Polygon clipInside(Polygon subject, const Polygon& cutter, Sink&& beyondSink)
{
    Polygon inside, outside;
    for (std::size_t e = 0; e < cutter.size() && subject.size() >= 3; ++e) {
        splitByLine(subject, cutter[e], cutter[(e + 1) % cutter.size()], inside, outside);
        beyondSink(std::move(outside));
        subject.swap(inside);
    }
    return subject;
}

}  // namespace

ConvexOverlay::ConvexOverlay(const std::vector<std::vector<Point>>& polygons, std::size_t maxFaces)
{
    for (std::size_t i = 0; i < polygons.size() && complete; ++i) {
        Polygon polygon = polygons[i];
        const double area = polygon.size() < 3 ? 0.0 : signedArea(polygon);
        if (!(std::fabs(area) > 0.0)) {
            continue;
        }
        if (area < 0.0) {
            std::reverse(polygon.begin(), polygon.end());
        }
        cutBy(polygon, static_cast<int>(i), maxFaces);
    }
    if (!complete) {
        faces.clear();
    }
}

// Every face the polygon overlaps is split into its part inside the polygon
// (which gains the polygon's index) and the convex parts outside, one per
// edge it crosses; the part of the polygon over no face yet becomes a face of
// its own. Slivers thinner than rounding are dropped: they hold no pixel.
void ConvexOverlay::cutBy(const Polygon& polygon, int index, std::size_t maxFaces)
{
    const Box box = boundsOf(polygon);
    const double scale = std::max(box.maxX - box.minX, box.maxY - box.minY);
    const double sliver = scale * scale * 1e-12;
    const auto isPiece = [&](const Polygon& corners) { return corners.size() >= 3 && signedArea(corners) > sliver; };

    std::vector<Face> next;
    std::vector<Polygon> uncovered{polygon};
    for (Face& face : faces) {
        const Box faceBox = boundsOf(face.corners);
        if (!overlaps(box, faceBox)) {
            next.push_back(std::move(face));
            continue;
        }
        Polygon inside = clipInside(face.corners, polygon, [&](Polygon&& outside) {
            if (isPiece(outside)) {
                next.push_back(Face{std::move(outside), face.cover});
            }
        });
        if (isPiece(inside)) {
            std::vector<int> cover = face.cover;
            cover.push_back(index);
            next.push_back(Face{std::move(inside), std::move(cover)});
        }

        // What of the polygon this face covers is no longer uncovered.
        std::vector<Polygon> stillUncovered;
        for (Polygon& part : uncovered) {
            if (!overlaps(faceBox, boundsOf(part))) {
                stillUncovered.push_back(std::move(part));
                continue;
            }
            clipInside(std::move(part), face.corners, [&](Polygon&& outside) {
                if (isPiece(outside)) {
                    stillUncovered.push_back(std::move(outside));
                }
            });
        }
        uncovered.swap(stillUncovered);
        if (next.size() + uncovered.size() > maxFaces) {
            complete = false;
            return;
        }
    }
    for (Polygon& part : uncovered) {
        if (isPiece(part)) {
            next.push_back(Face{std::move(part), std::vector<int>{index}});
        }
    }
    faces.swap(next);
}

}  // namespace demomath
