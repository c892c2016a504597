// Beat: turns beats per minute and the demo time into a beat count, a pulse
// and a new-beat flag.

#include "sync/Beat.h"

#include <cmath>

#include "sync/SyncClock.h"

namespace democore {

Beat::Beat(const std::string& name, float bpm, int offset) : m_bpm(bpm), m_offset(offset), m_name(name) {}

void Beat::update()
{
    update(syncDemoTime());
}

void Beat::update(int timeMs)
{
    show(timeMs);
    if (m_count > m_highest) {
        m_newBeat = true;
        m_highest = m_count;
    }
}

void Beat::show(int timeMs)
{
    // Minutes rounded to float first, then the product in float.
    const float minutes = static_cast<float>(static_cast<double>(timeMs) / 60000.0);
    float position = m_bpm * minutes;
    // An absurd tempo must not turn into an undefined float-to-int conversion.
    if (std::isnan(position)) {
        position = 0.0f;
    }
    const float limit = 2147483520.0f;  // largest float below 2^31
    if (position > limit) {
        position = limit;
    } else if (position < -limit) {
        position = -limit;
    }
    const int whole = static_cast<int>(position);
    m_count = whole;
    m_pulse = 1.0f - (position - static_cast<float>(whole));
}

void Beat::reset()
{
    m_count = 0;
    m_highest = 0;
    m_pulse = 0.0f;
    m_newBeat = false;
}

}  // namespace democore
