#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// The process-wide generator (MT19937) for choices that need not replay from a seed.
// Main thread only. Unseeded, it behaves as if seeded with 5489.

void SeedRandom(uint32_t seed);
uint32_t Random();
// Random() mod n; 0 for n == 0, without drawing.
uint32_t RandomInt(uint32_t n);
// Random() scaled by exactly 2^-32: in [0, 1], reaching 1.0 for the top few values.
float RandomFloat();
// A unit vector at a uniformly drawn angle.
ZIRK::Math::Vector2 RandomVector();

// The unit vector that one xorshift step (3, 1, 14) of seed points at.
ZIRK::Math::Vector2 RandomVectorFromSeed(uint32_t seed);
