// Vector3: the matrix products and the text form (the rest is inline).

#include "math/Vector3.h"

#include "math/Matrix3.h"
#include "math/Matrix4.h"

#include <sstream>

Vector3 Vector3::operator*(const Matrix3& mat) const
{
    // Matrix elements are stored row by row: each result component is one row's dot product with
    // the vector.
    const float* m = mat.m;
    return Vector3(m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z, m[6] * x + m[7] * y + m[8] * z);
}

// The product is complete before the assignment, so y and z are not computed from an already
// changed x.
Vector3& Vector3::operator*=(const Matrix3& mat)
{
    *this = *this * mat;
    return *this;
}

Vector3 Vector3::operator*(const Matrix4& mat) const
{
    // Treats the vector as having w = 1, so m[3], m[7] and m[11] are added whole; m[12] to m[15]
    // are not read.
    const float* m = mat.m;
    return Vector3(m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
                   m[8] * x + m[9] * y + m[10] * z + m[11]);
}

Vector3& Vector3::operator*=(const Matrix4& mat)
{
    *this = *this * mat;
    return *this;
}

std::string Vector3::toString() const
{
    std::ostringstream out;
    out << "[" << x << " " << y << " " << z << "]";
    return out.str();
}
