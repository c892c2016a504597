// Keyframe spline: interpolation by type (piecewise, linear, cosine, cubic,
// cardinal, Hermite) and the editing operations that keep the points sorted
// and split pairs linked.

#include "math/Spline.h"

#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace demomath {

namespace {

// (t − from) / (to − from) in double, rounded to float; the differences are
// taken in 64 bits so that extreme times cannot overflow.
float fraction(int t, int from, int to)
{
    const double numerator = static_cast<double>(static_cast<std::int64_t>(t) - from);
    const double denominator = static_cast<double>(static_cast<std::int64_t>(to) - from);
    return static_cast<float>(numerator / denominator);
}

}  // namespace

float Spline::getValue(int t) const
{
    const int n = size();
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1) {
        return points[0].value;
    }
    const auto y = [this](int k) { return points[k].value; };

    float v = 0.0f;
    if (type == Piecewise || type == Linear || type == Cosine) {
        // The first point with time ≥ t (the points are sorted by time).
        const int g = static_cast<int>(std::lower_bound(points.begin(), points.end(), t,
                                                        [](const ControlPoint& p, int time) { return p.time < time; }) -
                                       points.begin());
        if (g == n) {
            v = y(n - 1);
        } else if (type == Piecewise || g == 0) {
            v = y(g);
        } else {
            const int m = g - 1;
            const float f = fraction(t, points[m].time, points[g].time);
            if (type == Linear) {
                v = y(m) + (y(g) - y(m)) * f;
            } else {
                const float w = (1.0f - std::cos(f * kPi)) * 0.5f;
                v = (1.0f - w) * y(m) + w * y(g);
            }
        }
    } else if (type == Cubic || type == Cardinal || type == Hermite) {
        if (n < 4 || t <= points[0].time) {
            v = y(0);
        } else if (t >= points[n - 1].time) {
            v = y(n - 1);
        } else {
            const int i = findSegment(t);  // exists: time[0] < t < time[n − 1]
            const float mu = fraction(t, points[i].time, points[i + 1].time);
            const float mu2 = mu * mu;
            const float mu3 = mu2 * mu;
            const bool first = i == 0;
            const bool last = i == n - 2;
            const float h00 = 2.0f * mu3 - 3.0f * mu2 + 1.0f;
            const float h01 = 3.0f * mu2 - 2.0f * mu3;
            const float h10 = mu + (mu3 - 2.0f * mu2);
            const float h11 = mu3 - mu2;
            if (type == Cardinal) {
                const float m0 = first ? 0.0f : y(i + 1) - y(i - 1);
                const float m1 = last ? 0.0f : y(i + 2) - y(i);
                v = (h10 * m0 + h11 * m1) * stiffness + (h00 * y(i) + h01 * y(i + 1));
            } else if (first) {
                v = y(0);  // flat first segment
            } else if (last) {
                v = y(n - 1);  // flat last segment
            } else {
                const float y0 = y(i - 1), y1 = y(i), y2 = y(i + 1), y3 = y(i + 2);
                if (type == Cubic) {
                    const float a0 = y3 - y2 - y0 + y1;
                    const float a1 = y0 - y1 - a0;
                    const float a2 = y2 - y0;
                    v = y1 + (a1 * mu2 + a0 * mu3 + mu * a2);
                } else {
                    const float k = 1.0f - tension;
                    const float m0 = (1.0f + bias) * (y1 - y0) * k * 0.5f + (1.0f - bias) * (y2 - y1) * k * 0.5f;
                    const float m1 = (1.0f + bias) * (y2 - y1) * k * 0.5f + (1.0f - bias) * (y3 - y2) * k * 0.5f;
                    v = h00 * y1 + h10 * m0 + h11 * m1 + h01 * y2;
                }
            }
        }
    }

    if (min > v) {
        return min;
    }
    if (v > max) {
        return max;
    }
    return v;
}

ControlPoint Spline::getPoint(int index) const
{
    if (points.empty()) {
        return ControlPoint();
    }
    if (index < 0) {
        return points.front();
    }
    if (index >= size()) {
        return points.back();
    }
    return points[index];
}

int Spline::getStartTime() const
{
    return points.empty() ? 0 : points.front().time;
}

