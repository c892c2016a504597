// Jukebox: the song list, index clamping with its log line, and switching
// songs on the shared audio output.

#include "poemdisk/Jukebox.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/Song.h"
#include "platform/Sound.h"

namespace poemdisk {

using democore::logLine;

Jukebox::Jukebox() = default;

Jukebox::~Jukebox()
{
    if (m_current) {
        m_current->stop();
        m_current.reset();
    }
}

bool Jukebox::init()
{
    democore::Sound* sound = democore::Sound::instance();
    if (!sound)
        sound = democore::Sound::create();
    if (!sound->init()) {
        logLine("Jukebox init error: no audio output could be opened");
        return false;
    }
    logLine("Jukebox audio init successful (" + sound->getDriverName() + " output)");
    return true;
}

void Jukebox::addSong(const SongInfo& song)
{
    logLine("adding song " + song.getTitle() + " to index " + std::to_string(m_songs.size()));
    m_songs.push_back(song);
}

void Jukebox::clearSongs()
{
    m_songs.clear();
}

int Jukebox::resolveIndex(int k) const
{
    const int count = static_cast<int>(m_songs.size());
    if (k >= 0 && k < count)
        return k;
    logLine("trying to request a song with invalid index " + std::to_string(k));
    if (count == 0)
        return -1;
    return k < 0 ? 0 : count - 1;
}

void Jukebox::requestSong(int k)
{
    const int index = resolveIndex(k);
    if (index < 0)
        return;
    const SongInfo& song = m_songs[static_cast<size_t>(index)];
    logLine("requesting song " + song.getTitle() + " with filename " + song.getFileName());
    m_currentIndex = index;

    // Decode the new song while the old one goes on playing; the switch
    // itself is one source change on the device.
    auto next = std::make_unique<democore::Song>();
    if (!next->load(m_audioFolder + song.getFileName())) {
        if (m_current)
            m_current->stop();
        m_current.reset();
        m_playing = false;
        return;
    }
    democore::Song::setVolume(next.get(), 1.0f);
    next->play();
    // The old song is no longer the device's source: dropping it is silent.
    m_current = std::move(next);
    m_playing = m_current->isPlaying();
}

}  // namespace poemdisk
