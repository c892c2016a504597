#pragma once
// The track file: what a released production reads for each track. Its name
// is a prefix, "_", the track name with every byte other than a letter, a
// digit, '.', '_' and '/' written as '-' and two hex digits, and ".track".
// Its bytes, little-endian: a 32-bit key count, then per key a 32-bit row, a
// 32-bit float value and a one-byte key type.

#include <string>
#include <vector>

#include "sync/Track.h"

namespace democore {

// "sync" and "camera:rot.y" give "sync_camera-3Arot.y.track".
std::string trackFileName(const std::string& prefix, const std::string& trackName);

// The file's bytes for these keys.
std::string encodeTrackFile(const std::vector<TrackKey>& keys);

// Reads the keys of a file's bytes. False, with the reason in `error` and
// `keys` untouched, when the bytes are cut short or run on, the count is
// absurd, a value is not finite, a type is unknown, a row is negative or the
// rows do not rise.
bool decodeTrackFile(const std::string& bytes, std::vector<TrackKey>& keys, std::string& error);

// A file with more keys than this is refused before anything is allocated.
inline constexpr unsigned kMaxTrackFileKeys = 1u << 20;

}  // namespace democore
