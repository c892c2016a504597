/*
 * Checks how a song list turns requests into playback: an index is clamped, the song's file is
 * loaded and the result becomes the source of the shared sound output. The first tests need no
 * open output and judge the jukebox by its log lines and current index. The last one opens the
 * output on a silent driver and mixes buffers by hand to measure what would be heard. The sound
 * output is a shared instance that outlives a jukebox, so the fixture closes it afterwards.
 */
#include "poemdisk/Jukebox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ScopedGlobals.h"
#include "ScriptTestSupport.h"
#include "platform/Sound.h"

using poemdisk::Jukebox;
using poemdisk::SongInfo;
using scripttest::LogCapture;

TEST(Jukebox, InvalidIndicesAreClampedWithALogLine)
{
    Jukebox jukebox;
    jukebox.setAudioFolder(std::string(VELLA_TEST_DATA) + "/audio/");
    LogCapture log;
    jukebox.addSong(SongInfo("tone1k_22050.ogg", "tone", "vella"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"adding song tone to index 0"});

    const struct {
        int requested;
        int played;
        bool logged;
    } cases[] = {{0, 0, false}, {1, 0, true}, {25, 0, true}, {-1, 0, true}};
    // With one song every bad index, too high or negative, ends at 0. Clearing the log first lets
    // each case count its own lines.
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(jukebox.resolveIndex(c.requested), c.played) << c.requested;
        EXPECT_EQ(log.linesStartingWith("trying to request a song with invalid index ").size(), c.logged ? 1u : 0u);
    }

    // Letter B with one song: the invalid-index line, then the last song.
    log.clear();
    jukebox.requestSong(1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"trying to request a song with invalid index 1",
                                                     "requesting song tone with filename tone1k_22050.ogg"}));
    // The index kept is the clamped one, not the one asked for.
    EXPECT_EQ(jukebox.getCurrentIndex(), 0);

    jukebox.addSong(SongInfo("tone1k_44100.ogg", "second", "vella"));
    log.clear();
    // With two songs, 7 becomes 1, which shows that a high index goes to the last song and not
    // back to the first.
    jukebox.requestSong(7);
    EXPECT_EQ(log.lines().back(), "requesting song second with filename tone1k_44100.ogg");
    EXPECT_EQ(jukebox.getCurrentIndex(), 1);
}

TEST(Jukebox, NoSongsAndMissingFilesLeaveSilence)
{
    Jukebox jukebox;
    jukebox.setAudioFolder(std::string(VELLA_TEST_DATA) + "/audio/");
    LogCapture log;
    jukebox.requestSong(0);
    // With an empty list there is nothing to clamp to, so the warning is the only line and the
    // index stays at -1.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"trying to request a song with invalid index 0"});
    EXPECT_EQ(jukebox.getCurrentIndex(), -1);

    jukebox.addSong(SongInfo("nothere.ogg", "gone", "nobody"));
    log.clear();
    jukebox.requestSong(0);
    // The folder and file name are simply joined, so the folder needs its closing slash.
    const std::string path = std::string(VELLA_TEST_DATA) + "/audio/nothere.ogg";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"requesting song gone with filename nothere.ogg",
                                                     "Cannot load sound stream " + path}));
    EXPECT_FALSE(jukebox.isPlaying());

    // A reload forgets the list; the next addition starts at index 0 again.
    jukebox.clearSongs();
    log.clear();
    jukebox.addSong(SongInfo("a.ogg", "again", "x"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"adding song again to index 0"});
}

namespace {

// Mean square of the left channel over frames [from, to).
float energy(const std::vector<float>& out, int from, int to)
{
    // Samples are interleaved, left first, so frame i is at 2 * i: frames 128 to 255 read entries
    // 256 to 510. The range must not be empty, as the sum is divided by its length.
    float sum = 0.0f;
    for (int i = from; i < to; ++i)
        sum += out[static_cast<size_t>(2 * i)] * out[static_cast<size_t>(2 * i)];
    return sum / static_cast<float>(to - from);
}

}  // namespace

// The shared sound output on SDL's silent driver, closed after the test.
class JukeboxOutput : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The instance can be null if a test never opened the sound output.
        if (democore::Sound* sound = democore::Sound::instance()) {
            sound->close();
        }
    }
    // As a member it is set before the test body opens the audio and is still in force during
    // TearDown, which runs before members are destroyed.
    const testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

// The inner block ends the jukebox's life before the final check, which needs its destructor to
// have run.
TEST_F(JukeboxOutput, SwitchingSongsLeavesNoGapOnTheSharedOutput)
{
    {
        Jukebox jukebox;
        jukebox.setAudioFolder(std::string(VELLA_TEST_DATA) + "/audio/");
        LogCapture log;
        ASSERT_TRUE(jukebox.init());
        EXPECT_EQ(log.linesStartingWith("Jukebox audio init successful").size(), 1u);
        democore::Sound* sound = democore::Sound::instance();
        ASSERT_NE(sound, nullptr);
        democore::Sound::setSoundAllowed(true);
        jukebox.addSong(SongInfo("tone1k_22050.ogg", "first", "vella"));
        jukebox.addSong(SongInfo("tone1k_44100.ogg", "second", "vella"));

        jukebox.requestSong(0);
        ASSERT_TRUE(jukebox.isPlaying());
        // Kept only for comparing addresses; it is not used to reach the source after the switch,
        // when that source may be gone.
        democore::AudioSource* first = sound->getSource();
        ASSERT_NE(first, nullptr);
        std::vector<float> out(1024 * 2);
        // The buffer is mixed by hand, so the lock is held to keep other users of the output from
        // mixing meanwhile.
        sound->lock();
        sound->setPaced(false);
        sound->mix(out.data(), 1024);
        sound->unlock();
        // A mean square of 1e-4 is an effective level of 0.01, well above silence.
        EXPECT_GT(energy(out, 0, 1024), 1e-4f);

        // The next song is decoded before the switch: the very next buffer
        // already carries sound in every part of it.
        jukebox.requestSong(1);
        EXPECT_NE(sound->getSource(), nullptr);
        EXPECT_NE(sound->getSource(), first);
        sound->lock();
        sound->mix(out.data(), 1024);
        sound->unlock();
        // The buffer is measured in eight slices of 128 frames, because a short gap would vanish
        // in an average over all 1024.
        for (int from = 0; from < 1024; from += 128)
            EXPECT_GT(energy(out, from, from + 128), 1e-4f) << from;
    }
    // The jukebox took its song off the output when it went.
    EXPECT_EQ(democore::Sound::instance()->getSource(), nullptr);
}
