#pragma once
// One keyframed parameter: keys on integer rows, each choosing how the value
// moves on to the next key (step, linear, smooth or ramp). The value at a
// fractional row follows the tracker's rule: the last key at or before the
// row's integer part chooses the interpolation; before the first key the
// first value, from the last key on the last value, no keys gives 0.

#include <cstdint>
#include <string>
#include <vector>

namespace democore {

enum class KeyType : std::uint8_t { Step = 0, Linear = 1, Smooth = 2, Ramp = 3 };
inline constexpr int kKeyTypeCount = 4;

struct TrackKey {
    int row = 0;
    float value = 0.0f;
    KeyType type = KeyType::Step;

    bool operator==(const TrackKey& other) const
    {
        return row == other.row && value == other.value && type == other.type;
    }
};

class Track {
public:
    explicit Track(const std::string& name = "") : m_name(name) {}

    const std::string& getName() const { return m_name; }

    // Inserts the key, replacing one on the same row; keys stay sorted by row.
    void setKey(const TrackKey& key);
    // Removes the key on that row; nothing when there is none.
    void deleteKey(int row);
    void clearKeys()
    {
        m_keys.clear();
        ++m_revision;
    }
    // Replaces every key (sorted by row, one key a row: as a track file holds them).
    void setKeys(std::vector<TrackKey> keys)
    {
        m_keys = std::move(keys);
        ++m_revision;
    }
    const std::vector<TrackKey>& getKeys() const { return m_keys; }
    // Counts the changes of the keys (whoever made them).
    std::uint64_t getRevision() const { return m_revision; }

    double valueAt(double row) const;

private:
    std::string m_name;
    std::vector<TrackKey> m_keys;
    std::uint64_t m_revision = 0;
};

}  // namespace democore
