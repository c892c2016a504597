// Event: a span of demo time and its progress.

#include "sync/Event.h"

#include "sync/SyncClock.h"

namespace democore {

float Event::getValue() const
{
    return getValue(syncDemoTime());
}

float Event::getValue(int timeMs) const
{
    // 64-bit so that time + length cannot wrap.
    const int64_t elapsed = static_cast<int64_t>(timeMs) - m_time;
    if (elapsed >= 0 && elapsed < m_length) {
        return static_cast<float>(static_cast<double>(elapsed) / m_length);
    }
    return elapsed < m_length ? 0.0f : 1.0f;
}

bool Event::hasStarted() const
{
    return hasStarted(syncDemoTime());
}
bool Event::hasStarted(int timeMs) const
{
    return timeMs >= m_time;
}
bool Event::hasEnded() const
{
    return hasEnded(syncDemoTime());
}
bool Event::hasEnded(int timeMs) const
{
    return static_cast<int64_t>(timeMs) >= static_cast<int64_t>(m_time) + m_length;
}

}  // namespace democore
