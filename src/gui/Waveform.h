#pragma once
// The loudness outline of a song for the timeline: the peak of every span of
// a few milliseconds, computed once from the decoded samples, so drawing it
// is a lookup per screen column.

#include <vector>

namespace demogui {

class Waveform {
public:
    // Peaks of |sample| over all channels, one per bucketMs of the song.
    void build(const float* interleaved, long long frames, int channels, int sampleRate, int bucketMs);
    bool isBuilt() const { return bucketMs > 0; }
    // The peak (0..1) of the bucket holding the time; 0 outside the song.
    float peakAt(int ms) const;
    int getBucketCount() const { return static_cast<int>(peaks.size()); }

private:
    std::vector<float> peaks;
    int bucketMs = 0;
};

}  // namespace demogui
