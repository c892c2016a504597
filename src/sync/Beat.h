#pragma once
// A tempo turned into a running beat count, a pulse that falls from 1 to 0
// over each beat, and a flag raised in the update step a new beat is reached.

#include <string>

namespace democore {

class Beat {
public:
    Beat() = default;
    Beat(const std::string& name, float bpm, int offset);

    // Beat position at the present demo time (reads the demo clock).
    void update();
    // Beat position at a given demo time in ms: count = whole beats elapsed,
    // pulse = 1 - fraction of the current beat; newBeat is raised when the
    // count passes the highest count reached since the last reset.
    void update(int timeMs);
    // Count and pulse at a time for drawing; the new-beat flag and the highest
    // count, which belong to the simulation steps, are left as they are.
    void show(int timeMs);

    // Running state back to zero (count, highest, pulse 0, no new beat).
    void reset();
    void clearNewBeat() { m_newBeat = false; }

    int getBeatCount() const { return m_count; }
    float getPulse() const { return m_pulse; }
    bool isNewBeat() const { return m_newBeat; }

    float getBpm() const { return m_bpm; }
    void setBpm(float bpm) { m_bpm = bpm; }
    // Read from the script and kept; it does not shift the beat.
    int getOffset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    float m_bpm = 0.0f;
    int m_offset = 0;
    int m_count = 0;
    int m_highest = 0;
    bool m_newBeat = false;
    float m_pulse = 0.0f;
    std::string m_name;
};

}  // namespace democore
