// The music track as the sound system's source: playing, pausing and seeking
// over the decoded samples (SongDecoder), volume ramps, and the play position
// the listener hears, interpolated between callbacks; spectrum and wave data
// are taken at that position.

#include "platform/Song.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/DriverChoice.h"
#include "platform/Sound.h"
#include "platform/Spectrum.h"

namespace democore {

namespace {

class DeviceLock {
public:
    DeviceLock() : sound_(Sound::instance())
    {
        if (sound_ != nullptr)
            sound_->lock();
    }
    ~DeviceLock()
    {
        if (sound_ != nullptr)
            sound_->unlock();
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    Sound* sound_;
};

// Larger music files are not read: fifteen minutes of Vorbis at its highest
// quality, or of 16-bit stereo WAV at 48 kHz, fit well within it.
constexpr size_t MaxSongFileBytes = 256 * 1024 * 1024;

// The rate songs are decoded for: the output's, or without one the file's own (0).
int outputSampleRate()
{
    Sound* sound = Sound::instance();
    return sound != nullptr && sound->isOpen() ? sound->getSampleRate() : 0;
}

}  // namespace

Song::Song() = default;

Song::~Song()
{
    if (Sound* sound = Sound::instance()) {
        sound->detachSource(this);
    }
}

bool Song::load(const std::string& path)
{
    std::string bytes;
    if (!readFileBytesWithin(resolvePathIgnoringCase(path), MaxSongFileBytes, bytes)) {
        logLine("Cannot load sound stream " + path);
        return false;
    }
    return loadFromMemory(std::move(bytes), path);
}

bool Song::loadFromMemory(std::string bytes, const std::string& name)
{
    release();
    if (!decoder_.open(std::move(bytes), outputSampleRate(), name)) {
        return false;
    }
    DeviceLock lock;
    position_.setSampleRate(decoder_.sampleRate());
    if (Sound* sound = Sound::instance()) {
        position_.setBufferFrames(sound->getBufferFrames());
    }
    position_.reset(0, Sound::now());
    cursor_ = 0;
    return true;
}

int Song::getLength() const
{
    return static_cast<int>(decoder_.frameCount() * 1000 / decoder_.sampleRate());
}

std::vector<float> Song::getSamples()
{
    waitForFrames(getFrameCount());
    const size_t count = static_cast<size_t>(getDecodedFrames()) * 2;
    const float* samples = decoder_.samples();
    return samples != nullptr ? std::vector<float>(samples, samples + count) : std::vector<float>();
}

void Song::play()
{
    Sound* sound = Sound::instance();
    if (sound == nullptr || !sound->isOpen()) {
        return;  // no channel: position stays 0
    }
    if (getFrameCount() == 0) {
        return;  // nothing loaded: the demo runs on its own clock, no wait for an output
    }
    waitForFrames(static_cast<int64_t>(LeadSeconds) * getSampleRate());
    {
        DeviceLock lock;
        cursor_ = 0;
        paused_ = false;
        appliedVolume_ = volume_.load();
        position_.setPaused(false, Sound::now());
        position_.reset(0, Sound::now());
        // A real output holds about a buffer queued; the paced silent one
        // holds nothing.
        position_.setJitterFrames(sound->isPaced() ? 0 : sound->getBufferFrames() * audioCallbackJitterBuffers());
        // Measured through PulseAudio: the listener hears a callback's frames
        // about one buffer after it runs (the buffer queued before them).
        position_.setOutputLatencyFrames(sound->isPaced() ? 0 : sound->getBufferFrames());
        playing_ = true;
        sound->alignPacing();
    }
    sound->setSource(this);
    if (!sound->isPaced() && audioCallbackHasOwnThread()) {
        waitUntilHeard();
    }
}

// A sound server takes a while to ask for its first buffer; a clock started
// meanwhile would run ahead of a position still at 0. The wait is bounded,
// so a stuck output costs seconds, not the show.
void Song::waitUntilHeard()
{
    const double deadline = Sound::now() + MaxStartWaitSeconds;
    for (;;) {
        {
            DeviceLock lock;
            if (position_.isAudibleAt(Sound::now())) {
                return;
            }
        }
        if (Sound::now() > deadline) {
            logLine("the audio output has not started playing the song");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Song::stop()
{
    if (!playing_) {
        return;
    }
    Sound* sound = Sound::instance();
    if (sound != nullptr && sound->getSource() == this) {
        sound->setSource(nullptr);  // fades the song out
    }
    DeviceLock lock;
    playing_ = false;
    paused_ = false;
    cursor_ = 0;
    position_.setPaused(false, Sound::now());
    position_.reset(0, Sound::now());
}

void Song::setPaused(bool paused)
{
    if (!playing_) {
        return;
    }
    DeviceLock lock;
    if (paused == paused_) {
        return;
    }
    const double now = Sound::now();
    if (paused) {
        // Hold the cursor where the listener is, so resuming continues from
        // the position the demo time was held at.
        position_.setPaused(true, now);
        cursor_ = position_.framesAt(now);
    } else {
        position_.setPaused(false, now);
        position_.reset(cursor_, now);
        if (Sound* sound = Sound::instance()) {
            sound->alignPacing();
        }
    }
    paused_ = paused;
}

void Song::setPosition(int ms)
{
    if (!playing_) {
        return;
    }
    if (ms > getLength()) {
        return;
    }
    const int64_t frames = getFrameCount();
    const int rate = getSampleRate();
    int64_t target = static_cast<int64_t>(std::max(ms, 0)) * rate / 1000;
    target = std::min(target, frames);
    // A jump ahead of the decoder waits for it (developer seeks only).
    waitForFrames(target + static_cast<int64_t>(LeadSeconds) * rate);
    DeviceLock lock;
    cursor_ = target;
    const bool wasPaused = paused_;
    const double now = Sound::now();
    position_.setPaused(false, now);
    position_.reset(target, now);
    if (wasPaused) {
        position_.setPaused(true, now);
    }
    if (Sound* sound = Sound::instance()) {
        sound->alignPacing();
    }
}

int64_t Song::currentFrame()
{
    return position_.framesAt(Sound::now());
}

int Song::getPosition()
{
    if (!playing_) {
        return 0;
    }
    DeviceLock lock;
    return static_cast<int>(currentFrame() * 1000 / getSampleRate());
}

void Song::seekBy(int ms)
{
    int target = getPosition() + ms;
    if (target < 0) {
        target = 0;
    }
    if (target < getLength()) {
        setPosition(target);
    }
}

void Song::setVolume(Song* song, float value)
{
    if (song == nullptr) {
        return;
    }
    song->volume_ = Sound::isSoundAllowed() ? value : 0.0f;
}

void Song::release()
{
    if (Sound* sound = Sound::instance()) {
        sound->detachSource(this);
    }
    decoder_.clear();
    DeviceLock lock;
    cursor_ = 0;
    playing_ = false;
    paused_ = false;
    position_.reset(0, 0.0);
}

void Song::render(float* out, int frames, double deviceTime)
{
    // Only decoded frames are played. Should the device ever catch up with the
    // decoder, the rest of the buffer is silence and the cursor waits there.
    const int64_t total = getDecodedFrames();
    const bool running = playing_ && !paused_;
    const int64_t start = cursor_;
    int written = 0;
    if (running) {
        // A volume change ramps over this buffer instead of clicking.
        const float target = volume_.load();
        const float from = appliedVolume_;
        const int64_t available = std::max<int64_t>(0, total - cursor_);
        written = static_cast<int>(std::min<int64_t>(frames, available));
        const float* source = decoder_.samples() + cursor_ * 2;
        const float step = written > 0 ? (target - from) / static_cast<float>(written) : 0.0f;
        for (int i = 0; i < written; ++i) {
            const float volume = from == target ? target : from + step * static_cast<float>(i + 1);
            out[2 * i] = source[2 * i] * volume;
            out[2 * i + 1] = source[2 * i + 1] * volume;
        }
        cursor_ += written;
        appliedVolume_ = target;
    }
    std::memset(out + written * 2, 0, static_cast<size_t>(frames - written) * 2 * sizeof(float));
    position_.onCallback(start, frames, written, running, deviceTime);
}

void Song::getWaveData(float* values, int count)
{
    if (values == nullptr || count <= 0) {
        return;
    }
    std::fill(values, values + count, 0.0f);
    if (playing_) {
        DeviceLock lock;
        const int64_t end = currentFrame();
        for (int i = 0; i < count; ++i) {
            const int64_t frame = end - count + i;
            if (frame >= 0 && frame < getDecodedFrames()) {
                values[i] = decoder_.samples()[frame * 2];
            }
        }
    }
    values[count - 1] = 0.0f;
}

void Song::getSpectrum(float* values, int count)
{
    if (values == nullptr || count <= 0) {
        return;
    }
    std::fill(values, values + count, 0.0f);
    const int bins = std::min(count, 8192);
    const int size = bins * 2;
    std::vector<float> wave(static_cast<size_t>(size));
    getWaveData(wave.data(), size);
    wave[static_cast<size_t>(size - 1)] = 0.0f;
    computeSpectrum(wave.data(), size, values, bins);
    values[count - 1] = 0.0f;
}

float Song::getSpectrumSum(int n)
{
    float values[512];
    getSpectrum(values, 512);
    n = std::max(0, std::min(n, 511));
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        sum += values[i];
    }
    return sum;
}

}  // namespace democore
