#pragma once
// Three-component single-precision vector: positions, directions, angles.
// A plain value type; every binary operator returns a new value and every
// compound operator changes the left operand and returns it.

#include <cmath>
#include <string>

class Matrix3;
class Matrix4;

class Vector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    void set(float xValue, float yValue, float zValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    void clear() { x = y = z = 0.0f; }

    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator+=(const Vector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // v * M is the column-vector product M · v (the matrix applied to the vector).
    Vector3 operator*(const Matrix3& m) const;
    Vector3& operator*=(const Matrix3& m);
    // Affine transform: the translation column is added, there is no division by w.
    Vector3 operator*(const Matrix4& m) const;
    Vector3& operator*=(const Matrix4& m);

    bool operator==(const Vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3& v) const { return !(*this == v); }

    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed cross product.
    Vector3 cross(const Vector3& v) const
    {
        return Vector3(y * v.z - z * v.y, -(x * v.z - z * v.x), x * v.y - y * v.x);
    }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }

    // Unit-length copy; a vector shorter than 0.00001 gives (0, 0, 0).
    Vector3 normalized() const
    {
        const float len = length();
        if (len > -0.00001f && len < 0.00001f) {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        return Vector3(x / len, y / len, z / len);
    }
    // Normalises in place and returns the result; a vector shorter than
    // 0.00001 is left as it is and (0, 0, 0) is returned.
    Vector3 normalize()
    {
        const float len = length();
        if (len > -0.00001f && len < 0.00001f) {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        x /= len;
        y /= len;
        z /= len;
        return *this;
    }

    Vector3 componentMin(const Vector3& v) const
    {
        return Vector3(std::fmin(x, v.x), std::fmin(y, v.y), std::fmin(z, v.z));
    }
    Vector3 componentMax(const Vector3& v) const
    {
        return Vector3(std::fmax(x, v.x), std::fmax(y, v.y), std::fmax(z, v.z));
    }
    // Per component: max(min(v, hi), lo).
    Vector3 clamp(const Vector3& lo, const Vector3& hi) const { return componentMin(hi).componentMax(lo); }

    // "[x y z]" in the stream's default float format.
    std::string toString() const;
};

inline Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}
