/*
 * Checks single decisions of several wandering and shooting bosses, types 50, 46, 20, 69 and 67.
 * Instead of waiting for a boss to reach a moment by itself, most tests write State and StateFrame
 * to just before it, call the routine once or twice and look at what was spawned or changed. Tests
 * of random choices put the boss back before each call, so that every draw starts from the same
 * situation. Each test builds its own seeded world, and nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

TEST(WanderingAndShootingBossesTest, TheLaneShooterFansAlongTheAxisTowardThePlayer)
{
    const struct
    {
        // The longer side of the offset decides the axis: (-150, 20) is mostly horizontal and
        // shoots left, (30, -120) is mostly vertical and shoots up. The shorter side has no say.
        Vector2 Offset;
        int32_t Variant;
        const char* Animation;
        bool Flipped;
        Vector2 ShotVelocity;
        size_t Shots;
    } cases[] = {
        {{-150, 20}, 0, "Attack01Hori", true, {-10, 0}, 3},
        {{150, -20}, 0, "Attack01Hori", false, {10, 0}, 3},
        {{30, -120}, 0, "Attack01Up", false, {0, -10}, 3},
        {{-30, 120}, 1, "Attack01Down", false, {0, 10}, 4},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* shooter = world.SpawnAwake(50, c.Variant, at);
        ASSERT_NE(shooter, nullptr);
        world.Player().Position = at + c.Offset;
        shooter->State = 8;
        // The call at frame 1 picks the animation and the direction; the shots come from the later
        // call at frame 5, which uses that direction.
        shooter->StateFrame = 1;
        AI_Type50(*shooter);
        EXPECT_EQ(shooter->GetSprite().MainAnimation.GetName(), c.Animation) << c.Animation;
        EXPECT_EQ(shooter->GetSprite().FlipX, c.Flipped);
        EXPECT_EQ(shooter->V1, c.ShotVelocity);
        shooter->StateFrame = 5;
        AI_Type50(*shooter);
        EXPECT_EQ(world.Living(9).size(), c.Shots) << "variant " << c.Variant;
    }
}

TEST(WanderingAndShootingBossesTest, TheCreepVariantAttacksAPlayerFarAboveOrBelowWithItsShots)
{
    RoutineWorld world(72);
    const Vector2 at = CellCentre(7, 2);
    Entity_NPC* boss = world.SpawnAwake(46, 2, at);
    ASSERT_NE(boss, nullptr);
    int attacks = 0;
    for (int frame = 0; frame < 2000; ++frame)
    {
        // State and position are restored each time, so a move or an attack from the last call
        // cannot change the distance: the player is always 10 to the side and 100 below.
        boss->State = 4;
        boss->Position = at;
        world.Player().Position = at + Vector2(10.0f, 100.0f);
        AI_Type46(*boss);
        if (boss->State == 4)
            continue;
        ++attacks;
        EXPECT_EQ(boss->State, 8) << "61 or more below it";
    }
    // Guards against the loop passing merely because no attack ever came.
    EXPECT_GT(attacks, 10);
}

TEST(WanderingAndShootingBossesTest, AConfusedWandererNeverAttacks)
{
    RoutineWorld world(73);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* boss = world.SpawnAwake(46, 0, at);
    ASSERT_NE(boss, nullptr);
    // The flag is set once, while the state is reset below before each call, giving the boss 1000
    // separate chances to attack.
    boss->AddEntityFlags(EntityFlag::Confused);
    for (int frame = 0; frame < 1000; ++frame)
    {
        boss->State = 4;
        boss->Position = at;
        AI_Type46(*boss);
        ASSERT_EQ(boss->State, 4) << "frame " << frame;
    }
}

TEST(WanderingAndShootingBossesTest, TheCreepRowGrowsToTheRightAndShrinksToTheLeft)
{
    const struct
    {
        float Side;
        bool Grows;
    } cases[] = {{1.0f, true}, {-1.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(74);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* boss = world.SpawnAwake(46, 2, at);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = at + Vector2(200.0f * c.Side, 0.0f);
        boss->State = 9;
        boss->StateFrame = 6;
        AI_Type46(*boss);
        // The boss is put back between the two calls, so the second creep's place does not depend
        // on any movement during the first.
        boss->Position = at;
        AI_Type46(*boss);
        const auto creep = world.Living(1000, 23);
        ASSERT_EQ(creep.size(), 2u);
        // Multiplying by Side makes the nearer creep the smaller value in both directions: on the
        // left, creeps at 300 and 275 compare as -300 and -275, so 300 comes first.
        const Entity* first = creep[0]->Position.X * c.Side < creep[1]->Position.X * c.Side ? creep[0] : creep[1];
        const Entity* second = first == creep[0] ? creep[1] : creep[0];
        EXPECT_FLOAT_EQ(first->Position.X, at.X + 25.0f * c.Side);
        // A creep takes its size from the scale it was spawned with: 20 units a unit of scale.
        EXPECT_FLOAT_EQ(first->Size, 20.0f * (1.6f + 0.07f * c.Side));
        // The first creep measures 20 × 1.67 = 33.4 on the right and 20 × 1.53 = 30.6 on the left.
        // The second is then larger on the right and not larger on the left.
        EXPECT_EQ(second->Size > first->Size, c.Grows);
    }
}

TEST(WanderingAndShootingBossesTest, TheHopperBringsATwinUnlessAnotherHopperSpawnedIt)
{
    RoutineWorld world(75);
    Entity_NPC* hopper = world.SpawnAwake(20, 0, CellCentre(7, 4), 1);
    ASSERT_NE(hopper, nullptr);
    EXPECT_EQ(world.Living(20).size(), 2u) << "a twin";
    // Passing the first hopper as the spawner is what keeps this one from bringing a twin. The
    // count goes from two to three, not four.
    Entity_NPC* spawned = world.SpawnNpc(20, 0, CellCentre(3, 4), 1, hopper);
    ASSERT_NE(spawned, nullptr);
    // This spawn does not go through SpawnAwake, so the appearing flag is cleared and the first
    // update made by hand.
    spawned->ClearEntityFlags(EntityFlag::Appearing);
    spawned->Update();
    EXPECT_EQ(world.Living(20).size(), 3u) << "no twin of its own";
}

TEST(WanderingAndShootingBossesTest, TheTeleportingTwinHidesItsPartner)
{
    RoutineWorld world(76);
    Entity_NPC* twin = world.SpawnAwake(69, 1, CellCentre(7, 4));
    ASSERT_NE(twin, nullptr);
    const auto both = world.Living(69);
    ASSERT_EQ(both.size(), 2u);
    // Living gives no promise here about which twin comes first, so the partner is picked by
    // comparing pointers.
    const auto* partner = dynamic_cast<const Entity_NPC*>(both[0] == twin ? both[1] : both[0]);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(twin->I1, 1);
    EXPECT_EQ(partner->I1, 2);
    EXPECT_FALSE(partner->IsVisible());
    EXPECT_TRUE(twin->GetSprite().FlipX);
}

TEST(WanderingAndShootingBossesTest, TheSwarmKeepersCloudStopsAtTwentyFiveSpecks)
{
    const struct
    {
        int Specks;
        bool Grows;
    } cases[] = {{24, true}, {25, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(77);
        const Vector2 at = CellCentre(7, 4);
        Entity_NPC* keeper = world.SpawnAwake(67, 0, at);
        ASSERT_NE(keeper, nullptr);
        for (int i = 0; i < c.Specks; ++i)
            world.GetFloor().Spawn(1000, 33, CellCentre(1 + i % 13, 7), Vector2(), nullptr, 0, 900 + i);
        // Enters the summoning state on the frame where the specks and flies are made, so a single
        // call is enough.
        keeper->State = 13;
        keeper->StateFrame = 20;
        AI_Type67(*keeper);
        // With 24 specks one more may come, with 25 none. The three flies below come in both
        // cases, so the limit holds for the specks alone.
        EXPECT_EQ(world.Living(1000, 33).size() > static_cast<size_t>(c.Specks), c.Grows) << c.Specks;
        const auto flies = world.Living(18);
        ASSERT_EQ(flies.size(), 3u);
        for (Entity* fly : flies)
        {
            EXPECT_EQ(fly->GetParent(), keeper);
            EXPECT_EQ(dynamic_cast<Entity_NPC*>(fly)->GroupIdx, keeper->Index);
        }
    }
}

TEST(WanderingAndShootingBossesTest, FlingingSetsTheSwarmFree)
{
    RoutineWorld world(78);
    Entity_NPC* keeper = world.SpawnAwake(67, 0, CellCentre(7, 4));
    ASSERT_NE(keeper, nullptr);
    keeper->State = 13;
    keeper->StateFrame = 20;
    AI_Type67(*keeper);
    // The first call made flies tied to the keeper; this second state flings them. Both the parent
    // link and the group index have to be cleared.
    keeper->State = 8;
    keeper->StateFrame = 17;
    AI_Type67(*keeper);
    for (Entity* fly : world.Living(18))
    {
        EXPECT_EQ(fly->GetParent(), nullptr);
        EXPECT_EQ(dynamic_cast<Entity_NPC*>(fly)->GroupIdx, -1);
        EXPECT_GT(fly->Velocity.Length(), 0.0f);
    }
}

} // namespace
