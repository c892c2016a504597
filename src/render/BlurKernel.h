#pragma once
// The glow's blur rounds folded into one kernel per axis. Each round is a
// nine-tap blur whose taps lie at -1, -0.75 ... 1 times the round's reach and
// are read with bilinear filtering; rounds run one after the other, so their
// kernels convolve. The folded kernel is then paired into bilinear taps (two
// neighbouring texels read by one filtered tap between them), which gives
// the same weights with half the reads.

#include <vector>

namespace democore {

// The weights of the nine taps of one round, from offset -1 to +1.
constexpr int kBlurRoundTaps = 9;
constexpr float kBlurRoundWeights[kBlurRoundTaps] = {0.05f, 0.09f, 0.12f, 0.15f, 0.18f, 0.15f, 0.12f, 0.09f, 0.05f};

// Weights over whole-texel offsets -radius .. +radius; index i is offset
// i - radius.
struct TexelKernel {
    int radius = 0;
    std::vector<float> weights;
};

// Bilinear taps: offsets in texels from the texel's centre, with weights.
struct LinearTaps {
    std::vector<float> offsets;
    std::vector<float> weights;
};

// The kernel of `iterations` rounds along one axis of a target `size` texels
// wide: round i reaches i / iterations * scale (texture units) each way and
// multiplies by alpha. Texture edges are not modelled.
TexelKernel foldBlurRounds(int iterations, float scale, float alpha, int size);

// The kernel without its outer texels as far as their weight on each side
// stays within `tail` (the most it can change a result of at most 1).
TexelKernel trimTails(const TexelKernel& kernel, float tail);

// Neighbouring texels paired into one tap each, from the lowest offset up;
// pairs of zero weight are left out.
LinearTaps pairIntoLinearTaps(const TexelKernel& kernel);

}  // namespace democore
