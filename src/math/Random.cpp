// The process-wide MT19937 generator and its derived draws. std::mt19937 is
// specified as exactly the reference MT19937 (seeding, twist, tempering), so
// the sequences match the reference bit for bit.

#include "math/Random.h"

#include "math/MathUtils.h"

#include <chrono>
#include <random>

namespace {

std::mt19937& generator()
{
    // Built on the first call, so a draw made during another file's static initialisation still
    // finds a ready engine.
    static std::mt19937 engine(5489u);
    return engine;
}

constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;

}  // namespace

void randomSeed(std::uint32_t seed)
{
    generator().seed(seed);
}

std::uint32_t randomSeedFromClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Keeps the low 32 bits of the count, so seeds repeat after about 49.7 days of clock time.
    const auto seed = static_cast<std::uint32_t>(ms);
    randomSeed(seed);
    return seed;
}

std::mt19937 randomState()
{
    return generator();
}

void setRandomState(const std::mt19937& state)
{
    generator() = state;
}

std::uint32_t randomUint32()
{
    return static_cast<std::uint32_t>(generator()());
}

std::int32_t randomInt31()
{
    return static_cast<std::int32_t>(randomUint32() >> 1);
}

float randomUnit()
{
    // The product is exact in double; only the cast to float rounds, and outputs from 4294967168
    // up become 1.0.
    return static_cast<float>(static_cast<double>(randomUint32()) * kTwoToMinus32);
}

float randomUnitOpen()
{
    return static_cast<float>((static_cast<double>(randomUint32()) + 0.5) * kTwoToMinus32);
}

double randomUnit53()
{
    // 27 bits here and 26 below make one 53-bit integer, which a double holds exactly. Separate
    // statements fix which output is drawn first.
    const std::uint32_t a = randomUint32() >> 5;
    const std::uint32_t b = randomUint32() >> 6;
    return (a * 67108864.0 + b) * kTwoToMinus53;
}

float randomFloat(float max)
{
    return randomUnit() * max;
}

int randomInt(int n)
{
    // Drawn before the test so that the sequence advances equally for every n.
    const std::uint32_t u = randomUint32();
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(u % static_cast<std::uint32_t>(n));
}

bool randomChance(float probability)
{
    return randomUnit() < probability;
}

float randomBetween(float lo, float hi)
{
    return lo + randomUnit() * (hi - lo);
}

float randomSigned(float x)
{
    return randomUnit() * 2.0f * x - x;
}

int randomIntBetween(int a, int b)
{
    if (a == b) {
        return a;
    }
    // The offset is computed in unsigned arithmetic so that bounds far apart
    // (more than INT_MAX) do not overflow.
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    const std::uint32_t span = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    // Bounds 2 and 7 give span 5 (binary 101), so the offsets are 0, 1, 4 or 5 and the results 2,
    // 3, 6 or 7.
    const std::uint32_t offset = static_cast<std::uint32_t>(randomInt31()) & span;
    return static_cast<int>(static_cast<std::uint32_t>(lo) + offset);
}

Vector3 randomOnSphere(float radius)
{
    // Named locals fix the draw order, which function arguments would leave unspecified. The polar
    // angle takes q over a full turn, the azimuth p over a half.
    const float p = randomUnit();
    const float q = randomUnit();
    return sphericalToCartesian(radius, q * 2.0f * kPi, p * kPi);
}

float randomInRange(const Range& range)
{
    // An empty range still consumes one output.
    return range.min + randomUnit() * (range.max - range.min);
}
