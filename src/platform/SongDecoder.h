#pragma once
// The decoded samples of one song: the whole file decoded to interleaved
// stereo float PCM at the output rate. Files whose frame count the header
// gives exactly and whose rate is the output's are decoded on a background
// thread after open returns; readers see only the frames decoded so far.
// Where no thread can be started (a browser), the frame loop decodes them
// between frames instead (platform/MainLoop.h), and a wait for frames
// decodes them itself. Files without an exact length and files that need
// resampling are decoded completely before open returns. A decoder made with Decoding::inOpen
// decodes every file before open returns.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace democore {

class SoundFileReader;

class SongDecoder {
public:
    // inOpen is for callers that open many files one after another (the fuzz
    // target opens millions), where a thread per file costs more than it
    // gives and the sanitizers keep a record of every thread that ever ran.
    // betweenFrames is what inBackground falls back to without threads.
    enum class Decoding { inBackground, inOpen, betweenFrames };

    explicit SongDecoder(Decoding decoding = Decoding::inBackground);
    ~SongDecoder();  // stops the thread

    SongDecoder(const SongDecoder&) = delete;
    SongDecoder& operator=(const SongDecoder&) = delete;

    // Takes the file's bytes and starts decoding for `outputRate` (0: the
    // file's own rate). A file that is not Ogg Vorbis or WAV by its
    // signature (or not the one its name says), whose header cannot be
    // decoded, or that is outside the limits of SongFormat.h (checked on the
    // header before anything is allocated, and again while decoding) logs
    // "Cannot decode sound stream " + name + ": " + why and gives false,
    // leaving the decoder empty.
    bool open(std::string bytes, int outputRate, const std::string& name);
    // Stops decoding and drops the samples and the file bytes.
    void clear();

    int sampleRate() const { return sampleRate_; }
    // The whole song's frames, also while decoding; shrinks only when the
    // stream holds less than its header said.
    int64_t frameCount() const { return totalFrames_.load(std::memory_order_acquire); }
    int64_t decodedFrames() const { return decodedFrames_.load(std::memory_order_acquire); }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Blocks until `frames` frames (or all) are decoded.
    void waitForFrames(int64_t frames);

    // Frames below decodedFrames() are final and may be read on any thread.
    const float* samples() const { return samples_.get(); }

private:
    bool startInPlace(std::unique_ptr<SoundFileReader> reader);
    bool decodeWhole(SoundFileReader& reader, int outputRate);
    bool refuse(const std::string& name, const std::string& why);  // logs, clears, false
    void decodeRest();                                             // fills the final buffer, on the thread or in open
    bool decodeBlock();  // the next block into the final buffer; false when the song is done
    void publish(int64_t frames);
    void finish(int64_t frames);
    void stop();

    const Decoding decoding_;
    std::string fileBytes_;
    std::unique_ptr<float[]> samples_;
    int sampleRate_ = 44100;
    std::atomic<int64_t> totalFrames_{0};
    std::atomic<int64_t> decodedFrames_{0};
    std::atomic<bool> done_{true};

    std::unique_ptr<SoundFileReader> reader_;  // owned by the thread while it runs
    std::thread thread_;
    int betweenFramesTask_ = 0;  // without a thread, the frame loop's task that decodes
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable progress_;
};

}  // namespace democore
