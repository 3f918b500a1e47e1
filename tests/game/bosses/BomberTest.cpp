/*
 * Checks three habits of the boss of type 48: how it rewrites the damage of blasts, how it lays
 * bombs, and how it watches one burn. Each test builds a small world, sets the boss's state or
 * pending hits by hand and calls AI_Type48 directly, without stepping the world.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

TEST(BomberTest, BlastsOfItsOwnKindHurtLittleAndThePlayersHurtMuch)
{
    RoutineWorld world(21);
    Entity_NPC* bomber = world.SpawnAwake(48, 0, CellCentre(7, 4));
    Entity_NPC* otherBomber = world.SpawnAwake(48, 0, CellCentre(2, 2));
    Entity_NPC* otherBoss = world.SpawnAwake(63, 0, CellCentre(12, 2));
    ASSERT_TRUE(bomber != nullptr && otherBomber != nullptr && otherBoss != nullptr);
    // Every hit starts as 7. The flag 0x4 marks a blast, and its source decides the result: 20
    // from another type 48, 200 from the player, unchanged from a different type.
    const struct
    {
        Entity* Source;
        uint32_t Flags;
        float Expected;
        const char* Why;
    } cases[] = {
        {otherBomber, 0x4, 20.0f, "another bomber's blast"},
        {&world.Player(), 0x4, 200.0f, "a blast the player caused"},
        {otherBoss, 0x4, 7.0f, "another kind's blast keeps its amount"},
        {&world.Player(), 0x0, 7.0f, "a player's hit that is no blast"},
    };
    for (const auto& c : cases)
    {
        // Without clearing, the previous row's hit would still be entry 0 and the count would not
        // be 1.
        bomber->ClearPendingDamage();
        bomber->TakeDamage(7.0f, c.Flags, EntityRef::FromEntity(c.Source), 0);
        ASSERT_EQ(bomber->GetPendingDamageCount(), 1u) << c.Why;
        AI_Type48(*bomber);
        EXPECT_FLOAT_EQ(bomber->GetPendingDamage()[0].Amount, c.Expected) << c.Why;
        // The frame's total has to follow the rewritten amount, not the 7 first added.
        EXPECT_FLOAT_EQ(bomber->GetFrameDamage(), c.Expected) << c.Why;
    }
}

TEST(BomberTest, ABombGoesToTheCentreOfItsCellAndOnlyALaneBombMeetsThePlayer)
{
    const struct
    {
        Vector2 Lane;
        EntityCollisionClass Expected;
    } cases[] = {
        {Vector2(), EntityCollisionClass::None},
        {Vector2(1.0f, 0.0f), EntityCollisionClass::PlayerOnly},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(22);
        const Vector2 centre = CellCentre(6, 4);
        // Off the centre by (11, -7), so a bomb laid at the boss's own spot would be noticed.
        Entity_NPC* bomber = world.SpawnAwake(48, 0, centre + Vector2(11.0f, -7.0f));
        ASSERT_NE(bomber, nullptr);
        bomber->State = 9;
        bomber->StateFrame = 5;
        bomber->V2 = c.Lane;
        AI_Type48(*bomber);
        const auto bombs = world.Living(4);
        ASSERT_EQ(bombs.size(), 1u);
        EXPECT_EQ(bombs[0]->Position, centre) << "the cell's centre, not the bomber's spot";
        EXPECT_EQ(bombs[0]->GetEntityCollisionClass(), c.Expected);
        // A lane of (1, 0) sends the bomb off at (10, 0); a zero lane leaves it lying still.
        EXPECT_EQ(bombs[0]->Velocity, c.Lane * 10.0f);
        EXPECT_EQ(bomber->V1, centre);
        EXPECT_EQ(bomber->State, 4);
        EXPECT_EQ(bomber->StateFrame, 61) << "the watch of the fuse";
    }
}

TEST(BomberTest, WatchingABombFarAwayItOnlyCoasts)
{
    // The rows put the steering limit between 129 and 131 units.
    const struct
    {
        float Distance;
        bool Steers;
    } cases[] = {{129.0f, true}, {131.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(23);
        Entity_NPC* bomber = world.SpawnAwake(48, 0, CellCentre(7, 4));
        ASSERT_NE(bomber, nullptr);
        bomber->V1 = bomber->Position + Vector2(c.Distance, 0.0f);
        bomber->StateFrame = 30;
        bomber->Velocity = Vector2();
        bool moved = false;
        for (int frame = 0; frame < 20; ++frame)
        {
            // Put back every frame, so that the distance to V1 stays the one under test.
            bomber->Position = CellCentre(7, 4);
            AI_Type48(*bomber);
            moved = moved || bomber->Velocity != Vector2();
        }
        // Twenty updates from 30 leave 10.
        EXPECT_EQ(bomber->StateFrame, 10) << "the watch counts down either way";
        EXPECT_EQ(moved, c.Steers) << c.Distance;
    }
}

} // namespace
