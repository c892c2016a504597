#pragma once
// A float interval [min, max]: lerps, the relative position of a value, and
// (through randomInRange in math/Random.h) random draws inside it.

#include <string>

class Range {
public:
    float min = 0.0f;
    float max = 0.0f;

    Range() = default;
    Range(float low, float high) : min(low), max(high) {}

    void set(float low, float high)
    {
        min = low;
        max = high;
    }

    // min + (max − min)·t, unclamped.
    float lerp(float t) const { return min + (max - min) * t; }
    // min for t < 0, max for t > 1, else lerp(t).
    float clampedLerp(float t) const
    {
        if (t < 0.0f) {
            return min;
        }
        if (t > 1.0f) {
            return max;
        }
        return lerp(t);
    }
    // 0 below min, 1 above max, else (x − min)/(max − min). An empty range
    // (min == max) gives 1 at its one value instead of dividing by zero.
    float position(float x) const
    {
        if (x < min) {
            return 0.0f;
        }
        if (x > max || max == min) {
            return 1.0f;
        }
        return (x - min) / (max - min);
    }
    // Component-wise lerp between this range and another.
    Range lerp(const Range& other, float t) const
    {
        return Range(min + (other.min - min) * t, max + (other.max - max) * t);
    }

    bool operator==(const Range& other) const { return min == other.min && max == other.max; }
    bool operator!=(const Range& other) const { return !(*this == other); }

    // "[min max]" in the stream's default float format.
    std::string toString() const;
};
