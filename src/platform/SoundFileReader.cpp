// libsndfile reading from a memory block through its virtual I/O callbacks,
// with every channel layout folded to stereo float frames.

#include "platform/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace democore {

namespace {

// The constructor keeps a pointer to the caller's bytes, open() gives libsndfile a MemoryFile
// cursor over them, and the library then pulls its data by calling the memory functions with that
// cursor as user pointer. readStereo() decodes block by block and folds each block to two
// channels. The getters return what open() left in info, so before it they give zeros. Cursor,
// callback table and decoder handle sit together in one heap State, so the addresses passed to
// libsndfile stay fixed while the handle is open.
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
    // A target equal to size is valid, being the end position; a refused seek leaves the offset as
    // it was. With 100 bytes, SEEK_END and -10 gives 90, while SEEK_SET and 101 gives -1.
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

// `frames` frames of `channels`-channel input as stereo.
void toStereo(const float* input, int64_t frames, int channels, float* output)
{
    for (int64_t i = 0; i < frames; ++i) {
        const float left = input[i * channels];
        const float right = channels > 1 ? input[i * channels + 1] : left;
        output[2 * i] = left;
        output[2 * i + 1] = right;
    }
}

constexpr int64_t BlockFrames = 4096;

}  // namespace

struct SoundFileReader::State {
    MemoryFile file = {nullptr, 0};
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info = {};
    SNDFILE* handle = nullptr;
    std::vector<float> block;
};

SoundFileReader::SoundFileReader(const std::string& bytes) : state_(std::make_unique<State>())
{
    state_->file.bytes = &bytes;
}

SoundFileReader::~SoundFileReader()
{
    // Closing comes before state_ is destroyed, because the handle still refers to the cursor
    // inside it.
    if (state_->handle != nullptr) {
        sf_close(state_->handle);
    }
}

bool SoundFileReader::open()
{
    State& s = *state_;
    s.handle = sf_open_virtual(&s.io, SFM_READ, &s.info, &s.file);
    if (s.handle == nullptr) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        error_ = sf_strerror(nullptr);
        return false;
    }
    if (s.info.channels <= 0 || s.info.samplerate <= 0) {
        error_ = "no channels";
        return false;
    }
    return true;
}

int SoundFileReader::sampleRate() const
{
    return state_->info.samplerate;
}

int SoundFileReader::channels() const
{
    return state_->info.channels;
}

int64_t SoundFileReader::frameCount() const
{
    return state_->info.frames;
}

bool SoundFileReader::isExactLength() const
{
    // MP3 headers give only an estimate of the length.
    const SF_INFO& info = state_->info;
    // A count of 2^31 or more also counts as inexact, so an exact length fits a signed 32-bit int.
    return (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && info.frames > 0 && info.frames < (int64_t(1) << 31);
}

int64_t SoundFileReader::readStereo(float* stereo, int64_t frames)
{
    State& s = *state_;
    if (s.handle == nullptr) {
        return 0;
    }
    // Made on the first read, after the caller has checked the channel count.
    s.block.resize(static_cast<size_t>(BlockFrames * s.info.channels));
    int64_t done = 0;
    while (done < frames) {
        // A request for 10000 frames asks for 4096, 4096 and then 1808; a shorter result just
        // leads to another round.
        const sf_count_t got = sf_readf_float(s.handle, s.block.data(), std::min(BlockFrames, frames - done));
        if (got <= 0) {
            break;
        }
        toStereo(s.block.data(), got, s.info.channels, stereo + done * 2);
        done += got;
    }
    return done;
}

}  // namespace democore
