// Track file names and the track file's bytes, both ways.

#include "sync/TrackFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "sync/ByteOrder.h"

namespace democore {

namespace {

// A file is exactly 4 + 9 * count bytes, so 3 keys make 31. A key's 9 bytes are row (4), value (4)
// and type (1). kMaxTrackFileBytes in TrackManager.cpp spells out the same 4 and 9, so a change of
// layout must reach it too.
constexpr size_t kCountBytes = 4;
constexpr size_t kKeyBytes = 9;

// '/' is kept, so a track name can lead into a subfolder. '-' is not kept and comes out as "-2D",
// which keeps every '-' in the track's part of the name the start of an escape.
bool keptInName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '/';
}

}  // namespace

std::string trackFileName(const std::string& prefix, const std::string& trackName)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string name = prefix + "_";
    // Read as unsigned, a byte of 0x80 or more gives table indices from 0 to 15 below; a negative
    // char would index before the table.
    for (unsigned char c : trackName) {
        if (keptInName(c)) {
            name += static_cast<char>(c);
        } else {
            name += '-';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    return name + ".track";
}

std::string encodeTrackFile(const std::vector<TrackKey>& keys)
{
    std::string bytes;
    bytes.reserve(kCountBytes + keys.size() * kKeyBytes);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(keys.size()));
    for (const TrackKey& key : keys) {
        // The cast keeps the bits, so a negative row is written as a number above INT32_MAX, which
        // decodeTrackFile refuses.
        appendLittleEndian32(bytes, static_cast<std::uint32_t>(key.row));
        appendLittleEndian32(bytes, floatBits(key.value));
        bytes += static_cast<char>(key.type);
    }
    return bytes;
}

bool decodeTrackFile(const std::string& bytes, std::vector<TrackKey>& keys, std::string& error)
{
    if (bytes.size() < kCountBytes) {
        error = "cut short before its key count";
        return false;
    }
    const std::uint32_t count = readLittleEndian32(bytes.data());
    if (count > kMaxTrackFileKeys) {
        error = "an absurd key count of " + std::to_string(count);
        return false;
    }
    // The count is already limited, so this is at most 9,437,188. The exact match of sizes below
    // is what keeps every read in the loop inside the bytes.
    const size_t expected = kCountBytes + static_cast<size_t>(count) * kKeyBytes;
    if (bytes.size() != expected) {
        error = bytes.size() < expected
                    ? "cut short: " + std::to_string(count) + " keys need " + std::to_string(expected) +
                          " bytes, it has " + std::to_string(bytes.size())
                    : "longer than its " + std::to_string(count) + " keys";
        return false;
    }
    std::vector<TrackKey> read;
    read.reserve(count);
    const char* at = bytes.data() + kCountBytes;
    for (std::uint32_t i = 0; i < count; ++i, at += kKeyBytes) {
        const std::uint32_t row = readLittleEndian32(at);
        const float value = floatFromBits(readLittleEndian32(at + 4));
        const unsigned type = static_cast<unsigned char>(at[8]);
        const std::string which = "key " + std::to_string(i);
        if (row > static_cast<std::uint32_t>(INT32_MAX)) {
            error = which + " has an impossible row " + std::to_string(row);
            return false;
        }
        if (!std::isfinite(value)) {
            error = which + " has a value that is not a finite number";
            return false;
        }
        if (type >= static_cast<unsigned>(kKeyTypeCount)) {
            error = which + " has an unknown type " + std::to_string(type);
            return false;
        }
        // Equal rows are refused as well, which gives Track::setKeys the sorted, one-key-a-row
        // list it expects without checking.
        if (!read.empty() && static_cast<int>(row) <= read.back().row) {
            error = which + " is not after the key before it (row " + std::to_string(row) + ")";
            return false;
        }
        read.push_back({static_cast<int>(row), value, static_cast<KeyType>(type)});
    }
    // The caller's keys are replaced only here, after the last key has passed.
    keys = std::move(read);
    return true;
}

}  // namespace democore
