// Keys of one track and the value between them at a fractional row.

#include "sync/Track.h"

#include <algorithm>
#include <cmath>

namespace democore {

namespace {

bool rowBefore(const TrackKey& key, int row)
{
    return key.row < row;
}

// The eased fraction of the way from one key to the next.
double shape(KeyType type, double t)
{
    switch (type) {
    case KeyType::Step:
        return 0.0;
    case KeyType::Linear:
        return t;
    case KeyType::Smooth:
        return t * t * (3.0 - 2.0 * t);
    case KeyType::Ramp:
        return t * t;
    }
    return 0.0;
}

}  // namespace

void Track::setKey(const TrackKey& key)
{
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.row, rowBefore);
    if (at != m_keys.end() && at->row == key.row)
        *at = key;
    else
        m_keys.insert(at, key);
    ++m_revision;
}

void Track::deleteKey(int row)
{
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), row, rowBefore);
    if (at != m_keys.end() && at->row == row)
        m_keys.erase(at);
    ++m_revision;
}

double Track::valueAt(double row) const
{
    if (m_keys.empty())
        return 0.0;
    const double whole = std::floor(row);
    // The first key after the row's integer part; the one before it rules.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), whole,
                                 [](double r, const TrackKey& key) { return r < static_cast<double>(key.row); });
    if (next == m_keys.begin())
        return m_keys.front().value;
    if (next == m_keys.end())
        return m_keys.back().value;
    const TrackKey& from = *(next - 1);
    const double t = (row - from.row) / static_cast<double>(next->row - from.row);
    return from.value + (static_cast<double>(next->value) - from.value) * shape(from.type, t);
}

}  // namespace democore
