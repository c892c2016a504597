// Linear resampling of interleaved stereo, used once when a song's rate is
// not the output's.

#include "platform/PcmResampler.h"

#include <algorithm>
#include <cstdint>

namespace democore {

std::vector<float> resampleStereo(const std::vector<float>& input, int fromRate, int toRate)
{
    // Counts whole left/right pairs; an odd last sample is left out of the conversion.
    const int64_t inFrames = static_cast<int64_t>(input.size() / 2);
    if (fromRate == toRate || inFrames == 0 || fromRate <= 0 || toRate <= 0) {
        return input;
    }
    // Multiplying before dividing keeps the fraction until the final round-down: 1000 frames from
    // 44100 to 48000 give 1088.
    const int64_t outFrames = inFrames * toRate / fromRate;
    std::vector<float> output(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(fromRate) / toRate;
    for (int64_t i = 0; i < outFrames; ++i) {
        const double source = i * step;
        const int64_t a = static_cast<int64_t>(source);
        // The last input frame has no successor, so it is blended with itself. Doubling the rate
        // of 2 frames, output frame 3 reads 1.5, and both neighbours are frame 1.
        const int64_t b = std::min(a + 1, inFrames - 1);
        const float t = static_cast<float>(source - a);
        for (int c = 0; c < 2; ++c) {
            output[2 * i + c] = input[2 * a + c] * (1.0f - t) + input[2 * b + c] * t;
        }
    }
    return output;
}

}  // namespace democore
