/*
 * Pins down the conventions of the matrix types, which callers depend on more than on any single
 * number. Elements are stored row by row, and vector * matrix means the matrix applied to a column
 * vector, so in a product the right-hand factor acts first. Rotation angles and axisAngle turn in
 * opposite directions: a quarter turn about z takes x to -y with the first and to y with the
 * second. Inverting a singular matrix leaves it unchanged.
 */
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Works for both matrix types, since each keeps its elements in m; size is the number of rows and
// also the step from one row to the next.
template <typename M>
void expectIdentity(const M& m, int size)
{
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            EXPECT_NEAR(m.m[row * size + col], row == col ? 1.0f : 0.0f, 1e-5f) << row << "," << col;
        }
    }
}

}  // namespace

TEST(Matrix3, RotationMatchesTheTableAndRotatesColumnVectors)
{
    // A quarter turn about z maps x to −y with this convention (row 0 = (cc, sc, 0)).
    const float quarter = 1.5707963f;
    expectNear(Vector3(1, 0, 0) * Matrix3::rotation(0, 0, quarter), Vector3(0, -1, 0));
    expectNear(Vector3(0, 1, 0) * Matrix3::rotation(quarter, 0, 0), Vector3(0, 0, -1));
    expectNear(Vector3(0, 0, 1) * Matrix3::rotation(0, quarter, 0), Vector3(-1, 0, 0));

    const Matrix3 r = Matrix3::rotation(0.3f, -0.7f, 1.1f);
    // The transpose of a pure rotation is its inverse, and a determinant of +1 rules out a
    // mirroring.
    expectIdentity(r * r.transposed(), 3);
    EXPECT_NEAR(r.determinant(), 1.0f, 1e-5f);
    EXPECT_EQ(Matrix3::rotation(Vector3(0.3f, -0.7f, 1.1f)), r);
}

TEST(Matrix3, ProductInverseAndSingular)
{
    const Matrix3 a(2, 0, 1, 1, 3, 0, 0, 1, 4);
    const Matrix3 b(1, 2, 0, 0, 1, 0, 5, 0, 1);
    // Row-by-column: (a·b)[0][0] = 2·1 + 0·0 + 1·5.
    EXPECT_EQ(a * b, Matrix3(7, 4, 1, 1, 5, 0, 20, 1, 4));
    // (a·b)·v = a·(b·v)
    const Vector3 v(1, -2, 3);
    EXPECT_EQ(v * (a * b), (v * b) * a);
    EXPECT_EQ(a.determinant(), 25.0f);
    expectIdentity(a * a.inverse(), 3);

    // The second row is twice the first, so the determinant is exactly 0 and there is no inverse
    // to compute.
    Matrix3 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_EQ(singular.determinant(), 0.0f);
    const Matrix3 before = singular;
    singular.invert();
    EXPECT_EQ(singular, before);
    EXPECT_EQ(Matrix3::diagonal(2, 3, 4).toString(), "[2 0 0]\n[0 3 0]\n[0 0 4]\n");
}

TEST(Matrix4, TransformsApplyToPoints)
{
    Vector3 p(1, 2, 3);
    p *= Matrix4::translation(10, 20, 30);
    EXPECT_EQ(p, Vector3(11, 22, 33));
    EXPECT_EQ(Vector3(1, 2, 3) * Matrix4::scale(2, 3, 4), Vector3(2, 6, 12));

    // Scale first, then translate: T · S applied to a column vector.
    const Matrix4 ts = Matrix4::translation(Vector3(1, 0, 0)) * Matrix4::scale(2, 2, 2);
    EXPECT_EQ(Vector3(1, 1, 1) * ts, Vector3(3, 2, 2));
    EXPECT_EQ(ts.translationColumn(), Vector3(1, 0, 0));
    // The column holds (2, 0, 0) after the scaling, but axisX is expected at unit length.
    EXPECT_EQ(ts.axisX(), Vector3(1, 0, 0));

    // Rotation block equals Matrix3's.
    const Matrix3 r3 = Matrix3::rotation(0.4f, 0.5f, 0.6f);
    expectNear(Vector3(1, 2, 3) * Matrix4::rotation(0.4f, 0.5f, 0.6f), Vector3(1, 2, 3) * r3);

    // Axis-angle about a unit axis: a quarter turn about z maps x to y.
    expectNear(Vector3(1, 0, 0) * Matrix4::axisAngle(Vector3(0, 0, 1), 1.5707963f), Vector3(0, 1, 0));

    const Vector4 h = Vector4(1, 2, 3, 1) * Matrix4::translation(1, 1, 1);
    EXPECT_EQ(h, Vector4(2, 3, 4, 1));
}

TEST(Matrix4, LookAtMapsTheViewDirectionToPlusZ)
{
    const Vector3 eye(1, 2, 5);
    const Vector3 target(1, 2, -5);
    const Matrix4 view = Matrix4::lookAt(eye, target, Vector3(0, 1, 0));
    expectNear(eye * view, Vector3(0, 0, 0));
    // The eye is the origin of the view, and the target lies 10 units away along z (5 to -5), so
    // it lands at +10.
    expectNear(target * view, Vector3(0, 0, 10));
    expectNear(Vector3(1, 3, 5) * view, Vector3(0, 1, 0));  // up stays up
    // Elements 12 to 15 are the bottom row, which stays (0, 0, 0, 1) in an affine matrix.
    EXPECT_EQ(view.m[12], 0.0f);
    EXPECT_EQ(view.m[15], 1.0f);
}

TEST(Matrix4, InverseDeterminantAndSingular)
{
    const Matrix4 m = Matrix4::translation(3, -2, 7) * Matrix4::rotation(0.2f, 1.0f, -0.5f) * Matrix4::scale(2, 3, 4);
    // Translation and rotation have determinant 1, so the scale alone gives 2 * 3 * 4 = 24.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-4f);
    expectIdentity(m * m.inverse(), 4);
    expectNear((Vector3(5, 6, 7) * m) * m.inverse(), Vector3(5, 6, 7), 1e-4f);

    Matrix4 singular = Matrix4::scale(1, 0, 1);
    const Matrix4 before = singular;
    singular.invert();
    EXPECT_EQ(singular, before);

    Matrix4 t(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    t.transpose();
    // Element 1 is row 0, column 1; after the transpose it holds what stood in row 1, column 0.
    EXPECT_EQ(t.m[1], 5.0f);
    EXPECT_EQ(t.m[4], 2.0f);
    EXPECT_EQ(Matrix4().toString(), "[1 0 0 0]\n[0 1 0 0]\n[0 0 1 0]\n[0 0 0 1]\n");
}
