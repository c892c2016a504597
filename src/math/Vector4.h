#pragma once
// Four-component single-precision vector (homogeneous coordinates).

#include <cmath>
#include <string>

class Matrix4;

class Vector4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4() = default;
    Vector4(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}

    void set(float xValue, float yValue, float zValue, float wValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
        w = wValue;
    }

    Vector4 operator+(const Vector4& v) const { return Vector4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vector4 operator-(const Vector4& v) const { return Vector4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vector4 operator*(float s) const { return Vector4(x * s, y * s, z * s, w * s); }
    Vector4& operator+=(const Vector4& v) { return *this = *this + v; }
    Vector4& operator-=(const Vector4& v) { return *this = *this - v; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    // v * M is the column-vector product M · v.
    Vector4 operator*(const Matrix4& m) const;
    Vector4& operator*=(const Matrix4& m);
    bool operator==(const Vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4& v) const { return !(*this == v); }

    float dot(const Vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(lengthSquared()); }

    // Normalises in place and returns the result; a vector shorter than
    // 0.00001 is left as it is and (0, 0, 0, 1) is returned.
    Vector4 normalize()
    {
        const float len = length();
        if (len > -0.00001f && len < 0.00001f) {
            return Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        }
        x /= len;
        y /= len;
        z /= len;
        w /= len;
        return *this;
    }

    Vector4 componentMin(const Vector4& v) const
    {
        return Vector4(std::fmin(x, v.x), std::fmin(y, v.y), std::fmin(z, v.z), std::fmin(w, v.w));
    }
    Vector4 componentMax(const Vector4& v) const
    {
        return Vector4(std::fmax(x, v.x), std::fmax(y, v.y), std::fmax(z, v.z), std::fmax(w, v.w));
    }
    // Per component: max(min(v, hi), lo).
    Vector4 clamp(const Vector4& lo, const Vector4& hi) const { return componentMin(hi).componentMax(lo); }

    // "[x y z w]" in the stream's default float format.
    std::string toString() const;
};
