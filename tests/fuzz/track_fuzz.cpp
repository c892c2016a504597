// Fuzz target: the track file reader and the tracker editor's byte stream,
// from memory, through the functions the program uses. A track file that is
// accepted writes back to the same bytes and evaluates to finite values at
// any row; the byte stream, fed in pieces of the size the first byte picks,
// gives the same commands and the same verdict as fed whole.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "sync/EditorStream.h"
#include "sync/TrackFile.h"

namespace {

const double kSampleRows[] = {-1.0, 0.0, 0.5, 1e3, 1.5e6, 2147483647.0, 3e9};

void checkTrackFile(const std::string& bytes)
{
    std::vector<democore::TrackKey> keys;
    std::string error;
    if (!democore::decodeTrackFile(bytes, keys, error))
        return;
    if (democore::encodeTrackFile(keys) != bytes)
        std::abort();
    democore::Track track;
    track.setKeys(keys);
    for (double row : kSampleRows)
        if (!std::isfinite(track.valueAt(row)))
            std::abort();
    for (const democore::TrackKey& key : keys)
        if (!std::isfinite(track.valueAt(key.row + 0.5)))
            std::abort();
}

bool same(const democore::EditorCommand& a, const democore::EditorCommand& b)
{
    return a.kind == b.kind && a.track == b.track && a.key == b.key && a.paused == b.paused;
}

void checkStream(const std::string& bytes)
{
    democore::EditorStream whole;
    std::vector<democore::EditorCommand> all;
    const bool wholeUnderstood = whole.feed(bytes.data(), bytes.size(), all);

    democore::EditorStream pieces;
    std::vector<democore::EditorCommand> pieced;
    const std::size_t piece = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) % 16 + 1;
    bool understood = true;
    for (std::size_t at = 0; at < bytes.size() && understood; at += piece)
        understood = pieces.feed(bytes.data() + at, std::min(piece, bytes.size() - at), pieced);
    if (understood != wholeUnderstood || pieced.size() != all.size())
        std::abort();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!same(all[i], pieced[i]))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    const std::string bytes = vellafuzz::asText(data, size);
    checkTrackFile(bytes);
    checkStream(bytes);
    return 0;
}
