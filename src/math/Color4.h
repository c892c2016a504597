#pragma once
// RGBA colour with a fifth float, fade, that multiplies alpha when the colour
// is sent to OpenGL. fade is 1 after every constructor and after set(); it is
// never read from the script, so effects use it to fade a colour they got there.

#include <cmath>
#include <string>

class Color4 {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    float fade = 1.0f;

    Color4() = default;
    Color4(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    void set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        fade = 1.0f;
    }

    // Scaling changes r, g and b; alpha and fade are kept.
    Color4 operator*(float s) const
    {
        Color4 c = *this;
        c *= s;
        return c;
    }
    Color4& operator*=(float s)
    {
        r *= s;
        g *= s;
        b *= s;
        return *this;
    }
    bool operator==(const Color4& c) const { return r == c.r && g == c.g && b == c.b && a == c.a && fade == c.fade; }
    bool operator!=(const Color4& c) const { return !(*this == c); }

    // Scales r, g, b to unit length (all zero when shorter than 0.00001);
    // alpha is kept. Returns the new value.
    Color4 normalize()
    {
        const float len = std::sqrt(r * r + g * g + b * b);
        if (len > -0.00001f && len < 0.00001f) {
            r = g = b = 0.0f;
        } else {
            r /= len;
            g /= len;
            b /= len;
        }
        return *this;
    }

    // The alpha that goes to OpenGL.
    float effectiveAlpha() const { return a * fade; }

    // glColor4f(r, g, b, a · fade) (defined in the render library).
    void send() const;

    // "[r g b a]" in the stream's default float format (fade is not shown).
    std::string toString() const;
};
