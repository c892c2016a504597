/*
 * Checks three kinds of curve through 3D points, evaluated over a parameter from 0 to 1 that spans
 * the whole curve. Points are added first; the Catmull-Rom and Bézier curves then need a build
 * before they evaluate, while the linear one works directly. Evaluation outside the range, or
 * without enough points, gives the zero vector, which many checks rely on. Expected values are
 * worked out by hand from the segment formulas, and derivatives are taken over the whole
 * parameter, so they grow with the number of segments.
 */
#include "math/BezierCurve.h"
#include "math/CatmullRomCurve.h"
#include "math/LinearCurve.h"

#include <gtest/gtest.h>

#include <vector>

using demomath::BezierCurve;
using demomath::CatmullRomCurve;
using demomath::LinearCurve;

namespace {

const Vector3 kZero(0, 0, 0);

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds the points and builds, so the returned curve is ready to evaluate if it has at least four
// points.
CatmullRomCurve catmullRom(const std::vector<Vector3>& points)
{
    CatmullRomCurve curve;
    for (const Vector3& p : points) {
        curve.addPoint(p);
    }
    curve.build();
    return curve;
}

// Points (0,0,0), (1,0,0), ... (n−1,0,0).
CatmullRomCurve evenLine(int n)
{
    // The two outer points only shape the ends, so the curve itself runs from x = 1 to x = n - 2
    // over n - 3 segments.
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return catmullRom(points);
}

// A quarter circle of radius 10 sampled unevenly: points bunch up at the start.
CatmullRomCurve unevenArc()
{
    std::vector<Vector3> points;
    // The first and last angles serve as end controls; the curve covers 0 to π/2.
    const float angles[] = {-0.3f, 0.0f, 0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 1.2f, 1.5707963f, 1.9f};
    for (float a : angles) {
        points.emplace_back(10.0f * std::cos(a), 10.0f * std::sin(a), 0.0f);
    }
    return catmullRom(points);
}

}  // namespace

TEST(CatmullRomCurve, FourPointsMakeOneSegment)
{
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 5);
    const CatmullRomCurve curve = catmullRom({p0, p1, p2, p3});
    EXPECT_EQ(curve.evaluate(0.0f), p1);
    EXPECT_EQ(curve.evaluate(1.0f), p2);
    // At the middle the weights are -1/16, 9/16, 9/16 and -1/16. For x this gives (1 + 3)·0.5625 -
    // (0 + 4)·0.0625 = 2.
    expectNear(curve.evaluate(0.5f), (p1 + p2) * 0.5625f - (p0 + p3) * 0.0625f);
}

TEST(CatmullRomCurve, OutsideItsDomainEvaluatesToZero)
{
    CatmullRomCurve unbuilt;
    unbuilt.addPoint(Vector3(1, 1, 1));
    unbuilt.addPoint(Vector3(2, 1, 1));
    unbuilt.addPoint(Vector3(3, 1, 1));
    unbuilt.addPoint(Vector3(4, 1, 1));
    const CatmullRomCurve three = catmullRom({Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3)});
    const CatmullRomCurve line = evenLine(6);
    struct Case {
        const CatmullRomCurve* curve;
        float t;
    };
    // Four ways to have no value: enough points but no build, a build with only three points, and
    // a parameter just below or just above the range.
    for (const Case& c : {Case{&unbuilt, 0.5f}, Case{&three, 0.5f}, Case{&line, -0.01f}, Case{&line, 1.01f}}) {
        EXPECT_EQ(c.curve->evaluate(c.t), kZero) << c.t;
        EXPECT_EQ(c.curve->derivative(c.t), kZero) << c.t;
    }
}

TEST(CatmullRomCurve, ReproducesEvenlySpacedCollinearPointsLinearly)
{
    for (int n : {4, 5, 9}) {
        const CatmullRomCurve line = evenLine(n);
        for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.99f, 1.0f}) {
            // With n = 5 and t = 0.5 the point is at 1 + 0.5·2 = 2, and the slope is 2 because t
            // crosses two segments.
            expectNear(line.evaluate(t), Vector3(1.0f + t * static_cast<float>(n - 3), 0, 0));
            expectNear(line.derivative(t), Vector3(static_cast<float>(n - 3), 0, 0));
        }
    }
}

TEST(CatmullRomCurve, LifeCycleCopyCloneReverse)
{
    CatmullRomCurve curve = evenLine(5);
    // Points added after build wait for the next build, which replaces the array.
    curve.addPoint(Vector3(9, 9, 9));
    EXPECT_EQ(curve.getCount(), 5);
    curve.build();
    EXPECT_EQ(curve.getCount(), 1);

    curve = evenLine(5);
    // The clone owns its points: reversing it swaps its ends, 3 and 1, while the original still
    // starts at 1.
    const auto copy = curve.clone();
    EXPECT_EQ(copy->getPoints(), curve.getPoints());
    copy->reverse();
    EXPECT_EQ(copy->evaluate(0.0f), Vector3(3, 0, 0));
    EXPECT_EQ(copy->evaluate(1.0f), Vector3(1, 0, 0));
    EXPECT_EQ(curve.evaluate(0.0f), Vector3(1, 0, 0));

    curve.clearPoints();
    EXPECT_EQ(curve.getCount(), 0);
    EXPECT_EQ(curve.evaluate(0.5f), kZero);
}

