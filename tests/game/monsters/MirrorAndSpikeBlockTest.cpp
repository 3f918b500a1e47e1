/*
 * Checks two routines: type 53, which mirrors the player through the room's centre, and type 44, a
 * block that slides at targets lined up with it. The mirror tests call AI_Type53 directly and move
 * the player between calls, because the routine works from what changed since its last call. The
 * block tests step the whole world, since sliding, stopping and retracting depend on movement and
 * on frame counts. For the block, state 4 is rest, 8 the slide and 16 retracted. SpikeRoom
 * supplies an entered room where winning and pressure plates matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Clears the velocity left from spawning so that each test starts from rest. A failed spawn is
// passed on as null for the caller to assert on.
Entity_NPC* Mirror(RoutineWorld& world, int32_t variant)
{
    Entity_NPC* npc = world.SpawnAwake(53, variant, CellCentre(2, 2));
    if (npc != nullptr)
        npc->Velocity = Vector2();
    return npc;
}

TEST(MirrorWalkerTest, ItStandsMirroredThroughTheCentreAndOnATargetAtTheCentre)
{
    RoutineWorld world(51);
    Entity_NPC* npc = Mirror(world, 0);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    const Vector2 c = world.Grid().GetCenterPos();
    const Vector2 before = npc->Position;
    world.Player().Position = c + Vector2(100.0f, -60.0f);
    world.Player().Velocity = Vector2(2.0f, 1.0f);
    AI_Type53(*npc);
    // The player's offset of (100, -60) is negated, which puts the walker at (-100, 60) from the
    // centre. Its velocity is the player's times -2, so (2, 1) becomes (-4, -2).
    EXPECT_EQ(npc->Position, c - Vector2(100.0f, -60.0f));
    EXPECT_EQ(npc->TargetPosition, before) << "where it stood before the move";
    EXPECT_EQ(npc->Velocity, Vector2(-4.0f, -2.0f));
    world.Player().Position = c;
    AI_Type53(*npc);
    EXPECT_EQ(npc->Position, c);
}

// The shot's velocity from the player's head and where the player stands from the centre.
TEST(MirrorWalkerTest, ItShootsTheMirroredWayOnTheFrameThePlayerShoots)
{
    // The shot's speed is 10 along one axis. Which axis comes from the head, and the sign depends
    // on whether the head points along the longer side of the player's offset. For 66 by 100 the
    // ratio is 0.66, over 0.65, so a left head is turned to the right; 64 by 100 leaves it
    // pointing left.
    const struct
    {
        Vector2 FromCentre;
        int32_t Head;
        bool Confused;
        Vector2 Shot;
    } cases[] = {
        // Wide of the centre, a sideways head turns round; an up or down head does not.
        {{120.0f, 20.0f}, 2, false, {-10.0f, 0.0f}},
        {{120.0f, 20.0f}, 1, false, {0.0f, -10.0f}},
        // Above or below, an up or down head turns round; a sideways head does not.
        {{10.0f, 100.0f}, 3, false, {0.0f, -10.0f}},
        {{10.0f, 100.0f}, 0, false, {-10.0f, 0.0f}},
        // Wide means more than 0.65 of the height apart.
        {{66.0f, 100.0f}, 0, false, {10.0f, 0.0f}},
        {{64.0f, 100.0f}, 0, false, {-10.0f, 0.0f}},
        // Confusion turns it once more.
        {{120.0f, 20.0f}, 1, true, {0.0f, 10.0f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(52);
        Entity_NPC* npc = Mirror(world, 0);
        ASSERT_NE(npc, nullptr);
        if (c.Confused)
            npc->AddEntityFlags(EntityFlag::Confused);
        Entity_Player& player = world.Player();
        player.Position = world.Grid().GetCenterPos() + c.FromCentre;
        player.Velocity = Vector2();
        player.Weapons.HeadDirection = c.Head;
        // A shot by the player shows as a rise in FireDelay between two calls. This first call
        // stores 3, the fall to 2 must do nothing, and the jump to 10 must fire.
        player.Stats.FireDelay = 3;
        AI_Type53(*npc);
        // Counted after the first call, so that anything fired while the stored delay was still
        // settling is not taken for the shot under test.
        const size_t first = world.Living(9).size();
        player.Stats.FireDelay = 2;
        AI_Type53(*npc);
        EXPECT_EQ(world.Living(9).size(), first) << "no shot while the delay runs down";
        player.Stats.FireDelay = 10;
        AI_Type53(*npc);
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), first + 1) << c.FromCentre.X << "," << c.FromCentre.Y << " head " << c.Head;
        const Vector2 v = shots.back()->Velocity;
        EXPECT_NEAR(v.X, c.Shot.X, 1e-3f) << c.FromCentre.X << "," << c.FromCentre.Y << " head " << c.Head;
        EXPECT_NEAR(v.Y, c.Shot.Y, 1e-3f) << c.FromCentre.X << "," << c.FromCentre.Y << " head " << c.Head;
        EXPECT_EQ(npc->ProjectileDelay, 3);
        // I1 keeps the delay seen on this call, for the next call to compare with.
        EXPECT_EQ(npc->I1, 10);
    }
}

TEST(MirrorWalkerTest, TheFanningOneFiresThreeAndWaits30Frames)
{
    RoutineWorld world(53);
    Entity_NPC* npc = Mirror(world, 1);
    ASSERT_NE(npc, nullptr);
    Entity_Player& player = world.Player();
    player.Velocity = Vector2();
    // A call at delay 0 comes first so that the following 10 is a rise.
    player.Stats.FireDelay = 0;
    AI_Type53(*npc);
    player.Stats.FireDelay = 10;
    AI_Type53(*npc);
    EXPECT_EQ(world.Living(9).size(), 3u);
    EXPECT_EQ(npc->ProjectileCooldown, 30);
    // The cooldown runs down before the shot test: a shot on the 29th frame after is held back,
    // one on the 30th leaves.
    player.Stats.FireDelay = 0;
    for (int frame = 1; frame < 29; ++frame)
        AI_Type53(*npc);
    player.Stats.FireDelay = 10;
    AI_Type53(*npc);
    EXPECT_EQ(world.Living(9).size(), 3u) << "frame 29";
    // The call on frame 29 has already stored 10, so the delay must go up again, to 20, for frame
    // 30 to count as a new shot.
    player.Stats.FireDelay = 20;
    AI_Type53(*npc);
    EXPECT_EQ(world.Living(9).size(), 6u) << "frame 30";
}

TEST(MirrorWalkerTest, ItsHeadShowsItsShotForThreeFramesAndTheBodyWalksTheWayItMoved)
{
    RoutineWorld world(54);
    Entity_NPC* npc = Mirror(world, 0);
    ASSERT_NE(npc, nullptr);
    Entity_Player& player = world.Player();
    player.Velocity = Vector2();
    player.Weapons.HeadDirection = 1;
    // The offset of (10, 100) is taller than it is wide, so the up or down head is the one that
    // turns round.
    player.Position = world.Grid().GetCenterPos() + Vector2(10.0f, 100.0f);
    player.Stats.FireDelay = 0;
    AI_Type53(*npc);
    player.Stats.FireDelay = 10;
    AI_Type53(*npc);
    const ANM2& sprite = npc->GetSprite();
    // Head up below the centre turns round to face down.
    EXPECT_EQ(sprite.OverlayAnimation.GetName(), "HeadDown");
    EXPECT_EQ(sprite.GetOverlayFrame(), 2);
    // The shot sets ProjectileDelay to 3. These two calls bring it to 1, which still shows frame 2
    // of the head, and the third brings it to 0 and the head back to frame 0.
    AI_Type53(*npc);
    AI_Type53(*npc);
    EXPECT_EQ(sprite.GetOverlayFrame(), 2) << "delay 1 still shows the shot";
    AI_Type53(*npc);
    EXPECT_EQ(sprite.GetOverlayFrame(), 0);
    EXPECT_EQ(sprite.MainAnimation.GetName(), "WalkVert") << "standing still";
    // The player's velocity stays zero and only the position jumps, so the sideways walk must come
    // from the distance the walker moved. Going 30 to the left mirrors as 30 to the right.
    player.Position = player.Position + Vector2(-30.0f, 0.0f);
    AI_Type53(*npc);
    EXPECT_EQ(sprite.MainAnimation.GetName(), "WalkHori") << "it jumped 30 to the right";
}

// The room entered, so that its clock runs and an empty room counts as won.
struct SpikeRoom
{
    // The descriptor keeps the address of Layout, so this object must stay in scope, and must not
    // be copied or moved, while the world is being stepped.
    explicit SpikeRoom(RoutineWorld& world)
    {
        Layout.Type = 1;
        Layout.Shape = 1;
        Layout.Width = 13;
        Layout.Height = 7;
        Layout.Weight = 1.0f;
        Layout.InitialWeight = 1.0f;
        Layout.Name = "spikes";
        world.Descriptor().AllowedDoors = 0x0F;
        world.Descriptor().Data = &Layout;
        // A constructor cannot use ASSERT_TRUE, so the result is kept in Entered for the test to
        // assert on.
        Entered = world.GetRoom().Init(&Layout, &world.Descriptor());
    }
    RoomConfig::Room Layout;
    bool Entered = false;
};

// A spike block resting on its cell, past its first 30 frames.
Entity_NPC* Block(RoutineWorld& world, int32_t variant, int column = 7, int row = 4)
{
    Entity_NPC* npc = world.SpawnAwake(44, variant, CellCentre(column, row));
    return npc;
}

// Returns the step, counted from 1, on which state 8 is first seen, or -1 if it does not start
// within the given frames. A block already sliding beforehand is reported on step 1.
int StepsUntilSlide(RoutineWorld& world, Entity_NPC& npc, int frames)
{
    for (int frame = 1; frame <= frames; ++frame)
    {
        world.Step();
        if (npc.State == 8)
            return frame;
    }
    return -1;
}

TEST(SpikeBlockTest, ItSlidesAtATargetLinedUpWithin200OnlyAfterItsFirst30Frames)
{
    // A zero Direction means that no slide may start. The pairs bracket two limits: 19 off the
    // line still counts while 21 does not, and 199 away is in reach while 201 is not.
    const struct
    {
        Vector2 Player;
        Vector2 Direction;
    } cases[] = {
        {{150.0f, 0.0f}, {1.0f, 0.0f}},   {{-150.0f, 19.0f}, {-1.0f, 0.0f}}, {{0.0f, 120.0f}, {0.0f, 1.0f}},
        {{19.0f, -150.0f}, {0.0f, -1.0f}}, {{150.0f, 21.0f}, {0.0f, 0.0f}},   {{199.0f, 0.0f}, {1.0f, 0.0f}},
        {{201.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(55);
        Entity_NPC* npc = Block(world, 0, 7, 4);
        ASSERT_NE(npc, nullptr);
        EXPECT_TRUE(npc->IsInvincible());
        EXPECT_EQ(npc->V1, CellCentre(7, 4));
        npc->Velocity = Vector2();
        world.Player().Position = CellCentre(7, 4) + c.Player;
        int frame = -1;
        for (int k = 1; k <= 40 && frame < 0; ++k)
        {
            // Block and player are put back before every step, because any drift would blur cases
            // that sit only one unit from a limit.
            npc->Position = CellCentre(7, 4);
            npc->Velocity = Vector2();
            world.Player().Position = CellCentre(7, 4) + c.Player;
            world.Player().Velocity = Vector2();
            world.Step();
            frame = npc->State == 8 ? k : -1;
        }
        if (c.Direction == Vector2())
        {
            EXPECT_EQ(frame, -1) << c.Player.X << "," << c.Player.Y;
            continue;
        }
        ASSERT_GT(frame, 0) << c.Player.X << "," << c.Player.Y;
        EXPECT_GT(npc->GetFrameCount(), 30) << "not in its first 30 frames";
        // Of the frames 31 to 33 only 33 divides by three, so this bound allows for a check made
        // on every third frame.
        EXPECT_LE(npc->GetFrameCount(), 33) << "at the first third frame after them";
        // While it slides, TargetPosition holds the direction and not a place; for variant 0 it
        // has length one.
        EXPECT_EQ(npc->TargetPosition, c.Direction) << c.Player.X << "," << c.Player.Y;
    }
}

TEST(SpikeBlockTest, ARockInTheWayHidesTheTarget)
{
    RoutineWorld world(56);
    // Row 4 of a grid 15 wide starts at index 60, so 69 is column 9, between the block at column 7
    // and the player at column 11.
    ASSERT_TRUE(world.GetRoom().SpawnGridEntity(9 + 4 * 15, GridEntityType::Rock, 0, 1, 0));
    Entity_NPC* npc = Block(world, 1, 7, 4);
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(11, 4);
    EXPECT_EQ(StepsUntilSlide(world, *npc, 60), -1);
}

TEST(SpikeBlockTest, TheHomingBlockSlidesFasterStopsAtAWallAndReturnsHome)
{
    RoutineWorld world(57);
    Entity_NPC* npc = Block(world, 1, 7, 4);
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(7, 7);
    ASSERT_GT(StepsUntilSlide(world, *npc, 60), 0);
    // The homing variant keeps a longer vector than variant 0, whose direction has length one.
    EXPECT_NEAR(npc->TargetPosition.Y, 2.7225f, 1e-5f);
    EXPECT_EQ(npc->TargetPosition.X, 0.0f);
    // The player leaves both the row and the column of the block's home, so once the slide ends
    // there is no lined-up target to start another before it gets back.
    world.Player().Position = CellCentre(1, 1);
    for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
        world.Step();
    EXPECT_EQ(npc->State, 4) << "the wall or the player stopped it";
    EXPECT_EQ(npc->TargetPosition, Vector2());
    world.Step(90);
    EXPECT_LT((npc->Position - CellCentre(7, 4)).Length(), 4.0f) << "pulled back onto its home cell";
}

TEST(SpikeBlockTest, ItRetractsWhenThePlatesAreTriggeredOrTheRoomIsWonExceptTheHomingOne)
{
    // Triggered plates retract both variants. A won room retracts variant 0 only, so variant 1
    // without plates is the one case that keeps its spikes.
    const struct
    {
        int32_t Variant;
        bool Plates;
        bool Retracts;
    } cases[] = {{0, true, true}, {1, true, true}, {0, false, true}, {1, false, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(58);
        SpikeRoom room(world);
        ASSERT_TRUE(room.Entered);
        world.Step();
        Entity_NPC* npc = Block(world, c.Variant, 2, 1);
        ASSERT_NE(npc, nullptr);
        // The far corner shares no row or column with the block at (2, 1), so no slide gets in the
        // way of the retraction. The 90 steps also carry the room past its first 80 frames, before
        // which winning has no effect.
        world.Player().Position = CellCentre(12, 7);
        if (c.Plates)
            world.Descriptor().SetPressurePlatesTriggered(true);
        world.Step(90);
        EXPECT_EQ(npc->State == 16, c.Retracts) << "variant " << c.Variant << " plates " << c.Plates;
        if (c.Retracts)
        {
            EXPECT_EQ(npc->CollisionDamage, 0.0f);
            EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "No-Spikes");
        }
    }
}

TEST(SpikeBlockTest, AnEmptyRoomKeepsItsSpikesForItsFirst80Frames)
{
    RoutineWorld world(59);
    SpikeRoom room(world);
    ASSERT_TRUE(room.Entered);
    Entity_NPC* npc = Block(world, 0, 2, 1);
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(12, 7);
    // The room's own clock decides when to stop, and 200 merely ends the loop if that clock does
    // not run. The assertion after it confirms that exactly 80 was reached.
    for (int frame = 0; frame < 200 && world.GetRoom().GetFrameCount() < 80; ++frame)
        world.Step();
    ASSERT_EQ(world.GetRoom().GetFrameCount(), 80);
    EXPECT_EQ(npc->State, 4);
    world.Step();
    EXPECT_EQ(npc->State, 16) << "frame 81";
}

TEST(SpikeBlockTest, ABlockEnteringARoomWhosePlatesWereTriggeredIsGoneAtOnce)
{
    for (const bool triggered : {false, true})
    {
        RoutineWorld world(60);
        // The flag is set before the block spawns, so the block meets it during its setup and is
        // removed, where a block already standing would go to state 16 and stay.
        world.Descriptor().SetPressurePlatesTriggered(triggered);
        SpikeRoom room(world);
        ASSERT_TRUE(room.Entered);
        Entity_NPC* npc = Block(world, 1, 2, 1);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->Exists(), !triggered);
    }
}

} // namespace
