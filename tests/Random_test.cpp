/*
 * Checks the random number module against known MT19937 outputs, then checks each derived draw
 * against that raw stream. All draws advance one shared generator, so a test records raw outputs
 * for a seed, reseeds with the same seed and calls the draw under test. Comparing both the value
 * and the next raw output shows that a draw uses the right bits and the right number of them. That
 * count matters because one extra or missing output shifts every later draw of the same seed.
 */
#include "math/MathUtils.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace {

// Leaves the shared generator count outputs past the seed, so a caller has to reseed before the
// draw it wants to compare.
std::vector<std::uint32_t> rawOutputs(std::uint32_t seed, int count)
{
    randomSeed(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(randomUint32());
    }
    return out;
}

// A power of two, so multiplying any 32-bit output by it is exact in double. The only rounding in
// the expected values then comes from the casts to float.
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

}  // namespace

TEST(Random, MatchesReferenceMt19937Sequences)
{
    // Reference outputs of MT19937 with init_genrand seeding.
    const std::vector<std::uint32_t> seed5489 = {3499211612u, 581869302u,  3890346734u, 3586334585u, 545404204u,
                                                 4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    EXPECT_EQ(rawOutputs(5489, 10), seed5489);

    const std::vector<std::uint32_t> seed1 = {1791095845u, 4282876139u, 3093770124u, 4005303368u, 491263u,
                                              550290313u,  1298508491u, 4290846341u, 630311759u,  1013994432u};
    EXPECT_EQ(rawOutputs(1, 10), seed1);

    // Across the first regeneration of the state and far beyond it.
    const std::vector<std::uint32_t> many = rawOutputs(5489, 10000);
    // The state holds 624 words: index 623 is the last output of the first block and 624 the first
    // one after regeneration.
    EXPECT_EQ(many[623], 4020325887u);
    EXPECT_EQ(many[624], 4178893912u);
    EXPECT_EQ(many[9999], 4123659995u);

    // Reseeding restarts the sequence.
    EXPECT_EQ(rawOutputs(5489, 3), std::vector<std::uint32_t>(seed5489.begin(), seed5489.begin() + 3));
}

// Each derived draw against its formula applied to the raw outputs of the same
// seed, and the number of outputs it consumes (the next raw output must follow).
TEST(Random, DerivedDrawsFollowTheirFormulasAndDrawOrder)
{
    // Both functions return double, which holds every 32-bit integer and every float exactly, so
    // one table serves int, bool and float draws without a tolerance.
    struct Case {
        const char* name;
        // Also the index in raw of the output that must come next, so it has to stay below the
        // four outputs recorded per seed.
        int consumed;
        std::function<double()> draw;
        std::function<double(const std::vector<std::uint32_t>&)> expected;
    };
    // For seed 5489 the first output is 3499211612: randomInt(7) gives 1, and randomIntBetween(10,
    // 17) gives 10 + (1749605806 & 7) = 16. A zero bound still uses up an output, equal bounds use
    // none.
    const std::vector<Case> cases = {
        {"randomInt31", 1, [] { return randomInt31(); }, [](auto& u) { return double(u[0] >> 1); }},
        {"randomUnit", 1, [] { return randomUnit(); }, [](auto& u) { return double(float(u[0] * kTwoToMinus32)); }},
        {"randomUnitOpen", 1, [] { return randomUnitOpen(); },
         [](auto& u) { return double(float((u[0] + 0.5) * kTwoToMinus32)); }},
        {"randomUnit53", 2, [] { return randomUnit53(); },
         [](auto& u) { return ((u[0] >> 5) * 67108864.0 + (u[1] >> 6)) / 9007199254740992.0; }},
        {"randomFloat", 1, [] { return randomFloat(10.0f); },
         [](auto& u) { return double(float(u[0] * kTwoToMinus32) * 10.0f); }},
        {"randomInt", 1, [] { return randomInt(7); }, [](auto& u) { return double(u[0] % 7u); }},
        {"randomInt of zero", 1, [] { return randomInt(0); }, [](auto&) { return 0.0; }},
        {"randomChance", 1, [] { return randomChance(0.9f); },
         [](auto& u) { return double(float(u[0] * kTwoToMinus32) < 0.9f); }},
        {"randomBetween", 1, [] { return randomBetween(2.0f, 6.0f); },
         [](auto& u) { return double(2.0f + float(u[0] * kTwoToMinus32) * 4.0f); }},
        {"randomSigned", 1, [] { return randomSigned(3.0f); },
         [](auto& u) { return double(float(u[0] * kTwoToMinus32) * 6.0f - 3.0f); }},
        {"randomInRange", 1, [] { return randomInRange(Range(-1.0f, 3.0f)); },
         [](auto& u) { return double(-1.0f + float(u[0] * kTwoToMinus32) * 4.0f); }},
        {"randomIntBetween ascending", 1, [] { return randomIntBetween(10, 17); },
         [](auto& u) { return double(10 + ((u[0] >> 1) & 7u)); }},
        {"randomIntBetween descending", 1, [] { return randomIntBetween(17, 10); },
         [](auto& u) { return double(10 + ((u[0] >> 1) & 7u)); }},
        {"randomIntBetween equal bounds", 0, [] { return randomIntBetween(3, 3); }, [](auto&) { return 3.0; }},
    };
    for (const std::uint32_t seed : {5489u, 2026u}) {
        const std::vector<std::uint32_t> raw = rawOutputs(seed, 4);
        for (const Case& c : cases) {
            randomSeed(seed);
            EXPECT_EQ(c.draw(), c.expected(raw)) << c.name << " seed " << seed;
            EXPECT_EQ(randomUint32(), raw[c.consumed]) << c.name << " seed " << seed;
        }
    }
}

TEST(Random, OnSphereDrawsPolarFirst)
{
    // The first output sets the half-turn angle, the second the full-turn one. Swapping them would
    // keep the length at 2, so only the exact comparison catches it.
    const std::vector<std::uint32_t> raw = rawOutputs(77, 2);
    const float p = float(raw[0] * kTwoToMinus32);
    const float q = float(raw[1] * kTwoToMinus32);
    randomSeed(77);
    const Vector3 v = randomOnSphere(2.0f);
    EXPECT_EQ(v, sphericalToCartesian(2.0f, q * 2.0f * kPi, p * kPi));
    EXPECT_NEAR(v.length(), 2.0f, 1e-5f);
}

TEST(Random, IntBetweenIsABitMaskNotAModulo)
{
    randomSeed(5489);
    // The mask is the span itself, 4 or binary 100, so a draw keeps only that bit and 1, 2 and 3
    // cannot occur.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(randomIntBetween(0, 4));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 4}));

    // Bounds further apart than INT_MAX stay inside the bounds.
    for (int i = 0; i < 200; ++i) {
        // The span is 4000000000, more than an int can hold.
        const int v = randomIntBetween(-2000000000, 2000000000);
        EXPECT_GE(v, -2000000000);
        EXPECT_LE(v, 2000000000);
    }
}
