#pragma once
// Rate conversion of interleaved stereo float samples.

#include <vector>

namespace democore {

// Linear interpolation from `fromRate` to `toRate`; the input unchanged when
// the rates match. Good enough for a one-off change at load time.
std::vector<float> resampleStereo(const std::vector<float>& input, int fromRate, int toRate);

}  // namespace democore
