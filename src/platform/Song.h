#pragma once
// The music: one file read whole into memory and decoded to PCM (Ogg Vorbis
// or WAV, told by their signatures; see SongDecoder), played by the sound
// system as its source. Positions and lengths are in milliseconds.
//
// While a song is still being decoded in the background, playback and seeks
// wait until the first seconds past their position are decoded, and the
// audio callback never reads past what is decoded (it plays silence and
// holds its position should it ever catch up).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/PlaybackPosition.h"
#include "platform/SongDecoder.h"

namespace democore {

class Song : public AudioSource {
public:
    Song();
    ~Song() override;  // detaches itself from the sound system

    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    // Reads the file and decodes it (in the background where possible). A
    // file that cannot be opened logs "Cannot load sound stream " + path; one
    // whose header cannot be decoded logs why. Both return false and leave
    // the song empty (position 0, nothing plays).
    bool load(const std::string& path);
    // The same for a complete file held in memory.
    bool loadFromMemory(std::string bytes, const std::string& name);

    // Blocks until `frames` frames (or all) are decoded.
    void waitForFrames(int64_t frames) { decoder_.waitForFrames(frames); }
    // Frames decoded so far; equal to getFrameCount() once decoding is done.
    int64_t getDecodedFrames() const { return decoder_.decodedFrames(); }
    bool isDecodeDone() const { return decoder_.isDone(); }

    // Plays from the start, unpaused, at the song's volume, as the sound
    // system's source, once its first seconds are decoded, and returns when
    // a real output has taken the first frames (at most 1 s), so a clock
    // started next starts with the music. Without a sound system nothing plays.
    void play();
    // Stops playing (fading out over a few ms) and rewinds; the song stays loaded.
    void stop();
    void setPaused(bool paused);
    void pause() { setPaused(true); }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    // Moves the play position while playing; a position past the end is
    // ignored, like a channel refuses it.
    void setPosition(int ms);
    // The position the listener hears, interpolated between device callbacks,
    // never going backwards except by a seek; 0 when not playing.
    int getPosition();
    int getLength() const;
    // target := position + ms, at least 0; ignored when at or past the end.
    void seekBy(int ms);

    // Volume of `song` (no song: nothing): `value` when sound is allowed, else 0.
    static void setVolume(Song* song, float value);
    float getVolume() const { return volume_.load(); }

    // Stops decoding; drops the decoded samples and the file bytes.
    void release();

    // Magnitudes (0..1) of `count` frequency bins, 0 Hz to half the sample
    // rate, of the left channel just before the play position (rectangular
    // window over 2 * count samples); values[count - 1] is set to 0.
    void getSpectrum(float* values, int count);
    // The last `count` left-channel samples before the play position (-1..1);
    // values[count - 1] is set to 0.
    void getWaveData(float* values, int count);
    // Sum of the first n (at most 511) of 512 spectrum values.
    float getSpectrumSum(int n);

    // Decoded data, for tests and tools. The frame count is the whole
    // song's, also while decoding; getSamples waits until decoding is done
    // and returns a copy of every frame.
    int getSampleRate() const { return decoder_.sampleRate(); }
    int64_t getFrameCount() const { return decoder_.frameCount(); }
    std::vector<float> getSamples();
    // The decoded interleaved stereo frames themselves, without a copy: the
    // first getDecodedFrames() are final. Null when nothing is loaded.
    const float* decodedSamples() const { return decoder_.samples(); }

    // Frames decoded ahead of a play or seek position before it goes on (2 s).
    static constexpr int LeadSeconds = 2;

    void render(float* out, int frames, double deviceTime) override;

private:
    int64_t currentFrame();  // caller holds the device lock
    void waitUntilHeard();
    // A fresh sound server sink may play its first block of up to two
    // seconds before it asks for more; the limit leaves room for that.
    static constexpr double MaxStartWaitSeconds = 3.0;
    void startPositionAt(int64_t frame);

    SongDecoder decoder_;
    bool playing_ = false;
    bool paused_ = false;
    std::atomic<float> volume_{1.0f};
    float appliedVolume_ = 1.0f;  // audio thread: ramps to volume_ over a buffer
    int64_t cursor_ = 0;          // next frame the device gets
    PlaybackPosition position_;
};

}  // namespace democore
