/*
 * Follows familiar variant 88 from picking a coin to the level and payouts it earns. Most of it
 * hangs on three fields: Coins is the total eaten, State is the level the routine derives from it,
 * and Timer counts payouts still owed. Some tests set these fields and run a single routine call
 * or AddCoins, while others step the whole world so that coins land and the familiar moves. The
 * last test turns to the related collectors and calls the pickup's collision directly.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"
#include "Math/RNG.h"
#include "pickups/Entity_Pickup.h"

// The coin eater: its level by the coins eaten, the one-time change of its collision at the
// top level, and the coins it goes for.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kCoinEater = 88;
constexpr int32_t kCoin = 20;

class FamiliarSpecialCoinEaterTest : public ::testing::Test
{
protected:
    // A penny: a coin of subtype 1.
    Entity_Pickup* SpawnCoin(Vector2 position)
    {
        return static_cast<Entity_Pickup*>(
            m_world.GetFloor().Spawn(EntPickup, kCoin, position, Vector2(), nullptr, 1, ++m_seed));
    }
    // Looks up the routine by the fixed variant and not by the familiar's own, so it must be given
    // a coin eater.
    void RunRoutine(Entity_Familiar& familiar)
    {
        const FamiliarVariantTable::Routine routine = FamiliarVariantTable::Find(kCoinEater);
        ASSERT_NE(routine, nullptr);
        routine(familiar);
    }

    FamiliarWorld m_world;
    uint32_t m_seed = 900;
};

// The levels begin at 6, 12 and 24 coins, and the rows sit on both sides of each step. One update
// can climb several levels, as 40 coins from level 0 show. With 5 coins at level 2 the total alone
// would mean level 0, yet the level stays.
TEST_F(FamiliarSpecialCoinEaterTest, LevelFollowsTheCoinsEatenAndNeverFalls)
{
    struct Row
    {
        int32_t Coins;
        int32_t StartLevel;
        int32_t Level;
    };
    const Row rows[] = {{0, 0, 0},   {5, 0, 0},   {6, 0, 1},   {11, 0, 1}, {12, 0, 2},
                        {23, 1, 2},  {24, 2, 3},  {40, 0, 3},  {5, 2, 2},  {13, 3, 3}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kCoinEater);
        ASSERT_NE(familiar, nullptr);
        familiar->Coins = row.Coins;
        familiar->State = row.StartLevel;
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->State, row.Level) << row.Coins << " from " << row.StartLevel;
        familiar->Remove();
    }
}

// All three rows end at level 3 with a damage of 2.5, but only the step from 2 to 3 sets the
// collision classes. A familiar that is already there, or that jumps from 1 straight to 3, keeps
// what it had.
TEST_F(FamiliarSpecialCoinEaterTest, TopLevelChangesItsCollisionOnlyWhenComingFromTheThird)
{
    struct Row
    {
        int32_t StartLevel;
        bool Changed;
    };
    const Row rows[] = {{2, true}, {3, false}, {1, false}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kCoinEater);
        ASSERT_NE(familiar, nullptr);
        // Both classes start at None so that a change to Ground and All can be seen.
        familiar->SetGridCollisionClass(EntityGridCollisionClass::None);
        familiar->SetEntityCollisionClass(EntityCollisionClass::None);
        familiar->Coins = 24;
        familiar->State = row.StartLevel;
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->State, 3);
        EXPECT_FLOAT_EQ(familiar->CollisionDamage, 2.5f);
        EXPECT_EQ(familiar->GetGridCollisionClass() == EntityGridCollisionClass::Ground, row.Changed)
            << row.StartLevel;
        EXPECT_EQ(familiar->GetEntityCollisionClass() == EntityCollisionClass::All, row.Changed) << row.StartLevel;
        familiar->Remove();
    }
}

// The coin wanted is the farthest of the three, at 120. The one at 40 has a price and the one at
// 60 is dead, so picking by distance alone would choose wrongly.
TEST_F(FamiliarSpecialCoinEaterTest, GoesForTheNearestCoinThatIsNotForSale)
{
    Entity_Familiar* familiar = m_world.Spawn(kCoinEater, Vector2(200.0f, 200.0f));
    ASSERT_NE(familiar, nullptr);
    familiar->AppearCountdown = 0;
    Entity_Pickup* forSale = SpawnCoin(familiar->Position + Vector2(40.0f, 0.0f));
    Entity* plain = SpawnCoin(familiar->Position + Vector2(0.0f, 120.0f));
    Entity* beyond = SpawnCoin(familiar->Position + Vector2(-60.0f, 0.0f));
    ASSERT_NE(forSale, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(beyond, nullptr);
    forSale->SetPrice(5);
    beyond->Die();
    // The search runs on every fifth frame; a dropped coin can be touched once it has landed.
    for (int32_t frame = 0; frame < 120 && familiar->GetTarget() == nullptr; ++frame)
    {
        m_world.Step();
        // Held in place so that the distances to the coins stay as set until the search has run.
        familiar->Position = Vector2(200.0f, 200.0f);
        familiar->Velocity = Vector2();
    }
    EXPECT_EQ(familiar->GetTarget(), plain);
}

// A coin at exactly 10 is left and one at 9 is eaten, so the limit itself is outside. Both rows
// end with the far coin as target, for different reasons: in the first it was never eaten, in the
// second it is the next one found.
TEST_F(FamiliarSpecialCoinEaterTest, EatsATargetCoinWithinTenUnitsAndLevelsUpOnTheNextUpdate)
{
    Entity_Familiar* familiar = m_world.Spawn(kCoinEater, Vector2(200.0f, 200.0f));
    ASSERT_NE(familiar, nullptr);
    Entity_Pickup* far = SpawnCoin(Vector2(210.0f, 200.0f));
    Entity_Pickup* near = SpawnCoin(Vector2(209.0f, 200.0f));
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    // Let the coins land so that they can be touched.
    for (int32_t frame = 0; frame < 60 && near->GetEntityCollisionClass() == EntityCollisionClass::None; ++frame)
        m_world.Step();
    familiar->Coins = 5;
    struct Row
    {
        Entity_Pickup* Coin;
        float Offset;
        bool Eaten;
    };
    const Row rows[] = {{far, 10.0f, false}, {near, 9.0f, true}};
    for (const Row& row : rows)
    {
        familiar->Position = Vector2(200.0f, 200.0f);
        row.Coin->Position = Vector2(200.0f + row.Offset, 200.0f);
        familiar->SetTarget(row.Coin);
        RunRoutine(*familiar);
        EXPECT_EQ(row.Coin->IsDead(), row.Eaten) << row.Offset;
        // Once one is eaten it looks at once for the next: the other coin.
        EXPECT_EQ(familiar->GetTarget(), far) << row.Offset;
    }
    // The coin's value reaches the familiar through the pickup; the level follows on the next
    // update.
    EXPECT_EQ(familiar->Coins, 6);
    // Six coins are enough for level 1, but the level was worked out from 5 earlier in the same
    // update.
    EXPECT_EQ(familiar->State, 0);
    RunRoutine(*familiar);
    EXPECT_EQ(familiar->State, 1);
}

// At exactly 80 the payout is still held back after 90 frames, and at 79 it is made. One familiar
// serves all the rows, so the row that pays has to come last: the others need a Timer of 1 to
// start from.
TEST_F(FamiliarSpecialCoinEaterTest, PendingPayoutWaitsUntilThePlayerComesWithinEighty)
{
    Entity_Familiar* familiar = m_world.Spawn(kCoinEater);
    ASSERT_NE(familiar, nullptr);
    familiar->AppearCountdown = 0;
    familiar->Coins = 6;
    familiar->State = 1;
    familiar->Timer = 1;
    struct Row
    {
        float Distance;
        int32_t Frames;
        int32_t TimerAfter;
    };
    // Held at each distance from the player for the frames given.
    const Row rows[] = {{80.0f, 90, 1}, {120.0f, 60, 1}, {79.0f, 90, 0}};
    for (const Row& row : rows)
    {
        for (int32_t frame = 0; frame < row.Frames && familiar->Timer == 1; ++frame)
        {
            // Placed anew before every step, since the familiar's own movement would otherwise
            // change the distance being tested.
            familiar->Position = m_world.Player.Position + Vector2(row.Distance, 0.0f);
            familiar->Velocity = Vector2();
            m_world.Step();
        }
        EXPECT_EQ(familiar->Timer, row.TimerAfter) << row.Distance;
    }
}

// The level is set by hand and the routine is not run, so it is not worked out again from the
// coins. The 40 coins come in 20 calls of two, and the expected count takes one roll per coin, so
// a roll per call would not match.
TEST_F(FamiliarSpecialCoinEaterTest, TopLevelEarnsAPayoutForOneCoinInFiveOrInFourWithThePowerItem)
{
    struct Row
    {
        int32_t Level;
        bool Power;
        uint32_t Divisor;
    };
    // Divisor 0: no rolls at all.
    const Row rows[] = {{3, false, 5}, {3, true, 4}, {2, false, 0}, {2, true, 0}};
    for (const Row& row : rows)
    {
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        Entity_Familiar* familiar = m_world.Spawn(kCoinEater);
        ASSERT_NE(familiar, nullptr);
        familiar->State = row.Level;
        familiar->Timer = 0;
        // A copy taken before any coin is added: it gives the same rolls the familiar is about to
        // make, without using them up.
        RNG rolls = familiar->GetDropRNG();
        int32_t expected = 0;
        for (int32_t coin = 0; coin < 40 && row.Divisor != 0; ++coin)
            expected += rolls.Next() % row.Divisor == 0 ? 1 : 0;
        for (int32_t coin = 0; coin < 20; ++coin)
            familiar->AddCoins(2);
        EXPECT_EQ(familiar->Timer, expected) << row.Level << " " << row.Power;
        EXPECT_EQ(familiar->Coins, 40);
        // Guards against an empty pass: if no roll had hit, a Timer of 0 would prove nothing about
        // the payouts.
        if (row.Divisor != 0)
        {
            EXPECT_GT(expected, 0);
        }
        familiar->Remove();
    }
}

TEST_F(FamiliarSpecialCoinEaterTest, InARunTheCoinsItEatsRaiseItsCount)
{
    struct Row
    {
        int32_t CoinSubType;
        int32_t Gained;
    };
    // A penny, a nickel.
    const Row rows[] = {{1, 1}, {2, 5}};
    for (const Row& row : rows)
    {
        const Vector2 spot(200.0f, 200.0f);
        auto* coin = static_cast<Entity_Pickup*>(
            m_world.GetFloor().Spawn(EntPickup, kCoin, spot, Vector2(), nullptr, row.CoinSubType, ++m_seed));
        Entity_Familiar* familiar = m_world.Spawn(kCoinEater, spot + Vector2(30.0f, 0.0f));
        ASSERT_NE(coin, nullptr);
        ASSERT_NE(familiar, nullptr);
        // The player is kept 150 away so that the coin is left to the familiar.
        m_world.Player.Position = spot + Vector2(0.0f, 150.0f);
        for (int32_t frame = 0; frame < 240 && !coin->IsDead(); ++frame)
            m_world.Step();
        EXPECT_TRUE(coin->IsDead()) << row.CoinSubType;
        EXPECT_EQ(familiar->Coins, row.Gained) << row.CoinSubType;
        familiar->Remove();
    }
}

// Hearts are counted in halves: a half heart adds 1, a full one 2 and a double one 4. Variant 102
// takes both hearts and keys, while the coin eater, 88, leaves a key lying. A pickup that is
// refused must stay alive and leave the counter at 0.
TEST_F(FamiliarSpecialCoinEaterTest, TheCollectorsCountTheHeartsAndKeysTheyTouch)
{
    struct Row
    {
        int32_t Familiar;
        int32_t Pickup;
        int32_t SubType;
        int32_t Entity_Familiar::*Counter;
        int32_t Gained;
        bool Taken;
    };
    // Full, half and double hearts; a heart of another kind; a double, a plain and a golden key.
    const Row rows[] = {{64, 10, 1, &Entity_Familiar::Hearts, 2, true},  {102, 10, 2, &Entity_Familiar::Hearts, 1, true},
                        {64, 10, 5, &Entity_Familiar::Hearts, 4, true},  {64, 10, 3, &Entity_Familiar::Hearts, 0, false},
                        {90, 30, 3, &Entity_Familiar::Keys, 2, true},    {102, 30, 1, &Entity_Familiar::Keys, 1, true},
                        {90, 30, 2, &Entity_Familiar::Keys, 0, false},   {88, 30, 1, &Entity_Familiar::Keys, 0, false}};
    for (const Row& row : rows)
    {
        const Vector2 spot(200.0f, 200.0f);
        auto* pickup = static_cast<Entity_Pickup*>(
            m_world.GetFloor().Spawn(EntPickup, row.Pickup, spot, Vector2(), nullptr, row.SubType, ++m_seed));
        Entity_Familiar* familiar = m_world.Spawn(row.Familiar, spot);
        ASSERT_NE(pickup, nullptr);
        ASSERT_NE(familiar, nullptr);
        // The row is only meaningful if the spawn kept the subtype asked for, so this is checked
        // before the collision.
        ASSERT_EQ(pickup->SubType, row.SubType);
        pickup->HandleCollision(familiar, false);
        EXPECT_EQ(pickup->IsDead(), row.Taken) << row.Familiar << " " << row.Pickup << "/" << row.SubType;
        // The row names the counter through a member pointer, so one loop can check hearts and
        // keys alike.
        EXPECT_EQ((*familiar).*row.Counter, row.Gained) << row.Familiar << " " << row.Pickup << "/" << row.SubType;
        familiar->Remove();
        pickup->Remove();
    }
}

} // namespace
