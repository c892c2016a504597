/*
 * Checks the spline arithmetic in memory: interpolation by type, limits on the result, sorting,
 * split pairs and shifts in time. makeSpline() and fixture() build the splines, and times()
 * reduces one to its point times so that order and count are compared in one step. Points are
 * addressed by index and kept sorted by time, so an operation that moves, adds or removes points
 * can change the index of others. Split pairs refer to each other by index, which is why many
 * checks look at the partner again after such an operation.
 */
#include "math/Spline.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using demomath::ControlPoint;
using demomath::Spline;

namespace {

// Takes the type as a plain int, so that a test can also pass a value that is no known type, such
// as 9. The points may come in any order.
Spline makeSpline(const std::vector<std::pair<int, float>>& points, int type = Spline::Linear)
{
    Spline spline;
    for (const auto& [time, value] : points) {
        spline.addPoint(time, value);
    }
    spline.setType(type);
    return spline;
}

// Five points, wide range so that nothing is clamped.
Spline fixture(int type, float stiffness = 0.0f, float tension = 0.0f, float bias = 0.0f)
{
    Spline spline = makeSpline({{0, 0.0f}, {1000, 0.2f}, {2000, 0.8f}, {3000, 0.4f}, {4000, 1.0f}}, type);
    spline.setRange(-100, 100);
    spline.setStiffness(stiffness);
    spline.setTension(tension);
    spline.setBias(bias);
    return spline;
}

std::vector<int> times(const Spline& s)
{
    std::vector<int> out;
    for (const ControlPoint& p : s.getPoints()) {
        out.push_back(p.time);
    }
    return out;
}

}  // namespace

TEST(Spline, TypesOnFivePoints)
{
    // At t = 1500 the curve is halfway between 0.2 and 0.8, so linear gives 0.5. With stiffness
    // 0.5 the tangents are 0.5 x (0.8 - 0) = 0.4 and 0.5 x (0.4 - 0.2) = 0.1, and the middle
    // becomes 0.5 + (0.4 - 0.1) / 8 = 0.5375.
    struct Case {
        const char* what;
        Spline spline;
        int t;
        float expected;
    };
    // Expected values worked out by hand from the interpolation formulas.
    const std::vector<Case> cases = {
        {"piecewise holds the coming value", fixture(Spline::Piecewise), 1500, 0.8f},
        {"piecewise at a point", fixture(Spline::Piecewise), 1000, 0.2f},
        {"linear", fixture(Spline::Linear), 1500, 0.5f},
        {"linear first segment", fixture(Spline::Linear), 500, 0.1f},
        {"cosine middle", fixture(Spline::Cosine), 1500, 0.5f},
        {"cosine quarter", fixture(Spline::Cosine), 1250, 0.2f + 0.6f * 0.14644661f},
        {"cubic middle", fixture(Spline::Cubic), 1500, 0.575f},
        {"cubic at a point", fixture(Spline::Cubic), 2000, 0.8f},
        {"cubic flat first segment", fixture(Spline::Cubic), 500, 0.0f},
        {"cubic flat last segment", fixture(Spline::Cubic), 3500, 1.0f},
        {"cardinal stiffness 0.5", fixture(Spline::Cardinal, 0.5f), 1500, 0.5375f},
        {"cardinal stiffness 2", fixture(Spline::Cardinal, 2.0f), 1500, 0.65f},
        {"cardinal first segment", fixture(Spline::Cardinal, 0.5f), 500, 0.05f},
        {"cardinal last segment", fixture(Spline::Cardinal, 0.5f), 3500, 0.7125f},
        {"hermite catmull-rom tangents", fixture(Spline::Hermite), 1500, 0.5375f},
        {"hermite tension 1", fixture(Spline::Hermite, 0, 1.0f), 1500, 0.5f},
        {"hermite bias 1", fixture(Spline::Hermite, 0, 0.0f, 1.0f), 1500, 0.45f},
        {"hermite flat first segment", fixture(Spline::Hermite), 500, 0.0f},
        {"hermite flat last segment", fixture(Spline::Hermite), 3999, 1.0f},
        {"unknown type", fixture(9), 1500, 0.0f},
    };
    // In the end segments one outer neighbour is missing. Cardinal then uses a zero tangent on
    // that side: 0.1 + (0 - 0.4) / 8 = 0.05 at t = 500. Cubic and Hermite do not interpolate
    // there, but hold the spline's first or last value.
    for (const Case& c : cases) {
        EXPECT_NEAR(c.spline.getValue(c.t), c.expected, 1e-5f) << c.what;
    }
    // Outside the points the six types agree: the first value holds before the start and the last
    // value after the end.
    for (int type = 0; type <= 5; ++type) {
        EXPECT_EQ(fixture(type).getValue(-10), 0.0f) << type;
        EXPECT_EQ(fixture(type).getValue(5000), 1.0f) << type;
    }
}

