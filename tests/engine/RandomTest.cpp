/*
 * Checks two random sources against independent models. RNG, a 32-bit xorshift generator whose
 * shift amounts come from a table of triples, is compared draw by draw with ReferenceStep, and the
 * table itself is proved by matrix powers over single bits. The global functions are compared with
 * std::mt19937 seeded alike. Both sources carry state from draw to draw, so expected values must
 * be consumed in the same order as the calls under test. Where a test needs a certain output,
 * ReferencePredecessor runs the step backwards to find the seed that yields it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "Math/Random.h"

namespace {

using ZIRK::Math::Vector2;

// Rows of the shift table the tests name: index, (a, b, c).
struct Row
{
    uint32_t index, a, b, c;
};
constexpr Row kRow0 = {0, 1, 3, 10};
constexpr Row kRow3 = {3, 1, 9, 29};
constexpr Row kRow35 = {35, 5, 9, 7};
constexpr Row kRow80 = {80, 17, 15, 26};

// An independent xorshift step: 64-bit arithmetic masked back to 32 bits.
uint32_t ReferenceStep(uint32_t state, const Row& row)
{
    // The wide type lets the left shift carry bits past bit 31, and the mask then drops them as
    // 32-bit arithmetic would. With shifts (1, 3, 10), state 1 stays 1, becomes 1 ^ 8 = 9, and
    // stays 9.
    uint64_t x = state;
    x = (x ^ (x >> row.a)) & 0xFFFFFFFFull;
    x = (x ^ (x << row.b)) & 0xFFFFFFFFull;
    x = (x ^ (x >> row.c)) & 0xFFFFFFFFull;
    return static_cast<uint32_t>(x);
}

std::vector<uint32_t> ReferenceSequence(uint32_t seed, const Row& row, int count)
{
    std::vector<uint32_t> out;
    for (uint32_t state = seed; count-- > 0;)
        out.push_back(state = ReferenceStep(state, row));
    return out;
}

std::vector<uint32_t> Draw(RNG& rng, int count)
{
    std::vector<uint32_t> out;
    while (count-- > 0)
        out.push_back(rng.Next());
    return out;
}

// Undoes y = x ^ (x >> s) and y = x ^ (x << s).
uint32_t UndoRightXor(uint32_t y, uint32_t s)
{
    uint32_t x = y;
    for (uint32_t i = 0; i < 32; i += s)
        x = y ^ (x >> s);
    return x;
}
// The mirror case: the low s bits are right at the start and correctness spreads upwards. For y =
// 9 and s = 3 the first pass gives 9 ^ 72 = 65, whose low six bits already match the answer 1.
uint32_t UndoLeftXor(uint32_t y, uint32_t s)
{
    uint32_t x = y;
    for (uint32_t i = 0; i < 32; i += s)
        x = y ^ (x << s);
    return x;
}
// A step shifts by a, b, then c, so the inverse must undo c first and a last. For output 9 and
// shifts (1, 3, 10) this returns 1.
uint32_t ReferencePredecessor(uint32_t output, uint32_t a, uint32_t b, uint32_t c)
{
    return UndoRightXor(UndoLeftXor(UndoRightXor(output, c), b), a);
}

// --- The shift table, checked as GF(2) matrices: each row must give period 2^32 - 1. ---

using BitMatrix = std::array<uint32_t, 32>; // column i is the image of bit i

// Multiplies matrix by vector over GF(2), where addition is XOR: x = 5 gives m[0] ^ m[2].
uint32_t Apply(const BitMatrix& m, uint32_t x)
{
    uint32_t r = 0;
    for (int i = 0; x != 0; ++i, x >>= 1)
        if ((x & 1) != 0)
            r ^= m[i];
    return r;
}

// Column i of the product is a applied to column i of b, so the result means b first, then a.
BitMatrix Multiply(const BitMatrix& a, const BitMatrix& b)
{
    BitMatrix r{};
    for (int i = 0; i < 32; ++i)
        r[i] = Apply(a, b[i]);
    return r;
}

BitMatrix Identity()
{
    BitMatrix m{};
    for (int i = 0; i < 32; ++i)
        m[i] = 1u << i;
    return m;
}

// Square and multiply: m holds the successive squares and r collects those whose bit is set in n.
// For n = 5 it multiplies in m^1 and m^4. An exponent near 2^32 thus takes 32 rounds instead of
// billions of steps.
BitMatrix Power(BitMatrix m, uint64_t n)
{
    BitMatrix r = Identity();
    for (; n != 0; n >>= 1, m = Multiply(m, m))
        if ((n & 1) != 0)
            r = Multiply(m, r);
    return r;
}

// The step is linear under XOR, so its effect on the 32 single bits describes it completely. The
// power 2^32 - 1 must be the identity, which makes the order a divisor of that number. A smaller
// order would divide the period over one of its primes, 3 * 5 * 17 * 257 * 65537, so those five
// powers must differ from the identity.
bool HasFullPeriod(const RNG::ShiftTriple& t)
{
    const Row row = {0, t.a, t.b, t.c};
    BitMatrix step{};
    for (int i = 0; i < 32; ++i)
        step[i] = ReferenceStep(1u << i, row);
    constexpr uint64_t kPeriod = 0xFFFFFFFFull;
    if (Power(step, kPeriod) != Identity())
        return false;
    for (const uint64_t prime : {3ull, 5ull, 17ull, 257ull, 65537ull})
        if (Power(step, kPeriod / prime) == Identity())
            return false;
    return true;
}

TEST(RngTest, ShiftTableHoldsTheFullPeriodTriplesInOrder)
{
    const RNG::ShiftTriple* previous = nullptr;
    for (uint32_t i = 0; i < 81; ++i)
    {
        const RNG::ShiftTriple* t = RNG::GetShiftTriple(i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_TRUE(HasFullPeriod(*t)) << "row " << i;
        EXPECT_LE(t->a, t->c) << "row " << i;
        if (previous != nullptr)
        {
            // The comparison is strict, so it rules out duplicate rows as well as wrong order; (1,
            // 3, 10) must come before (1, 9, 29).
            EXPECT_TRUE(std::tie(previous->a, previous->b, previous->c) < std::tie(t->a, t->b, t->c)) << "row " << i;
        }
        previous = t;
    }
    EXPECT_EQ(RNG::GetShiftTriple(81), nullptr);
    for (const Row& row : {kRow0, kRow3, kRow35, kRow80})
    {
        const RNG::ShiftTriple* t = RNG::GetShiftTriple(row.index);
        EXPECT_EQ(std::tie(t->a, t->b, t->c), std::tie(row.a, row.b, row.c)) << "row " << row.index;
    }
}

TEST(RngTest, DefaultGeneratorStartsFromItsFixedState)
{
    RNG rng;
    // Read before the first draw, because GetSeed reports the current state, which Next moves on.
    EXPECT_EQ(rng.GetSeed(), 2853650767u);
    // 0xAA17414F stepped by hand with (5, 9, 7).
    EXPECT_EQ(rng.Next(), 0x20F013A7u);
    EXPECT_EQ(Draw(rng, 5), std::vector<uint32_t>(ReferenceSequence(0x20F013A7u, kRow35, 5)));
}

TEST(RngTest, SequencesFollowSeedAndShiftIndex)
{
    for (const Row& row : {kRow0, kRow3, kRow35, kRow80})
    {
        RNG rng;
        rng.SetSeed(0x12345678u, row.index);
        EXPECT_EQ(Draw(rng, 50), ReferenceSequence(0x12345678u, row, 50)) << "row " << row.index;
    }
    RNG first, second, third;
    first.SetSeed(99, 0);
    second.SetSeed(99, 0);
    third.SetSeed(99, 80);
    const std::vector<uint32_t> a = Draw(first, 20);
    EXPECT_EQ(a, Draw(second, 20));
    EXPECT_NE(a, Draw(third, 20));
}

TEST(RngTest, ShiftIndexOutsideTheTableKeepsThePreviousTriple)
{
    CapturedLog log;
    RNG unchecked;
    unchecked.SetSeed(1, kRow3.index);
    unchecked.SetSeed(777, 81);
    // The new seed 777 is taken although index 81 is one past the table; only the triple from the
    // earlier call stays.
    EXPECT_EQ(Draw(unchecked, 10), ReferenceSequence(777, kRow3, 10));
    EXPECT_FALSE(log.Contains("Invalid ShiftIdx"));

    RNG checked;
    checked.SetSeedChecked(1, kRow80.index);
    // A valid index must leave the log without the message, so that the one found below can only
    // come from the bad index.
    EXPECT_FALSE(log.Contains("Invalid ShiftIdx"));
    checked.SetSeedChecked(777, 0xFFFFFFFFu);
    EXPECT_TRUE(log.Contains("[ASSERT] - RNG: Invalid ShiftIdx\n"));
    EXPECT_EQ(Draw(checked, 10), ReferenceSequence(777, kRow80, 10));
}

TEST(RngTest, ZeroStateReportsAndStaysZero)
{
    CapturedLog log;
    RNG rng;
    rng.SetSeed(0, 12);
    // Shifts and XORs of zero give zero, so no number of draws leaves this state. The report does
    // not stop the call, and 0 % 10 keeps RandomInt at 0 too.
    EXPECT_EQ(rng.Next(), 0u);
    EXPECT_EQ(rng.Next(), 0u);
    EXPECT_EQ(rng.RandomInt(10), 0u);
    EXPECT_TRUE(log.Contains("[ASSERT] - RNG Seed is zero!\n"));
}

TEST(RngTest, RandomIntAndRandomFloat)
{
    // One value for each call below; expected[1] is the one RandomInt(0) uses up.
    const std::vector<uint32_t> expected = ReferenceSequence(4242, kRow35, 4);
    RNG rng;
    rng.SetSeed(4242, kRow35.index);
    EXPECT_EQ(rng.RandomInt(1000), expected[0] % 1000);
    // n = 0 answers 0 but still advances the state.
    EXPECT_EQ(rng.RandomInt(0), 0u);
    EXPECT_EQ(rng.RandomFloat(), static_cast<float>(expected[2]) * 0x1p-32f * (1.0f - 0x1p-23f));
    EXPECT_EQ(rng.Next(), expected[3]);
}

TEST(RngTest, RandomFloatStaysBelowOneForTheLargestDraw)
{
    // The largest draw rounds up to 2^32 as a float, so scaling by 2^-32 alone would give exactly
    // 1. The extra factor brings it down to 1 - 2^-23. The probe confirms the seed on a separate
    // generator, leaving rng's first draw for RandomFloat.
    const uint32_t seed = ReferencePredecessor(0xFFFFFFFFu, kRow35.a, kRow35.b, kRow35.c);
    RNG probe;
    probe.SetSeed(seed, kRow35.index);
    ASSERT_EQ(probe.Next(), 0xFFFFFFFFu);

    RNG rng;
    rng.SetSeed(seed, kRow35.index);
    const float f = rng.RandomFloat();
    EXPECT_LT(f, 1.0f);
    EXPECT_EQ(f, 1.0f - 0x1p-23f);
}

TEST(RngTest, ShuffleIntsDrawsFromTheEnd)
{
    RNG rng;
    rng.SetSeed(31337, kRow35.index);
    int one[] = {5};
    ShuffleInts(one, one + 1, rng);
    EXPECT_EQ(one[0], 5);
    EXPECT_EQ(rng.GetSeed(), 31337u) << "one element draws nothing";

    int values[] = {0, 1, 2, 3, 4, 5, 6, 7};
    int expected[] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint32_t state = 31337;
    // The last of the count remaining elements swaps with one at state % count, possibly itself.
    // The first step turns 31337 into 0xF2EBA1, which is 1 modulo 8, so positions 7 and 1 swap.
    for (int count = 8; count >= 2; --count)
    {
        state = ReferenceStep(state, kRow35);
        std::swap(expected[count - 1], expected[state % count]);
    }
    ShuffleInts(values, values + 8, rng);
    EXPECT_TRUE(std::equal(values, values + 8, expected));
    EXPECT_EQ(rng.GetSeed(), state) << "seven draws for eight elements";
}

TEST(GlobalRandomTest, UnseededGeneratorMatchesTheReferenceSeed)
{
    // This style runs the test binary again for the child instead of only forking, so draws made
    // earlier in the parent do not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so no other test has drawn yet.
    EXPECT_EXIT(std::exit(Random() == 3499211612u ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(GlobalRandomTest, SeededDrawsAndScaling)
{
    SeedRandom(5489);
    EXPECT_EQ(Random(), 3499211612u);

    SeedRandom(7);
    std::mt19937 reference(7);
    // Unlike the member RandomInt of RNG, a zero range here leaves the generator where it was, so
    // the next Random still matches the reference's first draw.
    EXPECT_EQ(RandomInt(0), 0u) << "draws nothing";
    EXPECT_EQ(Random(), reference());
    EXPECT_EQ(RandomInt(100), reference() % 100);
    EXPECT_EQ(RandomFloat(), static_cast<float>(reference()) * 0x1p-32f);
    const float angle = static_cast<float>(reference()) * 0x1p-32f * 3.1415927f * 2.0f;
    const Vector2 v = RandomVector();
    EXPECT_NEAR(v.X, std::cos(angle), 1e-6f);
    EXPECT_NEAR(v.Y, std::sin(angle), 1e-6f);
}

TEST(GlobalRandomTest, RandomVectorFromSeedPointsWhereTheStepLands)
{
    // Seeds whose step (3, 1, 14) lands on a quarter, a half and nothing of the full turn.
    struct Case
    {
        uint32_t stepped;
        Vector2 expected;
    };
    // The stepped value over 2^32 is the fraction of a turn: 0x40000000 is 90 degrees, 0x80000000
    // is 180, and 0xC0000000 is 270, which points to (0, -1).
    const Case cases[] = {{0x40000000u, {0, 1}}, {0x80000000u, {-1, 0}}, {0xC0000000u, {0, -1}}};
    for (const Case& c : cases)
    {
        const uint32_t seed = ReferencePredecessor(c.stepped, 3, 1, 14);
        const Vector2 v = RandomVectorFromSeed(seed);
        EXPECT_NEAR(v.X, c.expected.X, 1e-5f) << std::hex << c.stepped;
        EXPECT_NEAR(v.Y, c.expected.Y, 1e-5f) << std::hex << c.stepped;
    }
    CapturedLog log;
    // Zero steps to zero, which is angle 0 and so (1, 0), and the zero state is reported as well.
    const Vector2 zero = RandomVectorFromSeed(0);
    EXPECT_EQ(zero, Vector2(1, 0));
    EXPECT_TRUE(log.Contains("[ASSERT] - RNG Seed is zero!\n"));
}

} // namespace
