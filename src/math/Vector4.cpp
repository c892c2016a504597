// Vector4: the matrix product and the text form.

#include "math/Vector4.h"

#include "math/Matrix4.h"

#include <sstream>

Vector4 Vector4::operator*(const Matrix4& mat) const
{
    // Rows of four. Here w scales the translation column: with w = 0 m[3], m[7] and m[11] have no
    // effect, with w = 1 they are added whole. The result is not divided by its w.
    const float* m = mat.m;
    return Vector4(m[0] * x + m[1] * y + m[2] * z + m[3] * w, m[4] * x + m[5] * y + m[6] * z + m[7] * w,
                   m[8] * x + m[9] * y + m[10] * z + m[11] * w, m[12] * x + m[13] * y + m[14] * z + m[15] * w);
}

Vector4& Vector4::operator*=(const Matrix4& mat)
{
    *this = *this * mat;
    return *this;
}

std::string Vector4::toString() const
{
    std::ostringstream out;
    out << "[" << x << " " << y << " " << z << " " << w << "]";
    return out.str();
}
