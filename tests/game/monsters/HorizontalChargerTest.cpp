/*
 * Checks two monsters that charge along their row: type 224 runs out on one side and comes back on
 * the other, type 225 turns round and returns. In these tests state 4 is the ordinary one, 8 the
 * charge, 9 the return of 225 and 13 the digging of 224. A charge swaps the collision class to
 * WallsY, which lets the monster leave sideways, and the end of it must restore Walls. Some tests
 * wait for the charge to begin, while others write its state by hand and follow it from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/SavedEntity.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Steps until the charger starts its charge; the frame of the step, or -1.
int StepsUntilCharge(RoutineWorld& world, Entity_NPC& npc, int frames)
{
    // Counts from 1 and looks after each step, so 1 means that the charge began on the very first
    // step.
    for (int frame = 1; frame <= frames; ++frame)
    {
        world.Step();
        if (npc.State == 8)
            return frame;
    }
    return -1;
}

TEST(HorizontalChargerTest, NeitherChargesInItsFirst45FramesNorWhileDisabledNorWhenNotLevel)
{
    // Appearing in the flag column means that no flag is added. A PlayerDy of 80 puts the player
    // off the charger's row.
    const struct
    {
        int32_t Type;
        float PlayerDy;
        EntityFlag Flag;
        bool Charges;
    } cases[] = {
        {224, 0.0f, EntityFlag::Appearing, true},  {225, 0.0f, EntityFlag::Appearing, true},
        {224, 0.0f, EntityFlag::Confused, false},  {225, 0.0f, EntityFlag::Feared, false},
        {225, 0.0f, EntityFlag::Shrunk, false},    {225, 80.0f, EntityFlag::Appearing, false},
        {224, 80.0f, EntityFlag::Appearing, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        const Vector2 spot = CellCentre(3, 4);
        world.Player().Position = spot + Vector2(240.0f, c.PlayerDy);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, spot);
        ASSERT_NE(npc, nullptr);
        if (c.Flag != EntityFlag::Appearing)
            npc->AddEntityFlags(c.Flag);
        // Its digging comes later here, so that only the charge is seen.
        npc->I1 = 1000;
        // Level ones charge on their 46th or 47th frame; the others have not closed the gap by the 50th.
        const int frame = StepsUntilCharge(world, *npc, 50);
        if (!c.Charges)
        {
            EXPECT_EQ(frame, -1) << "type " << c.Type;
            continue;
        }
        // The limit is on the monster's own frame count, which need not equal the number of steps
        // taken here, as the spawn may have used some up.
        EXPECT_GT(npc->GetFrameCount(), 45) << "type " << c.Type;
        if (c.Type == 225)
        {
            EXPECT_LE(npc->GetFrameCount(), 47) << "charges as soon as it may";
        }
        EXPECT_EQ(world.CountSounds(119), 1u);
        EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::WallsY) << "type " << c.Type;
        // The start is kept in TargetPosition, and both charge endings are measured against it.
        EXPECT_NEAR(npc->TargetPosition.X, npc->Position.X, 1e-3f) << "the charge remembers where it began";
    }
}

TEST(HorizontalChargerTest, TheWrappingChargerLeavesRightComesBackLeftAndStopsPastItsStart)
{
    RoutineWorld world(42);
    const Vector2 spot = CellCentre(7, 4);
    Entity_NPC* npc = world.SpawnAwake(224, 0, spot);
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(7, 0);
    // Sets by hand what the start of a charge leaves behind: state 8, the start in TargetPosition,
    // WallsY and the animation. Leaving out the target would give the charge no proper place to
    // stop.
    npc->State = 8;
    npc->StateFrame = 0;
    npc->TargetPosition = spot;
    npc->GetSprite().FlipX = false;
    npc->SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    npc->GetSprite().SetAnimation("Charge");
    float furthest = spot.X;
    bool wrapped = false;
    int frames = 0;
    for (; frames < 200 && npc->State == 8; ++frames)
    {
        const float before = npc->Position.X;
        world.Step();
        // The step that ends the charge has already put the class back to Walls, so it must not
        // reach the check below.
        if (npc->State != 8)
            break;
        EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::WallsY) << "frame " << frames;
        furthest = std::fmax(furthest, npc->Position.X);
        // It faces right, so a position smaller than the one before can only come from the jump to
        // the left side.
        wrapped = wrapped || npc->Position.X < before;
    }
    EXPECT_TRUE(wrapped);
    const float right = world.Grid().GetBottomRightPos().X;
    // Positions are seen once a frame, so the last one before the jump may lie short of 160; the
    // 26 is the allowance for that.
    EXPECT_GT(furthest, right + 160.0f - 26.0f) << "it runs out past the right edge by 160";
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->StateFrame, 1);
    EXPECT_GT(npc->Position.X, spot.X) << "it stops once past its start";
    EXPECT_LT(npc->Position.X, spot.X + 50.0f) << "on the first frame past its start";
    EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
}

// Runs once to each side. The limits are plain room coordinates, 800 on the right and -200 on the
// left, not distances from the start.
TEST(HorizontalChargerTest, TheReturningChargerTurnsAt800OrMinus200AndComesBackAt18)
{
    for (const bool left : {false, true})
    {
        RoutineWorld world(43);
        const Vector2 spot = CellCentre(7, 4);
        Entity_NPC* npc = world.SpawnAwake(225, 0, spot);
        ASSERT_NE(npc, nullptr);
        world.Player().Position = CellCentre(7, 0);
        npc->State = 8;
        npc->StateFrame = 0;
        npc->TargetPosition = spot;
        npc->GetSprite().FlipX = left;
        npc->SetGridCollisionClass(EntityGridCollisionClass::WallsY);
        npc->GetSprite().SetAnimation("Charge");
        float turnedAt = 0.0f;
        for (int frame = 0; frame < 200 && npc->State == 8; ++frame)
        {
            world.Step();
            // Overwritten after each step, so at the end it holds the position on the step that
            // switched to state 9.
            turnedAt = npc->Position.X;
        }
        ASSERT_EQ(npc->State, 9) << (left ? "left" : "right");
        if (left)
            EXPECT_LT(turnedAt, -200.0f);
        else
            EXPECT_GT(turnedAt, 800.0f);
        // Measured over one step after the turn. The sign shows that 225 comes back the way it
        // went, where 224 would go on in the same direction.
        const Vector2 before = npc->Position;
        world.Step();
        // Speed 18, moved after the configured friction of 0.8.
        EXPECT_NEAR(npc->Position.X - before.X, left ? 14.4f : -14.4f, 1e-3f);
        EXPECT_NEAR(npc->Position.Y - before.Y, 0.0f, 1e-3f);
        for (int frame = 0; frame < 100 && npc->State == 9; ++frame)
            world.Step();
        EXPECT_EQ(npc->State, 4) << "back at its start";
        EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    }
}

TEST(HorizontalChargerTest, TheWrappingChargerDigsUpALineChargerWhenItsCountdownRunsOut)
{
    for (const bool blocked : {false})
    {
        RoutineWorld world(45);
        world.Player().Position = CellCentre(7, 8);
        Entity_NPC* npc = world.SpawnAwake(224, 0, CellCentre(7, 2));
        ASSERT_NE(npc, nullptr);
        if (blocked)
            npc->Position = CellCentre(-1, 2) + Vector2(20.0f, 0.0f);
        const Vector2 spot = npc->Position;
        // Stands in for a countdown that has run out, so the test need not wait for it.
        npc->I1 = -1;
        int called = -1;
        for (int frame = 1; frame <= 40; ++frame)
        {
            // Put back before each step, so the monster digs at the chosen spot however it tries
            // to wander.
            npc->Position = spot;
            world.Step();
            // Keeps the first step on which the digging is seen. The loop runs on to 40, so that
            // the return to state 4 and the spawned type 32 can be checked too.
            if (npc->State == 13 && called < 0)
                called = frame;
        }
        EXPECT_GT(called, 0) << "a negative countdown starts the digging";
        EXPECT_EQ(npc->State, 4) << "the digging plays to its end";
        EXPECT_EQ(world.Living(32).size(), blocked ? 0u : 1u) << (blocked ? "in the wall" : "on the floor");
        EXPECT_EQ(world.CountSounds(265), blocked ? 0u : 1u);
    }
}

TEST(HorizontalChargerTest, KillingTheReturningChargerAlwaysExplodesAndLeavesACrater)
{
    // Type 224 is the counterpart: the same kill must give neither blast nor crater.
    for (const int32_t type : {225, 224})
    {
        RoutineWorld world(44);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->Kill();
        world.Step();
        const size_t blasts = world.Living(1000, 1).size();
        size_t craters = 0;
        // The crater is looked for among the effects saved in the room's descriptor, so the test
        // proves that it is recorded to last and not merely shown.
        for (const SavedEntity& saved : world.Descriptor().PersistentEffects)
            craters += saved.Type == 1000 && saved.Variant == 18 ? 1u : 0u;
        EXPECT_EQ(blasts, type == 225 ? 1u : 0u) << "type " << type;
        EXPECT_EQ(craters, type == 225 ? 1u : 0u) << "type " << type;
    }
}

// The wrapping charger waits 30 + (Random mod 45) frames before it first digs and as long again
// after each dig: the seed decides the wait.
TEST(HorizontalChargerTest, TheDigWaitIsThirtyPlusTheSeedsRandomBelowFortyFive)
{
    for (const uint32_t seed : {3u, 17u, 29u, 101u, 4242u})
    {
        RoutineWorld world(47);
        world.Player().Position = CellCentre(7, 8);
        Entity_NPC* npc = world.SpawnNpc(224, 0, CellCentre(7, 2));
        ASSERT_NE(npc, nullptr);
        // Back to state 0, so that the next call goes through the set-up again, this time with a
        // known seed.
        npc->State = 0;
        // Draws the two expected waits, then seeds again so the routine meets the same sequence.
        // Each lies between 30 and 74: a remainder of 44 gives 74. This works as long as the
        // routine draws nothing else before or between the two, so an extra Random call there
        // would break the test.
        SeedRandom(seed);
        const int32_t first = 30 + static_cast<int32_t>(Random() % 45);
        const int32_t again = 30 + static_cast<int32_t>(Random() % 45);
        SeedRandom(seed);
        AI_Type224(*npc);
        EXPECT_EQ(npc->State, 4);
        EXPECT_EQ(npc->I1, first) << "seed " << seed;
        // A negative countdown makes the next call start a dig and draw the following wait in one
        // go, which is why state and I1 are both checked after it.
        npc->I1 = -1;
        AI_Type224(*npc);
        EXPECT_EQ(npc->State, 13) << "seed " << seed;
        EXPECT_EQ(npc->I1, again) << "seed " << seed;
    }
}

} // namespace