TEST(Spline, TwoPointsFewPointTypesAndClamping)
{
    struct Case {
        int type, t;
        float expected;
    };
    // With two points the single segment is both first and last. Cubic, Hermite and cardinal then
    // hold the first value, so even t = 900 gives 0.
    for (const Case& c :
         {Case{Spline::Linear, 500, 0.5f}, Case{Spline::Linear, -10, 0.0f}, Case{Spline::Linear, 2000, 1.0f},
          Case{Spline::Piecewise, 1, 1.0f}, Case{Spline::Piecewise, 0, 0.0f}, Case{Spline::Piecewise, 1000, 1.0f},
          Case{Spline::Cubic, 500, 0.0f}, Case{Spline::Hermite, 900, 0.0f}, Case{Spline::Cardinal, 900, 0.0f}}) {
        EXPECT_EQ(makeSpline({{0, 0.0f}, {1000, 1.0f}}, c.type).getValue(c.t), c.expected)
            << "type " << c.type << " t " << c.t;
    }

    // The default range ends at 1, so 1.5 is cut on reading. The stored points keep their value,
    // as the wider range brings 1.5 back.
    Spline high = makeSpline({{0, 1.5f}, {1000, 1.5f}});
    EXPECT_EQ(high.getValue(500), 1.0f);
    high.setRange(-100, 100);
    EXPECT_EQ(high.getValue(500), 1.5f);
    high.setRange(2, 3);
    EXPECT_EQ(high.getValue(500), 2.0f);

    Spline single = makeSpline({{100, 5.0f}});
    EXPECT_EQ(single.getValue(0), 5.0f);  // one point: never clamped
    EXPECT_EQ(Spline().getValue(0), 0.0f);
}

TEST(Spline, QueriesAndSorting)
{
    Spline s = makeSpline({{2000, 2.0f}, {0, 0.0f}, {1000, 1.0f}, {1000, 1.5f}});
    EXPECT_EQ(times(s), (std::vector<int>{0, 1000, 1000, 2000}));
    EXPECT_EQ(s.getPoint(2).value, 1.5f);  // equal times keep their order
    // Indices outside the list are pulled to the nearest end instead of failing.
    EXPECT_EQ(s.getPoint(-3).time, 0);
    EXPECT_EQ(s.getPoint(99).time, 2000);
    EXPECT_EQ(s.getStartTime(), 0);
    EXPECT_EQ(s.getEndTime(), 2000);
    // The result is the index of the segment's left point. Of the two points at 1000 it is the
    // second, index 2. The last point starts no segment, so its own time gives -1.
    EXPECT_EQ(s.findSegment(1500), 2);
    EXPECT_EQ(s.findSegment(2000), -1);
    EXPECT_EQ(s.findSegment(-1), -1);
    EXPECT_EQ(Spline().getStartTime(), 0);
    EXPECT_EQ(Spline().getPoint(0).time, 0);
}

