// Fuzz target: the music path as a song loads, from memory: the signature
// check, the header limits, libsndfile's decoding and the resampling. Every
// input is opened twice, at its own rate (decoded on the background thread
// when its length is exact) and for a 48 kHz output (decoded whole and
// resampled). What opens must decode completely to no more frames than the
// limits allow for a file of its size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/SongDecoder.h"
#include "platform/SongFormat.h"

namespace {

void decodeAt(const std::string& bytes, int outputRate)
{
    democore::SongDecoder decoder;
    if (!decoder.open(bytes, outputRate, "fuzz")) {
        return;
    }
    decoder.waitForFrames(INT64_MAX);  // returns once decoding is done
    const int rate = decoder.sampleRate();
    const bool sound = decoder.isDone() && decoder.decodedFrames() == decoder.frameCount() &&
                       (outputRate == 0 || rate == outputRate) &&
                       decoder.frameCount() <= democore::maxSongFrames(bytes.size(), rate) &&
                       (decoder.frameCount() == 0 || decoder.samples() != nullptr);
    if (!sound) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vellafuzz::resetLog();
    const std::string bytes = vellafuzz::asText(data, size);
    decodeAt(bytes, 0);
    decodeAt(bytes, 48000);
    return 0;
}
