/*
 * Tests three enemy routines one by one: the fly of type 296, the head of type 297 and the blob of
 * type 298. Flies work as a group, in which the first to update in a frame moves the shared centre
 * and phases and hands the others their goals, so several fly tests set the group through
 * AI_Fly_Stage9Boss_SetGroup and clear TargetPosition to decide who leads. The head and blob tests
 * watch states, sounds, damage and movement. Chance is met with fixed seeds, many spawns or
 * repeated tries, and direct routine calls replace world steps where single updates are measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace floor_face_brood_test {

using ZIRK::Math::Vector2;

// 0x015A0603 gives 3, 6, 90 and 1 for index 0 to 3; a larger index would shift by 32 or more,
// which is undefined.
uint32_t Byte(int32_t word, int index)
{
    return (static_cast<uint32_t>(word) >> (8 * index)) & 0xFFu;
}

// --- The weaving fly ---------------------------------------------------------------------------

TEST(FloorFaceBroodTest, AFlySetsUpItsOwnSwarmAndShedsItsExtraHealth)
{
    RoutineWorld world(301);
    world.Step(3);
    Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(3, 3));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->State, 3);
    EXPECT_EQ(fly->GetGridCollisionClass(), EntityGridCollisionClass::None);
    EXPECT_GE(Byte(fly->I2, 0), 1u);
    EXPECT_LE(Byte(fly->I2, 0), 6u);
    EXPECT_GE(Byte(fly->I2, 1), 1u);
    EXPECT_LE(Byte(fly->I2, 1), 6u);
    // I2 packs four values: two shapes in bytes 0 and 1, the radius in byte 2 and the homing flag
    // in byte 3. A fly without a given group gets radius 80, no homing and the room's middle as
    // its centre.
    EXPECT_EQ(Byte(fly->I2, 2), 80u);
    EXPECT_EQ(Byte(fly->I2, 3), 0u);
    EXPECT_FLOAT_EQ(fly->V1.X, world.Grid().GetCenterPos().X);
    // 400 to 599 more than its maximum at set-up, 4 of them shed on that first update.
    const float extra = fly->HitPoints - fly->MaxHitPoints;
    EXPECT_GE(extra, 396.0f);
    EXPECT_LT(extra, 596.0f);
    // Six above the maximum takes two updates: 4 go first, then the 2 left, without falling below
    // the maximum. The third call shows that it then stays there.
    fly->HitPoints = fly->MaxHitPoints + 6.0f;
    AI_Fly_Stage9Boss(*fly);
    EXPECT_FLOAT_EQ(fly->HitPoints, fly->MaxHitPoints + 2.0f);
    AI_Fly_Stage9Boss(*fly);
    EXPECT_FLOAT_EQ(fly->HitPoints, fly->MaxHitPoints);
    AI_Fly_Stage9Boss(*fly);
    EXPECT_FLOAT_EQ(fly->HitPoints, fly->MaxHitPoints);
}

// Over many flies both shapes take every one of the six, and none beyond, and the flies wear each
// of their three sheets.
TEST(FloorFaceBroodTest, AFlysTwoShapesEachRunOneToSixAndItWearsOneOfThreeSheets)
{
    RoutineWorld world(302);
    std::set<uint32_t> shapes[2];
    std::set<std::string> sheets;
    // With six values for each shape, 60 draws make a missing one very unlikely, and the fixed
    // seed makes the outcome repeatable. Comparing whole sets also rejects a 0 or a 7.
    for (int i = 0; i < 60; ++i)
    {
        Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(1 + i % 12, 1 + i % 6));
        ASSERT_NE(fly, nullptr);
        shapes[0].insert(Byte(fly->I2, 0));
        shapes[1].insert(Byte(fly->I2, 1));
        ASSERT_NE(fly->GetSprite().GetLayer(0), nullptr);
        sheets.insert(fly->GetSprite().GetLayer(0)->SpritesheetPath);
    }
    const std::set<uint32_t> all = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(shapes[0], all);
    EXPECT_EQ(shapes[1], all);
    EXPECT_EQ(sheets.size(), 3u);
}

TEST(FloorFaceBroodTest, SetGroupPacksTheShapesTheRadiusAndTheHomingFlag)
{
    RoutineWorld world(302);
    Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(3, 3));
    ASSERT_NE(fly, nullptr);
    AI_Fly_Stage9Boss_SetGroup(*fly, 77, 100.0f, 200.0f, 1.5f, -2.0f, 1, 3, 6, 90);
    EXPECT_EQ(fly->GroupIdx, 77);
    EXPECT_FLOAT_EQ(fly->V1.X, 100.0f);
    EXPECT_FLOAT_EQ(fly->V1.Y, 200.0f);
    EXPECT_FLOAT_EQ(fly->V2.X, 1.5f);
    EXPECT_FLOAT_EQ(fly->V2.Y, -2.0f);
    EXPECT_EQ(static_cast<uint32_t>(fly->I2), 3u | (6u << 8) | (90u << 16) | (1u << 24));
}

// The first fly to update steers its group: two flies in step drift apart by 2 phase units each.
TEST(FloorFaceBroodTest, TwoFliesInStepDriftApartByTwoPhaseUnitsEach)
{
    RoutineWorld world(303);
    Entity_NPC* a = world.SpawnAwake(296, 0, CellCentre(6, 4));
    Entity_NPC* b = world.SpawnAwake(296, 0, CellCentre(8, 4));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (Entity_NPC* fly : {a, b})
    {
        // Both flies get the same group, centre and phase 500, and a TargetPosition of zero, which
        // marks a fly that has no goal yet for this frame. That makes whichever updates first the
        // leader.
        AI_Fly_Stage9Boss_SetGroup(*fly, 5, 320.0f, 280.0f, 0.0f, 0.0f, 0, 2, 6, 80);
        fly->I1 = 500;
        fly->TargetPosition = Vector2();
    }
    AI_Fly_Stage9Boss(*a);
    // The pair advances by 10 and parts by 2 each way: 500 + 10 - 2 = 508 and 500 + 10 + 2 = 512.
    // Which of the two goes ahead is left open, hence min and max.
    const int32_t low = std::min(a->I1, b->I1);
    const int32_t high = std::max(a->I1, b->I1);
    EXPECT_EQ(low, 508);
    EXPECT_EQ(high, 512);
    // The leader set the other's goal for this frame; the other then moves without leading.
    EXPECT_FALSE(b->TargetPosition.X == 0.0f && b->TargetPosition.Y == 0.0f);
    // Having a goal, b uses it up and clears it to zero, ready for the next frame. The lower phase
    // still stands at 508, so the group is not advanced twice in one frame.
    AI_Fly_Stage9Boss(*b);
    EXPECT_EQ(std::min(a->I1, b->I1), 508);
    EXPECT_TRUE(b->TargetPosition.X == 0.0f && b->TargetPosition.Y == 0.0f);
}

TEST(FloorFaceBroodTest, AFlyStrayingMoreThan200OutsideTheRoomIsRemoved)
{
    const struct
    {
        float Out;
        bool Removed;
    } cases[] = {{190.0f, false}, {215.0f, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(304);
        Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(6, 4));
        ASSERT_NE(fly, nullptr);
        fly->Position = Vector2(world.Grid().GetTopLeftPos().X - c.Out, CellCentre(6, 4).Y);
        fly->TargetPosition = Vector2();
        AI_Fly_Stage9Boss(*fly);
        EXPECT_EQ(!fly->Exists() || fly->IsDead() || world.Living(296).empty(), c.Removed) << c.Out;
    }
}

TEST(FloorFaceBroodTest, AHomingSwarmTurnsItsVelocityTowardsThePlayerKeepingItsSpeed)
{
    RoutineWorld world(305);
    world.Player().Position = CellCentre(7, 7);
    Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(7, 1));
    ASSERT_NE(fly, nullptr);
    const Vector2 centre = CellCentre(7, 1);
    AI_Fly_Stage9Boss_SetGroup(*fly, 9, centre.X, centre.Y, 2.0f, 0.0f, 1, 1, 1, 80);
    fly->TargetPosition = Vector2();
    AI_Fly_Stage9Boss(*fly);
    // The centre moves first; then a tenth of the way towards the player at speed 2, rescaled to 2.
    const Vector2 moved = centre + Vector2(2.0f, 0.0f);
    // The player is almost straight below, so towards is about (0, 2). A tenth of the way from (2,
    // 0) is about (1.8, 0.2), of length 1.81, and rescaling to 2 gives about (1.99, 0.22).
    const Vector2 towards = (CellCentre(7, 7) - moved) / (CellCentre(7, 7) - moved).Length() * 2.0f;
    const Vector2 turned = Vector2(2.0f, 0.0f) + (towards - Vector2(2.0f, 0.0f)) * 0.1f;
    const Vector2 expected = turned / turned.Length() * 2.0f;
    EXPECT_NEAR(fly->V2.X, expected.X, 1e-4f);
    EXPECT_NEAR(fly->V2.Y, expected.Y, 1e-4f);
    EXPECT_NEAR(fly->V1.X, centre.X + 2.0f, 1e-4f);
    // Without the flag the velocity stays.
    AI_Fly_Stage9Boss_SetGroup(*fly, 9, centre.X, centre.Y, 2.0f, 0.0f, 0, 1, 1, 80);
    fly->TargetPosition = Vector2();
    AI_Fly_Stage9Boss(*fly);
    EXPECT_FLOAT_EQ(fly->V2.X, 2.0f);
    EXPECT_FLOAT_EQ(fly->V2.Y, 0.0f);
}

TEST(FloorFaceBroodTest, TheRingGroupFollowsItsParentAndAFlyLeavesItsParentBeforeItHurts)
{
    RoutineWorld world(306);
    Entity_NPC* parent = world.SpawnAwake(298, 0, CellCentre(10, 5));
    Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(10, 5));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(fly, nullptr);
    fly->SetParent(parent);
    fly->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    // Group 1 is the ring: its centre is passed as (0, 0) and the update overwrites it with the
    // parent's position.
    AI_Fly_Stage9Boss_SetGroup(*fly, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0, 2, 6, 80);
    fly->TargetPosition = Vector2();
    AI_Fly_Stage9Boss(*fly);
    EXPECT_FLOAT_EQ(fly->V1.X, parent->Position.X);
    EXPECT_FLOAT_EQ(fly->V1.Y, parent->Position.Y);
    // Still overlapping: it cannot hurt yet.
    EXPECT_EQ(fly->GetEntityCollisionClass(), EntityCollisionClass::PlayerObjects);
    fly->Position = parent->Position + Vector2(parent->Size + fly->Size + 1.0f, 0.0f);
    AI_Fly_Stage9Boss(*fly);
    EXPECT_EQ(fly->GetEntityCollisionClass(), EntityCollisionClass::All);
    // Without a parent it turns hurtful at once.
    Entity_NPC* orphan = world.SpawnAwake(296, 0, CellCentre(3, 5));
    ASSERT_NE(orphan, nullptr);
    orphan->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    AI_Fly_Stage9Boss(*orphan);
    EXPECT_EQ(orphan->GetEntityCollisionClass(), EntityCollisionClass::All);
}

// --- The walking head ------------------------------------------------------------------------

// A room just entered: its own clock stands at 0 until the first step.
struct EnteredRoom
{
    // Gives Init a layout of 13 by 7. The descriptor is left pointing at Layout inside this
    // object, so the object has to live for as long as the test uses the room and must not be
    // copied or moved.
    explicit EnteredRoom(RoutineWorld& world)
    {
        Layout.Type = 1;
        Layout.Shape = 1;
        Layout.Width = 13;
        Layout.Height = 7;
        Layout.Weight = 1.0f;
        Layout.InitialWeight = 1.0f;
        Layout.Name = "brood";
        world.Descriptor().AllowedDoors = 0x0F;
        world.Descriptor().Data = &Layout;
        Entered = world.GetRoom().Init(&Layout, &world.Descriptor());
    }
    RoomConfig::Room Layout;
    bool Entered = false;
};

TEST(FloorFaceBroodTest, AHeadInTheRoomWalksAtOnceAndOneSpawnedLaterRisesFirst)
{
    RoutineWorld world(311);
    EnteredRoom room(world);
    ASSERT_TRUE(room.Entered);
    // The head chooses by the room's clock: at 0 it counts as placed with the room and walks (4),
    // and after five steps it counts as a later arrival and rises (16).
    ASSERT_EQ(world.GetRoom().GetFrameCount(), 0);
    Entity_NPC* present = world.SpawnAwake(297, 0, CellCentre(3, 3));
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->State, 4);
    world.Step(5);
    Entity_NPC* late = world.SpawnAwake(297, 3, CellCentre(9, 3));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->State, 16);
    EXPECT_TRUE(late->GetSprite().IsPlaying("WalkVertAppear"));
    EXPECT_EQ(late->GetEntityCollisionClass(), EntityCollisionClass::None);
    const Vector2 at = late->Position;
    for (int frame = 0; frame < 60 && late->State == 16; ++frame)
    {
        EXPECT_EQ(late->GetEntityCollisionClass(), EntityCollisionClass::None);
        world.Step();
    }
    EXPECT_EQ(late->State, 4);
    EXPECT_EQ(late->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_LT((late->Position - at).Length(), 1.0f);
    world.Step(30);
    EXPECT_GT((late->Position - at).Length(), 3.0f);
}

TEST(FloorFaceBroodTest, AHeadShrugsOffTheShotsOfItsOwnKindsSpawns)
{
    const struct
    {
        int32_t SpawnerType;
        bool Hurts;
    } cases[] = {{297, false}, {1, true}, {296, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(312);
        Entity_NPC* head = world.SpawnAwake(297, 0, CellCentre(5, 4));
        ASSERT_NE(head, nullptr);
        const float full = head->HitPoints;
        EntityRef source;
        // Type 9 is the shot itself; SpawnerType is the kind that fired it, and that alone differs
        // between the rows. Shots from a 297 do nothing, those from a 296 still hurt.
        source.Type = 9;
        source.SpawnerType = c.SpawnerType;
        head->TakeDamage(2.0f, 0, source, 0);
        head->Update();
        EXPECT_EQ(head->HitPoints < full, c.Hurts) << c.SpawnerType;
    }
}

TEST(FloorFaceBroodTest, AHeadWithAClearLineGrowlsNowAndThen)
{
    RoutineWorld world(313);
    world.Player().Position = CellCentre(12, 4);
    Entity_NPC* head = world.SpawnAwake(297, 0, CellCentre(2, 4));
    ASSERT_NE(head, nullptr);
    for (int frame = 0; frame < 300; ++frame)
    {
        world.Player().Position = CellCentre(12, 4);
        world.Step();
    }
    ASSERT_GT(world.CountSounds(165), 0u);
    // 300 updates at one in thirty give about 10 growls, and 30 leaves a wide margin while still
    // ruling out a growl per update.
    EXPECT_LT(world.CountSounds(165), 30u) << "about one update in thirty, not every one with a clear line";
    for (const RoutineWorld::PlayedSound& sound : world.Sounds)
        if (sound.Id == 165)
        {
            EXPECT_EQ(sound.Delay, 120);
        }
    EXPECT_GT(head->Position.X, CellCentre(2, 4).X + 40.0f);
}

// --- The anchored blob -----------------------------------------------------------------------

TEST(FloorFaceBroodTest, TheBlobRestsOnTheShrinkFrameOfItsHealth)
{
    // The expected frames fit the lost share of health times 13, rounded up: 0.5 x 13 = 6.5 gives
    // 7, and 0.7 x 13 = 9.1 gives 10.
    const struct
    {
        float Fraction;
        int32_t Frame;
    } cases[] = {{1.0f, 0}, {0.5f, 7}, {0.3f, 10}, {0.0f, 13}};
    for (const auto& c : cases)
    {
        RoutineWorld world(321);
        world.Player().Position = CellCentre(14, 8);
        Entity_NPC* blob = world.SpawnAwake(298, 0, CellCentre(1, 1));
        ASSERT_NE(blob, nullptr);
        blob->HitPoints = blob->MaxHitPoints * c.Fraction;
        // The rest may turn into an attack on the update it starts: take the first that stays.
        for (int tries = 0; tries < 20; ++tries)
        {
            // State 0 sends it through its set-up again, which is how each try gets a fresh chance
            // to end in state 3.
            blob->State = 0;
            AI_Type298(*blob);
            if (blob->State == 3)
                break;
        }
        ASSERT_EQ(blob->State, 3);
        EXPECT_TRUE(blob->GetSprite().MainAnimation.GetName() == "Shrink");
        EXPECT_EQ(blob->GetSprite().GetFrame(), c.Frame) << c.Fraction;
        EXPECT_FALSE(blob->HasEntityFlags(EntityFlag::Appearing));
    }
}

TEST(FloorFaceBroodTest, AnOutsideBlastLeavesTheBlobUnharmed)
{
    const struct
    {
        // With bit 0x4 set, a type 9 source with no spawner does nothing, while a source of type
        // 1, or of type 4 spawned by 1 or 3, still hurts. Adding 0x1000 lets the damage through
        // again, and without 0x4 the guard does not apply.
        uint32_t Flags;
        int32_t SourceType;
        int32_t SpawnerType;
        bool Hurts;
    } cases[] = {{0x4, 9, 0, false}, {0x4, 1, 0, true}, {0x4, 4, 1, true}, {0x4, 4, 3, true}, {0x1004, 9, 0, true},
                 {0x0, 9, 0, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(322);
        Entity_NPC* blob = world.SpawnAwake(298, 0, CellCentre(5, 4));
        ASSERT_NE(blob, nullptr);
        const float full = blob->HitPoints;
        EntityRef source;
        source.Type = c.SourceType;
        source.SpawnerType = c.SpawnerType;
        blob->TakeDamage(2.0f, c.Flags, source, 0);
        blob->Update();
        EXPECT_EQ(blob->HitPoints < full, c.Hurts) << c.Flags << " " << c.SourceType << " " << c.SpawnerType;
    }
}

TEST(FloorFaceBroodTest, TheBlobSwellsToFrameZeroAndShootsOnItsEleventhShootFrame)
{
    RoutineWorld world(323);
    world.Player().Position = CellCentre(10, 4);
    Entity_NPC* blob = world.SpawnAwake(298, 0, CellCentre(4, 4));
    ASSERT_NE(blob, nullptr);
    blob->HitPoints = blob->MaxHitPoints * 0.5f;
    blob->State = 8;
    // V1.Y is the swell, growing from 0 by 2/13 a call. The frame follows the larger of swell and
    // health: at 12/13 one thirteenth is missing and the frame is 1.
    blob->V1.Y = 0.0f;
    AI_Type298(*blob);
    EXPECT_NEAR(blob->V1.Y, 2.0f / 13.0f, 1e-6f);
    // Its health holds it at frame 7 until the swell passes half.
    EXPECT_EQ(blob->GetSprite().GetFrame(), 7);
    for (int i = 0; i < 5; ++i)
        AI_Type298(*blob);
    EXPECT_NEAR(blob->V1.Y, 12.0f / 13.0f, 1e-5f);
    EXPECT_EQ(blob->GetSprite().GetFrame(), 1);
    EXPECT_TRUE(world.Living(9).empty());
    // The seventh call would pass 1, as 14/13, so the swell is over and Shoot starts.
    // ProjectileCooldown counts the calls spent in Shoot, this one being the first.
    AI_Type298(*blob);
    EXPECT_TRUE(blob->GetSprite().IsPlaying("Shoot"));
    EXPECT_EQ(blob->ProjectileCooldown, 1);
    for (int i = 0; i < 9; ++i)
        AI_Type298(*blob);
    EXPECT_TRUE(world.Living(9).empty());
    EXPECT_EQ(world.CountSounds(178), 0u);
    AI_Type298(*blob);
    EXPECT_FALSE(world.Living(9).empty());
    EXPECT_EQ(world.CountSounds(178), 1u);
    EXPECT_EQ(blob->ProjectileCooldown, 11);
    // It stays on its spot: the pull brings it back to its anchor.
    blob->Position += Vector2(10.0f, -4.0f);
    AI_Type298(*blob);
    EXPECT_FLOAT_EQ(blob->Velocity.X, -10.0f);
    EXPECT_FLOAT_EQ(blob->Velocity.Y, 4.0f);
}

TEST(FloorFaceBroodTest, AShyBlobShakesInsteadOfShootingInACrowdedRoom)
{
    const struct
    {
        int32_t Variant;
        int Others;
        bool Shoots;
    } cases[] = {{2, 8, false}, {0, 8, true}};
    for (const auto& c : cases)
    {
        int swells = 0;
        int shakes = 0;
        // The attack is chosen at random, so 40 seeds are tried for each variant; a single one
        // could not show that variant 2 does without swelling here.
        for (uint32_t seed = 0; seed < 40; ++seed)
        {
            RoutineWorld world(330 + seed);
            world.Player().Position = CellCentre(7, 4);
            for (int i = 0; i < c.Others; ++i)
                world.SpawnAwake(298, 0, CellCentre(1 + i, 8));
            // The room tallies its enemies as it steps.
            world.Step();
            Entity_NPC* blob = world.SpawnAwake(298, c.Variant, CellCentre(5, 4));
            ASSERT_NE(blob, nullptr);
            for (int frame = 0; frame < 200 && blob->State == 3; ++frame)
                AI_Type298(*blob);
            swells += blob->State == 8 ? 1 : 0;
            shakes += blob->State == 9 ? 1 : 0;
        }
        EXPECT_EQ(swells > 0, c.Shoots) << c.Variant;
        // More than 30 of the 40 must have left the rest, which shows that the missing swells of
        // variant 2 were replaced by shakes and not by idling.
        EXPECT_GT(swells + shakes, 30) << c.Variant;
    }
}

} // namespace floor_face_brood_test
