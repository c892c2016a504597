#pragma once
// The poetry disk's jukebox: the songs of the script in order, and the one
// playing. A song is read whole into memory and decoded before the switch,
// then handed to the sound system as its source, which fades the previous
// song out under it: no click, and no gap longer than one device buffer.

#include <memory>
#include <string>
#include <vector>

#include "script/SongInfo.h"

namespace democore {
class Song;
}

namespace poemdisk {

class Jukebox {
public:
    Jukebox();
    ~Jukebox();  // stops and drops the playing song

    Jukebox(const Jukebox&) = delete;
    Jukebox& operator=(const Jukebox&) = delete;

    // Starts the sound system (the device the demo's music uses as well) when
    // it is not running yet. Logs the outcome; false when no output opens.
    bool init();

    // Logs "adding song <title> to index <n>" and appends the song.
    void addSong(const SongInfo& song);
    // Forgets the song list (a script reload adds the songs again); the
    // playing song plays on.
    void clearSongs();

    // The index a request plays: below 0 gives 0, past the end the last song;
    // both log "trying to request a song with invalid index <k>". -1 (logged
    // the same way) when there are no songs at all.
    int resolveIndex(int k) const;

    // Plays song k (clamped by resolveIndex): logs "requesting song <title>
    // with filename <file>", loads data/audio/<file>, and switches to it. A
    // file that cannot be loaded logs why and leaves silence.
    void requestSong(int k);

    const std::vector<SongInfo>& getSongs() const { return m_songs; }
    // Index of the song last requested (-1 before the first).
    int getCurrentIndex() const { return m_currentIndex; }
    bool isPlaying() const { return m_playing; }

    // Where the song files are read from ("data/audio/").
    void setAudioFolder(const std::string& folder) { m_audioFolder = folder; }

private:
    std::vector<SongInfo> m_songs;
    std::unique_ptr<democore::Song> m_current;
    int m_currentIndex = -1;
    bool m_playing = false;
    std::string m_audioFolder = "data/audio/";
};

}  // namespace poemdisk
