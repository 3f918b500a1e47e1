/*
 * Runs RandomFreeDirection beside a second generator with the same seed, and works out each
 * expected vector from that twin's draws. A try is a random vector times five, and in a room it is
 * kept once the line to seven times that vector is clear, or as the tenth try. Comparing the two
 * seeds afterwards shows how many draws the function took. The room under test is reached through
 * g_Game, which the fixture points at its own game.
 */
#include <gtest/gtest.h>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "room/RandomFreeDirection.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr float kTolerance = 1e-5f;
constexpr int kCrampedRoomType = 11;

void ExpectNear(const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, kTolerance);
    EXPECT_NEAR(actual.Y, expected.Y, kTolerance);
}

class RandomFreeDirectionTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Game = &m_game; }
    // The game dies with the fixture, so the global must let go of it here; tests that count on no
    // running game also need it null.
    void TearDown() override { g_Game = nullptr; }

    Room& CurrentRoom() { return *m_game.GetRoom(); }
    void BlockEveryCellBut(int keptIndex)
    {
        for (int i = 0; i < CurrentRoom().GetGridWidth() * CurrentRoom().GetGridHeight(); ++i)
            if (i != keptIndex)
                CurrentRoom().SetGridPath(i, 1000);
    }
    static RNG Seeded(uint32_t seed)
    {
        RNG rng;
        rng.SetSeed(seed, 7);
        return rng;
    }

    Game m_game;
    const Vector2 m_position = Vector2(320, 280);
};

TEST_F(RandomFreeDirectionTest, FirstTryInAnOpenRoom)
{
    RNG rng = Seeded(1234);
    RNG reference = Seeded(1234);
    ExpectNear(RandomFreeDirection(m_position, false, &rng), RandomVectorFromSeed(reference.Next()) * 5.0f);
    EXPECT_EQ(rng.GetSeed(), reference.GetSeed()) << "one draw";
}

// A try of (3, -4) becomes (3, 2.2) when downward, and (1.2, -1.6) in the cramped room. Both
// generators run on through all three calls, so the twin must draw once for each call.
TEST_F(RandomFreeDirectionTest, DownwardFlattensAndCrampedRoomsShorten)
{
    RNG rng = Seeded(99);
    RNG reference = Seeded(99);
    const Vector2 d = RandomVectorFromSeed(reference.Next()) * 5.0f;
    ExpectNear(RandomFreeDirection(m_position, true, &rng), Vector2(d.X, d.Y * 0.2f + 3.0f));

    CurrentRoom().Type = kCrampedRoomType;
    const Vector2 e = RandomVectorFromSeed(reference.Next()) * 5.0f;
    ExpectNear(RandomFreeDirection(m_position, false, &rng), e * 0.4f);
    const Vector2 f = RandomVectorFromSeed(reference.Next()) * 5.0f;
    // Downward takes precedence over the cramped room.
    ExpectNear(RandomFreeDirection(m_position, true, &rng), Vector2(f.X, f.Y * 0.2f + 3.0f));
}

TEST_F(RandomFreeDirectionTest, TenBlockedTriesKeepTheTenth)
{
    // The start's own cell stays free, so the blocking comes from the cells around it.
    BlockEveryCellBut(CurrentRoom().GetGridIndex(m_position));
    RNG rng = Seeded(555);
    RNG reference = Seeded(555);
    Vector2 tenth;
    for (int i = 0; i < 10; ++i)
        tenth = RandomVectorFromSeed(reference.Next()) * 5.0f;
    ExpectNear(RandomFreeDirection(m_position, false, &rng), tenth);
    EXPECT_EQ(rng.GetSeed(), reference.GetSeed()) << "ten draws, no more";
}

TEST_F(RandomFreeDirectionTest, StopsAtTheFirstClearLine)
{
    // Only the cells left of the position's column stay free.
    const int column = CurrentRoom().GetGridIndex(m_position) % CurrentRoom().GetGridWidth();
    for (int i = 0; i < CurrentRoom().GetGridWidth() * CurrentRoom().GetGridHeight(); ++i)
        if (i % CurrentRoom().GetGridWidth() >= column && i != CurrentRoom().GetGridIndex(m_position))
            CurrentRoom().SetGridPath(i, 1000);

    // Counts the seeds that stop between the second and ninth try; a tenth try is left out because
    // it is kept whether its line is clear or not.
    int retried = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        RNG rng = Seeded(seed);
        RNG reference = Seeded(seed);
        const Vector2 result = RandomFreeDirection(m_position, false, &rng);
        int tries = 0;
        Vector2 expected;
        // Repeats the search by hand: draw first, then test the line, so one draw is taken even
        // when the first line is clear.
        do
        {
            expected = RandomVectorFromSeed(reference.Next()) * 5.0f;
            ++tries;
        } while (tries < 10 && !CurrentRoom().CheckLine(m_position, m_position + expected * 7.0f, 1, 0, false, false));
        ExpectNear(result, expected);
        EXPECT_EQ(rng.GetSeed(), reference.GetSeed()) << "seed " << seed;
        if (tries > 1 && tries < 10)
            ++retried;
    }
    EXPECT_GT(retried, 0) << "some seeds must need a second try and then find a clear line";
}

TEST_F(RandomFreeDirectionTest, WithoutAGeneratorTheGlobalOneDraws)
{
    // Seeding the global generator twice with one value makes the call repeat the draw behind the
    // expected vector.
    SeedRandom(2024);
    const Vector2 expected = RandomVector() * 5.0f;
    SeedRandom(2024);
    ExpectNear(RandomFreeDirection(m_position, false, nullptr), expected);
}

TEST_F(RandomFreeDirectionTest, WithoutAGameTheFirstTryStands)
{
    g_Game = nullptr;
    RNG rng = Seeded(8);
    RNG reference = Seeded(8);
    ExpectNear(RandomFreeDirection(m_position, false, &rng), RandomVectorFromSeed(reference.Next()) * 5.0f);
}

} // namespace
