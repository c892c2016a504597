#pragma once
// A named span of demo time that reports its progress from 0 to 1.

#include <cstdint>
#include <string>

namespace democore {

class Event {
public:
    Event() = default;
    Event(const std::string& name, int time, int length) : m_time(time), m_length(length), m_name(name) {}

    // (t - time) / length inside the span, 0 before it, 1 from its end on.
    // An event of length 0 or less jumps from 0 to 1 at its time.
    float getValue() const;
    float getValue(int timeMs) const;
    bool hasStarted() const;
    bool hasStarted(int timeMs) const;
    bool hasEnded() const;
    bool hasEnded(int timeMs) const;

    int getTime() const { return m_time; }
    void setTime(int time) { m_time = time; }
    int getLength() const { return m_length; }
    void setLength(int length) { m_length = length; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    int32_t m_time = 0;
    int32_t m_length = 0;
    std::string m_name;
};

}  // namespace democore
