/*
 * Exercises two boss routines, AI_Type82 for types 82 and 83 and AI_Type267 for type 267. Most
 * tests write State, StateFrame, position or animation directly and then call the routine by hand,
 * so one call stands for one frame of that boss. Where a move depends on its animation playing
 * through, the test also updates the sprite after each call. Results are read back from the boss,
 * the living shots or lasers and the sound counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// Clears the velocity left from spawning, so the tests see only what the routine adds. A failed
// spawn comes back as null because gtest's ASSERT macros need a void function; callers must assert
// on the result before using it.
Entity_NPC* ChargerBoss(RoutineWorld& world, int32_t type, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(type, 0, at);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

TEST(LaneChargersTest, TheChargerShrugsOffItsPartnersHitsButNotOthersInTheSameFrame)
{
    RoutineWorld world(31);
    Entity_NPC* lobber = ChargerBoss(world, 82, CellCentre(2, 2));
    Entity_NPC* charger = ChargerBoss(world, 83, CellCentre(10, 4));
    ASSERT_NE(lobber, nullptr);
    ASSERT_NE(charger, nullptr);
    charger->TakeDamage(7.0f, 0, EntityRef::FromEntity(lobber), 0);
    charger->TakeDamage(5.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type82(*charger);
    // Hits wait in a pending list that the routine edits in place. The partner's hit keeps its
    // entry with an amount of 0, so the count stays 2 and the player's hit is still at index 1.
    ASSERT_EQ(charger->GetPendingDamageCount(), 2u);
    EXPECT_EQ(charger->GetPendingDamage()[0].Amount, 0.0f);
    EXPECT_EQ(charger->GetPendingDamage()[1].Amount, 5.0f);
    // The lobber itself takes every hit.
    lobber->TakeDamage(7.0f, 0, EntityRef::FromEntity(charger), 0);
    AI_Type82(*lobber);
    EXPECT_EQ(lobber->GetPendingDamage()[0].Amount, 7.0f);
}

TEST(LaneChargersTest, TheLobberThrowsOneHeavyShotOnItsTenthFrameAndWalksAgainAtThirtyOne)
{
    for (const bool flipped : {false, true})
    {
        RoutineWorld world(32);
        Entity_NPC* lobber = ChargerBoss(world, 82);
        ASSERT_NE(lobber, nullptr);
        world.Player().Position = CellCentre(12, 4);
        lobber->State = 8;
        // Starting from 8, the first call reaches frame 9 and throws nothing; the second reaches
        // 10 and throws.
        lobber->StateFrame = 8;
        lobber->GetSprite().FlipX = flipped;
        AI_Type82(*lobber);
        EXPECT_TRUE(world.Living(9).empty());
        AI_Type82(*lobber);
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), 1u);
        const auto* shot = static_cast<const Entity_Projectile*>(shots[0]);
        EXPECT_FLOAT_EQ(shot->Scale, 1.6f);
        // Both bits of the mask must be set; other flags on the shot are ignored.
        EXPECT_EQ(shot->ProjectileFlags & 0x102u, 0x102u);
        EXPECT_EQ(world.CountSounds(213), 1u);
        EXPECT_EQ(shot->Position.X > lobber->Position.X, !flipped) << "it leaves from the side the lobber faces";
        // Skips the wait: the next call is frame 30, still in state 8, and the one after is frame
        // 31, which returns to state 4.
        lobber->StateFrame = 29;
        AI_Type82(*lobber);
        EXPECT_EQ(lobber->State, 8);
        AI_Type82(*lobber);
        EXPECT_EQ(lobber->State, 4);
    }
}

TEST(LaneChargersTest, TheSpreadLeadsTheTargetByTenFramesOnTheFourteenthFrame)
{
    RoutineWorld world(33);
    Entity_NPC* charger = ChargerBoss(world, 83);
    ASSERT_NE(charger, nullptr);
    world.Player().Position = charger->Position + Vector2(150.0f, 0.0f);
    // Ten frames at 15 a frame move the player 150 down, so with the 150 sideways offset the
    // predicted point is (150, 150) from the charger, a 45 degree aim.
    world.Player().Velocity = Vector2(0.0f, 15.0f);
    charger->State = 9;
    charger->StateFrame = 12;
    AI_Type82(*charger);
    EXPECT_TRUE(world.Living(9).empty());
    AI_Type82(*charger);
    const auto shots = world.Living(9);
    ASSERT_EQ(shots.size(), 3u);
    // Adding the three velocities cancels the even spread to either side and leaves the direction
    // of the middle shot, whatever order the shots are listed in.
    Vector2 sum;
    for (const Entity* shot : shots)
        sum += shot->Velocity;
    // Aimed at (150, 150): the middle shot runs down the diagonal.
    EXPECT_NEAR(std::atan2(sum.Y, sum.X), std::atan2(150.0f, 150.0f), 0.05f);
}

TEST(LaneChargersTest, TheLaneChargeWaitsForItsShakeThenWrapsALaneDownAndBackUp)
{
    RoutineWorld world(34);
    const Vector2 tl = world.Grid().GetTopLeftPos();
    const Vector2 br = world.Grid().GetBottomRightPos();
    const float h = br.Y - tl.Y;
    Entity_NPC* charger = ChargerBoss(world, 83);
    ASSERT_NE(charger, nullptr);
    charger->State = 8;
    // Counts the wraps still to make: 2 falls to 1 and then 0 below, and only then can the charge
    // end.
    charger->StateFrame = 2;
    charger->TargetPosition = CellCentre(7, 4);
    charger->GetSprite().Play("Charge", true);
    // One unit beyond the wrap limit of 200 past the right edge, so the first moving call wraps to
    // 200 before the left edge and drops a lane, 0.3 of the room height.
    charger->Position = Vector2(br.X + 201.0f, tl.Y + 30.0f);
    AI_Type82(*charger);
    EXPECT_FLOAT_EQ(charger->Position.X, br.X + 201.0f) << "nothing until the shake";
    charger->GetSprite().Play("Charge Shake", true);
    AI_Type82(*charger);
    EXPECT_EQ(charger->Velocity.X, 18.0f);
    EXPECT_FLOAT_EQ(charger->Position.X, tl.X - 200.0f);
    EXPECT_NEAR(charger->Position.Y, tl.Y + 30.0f + h * 0.3f, 0.01f);
    EXPECT_EQ(charger->StateFrame, 1);
    // Another lane down would land at br.Y - 39, next to the bottom edge, so the routine goes up
    // by 0.9 of the height instead, a net rise of 0.6.
    charger->Position = Vector2(br.X + 201.0f, br.Y - 39.0f - h * 0.3f);
    AI_Type82(*charger);
    EXPECT_NEAR(charger->Position.Y, br.Y - 39.0f - h * 0.3f + h * 0.3f - h * 0.9f, 0.01f) << "back to an upper lane";
    EXPECT_EQ(charger->StateFrame, 0);
    EXPECT_EQ(charger->State, 8) << "still behind its start";
    // With no wraps left, being one unit past the starting X in the direction of travel ends the
    // charge.
    charger->Position.X = charger->TargetPosition.X + 1.0f;
    AI_Type82(*charger);
    EXPECT_EQ(charger->State, 4);
}

TEST(LaneChargersTest, TheChargerTakesOneToThreeLanesBySeed)
{
    RoutineWorld world(35);
    Entity_NPC* charger = ChargerBoss(world, 83);
    ASSERT_NE(charger, nullptr);
    world.Player().Position = charger->Position + Vector2(-300.0f, 5.0f);
    int lanes[4] = {0, 0, 0, 0};
    for (int call = 0; call < 20000; ++call)
    {
        // State and position are reset on every call so each one is a fresh choice from state 4.
        // Calls that choose something other than the lane charge are skipped.
        charger->State = 4;
        charger->Position = CellCentre(7, 4);
        AI_Type82(*charger);
        if (charger->State != 8)
            continue;
        // StateFrame holds the chosen lane count and indexes the array below, so these fatal
        // checks also keep the index in bounds; slot 0 stays unused.
        ASSERT_GE(charger->StateFrame, 1);
        ASSERT_LE(charger->StateFrame, 3);
        ++lanes[charger->StateFrame];
        EXPECT_TRUE(charger->GetSprite().FlipX) << "it charges toward the player";
    }
    EXPECT_GT(lanes[1], 0);
    EXPECT_GT(lanes[2], 0);
    EXPECT_GT(lanes[3], 0);
}

TEST(LaneChargersTest, TheDarkeningChargerRingsTwelveShotsOnItsShootEvent)
{
    RoutineWorld world(36);
    Entity_NPC* boss = ChargerBoss(world, 267);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->StateFrame = 0;
    size_t fired = 0;
    int frames = 0;
    for (; frames < 120 && boss->State == 8; ++frames)
    {
        AI_Type267(*boss);
        // The ring is fired by an animation event, so the sprite has to advance along with the
        // routine.
        boss->GetSprite().Update();
        // Keeps the highest number of shots alive at once; together with the single sound 115 it
        // shows one ring of twelve.
        fired = std::max(fired, world.Living(9).size());
    }
    EXPECT_EQ(fired, 12u);
    EXPECT_EQ(boss->State, 4);
    EXPECT_EQ(world.CountSounds(115), 1u);
    for (const Entity* shot : world.Living(9))
        EXPECT_NEAR(shot->Velocity.Length(), 9.0f, 0.3f);
}

TEST(LaneChargersTest, TheBeamGoesStraightDown)
{
    RoutineWorld world(37);
    Entity_NPC* boss = ChargerBoss(world, 267);
    ASSERT_NE(boss, nullptr);
    boss->State = 9;
    boss->StateFrame = 0;
    Entity_Laser* laser = nullptr;
    for (int frames = 0; frames < 60 && laser == nullptr; ++frames)
    {
        AI_Type267(*boss);
        boss->GetSprite().Update();
        for (Entity* entity : world.Living(7))
            laser = dynamic_cast<Entity_Laser*>(entity);
    }
    ASSERT_NE(laser, nullptr);
    // Y grows downward in the room, so 90 degrees points at the floor.
    EXPECT_EQ(laser->AngleDegrees, 90.0f);
    EXPECT_EQ(laser->Variant, 1);
    EXPECT_LE(laser->Timeout, 10);
}

TEST(LaneChargersTest, TheWrapChargeSteersToThePlayersRowByAtMostFourTenths)
{
    const struct
    {
        float Dy;
        // The row difference divided by 100 and capped at 0.4: 30 gives 0.3, while 50 would give
        // 0.5 and is cut to 0.4.
        float Push;
    } cases[] = {{-100.0f, -0.4f}, {-30.0f, -0.3f}, {30.0f, 0.3f}, {50.0f, 0.4f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(38);
        Entity_NPC* boss = ChargerBoss(world, 267);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + Vector2(200.0f, c.Dy);
        boss->State = 10;
        boss->StateFrame = 1;
        boss->TargetPosition = boss->Position;
        boss->GetSprite().Play("Charge Shake", true);
        AI_Type267(*boss);
        EXPECT_EQ(boss->Velocity.X, 22.0f);
        // The resulting speed is the push divided by 0.8, so a push of 0.3 reads as 0.375 and the
        // cap as 0.5.
        EXPECT_NEAR(boss->Velocity.Y, c.Push / 0.8f, 1e-4f) << c.Dy;
    }
}

TEST(LaneChargersTest, TheWrapChargeEndsPastItsStartAfterTwoWraps)
{
    RoutineWorld world(39);
    const Vector2 tl = world.Grid().GetTopLeftPos();
    const Vector2 br = world.Grid().GetBottomRightPos();
    Entity_NPC* boss = ChargerBoss(world, 267);
    ASSERT_NE(boss, nullptr);
    boss->State = 10;
    // Here StateFrame counts upward, from 1 to 2 and 3 over the two wraps, unlike the lane charge,
    // which counts down.
    boss->StateFrame = 1;
    boss->TargetPosition = CellCentre(7, 4);
    boss->GetSprite().Play("Charge Shake", true);
    // Flipped means charging left, so the boss leaves past the left edge and reappears 100 beyond
    // the right one, where it has its start still ahead of it.
    boss->GetSprite().FlipX = true;
    for (const int wraps : {2, 3})
    {
        boss->Position = Vector2(tl.X - 101.0f, boss->TargetPosition.Y);
        AI_Type267(*boss);
        EXPECT_FLOAT_EQ(boss->Position.X, br.X + 100.0f);
        EXPECT_EQ(boss->StateFrame, wraps);
        EXPECT_EQ(boss->State, 10) << "on the far side of its start";
    }
    // Moving left, one unit below the starting X counts as past it, and with both wraps done the
    // charge ends.
    boss->Position.X = boss->TargetPosition.X - 1.0f;
    AI_Type267(*boss);
    EXPECT_EQ(boss->State, 4);
}

TEST(LaneChargersTest, AFrightenedDarkenerScreamsTheRoomDarkAtOnce)
{
    RoutineWorld world(40);
    Entity_NPC* boss = ChargerBoss(world, 267);
    ASSERT_NE(boss, nullptr);
    boss->AddEntityFlags(EntityFlag::Feared);
    // State 4 is where the other moves return and the next one is chosen; with the fear flag set,
    // a single call must already switch to 16.
    boss->State = 4;
    AI_Type267(*boss);
    EXPECT_EQ(boss->State, 16);
    EXPECT_EQ(world.CountSounds(104), 1u);
}

} // namespace
