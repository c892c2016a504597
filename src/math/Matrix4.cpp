// Matrix4: 4×4 row-major matrix operations (transforms, view matrix,
// products, cofactor inverse).

#include "math/Matrix4.h"

#include "math/Matrix3.h"
#include "math/Vector3.h"

#include <cmath>
#include <sstream>

namespace {

// Determinant of the 3×3 minor of m that leaves out the given row and column.
float minor3(const float* m, int skipRow, int skipCol)
{
    // Packs the nine kept elements in row order, so the formula below is the one in
    // Matrix3::determinant. Leaving out row 0 and column 1, e starts with m[4], m[6], m[7], m[8].
    float e[9];
    int k = 0;
    for (int row = 0; row < 4; ++row) {
        if (row == skipRow) {
            continue;
        }
        for (int col = 0; col < 4; ++col) {
            if (col != skipCol) {
                e[k++] = m[row * 4 + col];
            }
        }
    }
    return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) + e[2] * (e[3] * e[7] - e[4] * e[6]);
}

}  // namespace

Matrix4::Matrix4()
{
    setIdentity();
}

Matrix4::Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
                 float m10, float m11, float m12, float m13, float m14, float m15)
{
    set(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
}

void Matrix4::fill(float value)
{
    for (float& e : m) {
        e = value;
    }
}

void Matrix4::set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
                  float m10, float m11, float m12, float m13, float m14, float m15)
{
    const float v[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    for (int i = 0; i < 16; ++i) {
        m[i] = v[i];
    }
}

void Matrix4::setIdentity()
{
    fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Starts from the identity, so only the fourth column changes. The offset is multiplied by a
// vector's fourth component: points with 1 move, directions with 0 do not.
Matrix4 Matrix4::translation(float x, float y, float z)
{
    Matrix4 r;
    r.m[3] = x;
    r.m[7] = y;
    r.m[11] = z;
    return r;
}

Matrix4 Matrix4::translation(const Vector3& offset)
{
    return translation(offset.x, offset.y, offset.z);
}

Matrix4 Matrix4::scale(float x, float y, float z)
{
    return scale(x, y, z, 1.0f);
}

// A w other than 1 gives a bottom row other than (0, 0, 0, 1).
Matrix4 Matrix4::scale(float x, float y, float z, float w)
{
    Matrix4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    r.m[15] = w;
    return r;
}

Matrix4 Matrix4::rotation(float ax, float ay, float az)
{
    const Matrix3 rot = Matrix3::rotation(ax, ay, az);
    Matrix4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The row stride changes from 3 to 4; the fourth row and column keep their identity
            // values.
            r.m[row * 4 + col] = rot.m[row * 3 + col];
        }
    }
    return r;
}

Matrix4 Matrix4::rotation(const Vector3& angles)
{
    return rotation(angles.x, angles.y, angles.z);
}

// The axis must have unit length for a pure rotation: with (0, 0, 2) and 90°, m[10] becomes 4
// instead of 1. The sense is opposite to rotation(): 90° about z takes (1, 0, 0) to (0, 1, 0) here
// and to (0, −1, 0) there.
Matrix4 Matrix4::axisAngle(const Vector3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return Matrix4(c + t * x * x, t * x * y - s * z, t * x * z + s * y, 0.0f, t * x * y + s * z, c + t * y * y,
                   t * y * z - s * x, 0.0f, t * x * z - s * y, t * y * z + s * x, c + t * z * z, 0.0f, 0.0f, 0.0f, 0.0f,
                   1.0f);
}

// up need not be perpendicular to the view direction, but it must not be parallel to it, and eye
// and target must differ, or the axes have no direction. The fourth column moves the eye to the
// origin: with eye (0, 0, −5), target at the origin and up (0, 1, 0), m[11] is 5, so the target
// lands at z = 5.
Matrix4 Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    const Vector3 f = (target - eye).normalized();
    Vector3 r = up.cross(f).normalized();
    const Vector3 u = f.cross(r).normalized();
    // u and f are perpendicular unit vectors, so their product needs no normalising.
    r = u.cross(f);
    return Matrix4(r.x, r.y, r.z, -eye.dot(r), u.x, u.y, u.z, -eye.dot(u), f.x, f.y, f.z, -eye.dot(f), 0.0f, 0.0f, 0.0f,
                   1.0f);
}

