/*
 * Covers three monster routines: AI_Type258 hovers and shoots along diagonals, AI_Type288 drifts
 * and coughs up flies, and AI_Type300 hides behind a guard between volleys. Each is a state
 * machine driven by State, with ProjectileCooldown or StateFrame as its timer, so many tests write
 * those fields directly to start at the moment they care about. Direct calls to a routine test its
 * decisions while the rest of the world stands still. World steps are used where animation,
 * spawned shots or damage must play out, and such loops carry a frame limit so that a stuck state
 * fails a check instead of hanging.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// The frames until the dodger decides to shoot, or -1 within the limit.
int FramesUntilShot(Entity_NPC& npc, int limit)
{
    // Only the routine runs, not the world, so the player stays where the test put it. The result
    // counts from 0, so a decision on the very first call returns 0 and callers must test for >=
    // 0.
    for (int frame = 0; frame < limit; ++frame)
    {
        AI_Type258(npc);
        if (npc.State == 8)
            return frame;
    }
    return -1;
}

TEST(DodgerCougherGuardTest, TheDodgerSetsUpHoveringAboveItsShadow)
{
    RoutineWorld world(1);
    Entity_NPC* npc = world.SpawnAwake(258, 0, CellCentre(4, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->PositionOffset, Vector2(0.0f, -30.0f));
}

TEST(DodgerCougherGuardTest, TheDodgerShootsOnlyAtAPlayerOnItsDiagonalAndInReach)
{
    // Offsets from the dodger along the down-right diagonal, and across it.
    const struct
    {
        float Along;
        float Across;
        bool Shoots;
    } cases[] = {
        {200.0f, 0.0f, true},    {200.0f, 9.0f, true},   {200.0f, 11.0f, false},
        {748.0f, 0.0f, true},    {752.0f, 0.0f, false},  {-300.0f, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(2);
        Entity_NPC* npc = world.SpawnAwake(258, 0, CellCentre(4, 2));
        ASSERT_NE(npc, nullptr);
        // Both directions have length 1, so the table's numbers are plain distances. For 200 along
        // and 9 across, the player stands at (209 * 0.7071, 191 * 0.7071), about (147.8, 135.1),
        // from the dodger.
        const Vector2 along(0.70710678f, 0.70710678f);
        const Vector2 across(0.70710678f, -0.70710678f);
        world.Player().Position = npc->Position + along * c.Along + across * c.Across;
        world.Player().Velocity = Vector2();
        // The pairs 9 and 11 across, and 748 and 752 along, close in on each limit from both
        // sides. The limit of 400 calls gives the decision many chances, so -1 means the position
        // rules the shot out.
        const int frame = FramesUntilShot(*npc, 400);
        EXPECT_EQ(frame >= 0, c.Shoots) << c.Along << " along, " << c.Across << " across";
        if (frame >= 0)
        {
            EXPECT_EQ(npc->ProjectileCooldown, 29) << "30, counted down in the same frame";
        }
    }
}

TEST(DodgerCougherGuardTest, ANewDecisionToShootWaitsOutTheCooldown)
{
    RoutineWorld world(3);
    Entity_NPC* npc = world.SpawnAwake(258, 0, CellCentre(4, 2));
    ASSERT_NE(npc, nullptr);
    // Equal offsets put the player exactly on the diagonal and about 212 units away, so only the
    // cooldown can hold the shot back.
    world.Player().Position = npc->Position + Vector2(150.0f, 150.0f);
    npc->ProjectileCooldown = 1;
    for (int i = 0; i < 1; ++i)
        AI_Type258(*npc);
    EXPECT_EQ(npc->State, 4) << "no decision while the cooldown runs";
    EXPECT_EQ(npc->ProjectileCooldown, 0);
    EXPECT_GE(FramesUntilShot(*npc, 400), 0);
}

TEST(DodgerCougherGuardTest, TheDodgerFiresOneShotAtSpeedTenTowardThePlayer)
{
    RoutineWorld world(4);
    Entity_NPC* npc = world.SpawnAwake(258, 0, CellCentre(3, 2));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(9, 8);
    // Entering the shooting state by hand skips the decision, which is tested above. The player is
    // six cells right and six down, so both velocity components must come out positive.
    npc->State = 8;
    int frames = 0;
    while (world.Living(9).empty() && frames++ < 60)
        world.Step();
    const auto shots = world.Living(9);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots.front()->Velocity.Length(), 10.0f, 0.5f);
    EXPECT_GT(shots.front()->Velocity.X, 0.0f);
    EXPECT_GT(shots.front()->Velocity.Y, 0.0f);
    EXPECT_EQ(npc->State, 4);
    EXPECT_GE(world.CountSounds(146), 1u) << "it spits every frame of the shot";
}

// The dodger's velocity after one frame at a cell, with or without a tear flying at it from 50
// units to its left.
Vector2 VelocityAfterOneFrame(bool tear)
{
    // Both variants use the same world number and differ only in the tear, so subtracting their
    // velocities leaves just the sidestep.
    RoutineWorld world(5);
    world.Player().Position = CellCentre(13, 8);
    const Vector2 at = CellCentre(7, 4);
    Entity_NPC* npc = world.SpawnAwake(258, 0, at);
    // A fatal assertion needs a function that returns void, so a failed spawn is reported through
    // an absurd velocity instead.
    if (npc == nullptr)
        return Vector2(1000.0f, 1000.0f);
    Entity* shot = nullptr;
    if (tear)
        shot = world.GetFloor().Spawn(2, 0, at - Vector2(50.0f, 0.0f), Vector2(10.0f, 0.0f), &world.Player(), 0, 7);
    world.Step();
    if (shot != nullptr)
    {
        // The step has moved both entities, so the tear is put back 50 units away and the dodger
        // back on its cell, at rest; the expected push depends on exactly that distance.
        shot->Position = at - Vector2(50.0f, 0.0f);
        shot->Velocity = Vector2(10.0f, 0.0f);
    }
    npc->Position = at;
    npc->Velocity = Vector2();
    // A running cooldown keeps the dodger from choosing to shoot in the measured frame.
    npc->ProjectileCooldown = 5;
    AI_Type258(*npc);
    return npc->Velocity;
}

TEST(DodgerCougherGuardTest, TheDodgerSidestepsATearFlyingAtIt)
{
    // Width 1 - 50^2 / 100^2 and full weight for a target past 100 units: 0.375 across the line.
    const Vector2 push = VelocityAfterOneFrame(true) - VelocityAfterOneFrame(false);
    // The width is 1 - 2500 / 10000 = 0.75, and half of it is 0.375. The tear flies along X, so
    // the whole push lies in Y; the side is left open, hence the absolute value.
    EXPECT_NEAR(std::fabs(push.Y), 0.375f, 1e-3f);
    EXPECT_NEAR(push.X, 0.0f, 1e-3f);
}

TEST(DodgerCougherGuardTest, TheCougherWaitsItsFirstSixtyFramesThenCoughsUpFlies)
{
    RoutineWorld world(6);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnNpc(288, 0, CellCentre(7, 3));
    ASSERT_NE(npc, nullptr);
    // Set-up is run by hand so that the cooldown can be read at its full 60, before any later
    // frame counts it down. The 59 calls that follow take it to 1, one short of running out.
    npc->ClearEntityFlags(EntityFlag::Appearing);
    npc->State = 0;
    AI_Type288(*npc);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->ProjectileCooldown, 60);
    EXPECT_NEAR(npc->Velocity.Length(), 1.0f, 1e-4f) << "a unit heading at set-up";
    for (int i = 0; i < 59; ++i)
        AI_Type288(*npc);
    EXPECT_EQ(npc->State, 4) << "the cooldown has not run out";
    int frames = 0;
    while (world.Living(256).empty() && frames++ < 600)
        world.Step();
    const auto flies = world.Living(256);
    ASSERT_FALSE(flies.empty());
    EXPECT_LE(flies.size(), 2u);
    EXPECT_EQ(flies.front()->SpawnerType, 288);
    EXPECT_GE(world.CountSounds(318), 1u);
    // The frame count carries on from the loop above, so 700 limits both waits together.
    while (npc->State == 8 && frames++ < 700)
        world.Step();
    EXPECT_GE(npc->ProjectileCooldown, 89) << "90 to 119 frames to the next cough, counted down once";
    EXPECT_LE(npc->ProjectileCooldown, 119);
}

TEST(DodgerCougherGuardTest, TheCougherHoldsBackInACrowdOrWhenConfused)
{
    const struct
    {
        int Others;
        bool Confused;
        bool Coughs;
    } cases[] = {{6, false, true}, {7, false, false}, {0, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* npc = world.SpawnAwake(288, 0, CellCentre(7, 3));
        ASSERT_NE(npc, nullptr);
        for (int k = 0; k < c.Others; ++k)
            world.SpawnAwake(300, 0, CellCentre(1 + k, 8));
        // The room's count settles over a step after the spawns.
        world.Step(2);
        // With the cooldown at 0, only the crowd or the flag can stop a cough. The table places
        // the limit between 6 and 7 others, and the confused case has no others, so the flag alone
        // must hold it back.
        npc->ProjectileCooldown = 0;
        if (c.Confused)
            npc->AddEntityFlags(0x200);
        bool coughed = false;
        for (int i = 0; i < 200 && !coughed; ++i)
        {
            AI_Type288(*npc);
            coughed = npc->State == 8;
        }
        EXPECT_EQ(coughed, c.Coughs) << c.Others << " others, confused " << c.Confused << " alive "
                                     << npc->GetAliveEnemyCount();
    }
}

TEST(DodgerCougherGuardTest, TheBouncersDriftDiagonallyKeepingTheSignOfEachComponent)
{
    // Each component grows by push / friction in the way of its sign; 0 counts as positive.
    const struct
    {
        Vector2 Before;
        Vector2 After;
    } cases[] = {{{1.0f, -1.0f}, {1.0f + 0.3f / 0.9f, -1.0f - 0.3f / 0.9f}},
                 {{0.0f, 0.0f}, {0.3f / 0.9f, 0.3f / 0.9f}},
                 {{-0.5f, 2.0f}, {-0.5f - 0.3f / 0.9f, 2.0f + 0.3f / 0.9f}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(8);
        Entity_NPC* npc = world.SpawnAwake(288, 0, CellCentre(7, 3));
        ASSERT_NE(npc, nullptr);
        // A long cooldown keeps the cougher drifting, since a cough would change what the frame
        // does to its velocity.
        npc->ProjectileCooldown = 50;
        npc->Friction = 1.0f;
        // The push is 0.3 / 0.9, about 0.333, away from zero on each axis: (-0.5, 2) becomes about
        // (-0.833, 2.333). Starting from rest, both components become 0.333.
        npc->Velocity = c.Before;
        AI_Type288(*npc);
        EXPECT_NEAR(npc->Velocity.X, c.After.X, 1e-4f);
        EXPECT_NEAR(npc->Velocity.Y, c.After.Y, 1e-4f);
    }
}

TEST(DodgerCougherGuardTest, TheGuardedShooterHidesForThirtyToOneHundredFiftyFramesHeldOnItsSpot)
{
    RoutineWorld world(9);
    Entity_NPC* npc = world.SpawnAwake(300, 0, CellCentre(5, 5));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 3);
    // Together the three checks allow 30, 60, 90, 120 and 150 only.
    EXPECT_EQ(npc->StateFrame % 30, 0);
    EXPECT_GE(npc->StateFrame, 30);
    EXPECT_LE(npc->StateFrame, 150);
    EXPECT_EQ(npc->TargetPosition, CellCentre(5, 5));
    npc->Position = CellCentre(5, 5) + Vector2(6.0f, -3.0f);
    AI_Type300(*npc);
    EXPECT_EQ(npc->Velocity, Vector2(-6.0f, 3.0f)) << "pulled back onto its anchor";
}

TEST(DodgerCougherGuardTest, TheGuardedShooterTakesAQuarterOfEveryHitOnlyWhileHidden)
{
    const struct
    {
        int State;
        float Taken;
    } cases[] = {{3, 2.0f}, {16, 8.0f}, {8, 8.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(10);
        Entity_NPC* npc = world.SpawnAwake(300, 0, CellCentre(5, 5));
        ASSERT_NE(npc, nullptr);
        npc->HitPoints = npc->MaxHitPoints = 100.0f;
        npc->State = c.State;
        // A long count keeps the shooter from changing state before the hit is settled. Of 8
        // damage the hidden state lets 8 / 4 = 2 through, leaving 98; the other two states leave
        // 92.
        npc->StateFrame = 100;
        npc->I1 = 1;
        npc->TakeDamage(8.0f, 0, EntityRef(), 0);
        world.Step();
        EXPECT_NEAR(npc->HitPoints, 100.0f - c.Taken, 1e-3f) << "state " << c.State;
    }
}

TEST(DodgerCougherGuardTest, TheGuardedShooterRevealsItselfWithFourShotsAlongAxesOrDiagonals)
{
    const struct
    {
        int State;
        bool Diagonal;
    } cases[] = {{8, false}, {9, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        Entity_NPC* npc = world.SpawnAwake(300, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = c.State;
        int frames = 0;
        while (world.Living(9).empty() && frames++ < 60)
            world.Step();
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), 4u) << "state " << c.State;
        for (const Entity* shot : shots)
        {
            const Vector2 v = shot->Velocity;
            EXPECT_NEAR(v.Length(), 7.0f, 0.4f);
            // At speed 7 a diagonal shot has components of about 4.95 each, a difference near 0,
            // while a shot along an axis has 7 and 0, so 0.5 separates them clearly.
            const bool diagonal = std::fabs(std::fabs(v.X) - std::fabs(v.Y)) < 0.5f;
            EXPECT_EQ(diagonal, c.Diagonal) << v.X << ", " << v.Y;
        }
        EXPECT_EQ(world.CountSounds(72), 1u);
        // The volley ends in the exposed state 16 whichever pattern was fired, but only after some
        // further frames.
        while (npc->State == c.State && frames++ < 120)
            world.Step();
        EXPECT_EQ(npc->State, 16);
    }
}

TEST(DodgerCougherGuardTest, TheExposedShooterCountsDownThenHidesAgain)
{
    RoutineWorld world(12);
    Entity_NPC* npc = world.SpawnAwake(300, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 16;
    // From 2 the first call reaches 1 in silence and the second reaches 0, which pins the sound to
    // that frame alone.
    npc->StateFrame = 2;
    AI_Type300(*npc);
    EXPECT_EQ(npc->StateFrame, 1);
    EXPECT_EQ(world.CountSounds(38), 0u);
    AI_Type300(*npc);
    EXPECT_EQ(npc->StateFrame, 0);
    ASSERT_EQ(world.CountSounds(38), 1u) << "the guard goes up as the count reaches 0";
    EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 0.5f);
    int frames = 0;
    // The sound does not yet mean the shooter is hidden: the state may stay 16 for some frames
    // before it returns to 3 with a newly drawn count.
    while (npc->State == 16 && frames++ < 60)
        world.Step();
    EXPECT_EQ(npc->State, 3);
    EXPECT_EQ(npc->StateFrame % 30, 0);
    EXPECT_GE(npc->StateFrame, 30);
}

} // namespace
