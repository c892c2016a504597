#include "render/BlurKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace democore;

namespace {

// A row read with bilinear filtering at a position in texels (0 is texel 0's
// centre); outside the row it is black.
float readBilinear(const std::vector<float>& row, float position)
{
    const float lower = std::floor(position);
    const float fraction = position - lower;
    auto texel = [&row](int i) {
        return i >= 0 && i < static_cast<int>(row.size()) ? row[static_cast<size_t>(i)] : 0.0f;
    };
    const int i = static_cast<int>(lower);
    return texel(i) * (1.0f - fraction) + texel(i + 1) * fraction;
}

// The rounds as the shaders run them, one after the other, on a row.
std::vector<float> runRounds(std::vector<float> row, int iterations, float scale, float alpha)
{
    const float size = static_cast<float>(row.size());
    for (int i = 0; i < iterations; ++i) {
        const float reach = static_cast<float>(i) / static_cast<float>(iterations) * scale * size;
        std::vector<float> next(row.size(), 0.0f);
        for (size_t x = 0; x < row.size(); ++x) {
            for (int tap = 0; tap < kBlurRoundTaps; ++tap) {
                const float offset = reach * (static_cast<float>(tap) / 4.0f - 1.0f);
                next[x] += readBilinear(row, static_cast<float>(x) + offset) * kBlurRoundWeights[tap] * alpha;
            }
        }
        row = next;
    }
    return row;
}

// The row convolved with the texel kernel (black outside).
std::vector<float> applyKernel(const std::vector<float>& row, const TexelKernel& kernel)
{
    std::vector<float> result(row.size(), 0.0f);
    for (size_t x = 0; x < row.size(); ++x) {
        for (int k = -kernel.radius; k <= kernel.radius; ++k) {
            result[x] += readBilinear(row, static_cast<float>(x) + static_cast<float>(k)) *
                         kernel.weights[static_cast<size_t>(k + kernel.radius)];
        }
    }
    return result;
}

std::vector<float> applyTaps(const std::vector<float>& row, const LinearTaps& taps)
{
    std::vector<float> result(row.size(), 0.0f);
    for (size_t x = 0; x < row.size(); ++x) {
        for (size_t t = 0; t < taps.offsets.size(); ++t) {
            result[x] += readBilinear(row, static_cast<float>(x) + taps.offsets[t]) * taps.weights[t];
        }
    }
    return result;
}

// A row with a few bright features well inside it, so no round reads past
// the ends.
std::vector<float> testRow()
{
    std::vector<float> row(128, 0.0f);
    row[50] = 1.0f;
    row[51] = 0.5f;
    row[64] = 0.25f;
    for (int i = 70; i < 78; ++i) {
        row[static_cast<size_t>(i)] = 0.8f;
    }
    return row;
}

void expectRowsNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t x = 0; x < actual.size(); ++x) {
        EXPECT_NEAR(actual[x], expected[x], tolerance) << "texel " << x;
    }
}

}  // namespace

// Folding the rounds and pairing the texels into bilinear taps gives what the
// rounds give one after the other: the glow's own arguments, a coarser blur,
// a weaker one and a single round.
TEST(BlurKernel, FoldedAndPairedTapsEqualTheRoundsRunInTurn)
{
    struct Case {
        int iterations;
        float scale;
        float alpha;
    };
    for (const Case& c : {Case{7, 0.05f, 1.0f}, Case{4, 0.03f, 1.0f}, Case{5, 0.02f, 0.9f}, Case{1, 0.05f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.iterations << " rounds, scale " << c.scale << ", alpha " << c.alpha);
        const std::vector<float> row = testRow();
        const std::vector<float> expected = runRounds(row, c.iterations, c.scale, c.alpha);
        const TexelKernel kernel = foldBlurRounds(c.iterations, c.scale, c.alpha, 128);
        expectRowsNear(applyKernel(row, kernel), expected, 1e-5f);
        const LinearTaps taps = pairIntoLinearTaps(kernel);
        EXPECT_EQ(taps.offsets.size(), static_cast<size_t>(kernel.radius + 1));
        expectRowsNear(applyTaps(row, taps), expected, 1e-5f);
    }
}

// The trimmed kernel stays centred, loses at most the tail on each side, and
// keeps every texel whose loss would exceed it.
TEST(BlurKernel, TrimmingDropsOnlyTheFaintTails)
{
    const TexelKernel kernel = foldBlurRounds(7, 0.05f, 1.0f, 128);
    const float tail = 1.0f / 1024.0f;
    const TexelKernel trimmed = trimTails(kernel, tail);
    ASSERT_LT(trimmed.radius, kernel.radius);
    ASSERT_EQ(trimmed.weights.size(), static_cast<size_t>(2 * trimmed.radius + 1));
    const int cut = kernel.radius - trimmed.radius;
    const float dropped = std::accumulate(kernel.weights.begin(), kernel.weights.begin() + cut, 0.0f);
    EXPECT_LE(dropped, tail);
    EXPECT_GT(dropped + kernel.weights[static_cast<size_t>(cut)], tail);
    EXPECT_FLOAT_EQ(trimmed.weights[static_cast<size_t>(trimmed.radius)],
                    kernel.weights[static_cast<size_t>(kernel.radius)]);
    // The glow's blur fits the single-pass shader's 16 taps once trimmed.
    EXPECT_LE(pairIntoLinearTaps(trimmed).offsets.size(), 16u);
    EXPECT_GT(pairIntoLinearTaps(kernel).offsets.size(), 16u);
}
