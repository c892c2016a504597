#pragma once
// Hand-placed hits on the demo clock. Each hit decays linearly from 1 to 0
// over its length; the list answers with the sum of the active hits (plain or
// weighted by power) or with the number of hits already started.

#include <cstdint>
#include <string>
#include <vector>

namespace democore {

struct Trigger {
    int32_t time = 0;    // start, ms of demo time
    int32_t length = 0;  // duration, ms
    float power = 1.0f;  // weight for getPowerValue
};

class TriggerList {
public:
    TriggerList() = default;
    explicit TriggerList(const std::string& name) : m_name(name) {}

    // Inserts and keeps the list sorted by start time.
    void add(const Trigger& trigger);

    // Sum over active triggers (time <= t < time + length) of
    // 1 - (t - time) / length; overlapping hits add up.
    float getValue() const;
    float getValue(int timeMs) const;
    // The same sum with every hit multiplied by its power.
    float getPowerValue() const;
    float getPowerValue(int timeMs) const;
    // Number of triggers whose start time is at or before t.
    int getStartedCount() const;
    int getStartedCount(int timeMs) const;

    int size() const { return static_cast<int>(m_triggers.size()); }
    // Writes time and length of trigger `index`; a bad index logs one line and
    // leaves the outputs unchanged.
    void getTrigger(int index, int& time, int& length) const;
    const std::vector<Trigger>& getTriggers() const { return m_triggers; }

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    float sum(int timeMs, bool weighted) const;

    std::string m_name;
    std::vector<Trigger> m_triggers;
};

}  // namespace democore
