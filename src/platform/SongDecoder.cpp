// Decoding a song to stereo float PCM, in the background where the frame
// count is exact: the samples get their final place at once and a thread
// fills them in order, publishing how far it got.

#include "platform/SongDecoder.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "platform/MainLoop.h"
#include "platform/PcmResampler.h"
#include "platform/SongFormat.h"
#include "platform/SoundFileReader.h"

namespace democore {

namespace {

constexpr int64_t BlockFrames = 4096;

}  // namespace

SongDecoder::SongDecoder(Decoding decoding) : decoding_(decoding) {}

SongDecoder::~SongDecoder()
{
    stop();
}

bool SongDecoder::open(std::string bytes, int outputRate, const std::string& name)
{
    clear();
    const std::string fileProblem = songFileProblem(bytes, name);
    if (!fileProblem.empty()) {
        return refuse(name, fileProblem);
    }
    if (const uint64_t missing = missingWavBytes(bytes)) {
        logLine("sound stream " + name + " is cut short: its data chunk claims " + std::to_string(missing) +
                " bytes more than the file holds");
    }
    fileBytes_ = std::move(bytes);
    auto reader = std::make_unique<SoundFileReader>(fileBytes_);
    if (!reader->open()) {
        return refuse(name, reader->error());
    }
    const int rate = outputRate > 0 ? outputRate : reader->sampleRate();
    const std::string problem =
        songHeaderProblem(reader->sampleRate(), reader->channels(), reader->frameCount(), fileBytes_.size(), rate);
    if (!problem.empty()) {
        return refuse(name, problem);
    }
    if (reader->isExactLength() && reader->sampleRate() == rate) {
        return startInPlace(std::move(reader));
    }
    if (!decodeWhole(*reader, rate)) {
        return refuse(name, "decodes to more than " + std::to_string(MaxSongSeconds / 60) + " minutes or " +
                                std::to_string(MaxFramesPerFileByte) + " frames per byte of the file");
    }
    if (frameCount() == 0) {
        return refuse(name, "holds no sound");
    }
    return true;
}

bool SongDecoder::refuse(const std::string& name, const std::string& why)
{
    logLine("Cannot decode sound stream " + name + ": " + why);
    clear();
    return false;
}

bool SongDecoder::startInPlace(std::unique_ptr<SoundFileReader> reader)
{
    // Not cleared first: a 3-minute song is 75 MB, and only decoded frames
    // are ever read.
    const int64_t frames = reader->frameCount();
    samples_.reset(new float[static_cast<size_t>(frames) * 2]);
    sampleRate_ = reader->sampleRate();
    totalFrames_.store(frames, std::memory_order_release);
    decodedFrames_.store(0, std::memory_order_release);
    done_.store(false, std::memory_order_release);
    cancel_ = false;
    reader_ = std::move(reader);
    if (decoding_ == Decoding::inOpen) {
        decodeRest();
        return true;
    }
    if (decoding_ == Decoding::inBackground) {
        try {
            thread_ = std::thread(&SongDecoder::decodeRest, this);
            return true;
        } catch (const std::exception&) {
            // No thread to be had (a browser has none): decoded between frames.
        }
    }
    // The frame loop decodes between frames, and a wait decodes what it
    // waits for.
    betweenFramesTask_ = addBetweenFramesTask([this] { return decodeBlock(); });
    return true;
}

// In blocks, as the frame count of a header may be missing or wrong; false
// when the stream holds more than the file's frame budget (counted at the
// file's own rate), which is not decoded.
bool SongDecoder::decodeWhole(SoundFileReader& reader, int outputRate)
{
    const int64_t budget = maxSongFrames(fileBytes_.size(), outputRate) * reader.sampleRate() / outputRate + 1;
    // The buffer grows by doubling, but never past the budget and a block.
    const size_t most = static_cast<size_t>(budget + BlockFrames) * 2;
    std::vector<float> stereo;
    const int64_t estimate = reader.frameCount();
    if (estimate > 0 && estimate <= budget) {
        stereo.reserve(static_cast<size_t>(estimate) * 2);
    }
    for (;;) {
        const size_t at = stereo.size();
        if (static_cast<int64_t>(at / 2) > budget) {
            return false;
        }
        const size_t needed = at + static_cast<size_t>(BlockFrames) * 2;
        if (needed > stereo.capacity()) {
            stereo.reserve(std::min(std::max(stereo.capacity() * 2, needed), most));
        }
        stereo.resize(needed);
        const int64_t got = reader.readStereo(stereo.data() + at, BlockFrames);
        stereo.resize(at + static_cast<size_t>(got) * 2);
        if (got <= 0) {
            break;
        }
    }
    stereo = resampleStereo(stereo, reader.sampleRate(), outputRate);
    if (static_cast<int64_t>(stereo.size() / 2) > maxSongFrames(fileBytes_.size(), outputRate)) {
        return false;
    }
    samples_.reset(new float[std::max<size_t>(stereo.size(), 1)]);
    std::copy(stereo.begin(), stereo.end(), samples_.get());
    sampleRate_ = outputRate;
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    totalFrames_.store(frames, std::memory_order_release);
    decodedFrames_.store(frames, std::memory_order_release);
    done_.store(true, std::memory_order_release);
    return true;
}

void SongDecoder::decodeRest()
{
    while (decodeBlock()) {
    }
}

bool SongDecoder::decodeBlock()
{
    if (!reader_) {
        return false;
    }
    const int64_t total = frameCount();
    const int64_t done = decodedFrames();
    if (done < total && !cancel_.load(std::memory_order_relaxed)) {
        const int64_t got = reader_->readStereo(samples_.get() + done * 2, std::min(BlockFrames, total - done));
        if (got > 0) {
            publish(done + got);
            return true;
        }
    }
    reader_.reset();
    finish(done);
    return false;
}

void SongDecoder::publish(int64_t frames)
{
    decodedFrames_.store(frames, std::memory_order_release);
    {
        std::lock_guard<std::mutex> hold(mutex_);
    }
    progress_.notify_all();
}

void SongDecoder::finish(int64_t frames)
{
    if (!cancel_.load() && frames < frameCount()) {
        // The stream held less than its header said: the song ends there.
        totalFrames_.store(frames, std::memory_order_release);
    }
    done_.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> hold(mutex_);
    }
    progress_.notify_all();
}

void SongDecoder::waitForFrames(int64_t frames)
{
    if (betweenFramesTask_ != 0) {
        while (decodedFrames() < frames && decodeBlock()) {
        }
        return;
    }
    std::unique_lock<std::mutex> hold(mutex_);
    progress_.wait(hold, [&] { return isDone() || decodedFrames() >= frames; });
}

void SongDecoder::stop()
{
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (betweenFramesTask_ != 0) {
        removeBetweenFramesTask(betweenFramesTask_);
        betweenFramesTask_ = 0;
    }
    reader_.reset();
    done_.store(true, std::memory_order_release);
}

void SongDecoder::clear()
{
    stop();
    samples_.reset();
    fileBytes_.clear();
    fileBytes_.shrink_to_fit();
    totalFrames_.store(0, std::memory_order_release);
    decodedFrames_.store(0, std::memory_order_release);
}

}  // namespace democore
