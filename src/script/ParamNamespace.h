#pragma once
// One named set of script parameters in nine typed tables, and the floats
// tied to keyframe tracks. Adds keep the first
// value of a name and log the duplicate; a get of a missing name logs one line
// and returns zero, empty, or (for a bool) true.

#include <map>
#include <string>

#include "math/Color3.h"
#include "math/Color4.h"
#include "math/Range.h"
#include "math/Vector3.h"

namespace democore {

class ParamNamespace {
public:
    float getFloat(const std::string& name) const;
    int getInt(const std::string& name) const;
    bool getBool(const std::string& name) const;
    unsigned int getBlendmode(const std::string& name) const;
    Vector3 getVector3(const std::string& name) const;
    Color3 getColor3(const std::string& name) const;
    Color4 getColor4(const std::string& name) const;
    Range getRange(const std::string& name) const;
    std::string getString(const std::string& name) const;

    void addFloat(const std::string& name, float value);
    void addInt(const std::string& name, int value);
    void addBool(const std::string& name, bool value);
    void addBlendmode(const std::string& name, unsigned int value);
    void addVector3(const std::string& name, const Vector3& value);
    void addColor3(const std::string& name, const Color3& value);
    void addColor4(const std::string& name, const Color4& value);
    void addRange(const std::string& name, const Range& value);
    void addString(const std::string& name, const std::string& value);
    // Ties a float parameter to a keyframe track (registered with the
    // TrackManager): getFloat then gives the track's value at the present
    // demo time. A name already a float or a track keeps what it was.
    void addTrack(const std::string& name, const std::string& trackName);

    // Empties all nine tables.
    void clearParameters();

    // The tables in name order, for writing the namespace back as script text.
    const std::map<std::string, float>& getFloats() const { return m_floats; }
    const std::map<std::string, int>& getInts() const { return m_ints; }
    const std::map<std::string, Vector3>& getVector3s() const { return m_vector3s; }
    const std::map<std::string, Color3>& getColor3s() const { return m_color3s; }
    const std::map<std::string, Color4>& getColor4s() const { return m_color4s; }
    const std::map<std::string, std::string>& getStrings() const { return m_strings; }
    const std::map<std::string, bool>& getBools() const { return m_bools; }
    const std::map<std::string, unsigned int>& getBlendmodes() const { return m_blendmodes; }
    const std::map<std::string, Range>& getRanges() const { return m_ranges; }
    // Parameter name to track name.
    const std::map<std::string, std::string>& getTracks() const { return m_tracks; }

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, int> m_ints;
    std::map<std::string, Vector3> m_vector3s;
    std::map<std::string, Color3> m_color3s;
    std::map<std::string, Color4> m_color4s;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, bool> m_bools;
    std::map<std::string, unsigned int> m_blendmodes;
    std::map<std::string, Range> m_ranges;
    std::map<std::string, std::string> m_tracks;
};

}  // namespace democore
