/*
 * Checks bomb laying with and without the golden bomb, and the limits of the bomb, key and coin
 * counters. The fixture seeds the generator and sets up a keyboard-controlled player inside a
 * world. Bomb laying goes through a real button press and Update, then compares the bombs in the
 * world's update list with the counter. The limits are checked through the Add methods alone.
 */
#include <gtest/gtest.h>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kGoldenBombAction = 8;

// The golden bomb and key: flags beside the counters that let the player lay bombs and open
// locks without spending.
class PlayerGoldenConsumablesTest : public ::testing::Test
{
protected:
    PlayerGoldenConsumablesTest()
    {
        SeedRandom(3);
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
        m_player.ControllerIndex = m_world.Keyboard();
        m_player.Position = Vector2(320, 280);
    }

    int CountBombs()
    {
        int bombs = 0;
        for (Entity* entity : m_world.List().GetUpdateList())
            bombs += entity->Type == EntBomb ? 1 : 0;
        return bombs;
    }

    // Declared before the player so that it is built first and destroyed last; the constructor
    // hands its items to the player.
    PlayerWorld m_world;
    Entity_Player m_player;
};

TEST_F(PlayerGoldenConsumablesTest, TheGoldenBombLaysBombsWithoutSpendingAny)
{
    struct Case
    {
        int32_t Bombs;
        bool Golden;
        int Laid;
        int32_t BombsAfter;
    };
    const Case cases[] = {{0, false, 0, 0}, {1, false, 1, 0}, {0, true, 1, 0}, {3, true, 1, 3}};
    for (const Case& c : cases)
    {
        // Adding the negated count brings the counter to zero, whatever the last row left.
        m_player.Pocket.AddBombs(-m_player.GetNumBombs());
        m_player.Pocket.AddBombs(c.Bombs);
        if (c.Golden)
            m_player.AddGoldenBomb();
        else
            m_player.RemoveGoldenBomb();
        // A bomb laid by the last row may have left a cooldown that would block this one.
        m_player.BombCooldown = 0;
        // Bombs from earlier rows can still be in the list, so the difference is what counts.
        const int before = CountBombs();
        m_world.Press(kGoldenBombAction);
        m_player.Update();
        m_world.Press(kGoldenBombAction, 0.0f);
        EXPECT_EQ(CountBombs() - before, c.Laid) << c.Bombs << " bombs, golden " << c.Golden;
        EXPECT_EQ(m_player.GetNumBombs(), c.BombsAfter) << c.Bombs << " bombs, golden " << c.Golden;
    }
}

TEST_F(PlayerGoldenConsumablesTest, CountersStopAtZeroAndNinetyNine)
{
    struct Case
    {
        int32_t Start;
        int32_t Added;
        int32_t Expected;
    };
    // The sum is clamped at both ends: 50 + 60 gives 99, not 110, and 5 - 60 gives 0.
    const Case cases[] = {{0, -1, 0}, {1, -1, 0}, {98, 1, 99}, {99, 1, 99}, {50, 60, 99}, {5, -60, 0}};
    for (const Case& c : cases)
    {
        m_player.Pocket.Clear();
        m_player.AddBombs(c.Start);
        m_player.AddKeys(c.Start);
        m_player.AddCoins(c.Start);
        m_player.AddBombs(c.Added);
        m_player.AddKeys(c.Added);
        m_player.AddCoins(c.Added);
        EXPECT_EQ(m_player.GetNumBombs(), c.Expected) << c.Start << " + " << c.Added;
        EXPECT_EQ(m_player.GetNumKeys(), c.Expected) << c.Start << " + " << c.Added;
        EXPECT_EQ(m_player.GetNumCoins(), c.Expected) << c.Start << " + " << c.Added;
    }
}

} // namespace
