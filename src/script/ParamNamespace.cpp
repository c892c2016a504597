// ParamNamespace: nine typed tables of named script parameters, with the
// logged misses and duplicates.

#include "script/ParamNamespace.h"

#include <sstream>

#include "base/DemoTime.h"
#include "base/Log.h"
#include "sync/TrackManager.h"

namespace democore {

namespace {

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

// Shared tail of the miss messages. The opening brings its own trailing blank, so getInt("size")
// logs: trying to get int "size" from params though it doesn't exist!
void logMiss(const char* opening, const std::string& name)
{
    logLine(std::string(opening) + quoted(name) + " from params though it doesn't exist!");
}

// Used for floats, ints and blend modes, which a stream can print. The value in the message is the
// refused one, not the one the table keeps.
template <typename Number>
void logNumberDuplicate(const char* opening, const std::string& name, Number value)
{
    std::ostringstream text;
    text << opening << quoted(name) << " with value " << value << " into params though it already exists!";
    logLine(text.str());
}

void logDuplicate(const char* opening, const std::string& name)
{
    logLine(std::string(opening) + quoted(name) + " into params though it already exists!");
}

// The search uses find on a const table, so a miss does not create an entry and is logged again on
// every later get. The fallback comes back by value, which lets callers pass a temporary.
template <typename Value>
Value lookup(const std::map<std::string, Value>& table, const std::string& name, const char* opening,
             const Value& fallback)
{
    auto found = table.find(name);
    if (found == table.end()) {
        logMiss(opening, name);
        return fallback;
    }
    return found->second;
}

}  // namespace

// A float the script ties to a track is the track's value at the demo's
// present moment (an update step's own moment while one runs).
float ParamNamespace::getFloat(const std::string& name) const
{
    // Plain floats are tried before tracks. addFloat and addTrack each refuse a name the other
    // table holds, so at most one of the two searches can succeed.
    auto found = m_floats.find(name);
    if (found != m_floats.end())
        return found->second;
    auto tied = m_tracks.find(name);
    // The track is evaluated anew on each call, so the same name can give different values as demo
    // time moves on.
    if (tied != m_tracks.end())
        return getTrackManager().valueAt(tied->second, currentDemoTime());
    logMiss("trying to get float ", name);
    return 0.0f;
}

// Each type has its own table: a parameter added as int is found here but is a miss for getFloat,
// which then gives 0.
int ParamNamespace::getInt(const std::string& name) const
{
    return lookup(m_ints, name, "trying to get int ", 0);
}

// A missing switch reads as on.
bool ParamNamespace::getBool(const std::string& name) const
{
    return lookup(m_bools, name, "trying to get bool ", true);
}

// The fallback 0 is the same number as kBlendZero, so a missing blend mode reads as GL_ZERO.
unsigned int ParamNamespace::getBlendmode(const std::string& name) const
{
    return lookup(m_blendmodes, name, "trying to get blendmode ", 0u);
}

Vector3 ParamNamespace::getVector3(const std::string& name) const
{
    return lookup(m_vector3s, name, "trying to get Vector3 ", Vector3(0.0f, 0.0f, 0.0f));
}

Color3 ParamNamespace::getColor3(const std::string& name) const
{
    return lookup(m_color3s, name, "trying to get Color3 ", Color3(0.0f, 0.0f, 0.0f));
}

// A missing colour is fully transparent black (alpha 0), fade 1.
Color4 ParamNamespace::getColor4(const std::string& name) const
{
    return lookup(m_color4s, name, "trying to get Color4 ", Color4(0.0f, 0.0f, 0.0f, 0.0f));
}

Range ParamNamespace::getRange(const std::string& name) const
{
    return lookup(m_ranges, name, "trying to get range ", Range(0.0f, 0.0f));
}

std::string ParamNamespace::getString(const std::string& name) const
{
    return lookup(m_strings, name, "trying to get string ", std::string());
}

void ParamNamespace::addFloat(const std::string& name, float value)
{
    // The track table is checked first, and the short circuit then keeps emplace from running, so
    // a name tied to a track never gains a float as well. emplace itself leaves an existing entry
    // alone and reports false.
    if (m_tracks.count(name) != 0 || !m_floats.emplace(name, value).second) {
        logNumberDuplicate("trying to add float ", name, value);
    }
}

void ParamNamespace::addTrack(const std::string& name, const std::string& trackName)
{
    // Mirror of the test in addFloat: a name that is already a float stays a float, and a name
    // already tied keeps its first track.
    if (m_floats.count(name) != 0 || !m_tracks.emplace(name, trackName).second) {
        logDuplicate("trying to add track ", name);
        return;
    }
    // Reached only for an accepted tie, so a refused duplicate does not ask the TrackManager for
    // its track.
    getTrackManager().requireTrack(trackName);
}

// With size added as 3 and then as 5, the table keeps 3 and the log line names 5.
void ParamNamespace::addInt(const std::string& name, int value)
{
    if (!m_ints.emplace(name, value).second) {
        logNumberDuplicate("trying to add int ", name, value);
    }
}

void ParamNamespace::addBool(const std::string& name, bool value)
{
    if (!m_bools.emplace(name, value).second) {
        logDuplicate("trying to add bool ", name);
    }
}

void ParamNamespace::addBlendmode(const std::string& name, unsigned int value)
{
    if (!m_blendmodes.emplace(name, value).second) {
        logNumberDuplicate("trying to add int ", name, value);
    }
}

void ParamNamespace::addVector3(const std::string& name, const Vector3& value)
{
    if (!m_vector3s.emplace(name, value).second) {
        logDuplicate("trying to add vector3 ", name);
    }
}

void ParamNamespace::addColor3(const std::string& name, const Color3& value)
{
    if (!m_color3s.emplace(name, value).second) {
        logDuplicate("trying to add color3 ", name);
    }
}

void ParamNamespace::addColor4(const std::string& name, const Color4& value)
{
    if (!m_color4s.emplace(name, value).second) {
        logDuplicate("trying to add color4 ", name);
    }
}

void ParamNamespace::addRange(const std::string& name, const Range& value)
{
    if (!m_ranges.emplace(name, value).second) {
        logDuplicate("trying to add range ", name);
    }
}

void ParamNamespace::addString(const std::string& name, const std::string& value)
{
    if (!m_strings.emplace(name, value).second) {
        logDuplicate("trying to add string  ", name);
    }
}

// The script loader reaches this through the ParamManager before it interprets a script. Since
// adds keep the first value of a name, entries left from an earlier script would otherwise win
// over the new ones.
void ParamNamespace::clearParameters()
{
    m_floats.clear();
    m_ints.clear();
    m_vector3s.clear();
    m_color3s.clear();
    m_color4s.clear();
    m_strings.clear();
    m_bools.clear();
    m_blendmodes.clear();
    m_ranges.clear();
    // The ties must go too: a name left here would make addFloat refuse it in the next script.
    m_tracks.clear();
}

}  // namespace democore
