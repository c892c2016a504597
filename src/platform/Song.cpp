// The music track: the whole file is read into memory and decoded to stereo
// float PCM (libsndfile: OGG Vorbis, MP3, WAV), on a background thread when
// its length is exact and no resampling is needed, else at load and resampled
// to the output rate; the sound system's callback plays it from that buffer.
// The play position follows what the device has been given, interpolated
// between callbacks; spectrum and wave data are taken at that position.

#include "platform/Song.h"

#include <kiss_fft.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "platform/Sound.h"
#include "base/FileUtils.h"

namespace democore {

namespace {

// libsndfile reads the file from this memory block.
struct MemoryFile {
    const std::string* bytes;
    sf_count_t offset;
};

sf_count_t memoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target = file->offset + offset;
    } else if (whence == SEEK_END) {
        target = size + offset;
    }
    if (target < 0 || target > size) {
        return -1;
    }
    file->offset = target;
    return target;
}

sf_count_t memoryRead(void* buffer, sf_count_t count, void* user)
{
    MemoryFile* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    const sf_count_t available = std::max<sf_count_t>(0, size - file->offset);
    const sf_count_t n = std::min(count, available);
    if (n > 0) {
        std::memcpy(buffer, file->bytes->data() + file->offset, static_cast<size_t>(n));
        file->offset += n;
    }
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->offset;
}