int Spline::getEndTime() const
{
    return points.empty() ? 0 : points.back().time;
}

int Spline::findSegment(int t) const
{
    // The segment ends at the first point later than t; the editor evaluates
    // every millisecond of its view, so this is a binary search.
    const int later = static_cast<int>(std::upper_bound(points.begin(), points.end(), t,
                                                        [](int time, const ControlPoint& p) { return time < p.time; }) -
                                       points.begin());
    if (later < 1 || later >= size()) {
        return -1;
    }
    return later - 1;
}

void Spline::addPoint(int time, float value)
{
    ControlPoint point;
    point.time = time;
    point.value = value;
    points.push_back(point);
    normalize();
}

void Spline::addControlPoint(const ControlPoint& point)
{
    points.push_back(point);
    normalize();
}

void Spline::addControlPoints(const std::vector<ControlPoint>& added)
{
    points.insert(points.end(), added.begin(), added.end());
    normalize();
}

int Spline::validPartner(int index) const
{
    const ControlPoint& point = points[index];
    const int partner = point.partner;
    // Partner indices come from files too: trust one only when it names an
    // existing split point of the same time that names this point back.
    if (!point.split || partner < 0 || partner >= size() || partner == index) {
        return -1;
    }
    const ControlPoint& other = points[partner];
    if (!other.split || other.partner != index || other.time != point.time) {
        return -1;
    }
    return partner;
}

int Spline::setPointTime(int index, int time)
{
    if (index < 0 || index >= size()) {
        return -1;
    }
    const int partner = validPartner(index);
    points[index].time = time;
    if (partner >= 0) {
        points[partner].time = time;
    }
    normalize();
    return index;
}

void Spline::setPointValue(int index, float value)
{
    if (index < 0 || index >= size()) {
        return;
    }
    points[index].value = value;
    normalize();
}

void Spline::deletePoint(int index)
{
    if (index < 0 || index >= size()) {
        return;
    }
    const int partner = validPartner(index);
    if (partner >= 0) {
        // The later of the two first, so the earlier index stays valid.
        points.erase(points.begin() + std::max(index, partner));
        points.erase(points.begin() + std::min(index, partner));
    } else {
        points.erase(points.begin() + index);
    }
    normalize();
}

void Spline::splitPoint(int index)
{
    // A point that is already split would make three points of one time,
    // which cannot pair up.
    if (index <= 0 || index >= size() || points[index].split) {
        return;
    }
    points[index].split = true;
    ControlPoint added = points[index];
    added.value += 0.2f;
    added.partner = -1;
    points.insert(points.begin() + index, added);
    normalize();
}

void Spline::unsplitPoint(int index)
{
    if (index < 0 || index >= size()) {
        return;
    }
    const int partner = validPartner(index);
    points[index].split = false;
    points[index].partner = -1;
    if (partner >= 0) {
        points.erase(points.begin() + partner);
    }
    // Removing a point moves the ones after it down by one; re-pairing fixes
    // the partner indices of the other pairs at once, so that a later delete
    // or move cannot follow a stale index to an unrelated point.
    normalize();
}

void Spline::shiftTimes(int delta)
{
    shiftTimesBy(delta);
}

void Spline::shiftTimesBy(std::int64_t delta)
{
    if (points.empty()) {
        return;
    }
    if (points[0].time + delta < 0) {
        delta = -static_cast<std::int64_t>(points[0].time);
    }
    // Times saturate at the ends of the int range instead of wrapping round.
    for (ControlPoint& point : points) {
        const std::int64_t moved = point.time + delta;
        point.time = static_cast<int>(
            std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

void Spline::moveTo(int time)
{
    shiftTimesBy(static_cast<std::int64_t>(time) - getStartTime());
}

void Spline::normalize()
{
    std::stable_sort(points.begin(), points.end(),
                     [](const ControlPoint& a, const ControlPoint& b) { return a.time < b.time; });
    for (int i = 0; i + 1 < size(); ++i) {
        ControlPoint& a = points[i];
        ControlPoint& b = points[i + 1];
        if (a.time == b.time && a.split && b.split) {
            a.partner = i + 1;
            b.partner = i;
        }
    }
}

}  // namespace demomath
