#pragma once
// Reading a complete sound file held in memory (OGG Vorbis, MP3, WAV, FLAC
// through libsndfile) as stereo float frames.

#include <cstdint>
#include <memory>
#include <string>

namespace democore {

class SoundFileReader {
public:
    // `bytes` must outlive the reader and stay unchanged.
    explicit SoundFileReader(const std::string& bytes);
    ~SoundFileReader();

    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Reads the header; false (with error() saying why) when the bytes are no
    // sound file libsndfile knows or it has no channels.
    bool open();
    const std::string& error() const { return error_; }

    int sampleRate() const;
    int channels() const;
    // Frames the header promises; for MP3 only an estimate (see isExactLength).
    int64_t frameCount() const;
    bool isExactLength() const;

    // Reads up to `frames` frames into `stereo` (2 floats a frame: mono is
    // doubled, channels past the second are dropped). Returns the frames
    // read, 0 at the end or on a read error.
    int64_t readStereo(float* stereo, int64_t frames);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
};

}  // namespace democore
