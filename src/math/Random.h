#pragma once
// The one process-wide pseudo-random generator (MT19937 with the reference
// seeding, twist and tempering) and the draws built on it. Effects seed it
// from a script parameter before building random content, so a given seed
// must give the same content every run: each draw below consumes outputs in
// a fixed order, and that order is part of the behaviour.

#include "math/Range.h"
#include "math/Vector3.h"

#include <cstdint>
#include <random>

// Seeds with a 32-bit value; the next output is the first of the reference
// sequence for that seed.
void randomSeed(std::uint32_t seed);
// Seeds from the millisecond clock (called once at start-up); the seed used.
std::uint32_t randomSeedFromClock();

// The generator's whole state, and putting it back: a simulation that goes
// back to a remembered moment draws on from there.
std::mt19937 randomState();
void setRandomState(const std::mt19937& state);

// The next 32-bit output.
std::uint32_t randomUint32();
// randomUint32() >> 1.
std::int32_t randomInt31();
// u · 2^−32 rounded to float: [0, 1), though rounding can give exactly 1.0.
float randomUnit();
// (u + 0.5) · 2^−32 rounded to float.
float randomUnitOpen();
// Two outputs (u1 first): ((u1 >> 5) · 2^26 + (u2 >> 6)) · 2^−53, in [0, 1).
double randomUnit53();

// randomUnit() · max.
float randomFloat(float max);
// randomUint32() % n; one output is drawn and 0 returned when n ≤ 0.
int randomInt(int n);
// randomUnit() < probability.
bool randomChance(float probability);
// lo + randomUnit() · (hi − lo).
float randomBetween(float lo, float hi);
// randomUnit() · 2x − x: in [−x, x).
float randomSigned(float x);
// a when a = b (nothing drawn); otherwise the lower bound plus
// (randomInt31() AND |b − a|). A bit mask, not a modulo: the result lies
// between the bounds, but only offsets whose bits are a subset of |b − a| occur.
int randomIntBetween(int a, int b);
// p = randomUnit(), then q = randomUnit();
// sphericalToCartesian(radius, q · 2 · π, p · π) (not uniform over the sphere).
Vector3 randomOnSphere(float radius);
// min + randomUnit() · (max − min).
float randomInRange(const Range& range);
