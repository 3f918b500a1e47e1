/*
 * Checks heads that keep to their place in the room: type 42 shoots at players, 203 fires a beam
 * on the room's clock, and 235 and 236 pull players in, the latter in cycles. State 3 is open or
 * waiting, 8 is firing a beam and 16 is shut, which follows from pressed plates or from the last
 * other enemy leaving. Pull is measured by calling AI_BloodBeamHead on a player or shot at rest,
 * while beams and shooting are checked through world.Step. The beam tests build an EnteredRoom
 * first, because the beat comes from the room's frame count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// The laser heads keep to the room's own clock, which runs once the room is entered.
struct EnteredRoom
{
    explicit EnteredRoom(RoutineWorld& world)
    {
        Layout.Type = 1;
        Layout.Shape = 1;
        Layout.Width = 13;
        Layout.Height = 7;
        Layout.Weight = 1.0f;
        Layout.InitialWeight = 1.0f;
        Layout.Name = "heads";
        world.Descriptor().AllowedDoors = 0x0F;
        // Data points into this object, so it has to stay in scope for as long as the test steps
        // its world.
        world.Descriptor().Data = &Layout;
        // ASSERT cannot be used in a constructor, so the outcome is kept for the test to check
        // before it spawns a head.
        Entered = world.GetRoom().Init(&Layout, &world.Descriptor());
    }
    RoomConfig::Room Layout;
    bool Entered = false;
};

// Steps until the head enters State 8; the room frame it fired on, or -1.
int32_t RoomFrameOfFirstBeam(RoutineWorld& world, Entity_NPC& head, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        // Steps before looking, so a head still in State 8 from an earlier beam would be reported
        // at once. Callers start with the head in another state.
        world.Step();
        if (head.State == 8)
            return world.GetRoom().GetFrameCount();
    }
    return -1;
}

TEST(StationaryHeadTest, LaserHeadsFireTogetherOnTheRoomsNinetyFrameBeat)
{
    RoutineWorld world(1);
    EnteredRoom room(world);
    ASSERT_TRUE(room.Entered);
    Entity_NPC* left = world.SpawnAwake(203, 0, CellCentre(2, 2), 0);
    Entity_NPC* up = world.SpawnAwake(203, 0, CellCentre(9, 5), 1);
    ASSERT_TRUE(left != nullptr && up != nullptr);
    ASSERT_LE(world.GetRoom().GetFrameCount(), 30) << "the first beat the room gives is at 90, not at 0";
    // The second head is not waited for: it reads the same room clock, so it must be in State 8
    // after the very step that brought the first one there.
    const int32_t first = RoomFrameOfFirstBeam(world, *left, 200);
    EXPECT_EQ(first, 90);
    EXPECT_EQ(up->State, 8) << "every laser head of the room fires on the same frame";
    EXPECT_TRUE(left->IsInvincible());
}

TEST(StationaryHeadTest, TheBeamLeavesTheWayTheSubtypeFaces)
{
    // The angles are SubType * 90 - 180, from -180 for 0 up to 90 for 3. Subtype 1 is the one case
    // with a negative depth offset.
    const struct
    {
        int32_t SubType;
        float Angle;
        float Depth;
    } cases[] = {{0, -180.0f, 10.0f}, {1, -90.0f, -10.0f}, {2, 0.0f, 10.0f}, {3, 90.0f, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(2);
        EnteredRoom room(world);
        ASSERT_TRUE(room.Entered);
        Entity_NPC* head = world.SpawnAwake(203, 0, CellCentre(6, 3), c.SubType);
        ASSERT_NE(head, nullptr);
        ASSERT_EQ(RoomFrameOfFirstBeam(world, *head, 200), 90);
        Entity_Laser* laser = nullptr;
        // The beam may appear some frames after State 8 begins. The head holds it as its target;
        // the cast gives null while there is none, and the loop goes on.
        for (int i = 0; i < 30 && laser == nullptr; ++i)
        {
            world.Step();
            laser = dynamic_cast<Entity_Laser*>(head->GetTarget());
        }
        ASSERT_NE(laser, nullptr) << "subtype " << c.SubType;
        EXPECT_EQ(laser->Variant, 1);
        EXPECT_NEAR(laser->StartAngleDegrees, c.Angle, 1e-3f) << "subtype " << c.SubType;
        EXPECT_FLOAT_EQ(laser->DepthOffset, c.Depth) << "subtype " << c.SubType;
        // The timeout may have counted down since the beam was made, so a range is checked and not
        // one value.
        EXPECT_LE(laser->Timeout, 15);
        EXPECT_GT(laser->Timeout, 0);
    }
}

TEST(StationaryHeadTest, ALaserHeadWaitsForItsBeamToEndBeforeTheNextWait)
{
    RoutineWorld world(3);
    EnteredRoom room(world);
    ASSERT_TRUE(room.Entered);
    Entity_NPC* head = world.SpawnAwake(203, 0, CellCentre(6, 3), 2);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(RoomFrameOfFirstBeam(world, *head, 200), 90);
    bool sawBeam = false;
    // At one room frame a step, 80 steps from frame 90 reach 170 at most, so the loop cannot run
    // into the next beat at 180.
    for (int i = 0; i < 80 && head->State == 8; ++i)
    {
        world.Step();
        if (head->GetTarget() != nullptr)
        {
            sawBeam = true;
            EXPECT_EQ(head->State, 8) << "firing while its beam lasts";
        }
    }
    EXPECT_TRUE(sawBeam);
    EXPECT_EQ(head->State, 3);
    EXPECT_EQ(head->GetTarget(), nullptr);
    // The next beat comes from the room again.
    EXPECT_EQ(RoomFrameOfFirstBeam(world, *head, 200), 180);
}

TEST(StationaryHeadTest, PressedPlatesShowEveryHeadAlreadyShut)
{
    const struct
    {
        int32_t Type;
        const char* Shut;
    } cases[] = {{42, "CloseEyes"}, {203, "CloseEyes"}, {235, "TurnOff"}, {236, "TurnOff"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(4);
        // Set before the spawn, because the first update of the head has to find the plates
        // already pressed.
        world.Descriptor().SetPressurePlatesTriggered(true);
        Entity_NPC* head = world.SpawnNpc(c.Type, 0, CellCentre(6, 3));
        ASSERT_NE(head, nullptr);
        head->Update();
        EXPECT_EQ(head->State, 16) << c.Type;
        EXPECT_FALSE(head->HasEntityFlags(EntityFlag::Appearing)) << c.Type;
        const ANM2& sprite = head->GetSprite();
        EXPECT_EQ(sprite.MainAnimation.GetName(), c.Shut) << c.Type;
        EXPECT_TRUE(sprite.IsFinished(c.Shut)) << c.Type << " shown at its last frame";
        // One cell away from the head, where an open one would shoot at or pull the player; 120
        // steps give it time to do so.
        world.Player().Position = CellCentre(7, 3);
        const Vector2 before = world.Player().Position;
        world.Step(120);
        EXPECT_EQ(head->State, 16) << c.Type << " stays shut";
        EXPECT_TRUE(world.Living(9).empty()) << c.Type;
        EXPECT_TRUE(world.Living(7).empty()) << c.Type;
        EXPECT_EQ(world.Player().Position, before) << c.Type << " pulls nothing";
    }
}

TEST(StationaryHeadTest, TheHeadHoldsItsCellAndMarksItSolid)
{
    RoutineWorld world(5);
    // Spawned off centre by (7, -5), the head must still take the centre of the cell as its home
    // in TargetPosition.
    Entity_NPC* head = world.SpawnAwake(235, 0, CellCentre(6, 3) + Vector2(7, -5));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->TargetPosition, CellCentre(6, 3));
    head->Position = CellCentre(6, 3) + Vector2(30, 0);
    AI_BloodBeamHead(*head);
    // The velocity is the whole way home, so a displacement of 30 is made good in a single frame.
    EXPECT_EQ(head->Velocity, Vector2(-30, 0));
    // Index 6 + 3 * 15 = 51 is the cell of the head. Its path value of 3000 compares with the 900
    // expected there once a head has died.
    EXPECT_EQ(world.Grid().GetGridPath(6 + 3 * 15), 3000);
}

// The push a suction head gives the player in one call, Friction 0.5.
Vector2 PullOnPlayer(float distance)
{
    RoutineWorld world(6);
    Entity_NPC* head = world.SpawnAwake(235, 0, CellCentre(6, 3));
    EXPECT_NE(head, nullptr);
    Entity_Player& player = world.Player();
    player.Position = head->Position + Vector2(distance, 0);
    player.Velocity = Vector2();
    player.Friction = 0.5f;
    AI_BloodBeamHead(*head);
    return player.Velocity;
}

TEST(StationaryHeadTest, SuctionPullsPlayersUpTo300Units)
{
    // The push is (300 - distance) * 0.6 / 300, divided by Friction: at 150 that is 0.3 / 0.5 =
    // 0.6, negative because the head lies to the left. At distance 0 there is no direction to pull
    // in, so nothing happens.
    const struct
    {
        float Distance;
        float Push;
    } cases[] = {{0.0f, 0.0f}, {150.0f, -0.6f}, {299.0f, -0.004f}, {300.0f, 0.0f}, {400.0f, 0.0f}};
    for (const auto& c : cases)
    {
        const Vector2 v = PullOnPlayer(c.Distance);
        EXPECT_NEAR(v.X, c.Push, 1e-4f) << "distance " << c.Distance;
        EXPECT_FLOAT_EQ(v.Y, 0.0f);
    }
}

TEST(StationaryHeadTest, SuctionPullsShotsHarderThanPlayers)
{
    RoutineWorld world(7);
    Entity_NPC* head = world.SpawnAwake(235, 0, CellCentre(6, 3));
    ASSERT_NE(head, nullptr);
    world.Player().Position = CellCentre(1, 5);
    Entity* shot = world.GetFloor().Spawn(9, 0, head->Position + Vector2(0, 100), Vector2(), nullptr, 0, 5);
    ASSERT_NE(shot, nullptr);
    // Cleared after the spawn, so that the pull is measured from rest. With Friction 1 the push
    // shows undivided, and its factor is 0.9 where players get 0.6.
    shot->Velocity = Vector2();
    shot->Friction = 1.0f;
    AI_BloodBeamHead(*head);
    EXPECT_NEAR(shot->Velocity.Y, -0.6f, 1e-4f) << "(300 - 100) x 0.9 / 300";
    EXPECT_NEAR(shot->Velocity.X, 0.0f, 1e-6f);
    shot->Velocity = Vector2();
    // Friction divides the push, so 0 is a case of its own and must leave the velocity at zero.
    shot->Friction = 0.0f;
    AI_BloodBeamHead(*head);
    EXPECT_EQ(shot->Velocity, Vector2()) << "nothing without friction";
}

TEST(StationaryHeadTest, ThePulsingHeadSucksFromTurnOnUntilFrame150OfEach240)
{
    RoutineWorld world(8);
    Entity_NPC* head = world.SpawnAwake(236, 0, CellCentre(6, 3));
    ASSERT_NE(head, nullptr);
    bool pulledAt[480] = {};
    for (int i = 0; i < 480; ++i)
    {
        // Read before the call, since the routine moves StateFrame on.
        const int32_t t = head->StateFrame % 240;
        world.Player().Position = head->Position + Vector2(150, 0);
        // Cleared each time, so that a negative X can come from the pull of this call alone.
        world.Player().Velocity = Vector2();
        AI_BloodBeamHead(*head);
        // The second pass is stored 240 further on: frame 100 of the second cycle goes to index
        // 340.
        pulledAt[t + (i >= 240 ? 240 : 0)] = world.Player().Velocity.X < 0.0f;
        // The sprite has to advance, or the turn-on animation would not end and the pull would not
        // begin.
        head->GetSprite().Update();
    }
    EXPECT_FALSE(pulledAt[0]) << "still turning on";
    EXPECT_TRUE(pulledAt[100]);
    EXPECT_TRUE(pulledAt[149]);
    EXPECT_FALSE(pulledAt[150]);
    EXPECT_FALSE(pulledAt[239]);
    EXPECT_TRUE(pulledAt[340]) << "the next cycle sucks again";
    EXPECT_FALSE(pulledAt[400]);
    EXPECT_EQ(head->State, 3) << "the cycle alone never shuts it for good";
}

TEST(StationaryHeadTest, TheShootingHeadShootsWithin240AndClosesWhenAlone)
{
    const struct
    {
        float Distance;
        bool Shoots;
    } cases[] = {{200.0f, true}, {239.0f, true}, {241.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(9);
        // A second enemy keeps the head open; alone in the room it would shut, as the end of this
        // test shows.
        Entity_NPC* other = world.SpawnAwake(77, 0, CellCentre(12, 6));
        Entity_NPC* head = world.SpawnAwake(42, 0, CellCentre(2, 3));
        ASSERT_TRUE(head != nullptr && other != nullptr);
        world.Player().Position = head->Position + Vector2(c.Distance, 0);
        bool shot = false;
        for (int i = 0; i < 60; ++i)
        {
            // Put back before each step, so that movement cannot carry the player across the limit
            // of 240.
            world.Player().Position = head->Position + Vector2(c.Distance, 0);
            world.Step();
            shot = shot || !world.Living(9).empty();
        }
        EXPECT_EQ(shot, c.Shoots) << "distance " << c.Distance;
        EXPECT_EQ(world.CountSounds(262) > 0, c.Shoots) << "distance " << c.Distance;
        EXPECT_EQ(head->State, 3);
        other->Remove();
        world.Step(2);
        // Makes sure the doors are still held, as otherwise the next check would say nothing about
        // the delay.
        ASSERT_GT(CharacterHelpers::RoomDoorsHeldFrames(), 0);
        EXPECT_EQ(head->State, 3) << "open while the room still holds its doors";
        // Waits out the hold for at most 60 steps; the step after the loop lets the head react to
        // its end.
        for (int i = 0; i < 60 && CharacterHelpers::RoomDoorsHeldFrames() > 0; ++i)
            world.Step();
        world.Step();
        EXPECT_EQ(head->State, 16) << "no enemy left";
        EXPECT_EQ(head->GetSprite().MainAnimation.GetName(), "CloseEyes");
    }
}

TEST(StationaryHeadTest, TheLobbingHeadsShotsAreBigGreenAndHigh)
{
    RoutineWorld world(10);
    Entity_NPC* other = world.SpawnAwake(77, 0, CellCentre(12, 6));
    Entity_NPC* head = world.SpawnAwake(42, 1, CellCentre(2, 3));
    ASSERT_TRUE(head != nullptr && other != nullptr);
    Entity_Projectile* shot = nullptr;
    for (int i = 0; i < 60 && shot == nullptr; ++i)
    {
        world.Player().Position = head->Position + Vector2(150, 0);
        world.Step();
        const auto shots = world.Living(9);
        if (!shots.empty())
            shot = dynamic_cast<Entity_Projectile*>(shots.front());
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->Scale, 1.6f);
    // Tests a single bit, so other projectile flags may be set as well.
    EXPECT_NE(shot->ProjectileFlags & 0x2, 0u);
}

TEST(StationaryHeadTest, ADeadHeadIsNotPlacedAgain)
{
    // With cell 20 the death must be recorded in ConsumedSpawns; a negative index names no cell,
    // so nothing may be recorded.
    for (const int32_t cell : {20, -1})
    {
        RoutineWorld world(11);
        Entity_NPC* head = world.SpawnAwake(203, 0, CellCentre(6, 3));
        ASSERT_NE(head, nullptr);
        head->SpawnGridIndex = cell;
        // Emptied first, so that a bit found afterwards comes from the death.
        world.Descriptor().ConsumedSpawns.reset();
        head->Die();
        AI_BloodBeamHead(*head);
        EXPECT_EQ(world.Descriptor().ConsumedSpawns.any(), cell >= 0) << cell;
        EXPECT_EQ(world.Grid().GetGridPath(6 + 3 * 15), 900) << "a dead head leaves its cell walkable";
    }
}

} // namespace