// Reads a row, not a column. In a lookAt matrix the rows are the camera's axes in world space;
// normalising removes any scale along the row.
Vector3 Matrix4::axisX() const
{
    return Vector3(m[0], m[1], m[2]).normalized();
}

Vector3 Matrix4::axisY() const
{
    return Vector3(m[4], m[5], m[6]).normalized();
}

Vector3 Matrix4::axisZ() const
{
    return Vector3(m[8], m[9], m[10]).normalized();
}

// For a lookAt matrix this is not the eye position but its negated projections onto the camera
// axes.
Vector3 Matrix4::translationColumn() const
{
    return Vector3(m[3], m[7], m[11]);
}

void Matrix4::transpose()
{
    *this = transposed();
}

// Moves a translation from the fourth column to the bottom row, so the result no longer suits
// column vectors as a transform.
Matrix4 Matrix4::transposed() const
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[col * 4 + row] = m[row * 4 + col];
        }
    }
    return r;
}

Matrix4 Matrix4::operator+(const Matrix4& o) const
{
    Matrix4 r = *this;
    r += o;
    return r;
}

Matrix4 Matrix4::operator-(const Matrix4& o) const
{
    Matrix4 r = *this;
    r -= o;
    return r;
}

Matrix4& Matrix4::operator+=(const Matrix4& o)
{
    for (int i = 0; i < 16; ++i) {
        m[i] += o.m[i];
    }
    return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& o)
{
    for (int i = 0; i < 16; ++i) {
        m[i] -= o.m[i];
    }
    return *this;
}

Matrix4 Matrix4::operator*(float s) const
{
    Matrix4 r = *this;
    r *= s;
    return r;
}

Matrix4& Matrix4::operator*=(float s)
{
    for (float& e : m) {
        e *= s;
    }
    return *this;
}

// The right-hand matrix acts on a vector first, so order matters: translation(5, 0, 0) * scale(2,
// 2, 2) has 5 in m[3], while the reverse order has 10.
Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[row * 4 + col] = m[row * 4] * o.m[col] + m[row * 4 + 1] * o.m[4 + col] + m[row * 4 + 2] * o.m[8 + col] +
                                 m[row * 4 + 3] * o.m[12 + col];
        }
    }
    return r;
}

// Multiplies on the right, so o acts before the transform already held.
Matrix4& Matrix4::operator*=(const Matrix4& o)
{
    *this = *this * o;
    return *this;
}

bool Matrix4::operator==(const Matrix4& o) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

float Matrix4::determinant() const
{
    // Expands along the first row, with signs alternating from plus.
    return m[0] * minor3(m, 0, 0) - m[1] * minor3(m, 0, 1) + m[2] * minor3(m, 0, 2) - m[3] * minor3(m, 0, 3);
}

Matrix4 Matrix4::inverse() const
{
    const float det = determinant();
    // The exact test lets small scales through: a uniform scale of 0.001 has a determinant near
    // 1e-9 and is still inverted.
    if (det == 0.0f) {
        return *this;
    }
    // inverse[col][row] = cofactor(row, col) / det (the transposed cofactor matrix).
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Signs alternate like a chessboard. For translation(5, 0, 0), leaving out row 3 and
            // column 0 gives a minor of 5; the sign is negative, so −5 lands in m[3], which undoes
            // the shift.
            const float sign = ((row + col) % 2 == 0) ? 1.0f : -1.0f;
            r.m[col * 4 + row] = sign * minor3(m, row, col) / det;
        }
    }
    return r;
}

void Matrix4::invert()
{
    *this = inverse();
}

std::string Matrix4::toString() const
{
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        out << "[" << m[row * 4] << " " << m[row * 4 + 1] << " " << m[row * 4 + 2] << " " << m[row * 4 + 3] << "]\n";
    }
    return out.str();
}
