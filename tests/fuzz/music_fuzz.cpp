// Fuzz target: the music path as a song loads, from memory: the signature
// check, the header limits, libsndfile's decoding and the resampling. Every
// input is opened twice, at its own rate (decoded into its final place, as
// the background thread does when the length is exact, but before open
// returns: a thread per input would grow the sanitizer's thread records past
// the memory limit within an hour) and for a 48 kHz output (decoded whole
// and resampled). What opens must decode completely to no more frames than the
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
    democore::SongDecoder decoder(democore::SongDecoder::Decoding::inOpen);
    if (!decoder.open(bytes, outputRate, "fuzz")) {
        return;
    }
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