TEST(CatmullRomCurve, ResamplingByArcLengthEvensOutTheSpacing)
{
    CatmullRomCurve arc = unevenArc();
    const auto spacings = [](const CatmullRomCurve& c) {
        std::vector<float> d;
        for (size_t i = 1; i < c.getPoints().size(); ++i) {
            d.push_back((c.getPoints()[i] - c.getPoints()[i - 1]).length());
        }
        return d;
    };
    arc.resampleByArcLength(12, 2000);
    // Must stop the test on a wrong count, since d[0] is read below.
    ASSERT_EQ(arc.getCount(), 12);
    const std::vector<float> d = spacings(arc);
    for (float spacing : d) {
        // The original gaps range from about 0.5 to about 4, so a 5% tolerance shows real evening
        // out.
        EXPECT_NEAR(spacing, d[0], 0.05f * d[0]);
    }
    // Every resampled point lies on the circle of the original points.
    for (const Vector3& p : arc.getPoints()) {
        EXPECT_NEAR(p.length(), 10.0f, 0.1f);
    }

    // Zero keeps the count; a walk that reaches the curve's end stays there
    // instead of looping or dropping points at the origin.
    CatmullRomCurve line = evenLine(8);
    line.resampleByArcLength(0, 100);
    ASSERT_EQ(line.getCount(), 8);
    for (const Vector3& p : line.getPoints()) {
        // The curve runs from x = 1 to 6. Eight even steps of 5/8 put the first point near 1.625,
        // so anything below 1.5 has looped or fallen to the origin.
        EXPECT_GT(p.x, 1.5f);
        EXPECT_LE(p.x, 6.0f + 1e-4f);
    }
    EXPECT_NEAR(line.getPoints().back().x, 6.0f, 0.05f);

    CatmullRomCurve tooFew = catmullRom({Vector3(1, 0, 0), Vector3(2, 0, 0)});
    tooFew.resampleByArcLength(5, 10);  // zero length: every point at the (zero) start
    EXPECT_EQ(tooFew.getCount(), 5);
}

TEST(BezierCurve, SegmentsRunBetweenPointsAlongTheirControls)
{
    BezierCurve curve;
    // The second argument is the point's control. Segment 0 uses the controls of both its ends
    // unchanged: at its middle x is (0 + 0 + 9 + 3) / 8 = 1.5 and y is (0 + 3 + 3 + 0) / 8 = 0.75.
    curve.addPoint(Vector3(0, 0, 0), Vector3(0, 1, 0));
    curve.addPoint(Vector3(3, 0, 0), Vector3(3, 1, 0));
    curve.addPoint(Vector3(6, 0, 0), Vector3(6, -1, 0));
    EXPECT_EQ(curve.evaluate(0.5f), kZero);  // not built yet
    curve.build();

    EXPECT_EQ(curve.evaluate(0.0f), Vector3(0, 0, 0));
    EXPECT_EQ(curve.evaluate(0.5f), Vector3(3, 0, 0));
    EXPECT_EQ(curve.evaluate(1.0f), Vector3(6, 0, 0));
    // Middle of segment 0: (P0 + 3·C1 + 3·C2 + P3) / 8.
    expectNear(curve.evaluate(0.25f), Vector3(1.5f, 0.75f, 0));
    // Leaving point[0] towards control[0]: the derivative points along +y.
    expectNear(curve.derivative(0.0f), Vector3(0, 6, 0));
    EXPECT_EQ(curve.evaluate(1.01f), kZero);
    EXPECT_EQ(curve.evaluate(-0.01f), kZero);
}

TEST(LinearCurve, InterpolatesAlongStraightSegments)
{
    LinearCurve curve;
    EXPECT_EQ(curve.evaluate(0.5f), kZero);
    curve.addPoint(Vector3(0, 0, 0));
    EXPECT_EQ(curve.evaluate(0.5f), kZero);
    curve.addPoint(Vector3(2, 0, 0));
    curve.addPoint(Vector3(2, 4, 0));
    struct Case {
        float t;
        Vector3 expected;
    };
    // Each segment takes an equal share of t whatever its length, so 0.25 is halfway along the
    // first and 0.75 halfway along the second, twice as long.
    for (const Case& c : {Case{0.0f, Vector3(0, 0, 0)}, Case{0.25f, Vector3(1, 0, 0)}, Case{0.5f, Vector3(2, 0, 0)},
                          Case{0.75f, Vector3(2, 2, 0)}, Case{1.0f, Vector3(2, 4, 0)}, Case{1.5f, kZero}}) {
        EXPECT_EQ(curve.evaluate(c.t), c.expected) << c.t;
    }
    // The second segment's step (0,4,0) times two segments.
    EXPECT_EQ(curve.derivative(0.8f), Vector3(0, 8, 0));
    curve.clearPoints();
    EXPECT_EQ(curve.evaluate(0.5f), kZero);
}
