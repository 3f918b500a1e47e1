/*
 * These tests put one walker and the player in a small seeded room, set the walker's state fields
 * by hand, and check what its routine does next. Types 85 and 94 are driven by calling AI_Type85
 * directly, so one call is one frame; the jumpers 215 and 250 run through whole world steps. State
 * 4 is walking and state 6 is being in the air, and a zero TargetPosition means that no point is
 * chosen. A new world is built for each case, so the cases share no random draws or leftover
 * entities.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/SavedEntity.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// A walker that has paused 14 frames: its next call chooses where to go.
Entity_NPC* ReadyToChoose(RoutineWorld& world, int32_t type, const Vector2& at)
{
    // The fields are written after the spawn so that its own set-up cannot overwrite them. The
    // point is cleared because the tests tell a choice by its no longer being zero. A failed spawn
    // comes back as null, which callers must check first.
    Entity_NPC* npc = world.SpawnAwake(type, 0, at);
    if (npc == nullptr)
        return nullptr;
    npc->State = 4;
    npc->StateFrame = 14;
    npc->TargetPosition = Vector2();
    return npc;
}

TEST(JumpingWalkerTest, APausedWalkerChoosesOnlyAfterFourteenFramesThenChasesWithin100AndWandersBeyond200)
{
    // The first two cases differ only in the pause, 13 frames against 14. Distances 99 and 201 lie
    // just inside the chase range and just outside the wander range; nothing is pinned down for
    // the band between 100 and 200.
    const struct
    {
        int32_t PausedFrames;
        float PlayerDistance;
        bool Chooses;
        bool Chases;
    } cases[] = {{13, 60.0f, false, false}, {14, 60.0f, true, true}, {14, 99.0f, true, true},
                 {14, 201.0f, true, false}, {14, 280.0f, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = at + Vector2(c.PlayerDistance, 0.0f);
        // The player moves so that aiming ahead can be told from aiming at the player: 0.5 a frame
        // over ten frames puts the point 5 below.
        world.Player().Velocity = Vector2(0.0f, 0.5f);
        Entity_NPC* npc = ReadyToChoose(world, 85, at);
        ASSERT_NE(npc, nullptr);
        // Replaces the 14 that ReadyToChoose wrote, which is what lets the first case fall one
        // frame short.
        npc->StateFrame = c.PausedFrames;
        AI_Type85(*npc);
        const bool chose = npc->TargetPosition != Vector2();
        if (!c.Chooses)
        {
            EXPECT_FALSE(chose) << c.PlayerDistance;
            EXPECT_EQ(npc->StateFrame, 14) << "one more frame paused";
            continue;
        }
        ASSERT_TRUE(chose) << c.PlayerDistance;
        if (c.Chases)
        {
            const Vector2 lead = world.Player().Position + Vector2(0.0f, 5.0f);
            EXPECT_NEAR(npc->TargetPosition.X, lead.X, 1e-3f) << "the player ten frames ahead";
            EXPECT_NEAR(npc->TargetPosition.Y, lead.Y, 1e-3f);
        }
        else
        {
            // A wander point has a random direction, so only its distance from the walker can be
            // checked, from 70 to 110 with a little room for float rounding.
            const float reach = (npc->TargetPosition - at).Length();
            EXPECT_GE(reach, 70.0f - 1e-3f) << c.PlayerDistance;
            EXPECT_LE(reach, 110.0f + 1e-3f) << c.PlayerDistance;
            EXPECT_EQ(npc->StateFrame, 15) << "a wanderer may give up after 15 frames";
        }
    }
}

TEST(JumpingWalkerTest, WithTheFriendlyItemWalkersOnlyWanderAndTheOneWithACalmLookWearsIt)
{
    const struct
    {
        int32_t Type;
        bool Friendly;
        const char* Sprite;
    } cases[] = {{85, false, "gfx/monsters/spider.anm2"},
                 {85, true, "gfx/monsters/spider_inert.anm2"},
                 {94, true, "gfx/monsters/bigspider.anm2"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(72);
        // Owning one of collectible 377 is the only thing that differs between the friendly and
        // the hostile room, and it must be in place before the routine's first call picks the
        // sprite.
        if (c.Friendly)
            world.Player().Inventory.CollectibleNum[377] = 1;
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = at + Vector2(50.0f, 0.0f);
        // State 0 makes the first routine call the set-up one, which picks the sprite and moves on
        // to state 4. SpawnAwake is not used because the tests get walkers from it that are
        // already past that point.
        Entity_NPC* npc = world.SpawnNpc(c.Type, 0, at);
        ASSERT_NE(npc, nullptr);
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->State = 0;
        AI_Type85(*npc);
        EXPECT_EQ(npc->GetSprite().Filename, c.Sprite) << c.Type;
        EXPECT_EQ(npc->State, 4);
        npc->StateFrame = 14;
        // One call may end without a point, so up to 20 are tried. StateFrame goes back to 14
        // before each call, as a lower count would only go on pausing.
        for (int tries = 0; tries < 20 && npc->TargetPosition == Vector2(); ++tries)
        {
            npc->StateFrame = 14;
            AI_Type85(*npc);
        }
        // A point on the player counts as a chase. A wander point cannot pass for one: it lies at
        // least 70 from the walker while the player stands 50 away, which leaves a gap of 20 or
        // more.
        const bool chased = (npc->TargetPosition - world.Player().Position).Length() < 1.0f;
        EXPECT_EQ(chased, !c.Friendly) << c.Type;
    }
}

TEST(JumpingWalkerTest, TheBigWalkerSplitsSidewaysUnlessTheKillingHitLeavesItAtMinus20OrBelow)
{
    // The limit itself belongs to the side that does not split: -19.9 still gives two halves and
    // -20 gives none.
    const struct
    {
        float HitPoints;
        size_t Halves;
    } cases[] = {{-1.0f, 2}, {-19.9f, 2}, {-20.0f, 0}, {-35.0f, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(73);
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = at + Vector2(120.0f, 0.0f);
        Entity_NPC* big = world.SpawnAwake(94, 0, at);
        ASSERT_NE(big, nullptr);
        // Die comes before the health is written, so the routine reads the value of the case
        // whatever Die does to it.
        big->Die();
        big->HitPoints = c.HitPoints;
        AI_Type85(*big);
        const std::vector<Entity*> halves = world.Living(85);
        ASSERT_EQ(halves.size(), c.Halves) << c.HitPoints;
        // The player is straight to the right, so the sideways line is vertical: the halves appear
        // 10 above and 10 below the walker, and each moves at 10 along its own offset. With no
        // halves the loop has nothing to check.
        for (Entity* half : halves)
        {
            // At right angles to the line toward the player, 10 out, leaving at 10.
            EXPECT_NEAR(half->Position.X, at.X, 1e-3f);
            EXPECT_NEAR(std::fabs(half->Position.Y - at.Y), 10.0f, 1e-3f);
            EXPECT_NEAR(half->Velocity.X, 0.0f, 1e-3f);
            EXPECT_NEAR(half->Velocity.Y, half->Position.Y - at.Y, 1e-3f) << "outward";
            EXPECT_EQ(half->SpawnerType, 94);
        }
        if (c.Halves == 2)
        {
            EXPECT_NEAR(halves[0]->Velocity.Y + halves[1]->Velocity.Y, 0.0f, 1e-3f) << "opposite ways";
        }
    }
}

TEST(JumpingWalkerTest, AWalkerGivesUpItsPointWhenCloserThan14OrStuckOnceItsCountdownIsSpent)
{
    // The first pair brackets the arrival distance of 14 at a speed that rules out being stuck.
    // The rest stay 80 away: with the countdown at 0, a speed of 2.9 gives up and 3.1 does not,
    // while a countdown of 1 keeps the point even at a standstill.
    const struct
    {
        float Distance;
        int32_t Countdown;
        float Speed;
        bool GivesUp;
    } cases[] = {{13.9f, 10, 5.0f, true}, {14.1f, 10, 5.0f, false}, {80.0f, 0, 2.9f, true},
                 {80.0f, 0, 3.1f, false}, {80.0f, 1, 0.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(74);
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* npc = world.SpawnAwake(85, 0, at);
        ASSERT_NE(npc, nullptr);
        npc->State = 4;
        npc->TargetPosition = at + Vector2(c.Distance, 0.0f);
        npc->StateFrame = c.Countdown;
        npc->Velocity = Vector2(0.0f, c.Speed);
        AI_Type85(*npc);
        EXPECT_EQ(npc->TargetPosition == Vector2(), c.GivesUp) << c.Distance << " " << c.Speed;
        if (!c.GivesUp)
        {
            // A walker that keeps its point still counts down, past zero as well: a countdown of 0
            // becomes -1.
            EXPECT_EQ(npc->StateFrame, c.Countdown - 1);
        }
    }
}

// The thrown arc: lifted 30 and rising at 8, it gains 0.7 a frame and lands on the frame on
// which its height is below its fall speed; a sped-up room drops it 1.43 times as fast.
TEST(JumpingWalkerTest, AThrownWalkerFliesItsArcAndLandsWalking)
{
    // Taking the gain before the move, the 24th call leaves the walker 12 up and falling at 8.8,
    // so it flies on; the 25th leaves it 2.5 up at 9.5, and it lands. With the moves scaled by
    // 1.43, call 23 ends 16.8 up and call 24 only 4.3 up.
    const struct
    {
        int32_t Watch;
        int32_t LandingCall;
    } cases[] = {{0, 25}, {2, 24}};
    for (const auto& c : cases)
    {
        RoutineWorld world(75);
        world.GetRoom().SetRoomWatchState(c.Watch);
        const Vector2 from = CellCentre(3, 4);
        const Vector2 spot = CellCentre(8, 4);
        Entity_NPC* npc = world.SpawnAwake(85, 0, spot);
        ASSERT_NE(npc, nullptr);
        CharacterHelpers::ThrowIntoArc(*npc, from, spot, 30.0f);
        int32_t call = 0;
        // The cap of 60 makes a walker that never lands fail on the call count instead of hanging
        // the test.
        while (npc->State == 6 && call < 60)
        {
            AI_Type85(*npc);
            ++call;
            // The landing call has already left state 6, so only calls that end in the air are
            // held to having no collisions.
            if (npc->State == 6)
            {
                EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "call " << call;
            }
        }
        EXPECT_EQ(call, c.LandingCall) << "watch " << c.Watch;
        EXPECT_EQ(npc->State, 4);
        EXPECT_EQ(npc->PositionOffset.Y, 0.0f);
        EXPECT_EQ(npc->TargetPosition, Vector2());
        // A speed of 0.04 of the way per frame covers the whole distance in 25 frames, the length
        // of the ordinary arc.
        EXPECT_EQ(npc->Velocity, (spot - from) * 0.04f) << "it flew at the throw's speed";
    }
}

TEST(JumpingWalkerTest, AJumperLeapsToItsPointAndComesDownToWalk)
{
    RoutineWorld world(76);
    world.Player().Position = CellCentre(1, 7);
    const Vector2 at = CellCentre(5, 4);
    Entity_NPC* npc = world.SpawnAwake(215, 0, at);
    ASSERT_NE(npc, nullptr);
    npc->TargetPosition = at + Vector2(80.0f, 0.0f);
    // The leap is entered by hand rather than chosen, so the test also has to start the Jump
    // animation from its first frame.
    npc->State = 6;
    ANM2& sprite = npc->GetSprite();
    ASSERT_TRUE(sprite.SetAnimation("Jump"));
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
    bool flew = false;
    float highest = 0.0f;
    for (int frame = 0; frame < 60 && npc->State == 6; ++frame)
    {
        world.Step();
        // Being airborne is a passing condition, so it is gathered over the frames; by the end of
        // the loop the jumper collides again.
        flew = flew || npc->GetEntityCollisionClass() == EntityCollisionClass::None;
        // Up is negative, so the smallest offset is the highest point.
        highest = std::min(highest, npc->PositionOffset.Y);
    }
    EXPECT_TRUE(flew);
    EXPECT_LT(highest, -5.0f) << "it left the ground";
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->PositionOffset.Y, 0.0f);
    EXPECT_GT(npc->Position.X, at.X + 40.0f) << "it came down toward its point";
}

TEST(JumpingWalkerTest, OnlyTheExplodingJumperBlastsAndLeavesACraterWhenKilled)
{
    // Type 215 is the control: it dies in the same way and must leave neither blast nor crater.
    for (const int32_t type : {250, 215})
    {
        RoutineWorld world(77);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->Kill();
        world.Step();
        // Craters are counted in the room's saved effects, not among the living entities, because
        // they have to outlast the visit.
        size_t craters = 0;
        for (const SavedEntity& saved : world.Descriptor().PersistentEffects)
            craters += saved.Type == 1000 && saved.Variant == 18 ? 1u : 0u;
        EXPECT_EQ(world.Living(1000, 1).size(), type == 250 ? 1u : 0u) << "type " << type;
        EXPECT_EQ(craters, type == 250 ? 1u : 0u) << "type " << type;
    }
}

} // namespace
