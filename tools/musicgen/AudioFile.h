// Writes rendered PCM to disk through libsndfile: OGG Vorbis for the demo,
// WAV for inspection. The file appears only once it is complete.
#pragma once

#include <string>
#include <vector>

namespace musicgen {

// Writes interleaved stereo float samples. A path ending in ".wav" gives 16-bit
// WAV, anything else OGG Vorbis at the given quality (0 .. 1). On failure returns
// false and sets `error`; an existing file at `path` is then left untouched.
bool writeAudioFile(const std::string& path, const std::vector<float>& samples, int sampleRate, double quality,
                    std::string& error);

}  // namespace musicgen
