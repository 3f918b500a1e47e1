/*
 * Covers the monsters run by AI_Type226: the walkers of type 226 and the spitters 227 and 277.
 * Positions, health or attack state are set by hand, then the routine is called directly where one
 * frame matters, or the world is stepped where movement and time do. State 8 is the attack and
 * state 4 the walk it returns to. A dying walker of variant 1 may turn into type 227, which links
 * the two groups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Runs the spitter for some frames held on its cell with the player at an offset; true once it
// starts an attack.
bool LinesUp(RoutineWorld& world, Entity_NPC& npc, const Vector2& offset)
{
    const Vector2 home = CellCentre(7, 4);
    for (int frame = 0; frame < 12; ++frame)
    {
        // Both are put back at the start of each round because the step at its end may move them.
        // The routine thus sees the exact offset on its direct call.
        npc.Position = home;
        npc.Velocity = Vector2();
        world.Player().Position = home + offset;
        world.Player().Velocity = Vector2();
        AI_Type226(npc);
        world.Step();
        if (npc.State == 8)
            return true;
    }
    return false;
}

// The cases sit on both sides of the two limits: 19 off the axis still counts as lined up and 21
// does not, 195 along it is in reach and 205 is not. An offset of (80, 80) is near enough but on
// neither axis.
TEST(PuffWalkerTest, TheAxisSpitterShootsOnlyAlongItsRowOrColumnWithinTwoHundred)
{
    const struct
    {
        Vector2 Offset;
        bool Attacks;
    } cases[] = {
        {{120.0f, 0.0f}, true},  {{120.0f, 19.0f}, true},  {{19.0f, -150.0f}, true},
        {{120.0f, 21.0f}, false}, {{80.0f, 80.0f}, false}, {{-205.0f, 0.0f}, false}, {{-195.0f, 0.0f}, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(101);
        Entity_NPC* npc = world.SpawnAwake(227, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::NoBloodSplat));
        EXPECT_EQ(LinesUp(world, *npc, c.Offset), c.Attacks) << c.Offset.X << "," << c.Offset.Y;
    }
}

TEST(PuffWalkerTest, AFriendlySpitterNeverAttacksAPlayer)
{
    RoutineWorld world(102);
    Entity_NPC* npc = world.SpawnAwake(227, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->AddEntityFlags(EntityFlag::Friendly);
    EXPECT_FALSE(LinesUp(world, *npc, Vector2(120.0f, 0.0f)));
}

TEST(PuffWalkerTest, TheTripleSpitterFiresThreeSingleShotsAndExplodesWhenKilled)
{
    RoutineWorld world(103);
    Entity_NPC* npc = world.SpawnAwake(277, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(12, 4);
    // Puts the spitter straight into its attack, with state, frame count and animation set
    // together, instead of waiting for it to line up.
    npc->State = 8;
    npc->StateFrame = 0;
    npc->GetSprite().Play("AttackHori", true);
    size_t shots = 0;
    for (int frame = 0; frame < 120 && npc->State == 8; ++frame)
    {
        // The sprite goes first, so that the routine and the count below both see the \"Shoot\"
        // event of the same frame. As the world is not stepped, the shots stay in the room to be
        // counted afterwards.
        npc->GetSprite().Update();
        AI_Type226(*npc);
        shots += npc->GetSprite().IsEventTriggered("Shoot") ? 1u : 0u;
    }
    EXPECT_EQ(shots, 3u);
    EXPECT_EQ(world.Living(9).size(), 3u);
    EXPECT_EQ(world.CountSounds(249), 3u);
    EXPECT_EQ(npc->State, 4);
    for (Entity* shot : world.Living(9))
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.5f);

    npc->Die();
    AI_Type226(*npc);
    EXPECT_EQ(world.Living(1000, 18).size(), 1u) << "the crater stays";
    EXPECT_EQ(world.Living(1000, 1).size(), 1u);
}

TEST(PuffWalkerTest, TheTurningWalkerComesBackOnceAsASpitterOrBurstsIntoFlies)
{
    int cameBack = 0;
    int burst = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnAwake(226, 1, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->Die();
        AI_Type226(*npc);
        // The type tells the outcome, since the same entity is changed in place. A walker that
        // comes back has full health and is no longer dead; its second death, now as a 227, must
        // be final.
        if (npc->Type == 227)
        {
            cameBack += 1;
            EXPECT_FALSE(npc->IsDead());
            EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints);
            EXPECT_EQ(world.CountSounds(115), 1u);
            npc->Die();
            AI_Type226(*npc);
            EXPECT_TRUE(npc->IsDead()) << "a spitter that dies stays dead";
        }
        else
        {
            burst += 1;
            const size_t flies = world.Living(18, 0).size();
            EXPECT_GE(flies, 1u);
            EXPECT_LE(flies, 2u);
            for (Entity* fly : world.Living(18, 0))
                EXPECT_NEAR(fly->Velocity.Length(), 2.0f, 1e-3f);
        }
    }
    // Ten seeds have to show both outcomes, or one of the two branches above would have gone
    // unchecked.
    EXPECT_GT(cameBack, 0);
    EXPECT_GT(burst, 0);
}

TEST(PuffWalkerTest, TheWoundedWalkerSpeedsUpAndSlidesMoreAsItWeakens)
{
    const struct
    {
        float Health;
        // The value is flat at 0.8 from 90 health up and at 0.95 from 40 down. Halfway between, at
        // 65, it is the mean of the two, 0.875.
        float Friction;
    } cases[] = {{100.0f, 0.8f}, {90.0f, 0.8f}, {65.0f, 0.875f}, {40.0f, 0.95f}, {10.0f, 0.95f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(104);
        Entity_NPC* npc = world.SpawnAwake(226, 2, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->MaxHitPoints = 100.0f;
        npc->HitPoints = c.Health;
        npc->Friction = 1.0f;
        AI_Type226(*npc);
        EXPECT_NEAR(npc->Friction, c.Friction, 1e-4f) << c.Health;
    }
}

// Any mark a monster left on the cells between them blocks the straight chase: the walker then
// takes the grid path instead.
TEST(PuffWalkerTest, TheWoundedWalkerChasesStraightOnlyOverUnmarkedCells)
{
    for (const auto& [mark, straight] : {std::pair{0, true}, std::pair{1, false}})
    {
        RoutineWorld world(106);
        Entity_NPC* npc = world.SpawnAwake(226, 2, CellCentre(3, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = CellCentre(11, 4);
        // A cell index is the column plus 15 times the row, so this marks cells 64 to 70. The
        // walker's own cell 63 and the player's cell 71 are left alone.
        for (int column = 4; column <= 10; ++column)
            ASSERT_TRUE(world.GetRoom().SetGridPath(column + 4 * 15, mark));
        npc->Velocity = Vector2();
        AI_Type226(*npc);
        // From a standstill, one call of the straight chase gives exactly 0.65 toward the player
        // and nothing sideways. Any other velocity counts as the grid path.
        const bool chasedStraight = std::fabs(npc->Velocity.X - 0.65f) < 1e-4f && std::fabs(npc->Velocity.Y) < 1e-4f;
        EXPECT_EQ(chasedStraight, straight) << "mark " << mark << ": " << npc->Velocity.X << "," << npc->Velocity.Y;
    }
}

TEST(PuffWalkerTest, TheWoundedWalkerLosesOneHitPointEveryThirtyFrames)
{
    RoutineWorld world(105);
    Entity_NPC* npc = world.SpawnAwake(226, 2, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->MaxHitPoints = 100.0f;
    npc->HitPoints = 100.0f;
    world.Player().Position = CellCentre(14, 8);
    world.Step(90);
    // Ninety frames at one point per thirty cost 3. The tolerance allows one loss more or fewer,
    // depending on where the count stands at the start.
    EXPECT_NEAR(npc->HitPoints, 97.0f, 1.01f);
    EXPECT_LT(npc->HitPoints, 99.5f);
}

TEST(PuffWalkerTest, ThePuffWalkerChasesAndLeavesPuffs)
{
    RoutineWorld world(106);
    Entity_NPC* npc = world.SpawnAwake(226, 0, CellCentre(3, 4));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = CellCentre(12, 4);
    const float before = npc->Position.X;
    world.Step(30);
    EXPECT_GT(npc->Position.X, before + 10.0f);
    EXPECT_FALSE(world.Living(1000, 22).empty());
}

} // namespace
