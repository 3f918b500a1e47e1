#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"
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
            m_world.GetGame().Spawn(EntPickup, kCoin, position, Vector2(), nullptr, 1, ++m_seed));
    }
    void RunRoutine(Entity_Familiar& familiar)
    {
        const FamiliarVariantTable::Routine routine = FamiliarVariantTable::Find(kCoinEater);
        ASSERT_NE(routine, nullptr);
        routine(familiar);
    }

    FamiliarWorld m_world;
    uint32_t m_seed = 900;
};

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
        familiar->Position = Vector2(200.0f, 200.0f);
        familiar->Velocity = Vector2();
    }
    EXPECT_EQ(familiar->GetTarget(), plain);
}

} // namespace
