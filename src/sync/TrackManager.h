#pragma once
// The process-wide owner of the keyframe tracks the script names, in the
// order they were first named (the order an editor is asked for them), and
// of the row rate that maps demo time to rows. A track's keys come from its
// track file when it is first named, and from an editor while one is
// connected. A script reload keeps every track and its keys.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sync/Track.h"

namespace democore {

class TrackManager {
public:
    // Rows per second when the script gives no row rate: 120 beats a minute,
    // 8 rows a beat.
    static constexpr double kDefaultRowsPerSecond = 16.0;

    void setRowsPerSecond(double rows) { rowsPerSecond = rows; }
    double getRowsPerSecond() const { return rowsPerSecond; }
    // The (fractional) row at a demo time, and the demo time of a row.
    double rowAt(int timeMs) const;
    int timeOfRow(int row) const;

    // Where the track files are: a folder ("data/") and the files' name
    // prefix inside it ("tracks/vella").
    void setFolder(const std::string& path) { folder = path; }
    void setFilePrefix(const std::string& prefix) { filePrefix = prefix; }
    std::string filePath(const std::string& trackName) const { return filePath(folder, trackName); }
    std::string filePath(const std::string& inFolder, const std::string& trackName) const;

    // The track of a name, created (without keys) the first time.
    Track& requireTrack(const std::string& name);
    // Null when no track has that name.
    Track* findTrack(const std::string& name);
    // Every track in the order first named.
    const std::vector<std::unique_ptr<Track>>& getTracks() const { return tracks; }

    // Changes whenever a track is added or its keys change: what the
    // simulation reads from tracks is then no longer what it read before.
    std::uint64_t getKeysRevision() const;

    // A track's value at a demo time; 0 for a name no track has.
    float valueAt(const std::string& name, int timeMs);

    // Reads the files of the tracks named since the last call. A missing or
    // bad file is one log line; the track keeps the keys it had.
    void readNewTrackFiles();
    // Reads one track's file; false (logged) when it is missing or bad.
    bool readTrackFile(Track& track);
    // Writes every track's file into a folder (the same prefix and names as
    // read), each to a temporary file renamed into place; false (each
    // failure logged) when one could not be written.
    bool writeTrackFiles(const std::string& toFolder) const;

    // What the developer GUI shows of the editor connection ("off" when none).
    void setEditorState(const std::string& text) { editorState = text; }
    const std::string& getEditorState() const { return editorState; }

    // Forgets every track and setting (tests).
    void clear();

private:
    double rowsPerSecond = kDefaultRowsPerSecond;
    std::string folder = "data/";
    std::string filePrefix = "sync";
    std::vector<std::unique_ptr<Track>> tracks;
    std::map<std::string, Track*> byName;
    // Tracks [0, filesRead) had their file read.
    std::size_t filesRead = 0;
    std::string editorState = "off";
};

// The single TrackManager, created empty on first use.
TrackManager& getTrackManager();

}  // namespace democore
