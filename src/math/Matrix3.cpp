// Matrix3: 3×3 row-major matrix operations (rotation, products, inverse).

#include "math/Matrix3.h"

#include "math/Vector3.h"

#include <cmath>
#include <sstream>

// Does 3×3 arithmetic on the nine floats each object holds, with no state shared between matrices.
// For sums, differences and scaling the in-place operator does the work, and the value-returning
// form copies the matrix and calls it. Products, transposition and inversion go the other way: a
// new matrix is computed first and then assigned. That order matters, because each result element
// there reads source elements that writing in place would already have replaced.
Matrix3::Matrix3()
{
    setIdentity();
}

Matrix3::Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
{
    set(m0, m1, m2, m3, m4, m5, m6, m7, m8);
}

void Matrix3::fill(float value)
{
    for (float& e : m) {
        e = value;
    }
}

void Matrix3::set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
{
    m[0] = m0;
    m[1] = m1;
    m[2] = m2;
    m[3] = m3;
    m[4] = m4;
    m[5] = m5;
    m[6] = m6;
    m[7] = m7;
    m[8] = m8;
}

void Matrix3::setIdentity()
{
    set(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

Matrix3 Matrix3::diagonal(float a, float b, float c)
{
    return Matrix3(a, 0, 0, 0, b, 0, 0, 0, c);
}

// For column vectors this turns about z first, then y, then x. A positive angle about z takes +x
// towards −y: with az = 90° alone, (1, 0, 0) becomes (0, −1, 0).
Matrix3 Matrix3::rotation(float ax, float ay, float az)
{
    const float sa = std::sin(ax), ca = std::cos(ax);
    const float sb = std::sin(ay), cb = std::cos(ay);
    const float sc = std::sin(az), cc = std::cos(az);
    return Matrix3(cb * cc, cb * sc, -sb, sa * sb * cc - ca * sc, ca * cc + sa * sb * sc, sa * cb,
                   ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb);
}

Matrix3 Matrix3::rotation(const Vector3& angles)
{
    return rotation(angles.x, angles.y, angles.z);
}

void Matrix3::transpose()
{
    *this = transposed();
}

Matrix3 Matrix3::transposed() const
{
    return Matrix3(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
}

Matrix3 Matrix3::operator+(const Matrix3& o) const
{
    Matrix3 r = *this;
    r += o;
    return r;
}

Matrix3 Matrix3::operator-(const Matrix3& o) const
{
    Matrix3 r = *this;
    r -= o;
    return r;
}

Matrix3& Matrix3::operator+=(const Matrix3& o)
{
    for (int i = 0; i < 9; ++i) {
        m[i] += o.m[i];
    }
    return *this;
}

Matrix3& Matrix3::operator-=(const Matrix3& o)
{
    for (int i = 0; i < 9; ++i) {
        m[i] -= o.m[i];
    }
    return *this;
}

Matrix3 Matrix3::operator*(float s) const
{
    Matrix3 r = *this;
    r *= s;
    return r;
}

Matrix3& Matrix3::operator*=(float s)
{
    for (float& e : m) {
        e *= s;
    }
    return *this;
}

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Row of this times column of o. Writing to r keeps both operands intact, so m *= m
            // works.
            r.m[row * 3 + col] = m[row * 3] * o.m[col] + m[row * 3 + 1] * o.m[3 + col] + m[row * 3 + 2] * o.m[6 + col];
        }
    }
    return r;
}

Matrix3& Matrix3::operator*=(const Matrix3& o)
{
    *this = *this * o;
    return *this;
}

// Exact comparison without tolerance: matrices that differ only by rounding are unequal, and one
// holding a NaN is unequal even to itself.
bool Matrix3::operator==(const Matrix3& o) const
{
    for (int i = 0; i < 9; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

float Matrix3::determinant() const
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3 Matrix3::inverse() const
{
    const float det = determinant();
    // Only an exact 0 is caught here. A caller that must tell a singular matrix from an inverted
    // one has to check determinant() itself.
    if (det == 0.0f) {
        return *this;
    }
    // Adjugate: the transposed matrix of cofactors.
    Matrix3 adj(m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]);
    // For diag(2, 4, 5) the determinant is 40 and the adjugate diag(20, 10, 8), giving diag(0.5,
    // 0.25, 0.2).
    for (float& e : adj.m) {
        e /= det;
    }
    return adj;
}

void Matrix3::invert()
{
    *this = inverse();
}

std::string Matrix3::toString() const
{
    std::ostringstream out;
    for (int row = 0; row < 3; ++row) {
        out << "[" << m[row * 3] << " " << m[row * 3 + 1] << " " << m[row * 3 + 2] << "]\n";
    }
    return out.str();
}
