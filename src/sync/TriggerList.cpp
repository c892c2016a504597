// TriggerList: sorted hits on the demo clock and their decaying values.

#include "sync/TriggerList.h"

#include <algorithm>

#include "base/Log.h"
#include "sync/SyncClock.h"

namespace democore {

void TriggerList::add(const Trigger& trigger)
{
    // After every hit at the same time, so equal times keep the script's order;
    // a list read in ascending order only ever appends.
    const auto position = std::upper_bound(m_triggers.begin(), m_triggers.end(), trigger.time,
                                           [](int time, const Trigger& other) { return time < other.time; });
    m_triggers.insert(position, trigger);
}

float TriggerList::sum(int timeMs, bool weighted) const
{
    float total = 0.0f;
    for (const Trigger& trigger : m_triggers) {
        if (trigger.length <= 0) {
            continue;
        }
        // 64-bit so that a start near the int limit plus its length cannot wrap.
        const int64_t elapsed = static_cast<int64_t>(timeMs) - trigger.time;
        if (elapsed < 0 || elapsed >= trigger.length) {
            continue;
        }
        float value = static_cast<float>(1.0 - static_cast<double>(elapsed) / trigger.length);
        if (weighted) {
            value *= trigger.power;
        }
        total += value;
    }
    return total;
}

float TriggerList::getValue() const
{
    return getValue(syncDemoTime());
}
float TriggerList::getValue(int timeMs) const
{
    return sum(timeMs, false);
}
float TriggerList::getPowerValue() const
{
    return getPowerValue(syncDemoTime());
}
float TriggerList::getPowerValue(int timeMs) const
{
    return sum(timeMs, true);
}

int TriggerList::getStartedCount() const
{
    return getStartedCount(syncDemoTime());
}

int TriggerList::getStartedCount(int timeMs) const
{
    int count = 0;
    for (const Trigger& trigger : m_triggers) {
        if (trigger.time > timeMs) {
            break;
        }
        ++count;
    }
    return count;
}

void TriggerList::getTrigger(int index, int& time, int& length) const
{
    if (index < 0) {
        logLine("trying to get trigger that has the index " + std::to_string(index));
        return;
    }
    if (index >= size()) {
        logLine("trying to get trigger " + std::to_string(index) + " from the system that has only " +
                std::to_string(size()) + " triggers");
        return;
    }
    time = m_triggers[index].time;
    length = m_triggers[index].length;
}

}  // namespace democore
