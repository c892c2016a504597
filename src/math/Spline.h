#pragma once
// A one-dimensional keyframe track for the spline editor: control points
// (time in ms of demo time, float value) interpolated by one of six types and
// clamped to a range. Points can be split into pairs at one time so that the
// track jumps there.
//
// Invariant after every editing operation: points in ascending time (stable,
// equal times keep their order), and two adjacent split points of equal time
// name each other as partner.

#include <cstdint>
#include <string>
#include <vector>

namespace demomath {

struct ControlPoint {
    int time = 0;  // ms
    float value = 0.0f;
    bool split = false;  // one half of a split pair
    int partner = -1;    // index of the other half, −1 for none
};

class Spline {
public:
    enum Type { Piecewise = 0, Linear = 1, Cosine = 2, Cubic = 3, Cardinal = 4, Hermite = 5 };

    Spline() = default;

    // The value at time t (ms): 0 without points, the point's value with one
    // (neither clamped), else the interpolated value clamped to [min, max].
    // An unknown type gives 0 (clamped).
    float getValue(int t) const;

    void setName(const std::string& text) { name = text; }
    const std::string& getName() const { return name; }
    void setType(int value) { type = value; }
    int getType() const { return type; }
    void setStiffness(float value) { stiffness = value; }
    float getStiffness() const { return stiffness; }
    void setTension(float value) { tension = value; }
    float getTension() const { return tension; }
    void setBias(float value) { bias = value; }
    float getBias() const { return bias; }
    void setRange(float low, float high)
    {
        min = low;
        max = high;
    }
    float getMin() const { return min; }
    float getMax() const { return max; }

    int size() const { return static_cast<int>(points.size()); }
    // A negative index gives the first point and one past the end the last;
    // a spline without points gives a default point (time 0, value 0).
    ControlPoint getPoint(int index) const;
    const std::vector<ControlPoint>& getPoints() const { return points; }
    // Time of the first / last point; 0 without points.
    int getStartTime() const;
    int getEndTime() const;
    // The i with time[i] ≤ t < time[i + 1], or −1.
    int findSegment(int t) const;

    // Editing. Every operation ignores an index out of range and restores the
    // invariant afterwards.
    void addPoint(int time, float value);
    void addControlPoint(const ControlPoint& point);
    // Appends all points, then sorts once (the file reader's bulk form of
    // addControlPoint, with the same result).
    void addControlPoints(const std::vector<ControlPoint>& added);
    // Moves a point, and the other half of a split pair with it. Returns the
    // index it was given (the point may now sit elsewhere), −1 when out of range.
    int setPointTime(int index, int time);
    void setPointValue(int index, float value);
    // Removes a point; a split point goes together with its partner.
    void deletePoint(int index);
    // Splits a point that is not split (not the first point): a new split point
    // of the same time and value + 0.2 goes before it, and the two are paired.
    void splitPoint(int index);
    // Clears the point's split flag and removes its partner.
    void unsplitPoint(int index);
    // Adds delta to every time, never moving the first point before 0.
    void shiftTimes(int delta);
    // Shifts the spline so that it starts at the given time.
    void moveTo(int time);
    // Stable sort by time, then pairs adjacent equal-time split points.
    void normalize();

private:
    void shiftTimesBy(std::int64_t delta);
    // The partner of a split point when the pairing is intact, else −1.
    int validPartner(int index) const;

    float min = 0.0f;
    float max = 1.0f;
    std::string name;
    int type = Linear;
    float stiffness = 0.0f;
    float tension = 0.0f;
    float bias = 0.0f;
    std::vector<ControlPoint> points;
};

}  // namespace demomath
