#pragma once
// Magnitude spectrum of a block of samples.

namespace democore {

// Magnitudes (0..1; a full-scale sine gives about 1 in its bin) of the first
// `bins` frequency bins of `size` samples under a rectangular window.
// `bins` is at most size / 2. Allocates: not for the audio thread.
void computeSpectrum(const float* samples, int size, float* values, int bins);

}  // namespace democore