// Linear resampling of interleaved stereo; good enough for a one-off rate
// change at load time.
std::vector<float> resampleStereo(const std::vector<float>& input, int fromRate, int toRate)
{
    const int64_t inFrames = static_cast<int64_t>(input.size() / 2);
    if (fromRate == toRate || inFrames == 0) {
        return input;
    }
    const int64_t outFrames = inFrames * toRate / fromRate;
    std::vector<float> output(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(fromRate) / toRate;
    for (int64_t i = 0; i < outFrames; ++i) {
        const double source = i * step;
        const int64_t a = static_cast<int64_t>(source);
        const int64_t b = std::min(a + 1, inFrames - 1);
        const float t = static_cast<float>(source - a);
        for (int c = 0; c < 2; ++c) {
            output[2 * i + c] = input[2 * a + c] * (1.0f - t) + input[2 * b + c] * t;
        }
    }
    return output;
}

class DeviceLock {
public:
    DeviceLock() : sound_(Sound::instance()) { if (sound_ != nullptr) sound_->lock(); }
    ~DeviceLock() { if (sound_ != nullptr) sound_->unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    Sound* sound_;
};

}  // namespace

// The background decoder: the memory file libsndfile reads from, its handle
// (owned by the thread while it runs) and the progress signal.
struct Song::Decoder {
    MemoryFile file = {nullptr, 0};
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SNDFILE* handle = nullptr;
    int channels = 0;
    std::thread thread;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable progress;
};

namespace {

// Appends up to `frames` frames of `channels`-channel input as stereo (mono is
// doubled, channels past the second are dropped).
void toStereo(const float* input, int64_t frames, int channels, float* output)
{
    for (int64_t i = 0; i < frames; ++i) {
        const float left = input[i * channels];
        const float right = channels > 1 ? input[i * channels + 1] : left;
        output[2 * i] = left;
        output[2 * i + 1] = right;
    }
}

}  // namespace

Song::Song() = default;

Song::~Song()
{
    if (Sound* sound = Sound::instance()) {
        sound->detachSource(this);
    }
    stopDecoder();
}

bool Song::load(const std::string& path)
{
    std::string bytes;
    if (!readFileBytes(resolvePathIgnoringCase(path), bytes)) {
        logLine("Cannot load sound stream " + path);
        return false;
    }
    return loadFromMemory(std::move(bytes), path);
}

bool Song::loadFromMemory(std::string bytes, const std::string& name)
{
    release();
    fileBytes_ = std::move(bytes);

    auto decoder = std::make_unique<Decoder>();
    decoder->file.bytes = &fileBytes_;
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* handle = sf_open_virtual(&decoder->io, SFM_READ, &info, &decoder->file);
    if (handle == nullptr) {
        logLine("Cannot decode sound stream " + name + ": " + sf_strerror(nullptr));
        fileBytes_.clear();
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(handle);
        logLine("Cannot decode sound stream " + name + ": no channels");
        fileBytes_.clear();
        return false;
    }
    const int channels = info.channels;
    int outputRate = info.samplerate;
    if (Sound* sound = Sound::instance()) {
        if (sound->isOpen()) {
            outputRate = sound->getSampleRate();
        }
    }
    // MP3 headers give only an estimate of the length.
    const bool exactCount = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && info.frames > 0 &&
                            info.frames < (int64_t(1) << 31);

    if (exactCount && outputRate == info.samplerate) {
        // The samples get their final place now; the thread fills them in
        // order. Not cleared first: a 3-minute song is 75 MB, and only decoded
        // frames are ever read.
        std::unique_ptr<float[]> samples(new float[static_cast<size_t>(info.frames) * 2]);
        {
            DeviceLock lock;
            samples_ = std::move(samples);
            sampleRate_ = outputRate;
            position_.setSampleRate(outputRate);
            if (Sound* sound = Sound::instance()) {
                position_.setBufferFrames(sound->getBufferFrames());
            }
            position_.reset(0, Sound::now());
            cursor_ = 0;
            totalFrames_.store(info.frames, std::memory_order_release);
            decodedFrames_.store(0, std::memory_order_release);
            decodeDone_.store(false, std::memory_order_release);
            lengthMs_ = static_cast<int>(static_cast<int64_t>(info.frames) * 1000 / outputRate);
        }
        decoder->handle = handle;
        decoder->channels = channels;
        decoder_ = std::move(decoder);
        try {
            decoder_->thread = std::thread(&Song::decodeRest, this);
        } catch (const std::exception&) {
            decodeRest();  // no thread to be had: decode here instead
        }
        return true;
    }

    // Decode in blocks: the frame count of compressed formats is only an estimate.
    std::vector<float> block(static_cast<size_t>(4096) * channels);
    std::vector<float> stereo;
    if (info.frames > 0 && info.frames < (int64_t(1) << 31)) {
        stereo.reserve(static_cast<size_t>(info.frames) * 2);
    }
    for (;;) {
        const sf_count_t got = sf_readf_float(handle, block.data(), 4096);
        if (got <= 0) {
            break;
        }
        const size_t at = stereo.size();
        stereo.resize(at + static_cast<size_t>(got) * 2);
        toStereo(block.data(), got, channels, stereo.data() + at);
    }
    sf_close(handle);

    int rate = info.samplerate;
    if (outputRate != rate) {
        stereo = resampleStereo(stereo, rate, outputRate);
        rate = outputRate;
    }

    std::unique_ptr<float[]> samples(new float[std::max<size_t>(stereo.size(), 1)]);
    std::copy(stereo.begin(), stereo.end(), samples.get());
    DeviceLock lock;
    samples_ = std::move(samples);
    sampleRate_ = rate;
    position_.setSampleRate(rate);
    if (Sound* sound = Sound::instance()) {
        position_.setBufferFrames(sound->getBufferFrames());
    }
    position_.reset(0, Sound::now());
    cursor_ = 0;
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    totalFrames_.store(frames, std::memory_order_release);
    decodedFrames_.store(frames, std::memory_order_release);
    decodeDone_.store(true, std::memory_order_release);
    lengthMs_ = static_cast<int>(frames * 1000 / rate);
    return true;
}

void Song::decodeRest()
{
    Decoder& decoder = *decoder_;
    const int channels = decoder.channels;
    const int64_t total = totalFrames_.load(std::memory_order_acquire);
    constexpr int64_t blockFrames = 4096;
    std::vector<float> block(static_cast<size_t>(blockFrames * channels));
    int64_t done = 0;
    while (done < total && !decoder.cancel.load(std::memory_order_relaxed)) {
        const sf_count_t got = sf_readf_float(decoder.handle, block.data(), std::min(blockFrames, total - done));
        if (got <= 0) {
            break;
        }
        toStereo(block.data(), got, channels, samples_.get() + done * 2);
        done += got;
        decodedFrames_.store(done, std::memory_order_release);
        { std::lock_guard<std::mutex> hold(decoder.mutex); }
        decoder.progress.notify_all();
    }
    sf_close(decoder.handle);
    decoder.handle = nullptr;
    finishDecoding(done);
}

void Song::finishDecoding(int64_t frames)
{
    Decoder& decoder = *decoder_;
    if (!decoder.cancel.load() && frames < totalFrames_.load()) {
        // The stream held less than its header said: the song ends there.
        totalFrames_.store(frames, std::memory_order_release);
        lengthMs_ = static_cast<int>(frames * 1000 / sampleRate_);
    }
    decodeDone_.store(true, std::memory_order_release);
    { std::lock_guard<std::mutex> hold(decoder.mutex); }
    decoder.progress.notify_all();
}

void Song::waitForFrames(int64_t frames)
{
    if (decoder_ == nullptr) {
        return;
    }
    Decoder& decoder = *decoder_;
    std::unique_lock<std::mutex> hold(decoder.mutex);
    decoder.progress.wait(hold, [&] {
        return decodeDone_.load(std::memory_order_acquire) ||
               decodedFrames_.load(std::memory_order_acquire) >= frames;
    });
}

void Song::stopDecoder()
{
    if (decoder_ == nullptr) {
        return;
    }
    decoder_->cancel = true;
    if (decoder_->thread.joinable()) {
        decoder_->thread.join();
    }
    if (decoder_->handle != nullptr) {
        sf_close(decoder_->handle);
    }
    decoder_.reset();
    decodeDone_.store(true, std::memory_order_release);
}

std::vector<float> Song::getSamples()
{
    waitForFrames(getFrameCount());
    const size_t count = static_cast<size_t>(getDecodedFrames()) * 2;
    return std::vector<float>(samples_.get(), samples_.get() + count);
}

void Song::play()
{
    Sound* sound = Sound::instance();
    if (sound == nullptr || !sound->isOpen()) {
        return;  // no channel: position stays 0
    }
    waitForFrames(static_cast<int64_t>(LeadSeconds) * sampleRate_);
    {
        DeviceLock lock;
        cursor_ = 0;
        paused_ = false;
        appliedVolume_ = volume_.load();
        position_.setPaused(false, Sound::now());
        position_.reset(0, Sound::now());
        playing_ = true;
        sound->alignPacing();
    }
    sound->setSource(this);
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
    if (ms > lengthMs_) {
        return;
    }
    const int64_t frames = getFrameCount();
    int64_t target = static_cast<int64_t>(std::max(ms, 0)) * sampleRate_ / 1000;
    target = std::min(target, frames);
    // A jump ahead of the decoder waits for it (developer seeks only).
    waitForFrames(target + static_cast<int64_t>(LeadSeconds) * sampleRate_);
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
    return static_cast<int>(currentFrame() * 1000 / sampleRate_);
}

void Song::seekBy(int ms)
{
    int target = getPosition() + ms;
    if (target < 0) {
        target = 0;
    }
    if (target < lengthMs_) {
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
    stopDecoder();
    DeviceLock lock;
    samples_.reset();
    fileBytes_.clear();
    fileBytes_.shrink_to_fit();
    cursor_ = 0;
    lengthMs_ = 0;
    totalFrames_.store(0, std::memory_order_release);
    decodedFrames_.store(0, std::memory_order_release);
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
        const float* source = samples_.get() + cursor_ * 2;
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
                values[i] = samples_[static_cast<size_t>(frame * 2)];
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

    kiss_fft_cfg config = kiss_fft_alloc(size, 0, nullptr, nullptr);
    if (config == nullptr) {
        return;
    }
    std::vector<kiss_fft_cpx> in(static_cast<size_t>(size));
    std::vector<kiss_fft_cpx> out(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        in[i].r = wave[i];
        in[i].i = 0.0f;
    }
    kiss_fft(config, in.data(), out.data());
    kiss_fft_free(config);
    // A full-scale sine gives about 1 in its bin.
    const float scale = 2.0f / static_cast<float>(size);
    for (int k = 0; k < bins; ++k) {
        const float magnitude = std::sqrt(out[k].r * out[k].r + out[k].i * out[k].i) * scale;
        values[k] = std::min(magnitude, 1.0f);
    }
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
