#pragma once
// RGB colour of three floats (0..1 nominal), laid out and computed like Vector3.
// The OpenGL senders are declared here and defined in the render library, so
// this header and its pure operations stay free of OpenGL.

#include <cmath>
#include <string>

class Color3 {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Color3() = default;
    Color3(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // From a packed 0xRRGGBB value, each byte divided by 255.
    explicit Color3(unsigned int packedRgb)
        : r(static_cast<float>((packedRgb >> 16) & 0xffu) / 255.0f),
          g(static_cast<float>((packedRgb >> 8) & 0xffu) / 255.0f), b(static_cast<float>(packedRgb & 0xffu) / 255.0f)
    {}

    void set(float red, float green, float blue)
    {
        r = red;
        g = green;
        b = blue;
    }
    void clear() { r = g = b = 0.0f; }

    Color3 operator+(const Color3& c) const { return Color3(r + c.r, g + c.g, b + c.b); }
    Color3 operator-(const Color3& c) const { return Color3(r - c.r, g - c.g, b - c.b); }
    Color3 operator*(float s) const { return Color3(r * s, g * s, b * s); }
    Color3& operator+=(const Color3& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        return *this;
    }
    Color3& operator-=(const Color3& c)
    {
        r -= c.r;
        g -= c.g;
        b -= c.b;
        return *this;
    }
    Color3& operator*=(float s)
    {
        r *= s;
        g *= s;
        b *= s;
        return *this;
    }
    bool operator==(const Color3& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color3& c) const { return !(*this == c); }

    // As Vector3::normalize: a colour shorter than 0.00001 stays as it is and
    // (0, 0, 0) is returned.
    Color3 normalize()
    {
        const float len = std::sqrt(r * r + g * g + b * b);
        if (len > -0.00001f && len < 0.00001f) {
            return Color3(0.0f, 0.0f, 0.0f);
        }
        r /= len;
        g /= len;
        b /= len;
        return *this;
    }
    // this + t·(c − this), unclamped.
    Color3 lerp(const Color3& c, float t) const { return *this + (c - *this) * t; }

    // OpenGL senders (defined in the render library):
    // glColor4f(r, g, b, alpha)
    void sendWithAlpha(float alpha) const;
    // glColor3f(k·r, k·g, k·b)
    void sendScaled(float k) const;
    // glColor4f(k·r, k·g, k·b, alpha)
    void sendScaledWithAlpha(float k, float alpha) const;

    // "[r g b]" in the stream's default float format.
    std::string toString() const;
};

inline Color3 operator*(float s, const Color3& c)
{
    return c * s;
}
