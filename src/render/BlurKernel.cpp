// BlurKernel: the blur rounds' combined weights, computed on the CPU so the
// glow can blur in one pass per axis.

#include "render/BlurKernel.h"

#include <algorithm>
#include <cmath>

namespace democore {

namespace {

// One round as texel weights: each tap at offset d texels falls between
// texels floor(d) and floor(d) + 1, split by the fraction as bilinear
// filtering splits it.
TexelKernel roundKernel(float reachTexels, float alpha)
{
    TexelKernel kernel;
    // Rounded up so that the outermost taps, at plus and minus the reach, still fall inside the
    // array.
    kernel.radius = static_cast<int>(std::ceil(std::fabs(reachTexels)));
    kernel.weights.assign(static_cast<size_t>(2 * kernel.radius + 1), 0.0f);
    for (int tap = 0; tap < kBlurRoundTaps; ++tap) {
        // Tap 0 lies at -reach, tap 4 at 0 and tap 8 at +reach. With reach 1.5, tap 1 lies at
        // -1.125: texel -2 gets 0.125 of its weight and texel -1 gets 0.875.
        const float offset = reachTexels * (static_cast<float>(tap) / 4.0f - 1.0f);
        const float lower = std::floor(offset);
        const float fraction = offset - lower;
        const int index = static_cast<int>(lower) + kernel.radius;
        const float weight = kBlurRoundWeights[tap] * alpha;
        kernel.weights[static_cast<size_t>(index)] += weight * (1.0f - fraction);
        // Also a bounds guard: with reach 2 the last tap falls exactly on index 4 of 5, and index
        // 5 would be past the end.
        if (fraction > 0.0f) {
            kernel.weights[static_cast<size_t>(index + 1)] += weight * fraction;
        }
    }
    return kernel;
}

TexelKernel convolve(const TexelKernel& a, const TexelKernel& b)
{
    TexelKernel result;
    result.radius = a.radius + b.radius;
    result.weights.assign(static_cast<size_t>(2 * result.radius + 1), 0.0f);
    for (size_t i = 0; i < a.weights.size(); ++i) {
        for (size_t j = 0; j < b.weights.size(); ++j) {
            // Indexes add just as offsets do: (i - a.radius) + (j - b.radius) is i + j less the
            // result's radius.
            result.weights[i + j] += a.weights[i] * b.weights[j];
        }
    }
    return result;
}

}  // namespace

TexelKernel foldBlurRounds(int iterations, float scale, float alpha, int size)
{
    TexelKernel kernel;
    // A single weight of 1 is the neutral start for convolving, and the result when iterations is
    // 0 or less.
    kernel.weights = {1.0f};
    for (int i = 0; i < iterations; ++i) {
        // Round 0 has no reach and only multiplies by alpha. Four rounds with scale 0.125 and size
        // 32 reach 0, 1, 2 and 3 texels, giving radius 6 and 13 weights.
        const float t = static_cast<float>(i) / static_cast<float>(iterations);
        kernel = convolve(kernel, roundKernel(t * scale * static_cast<float>(size), alpha));
    }
    return kernel;
}

TexelKernel trimTails(const TexelKernel& kernel, float tail)
{
    const int count = static_cast<int>(kernel.weights.size());
    int low = 0;
    float lowSum = 0.0f;
    // Stops one short of the end, so at least one weight remains. For 0.01, 0.04, 0.9, 0.04, 0.01
    // and tail 0.02 one texel goes on each side, leaving radius 1.
    while (low < count - 1 && lowSum + kernel.weights[static_cast<size_t>(low)] <= tail) {
        lowSum += kernel.weights[static_cast<size_t>(low)];
        ++low;
    }
    int high = count - 1;
    float highSum = 0.0f;
    while (high > low && highSum + kernel.weights[static_cast<size_t>(high)] <= tail) {
        highSum += kernel.weights[static_cast<size_t>(high)];
        --high;
    }
    // Kept symmetric about the centre, so an even kernel stays even.
    const int radius = std::max(kernel.radius - low, high - kernel.radius);
    TexelKernel trimmed;
    trimmed.radius = std::min(radius, kernel.radius);
    const int first = kernel.radius - trimmed.radius;
    trimmed.weights.assign(kernel.weights.begin() + first, kernel.weights.begin() + first + 2 * trimmed.radius + 1);
    return trimmed;
}

LinearTaps pairIntoLinearTaps(const TexelKernel& kernel)
{
    LinearTaps taps;
    const int count = static_cast<int>(kernel.weights.size());
    for (int i = 0; i < count; i += 2) {
        const float first = kernel.weights[static_cast<size_t>(i)];
        // The weight count is odd, so the last texel has no partner and is read at its own centre.
        const float second = i + 1 < count ? kernel.weights[static_cast<size_t>(i + 1)] : 0.0f;
        const float sum = first + second;
        // Skipping empty pairs also avoids dividing by zero below.
        if (sum == 0.0f) {
            continue;
        }
        // Weights 0.3 and 0.1 at offsets -1 and 0 become one tap at -0.75 with weight 0.4;
        // filtering splits it 0.75 to 0.25, which restores 0.3 and 0.1.
        taps.offsets.push_back(static_cast<float>(i - kernel.radius) + second / sum);
        taps.weights.push_back(sum);
    }
    return taps;
}

}  // namespace democore
