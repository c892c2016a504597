// The registry of keyframe tracks: row rate, values at demo times, and the
// track files read at start and written on an editor's save.

#include "sync/TrackManager.h"

#include <cmath>
#include <filesystem>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "sync/TrackFile.h"

namespace democore {

namespace {

// A track file holds at most this many bytes (kMaxTrackFileKeys keys).
constexpr std::size_t kMaxTrackFileBytes = 4 + static_cast<std::size_t>(kMaxTrackFileKeys) * 9;

}  // namespace

// At 16 rows a second, 500 ms is row 8.0 and 530 ms is row 8.48; the fraction is what lets
// Track::valueAt interpolate.
double TrackManager::rowAt(int timeMs) const
{
    return static_cast<double>(timeMs) * rowsPerSecond / 1000.0;
}

int TrackManager::timeOfRow(int row) const
{
    // Negated so that a NaN rate returns 0 too, along with zero and negative rates.
    if (!(rowsPerSecond > 0.0))
        return 0;
    // Rounding to whole milliseconds means rowAt need not give the row back: at 12 rows a second
    // row 1 is 83 ms, and 83 ms is row 0.996.
    return static_cast<int>(std::lround(static_cast<double>(row) * 1000.0 / rowsPerSecond));
}

std::string TrackManager::filePath(const std::string& inFolder, const std::string& trackName) const
{
    return inFolder + trackFileName(filePrefix, trackName);
}

Track& TrackManager::requireTrack(const std::string& name)
{
    auto found = byName.find(name);
    if (found != byName.end())
        return *found->second;
    // Each Track has its own allocation, so the pointers in byName and the references handed out
    // survive growth of the vector.
    tracks.push_back(std::make_unique<Track>(name));
    byName[name] = tracks.back().get();
    return *tracks.back();
}

Track* TrackManager::findTrack(const std::string& name)
{
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

std::uint64_t TrackManager::getKeysRevision() const
{
    // Starting from the track count makes a new track count as a change although its own revision
    // is 0.
    std::uint64_t revision = tracks.size();
    for (const auto& track : tracks)
        revision += track->getRevision();
    return revision;
}

float TrackManager::valueAt(const std::string& name, int timeMs)
{
    // Looks up without creating, so asking for an unknown name does not add a track.
    const Track* track = findTrack(name);
    return track ? static_cast<float>(track->valueAt(rowAt(timeMs))) : 0.0f;
}

void TrackManager::readNewTrackFiles()
{
    // The index moves on after a failed read too, so a missing file is tried and logged once here,
    // not on every call.
    for (; filesRead < tracks.size(); ++filesRead)
        readTrackFile(*tracks[filesRead]);
}

bool TrackManager::readTrackFile(Track& track)
{
    const std::string path = filePath(track.getName());
    std::string bytes;
    if (!readFileBytesWithin(path, kMaxTrackFileBytes + 1, bytes)) {
        logLine("track " + track.getName() + ": cannot read " + path + ", keeping its " +
                std::to_string(track.getKeys().size()) + " keys");
        return false;
    }
    // Decoding into a local list leaves the track's keys and revision alone when the file is
    // refused.
    std::vector<TrackKey> keys;
    std::string error;
    if (!decodeTrackFile(bytes, keys, error)) {
        logLine("track " + track.getName() + ": " + path + " refused, " + error + "; keeping its " +
                std::to_string(track.getKeys().size()) + " keys");
        return false;
    }
    track.setKeys(std::move(keys));
    return true;
}

bool TrackManager::writeTrackFiles(const std::string& toFolder) const
{
    bool written = true;
    for (const auto& track : tracks) {
        const std::string path = filePath(toFolder, track->getName());
        std::error_code error;
        // Made per track because prefix and track name may both contain '/'. The error code is not
        // looked at: a folder that could not be made shows up as a failed write below.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        std::string reason;
        if (!writeFileBytes(path, encodeTrackFile(track->getKeys()), &reason)) {
            logLine("could not save track file " + path + " (" + reason + "): nothing there was changed");
            // The loop goes on, so one bad path does not keep the other tracks from being saved.
            written = false;
        }
    }
    return written;
}

// Destroys every Track, so references and pointers obtained earlier must not be used afterwards.
void TrackManager::clear()
{
    *this = TrackManager();
}

TrackManager& getTrackManager()
{
    static TrackManager manager;
    return manager;
}

}  // namespace democore
