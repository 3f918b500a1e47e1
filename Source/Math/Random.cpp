/*
 * One shared Mersenne Twister feeds the integer, float and vector draws. SeedRandom restarts its
 * sequence. RandomVectorFromSeed leaves it alone and works from its argument, so equal seeds give
 * equal vectors.
 */
#include "Math/Random.h"

#include <bit>
#include <cmath>
#include <random>

#include "Math/RNG.h"
#include "System/Log.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoToMinus32 = std::bit_cast<float>(0x2F800000u);

std::mt19937 g_random;

Vector2 UnitVectorAt(float radians)
{
    return Vector2(std::cos(radians), std::sin(radians));
}

} // namespace

void SeedRandom(uint32_t seed)
{
    g_random.seed(seed);
}

uint32_t Random()
{
    return static_cast<uint32_t>(g_random());
}

uint32_t RandomInt(uint32_t n)
{
    if (n == 0)
        return 0;
    return Random() % n;
}

float RandomFloat()
{
    // The conversion to float rounds 0xFFFFFFFF up to 2^32, and the product is then exactly 1.0.
    return static_cast<float>(Random()) * kTwoToMinus32;
}

Vector2 RandomVector()
{
    return UnitVectorAt(static_cast<float>(Random()) * kTwoToMinus32 * kPi * 2.0f);
}

Vector2 RandomVectorFromSeed(uint32_t seed)
{
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    uint32_t x = seed;
    x ^= x >> 3;
    x ^= x << 1;
    x ^= x >> 14;
    return UnitVectorAt(static_cast<float>(x) * RNG::kUnitScale * kPi * 2.0f);
}
