/*
 * Checks vectors, colours, ranges and the free math functions against values worked out by hand.
 * Most comparisons are exact, because the inputs were chosen so that the float results come out
 * without error; the ones that go through trigonometry use a tolerance. Much of the attention goes
 * to degenerate input: vectors too short to normalise, a range of zero width and a point on the
 * pole.
 */
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/MathUtils.h"
#include "math/Range.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

TEST(Vector3, ArithmeticAndProducts)
{
    Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(a.dot(b), 4.0f - 10.0f + 18.0f);
    // Right-handed: x × y = z.
    EXPECT_EQ(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
    // Written out from the definition, the expected vector is (27, 6, -13).
    EXPECT_EQ(a.cross(b), Vector3(2 * 6 - 3 * -5, -(1 * 6 - 3 * 4), 1 * -5 - 2 * 4));
    EXPECT_EQ(Vector3(2, 3, 6).length(), 7.0f);
    // Each component has its own limits: 1 is cut to 0.5, 2 is raised to 2.5 and 3 is cut to 2.
    EXPECT_EQ(a.clamp(Vector3(0, 2.5f, 0), Vector3(0.5f, 10, 2)), Vector3(0.5f, 2.5f, 2));

    // Compound forms change the left operand and return the new value.
    const Vector3 sum = (a += b);
    EXPECT_EQ(a, Vector3(5, -3, 9));
    EXPECT_EQ(sum, a);
    EXPECT_EQ(a.toString(), "[5 -3 9]");
}

TEST(Vector3, NormalizeOfATinyVectorGivesZeroAndKeepsTheVector)
{
    for (const Vector3& tiny : {Vector3(0, 0, 0), Vector3(0.000005f, 0, 0)}) {
        Vector3 v = tiny;
        EXPECT_EQ(v.normalized(), Vector3(0, 0, 0));
        EXPECT_EQ(v.normalize(), Vector3(0, 0, 0));
        // The zero that normalize returned is a result for the caller, not the new value; the
        // vector itself must keep its tiny length.
        EXPECT_EQ(v, tiny);
    }
    Vector3 v(0, 3, 4);
    EXPECT_EQ(v.normalize(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(v, Vector3(0, 0.6f, 0.8f));

    Vector4 w(0, 0, 0, 0);
    // A zero Vector4 becomes (0, 0, 0, 1) in place, unlike Vector3, which stays as it was.
    EXPECT_EQ(w.normalize(), Vector4(0, 0, 0, 1));
    Vector4 unit(0, 0, 2, 0);
    EXPECT_EQ(unit.normalize(), Vector4(0, 0, 1, 0));
}

TEST(Color, PackedConstructionLerpAndScaling)
{
    const Color3 orange(0xff8000u);
    EXPECT_EQ(orange, Color3(1.0f, 128.0f / 255.0f, 0.0f));
    EXPECT_EQ(Color3(0, 0, 0).lerp(Color3(1, 0.5f, 0.25f), 0.5f), Color3(0.5f, 0.25f, 0.125f));

    Color4 c(0.2f, 0.4f, 0.6f, 0.5f);
    EXPECT_EQ((c * 2.0f).a, 0.5f);
    EXPECT_EQ((c * 2.0f).r, 0.4f);
    Color4 grey(3, 0, 4, 0.5f);
    // Alpha takes no part: the length is that of (3, 0, 4), which is 5.
    grey.normalize();
    EXPECT_EQ(grey, Color4(0.6f, 0, 0.8f, 0.5f));
}

TEST(Color, FadeMultipliesAlphaAndIsResetBySet)
{
    const Color4 defaults;
    EXPECT_EQ(defaults, Color4(0, 0, 0, 1));
    EXPECT_EQ(defaults.fade, 1.0f);

    Color4 c;
    c.set(1, 1, 1, 0.5f);
    EXPECT_EQ(c.effectiveAlpha(), 0.5f);
    c.fade = 0.5f;
    EXPECT_EQ(c.effectiveAlpha(), 0.25f);
    c.set(1, 1, 1, 0.5f);
    EXPECT_EQ(c.fade, 1.0f);
}

TEST(Range, LerpAndPosition)
{
    const Range r(2.0f, 6.0f);
    struct Case {
        float t, lerp, clamped;
    };
    // lerp extrapolates outside 0..1 and clampedLerp stops at the ends: t = 1.5 gives 2 + 1.5 * 4
    // = 8, cut to 6.
    for (const Case& c : {Case{0.5f, 4.0f, 4.0f}, Case{-0.5f, 0.0f, 2.0f}, Case{1.5f, 8.0f, 6.0f}}) {
        EXPECT_EQ(r.lerp(c.t), c.lerp) << c.t;
        EXPECT_EQ(r.clampedLerp(c.t), c.clamped) << c.t;
    }
    EXPECT_EQ(r.position(1.0f), 0.0f);
    EXPECT_EQ(r.position(3.0f), 0.25f);
    EXPECT_EQ(r.position(7.0f), 1.0f);
    EXPECT_EQ(Range(5, 5).position(5.0f), 1.0f);  // empty range: no division by zero
    EXPECT_EQ(r.lerp(Range(4, 10), 0.5f), Range(3, 8));
}

TEST(MathUtils, SphericalRoundTripAndSmoothStep)
{
    const Vector3 p = sphericalToCartesian(2.0f, kPi / 2, 0.0f);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_EQ(sphericalToCartesian(3.0f, 0.0f, 1.0f), Vector3(0, 0, 3));  // z is the pole

    const Vector3 s = cartesianToSpherical(Vector3(0, 2, 0));
    EXPECT_NEAR(s.x, 2.0f, 1e-6f);
    EXPECT_NEAR(s.y, kPi / 2, 1e-5f);
    EXPECT_NEAR(s.z, kPi / 2, 1e-5f);
    EXPECT_EQ(cartesianToSpherical(Vector3(0, 0, 0.000001f)), Vector3(0, 0, 0));
    // A vector on the pole must not give NaN from rounding in z / r.
    const Vector3 pole = cartesianToSpherical(Vector3(0, 0, 0.3f));
    EXPECT_EQ(pole.y, 0.0f);

    struct Case {
        float x, lo, hi, expected;
    };
    // The curve is t * t * (3 - 2t), so 0.25 gives 0.0625 * 2.5 = 0.15625. With equal limits it
    // turns into a step: 1 from the limit on, 0 below it.
    for (const Case& c : {Case{-1, 0, 1, 0}, Case{0, 0, 1, 0}, Case{0.5f, 0, 1, 0.5f}, Case{0.25f, 0, 1, 0.15625f},
                          Case{1, 0, 1, 1}, Case{2, 2, 2, 1}, Case{1, 2, 2, 0}}) {
        EXPECT_EQ(smoothStep(c.x, c.lo, c.hi), c.expected) << c.x << " in " << c.lo << ".." << c.hi;
    }
}