TEST(Spline, SplitPairsMoveAndDeleteTogether)
{
    Spline s = makeSpline({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}});
    // The first point cannot be split, so the call changes nothing.
    s.splitPoint(0);
    EXPECT_EQ(s.size(), 3);

    // The last point can be split. The new half goes in front of the old one with a value 0.2
    // higher, 1.0 + 0.2 = 1.2.
    s.splitPoint(2);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s.getPoint(2).time, 2000);
    EXPECT_NEAR(s.getPoint(2).value, 1.2f, 1e-6f);
    EXPECT_TRUE(s.getPoint(2).split && s.getPoint(3).split);
    EXPECT_EQ(s.getPoint(2).partner, 3);
    EXPECT_EQ(s.getPoint(3).partner, 2);
    s.splitPoint(3);  // already split: no third point at one time
    EXPECT_EQ(s.size(), 4);

    // The track jumps: from the left it runs to the new value.
    s.setRange(-10, 10);
    EXPECT_NEAR(s.getValue(1500), (0.5f + 1.2f) / 2, 1e-5f);

    // Moving one half moves the pair; the pair stays linked after re-sorting.
    EXPECT_EQ(s.setPointTime(3, 500), 3);
    EXPECT_EQ(times(s), (std::vector<int>{0, 500, 500, 1000}));
    // The pair has moved ahead of the point at 1000, so the partner index had to be renewed from 3
    // to 2.
    EXPECT_EQ(s.getPoint(1).partner, 2);
    // There is no point 9, so nothing moves and the answer is -1.
    EXPECT_EQ(s.setPointTime(9, 0), -1);

    // Works on a copy, as deleting either half removes both.
    for (int half : {1, 2}) {
        Spline copy = s;
        copy.deletePoint(half);
        EXPECT_EQ(times(copy), (std::vector<int>{0, 1000})) << half;
    }
}

TEST(Spline, UnsplitKeepsOtherPairsLinked)
{
    Spline s = makeSpline({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}});
    // After this split the old last point sits at index 3, which is the index the next call uses.
    s.splitPoint(1);
    s.splitPoint(3);
    ASSERT_EQ(times(s), (std::vector<int>{0, 1000, 1000, 2000, 2000}));
    // Removes one half and turns the other into an ordinary point without a partner.
    s.unsplitPoint(2);
    EXPECT_EQ(times(s), (std::vector<int>{0, 1000, 2000, 2000}));
    EXPECT_FALSE(s.getPoint(1).split);
    EXPECT_EQ(s.getPoint(1).partner, -1);
    // The later pair moved down one place; deleting it must remove exactly it.
    s.deletePoint(3);
    EXPECT_EQ(times(s), (std::vector<int>{0, 1000}));
}

TEST(Spline, PartnerIndicesAreTrustedOnlyWhenTheyPairUp)
{
    // A split point whose partner index points at an unrelated point (as a
    // hand-edited file can have) is deleted alone.
    Spline s;
    s.addControlPoint({0, 0.0f, false, -1});
    s.addControlPoint({1000, 1.0f, true, 0});
    s.addControlPoint({2000, 2.0f, true, 57});
    // Point 0 does not point back at point 1, so it must survive. The next deletion does the same
    // with 57, an index past the end of the list.
    s.deletePoint(1);
    EXPECT_EQ(times(s), (std::vector<int>{0, 2000}));
    s.deletePoint(1);
    s.setPointTime(0, 10);
    EXPECT_EQ(times(s), (std::vector<int>{10}));
}

TEST(Spline, ShiftAndMove)
{
    Spline s = makeSpline({{3000, 0.0f}, {4000, 1.0f}});
    // A full shift would put the first point at -2000. The shift stops at -3000 instead, and the
    // distance of 1000 is kept.
    s.shiftTimes(-5000);
    EXPECT_EQ(times(s), (std::vector<int>{0, 1000}));
    s.moveTo(2500);
    EXPECT_EQ(times(s), (std::vector<int>{2500, 3500}));
    s.shiftTimes(100);
    EXPECT_EQ(times(s), (std::vector<int>{2600, 3600}));
    // Both sums pass the largest int and stop there, so unlike at zero the distance between the
    // points is lost.
    s.shiftTimes(std::numeric_limits<int>::max());  // saturates, no wrap to negative times
    EXPECT_EQ(times(s), (std::vector<int>{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}));
    Spline empty;
    empty.shiftTimes(100);
    EXPECT_EQ(empty.size(), 0);
}
