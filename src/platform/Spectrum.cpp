// The spectrum behind the song's spectrum queries: one complex FFT (kissfft)
// of a real block, magnitudes scaled so that a full-scale sine reads 1.

#include "platform/Spectrum.h"

#include <kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace democore {

void computeSpectrum(const float* samples, int size, float* values, int bins)
{
    kiss_fft_cfg config = kiss_fft_alloc(size, 0, nullptr, nullptr);
    if (config == nullptr) {
        return;
    }
    std::vector<kiss_fft_cpx> in(static_cast<size_t>(size));
    std::vector<kiss_fft_cpx> out(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        in[i].r = samples[i];
        in[i].i = 0.0f;
    }
    kiss_fft(config, in.data(), out.data());
    kiss_fft_free(config);
    const float scale = 2.0f / static_cast<float>(size);
    for (int k = 0; k < bins && k < size; ++k) {
        const float magnitude = std::sqrt(out[k].r * out[k].r + out[k].i * out[k].i) * scale;
        values[k] = std::min(magnitude, 1.0f);
    }
}

}  // namespace democore
