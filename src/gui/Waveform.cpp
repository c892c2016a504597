// Song outline: one peak per bucket of milliseconds, from interleaved samples.

#include "gui/Waveform.h"

#include <algorithm>
#include <cmath>

namespace demogui {

// Clearing first means that rejected input leaves no peaks and isBuilt() false, even after an
// earlier successful build.
void Waveform::build(const float* interleaved, long long frames, int channels, int sampleRate, int bucket)
{
    peaks.clear();
    bucketMs = 0;
    if (!interleaved || frames <= 0 || channels <= 0 || sampleRate <= 0 || bucket <= 0)
        return;
    // At 44100 Hz and 100 ms a bucket holds 4410 frames. The minimum of 1 keeps the loop advancing
    // when the division gives 0.
    const long long framesPerBucket = std::max(1LL, static_cast<long long>(sampleRate) * bucket / 1000);
    peaks.reserve(static_cast<size_t>((frames + framesPerBucket - 1) / framesPerBucket));
    for (long long start = 0; start < frames; start += framesPerBucket) {
        const long long end = std::min(frames, start + framesPerBucket);
        float peak = 0.0f;
        for (long long i = start * channels; i < end * channels; ++i)
            peak = std::max(peak, std::fabs(interleaved[i]));
        peaks.push_back(std::min(peak, 1.0f));
    }
    bucketMs = bucket;
}

float Waveform::peakAt(int ms) const
{
    // Negative times need their own test, since -50 / 100 truncates to 0 and would read the first
    // bucket.
    if (bucketMs <= 0 || ms < 0)
        return 0.0f;
    const size_t index = static_cast<size_t>(ms / bucketMs);
    return index < peaks.size() ? peaks[index] : 0.0f;
}

}  // namespace demogui
