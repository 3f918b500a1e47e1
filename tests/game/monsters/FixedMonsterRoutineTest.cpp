/*
 * Puts single monsters into a small seeded RoutineWorld and checks what their routines leave
 * behind: heading, state, target cell, hit points, shots and beams. Each case builds its own
 * world, arranges player, rocks or pressure plates, and spawns the monster with SpawnAwake. Time
 * then passes either through world.Step, which runs the whole room, or through a direct call of an
 * AI_Type routine, when the arithmetic of one call matters. Plates are set before the spawn,
 * because some checks read the monster straight after it, before a step has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// The grid index is column + row * 15, so column 5 in row 5 is 80. ASSERT_TRUE returns from this
// helper alone: a failed spawn marks the test as failed, but the caller runs on.
void PlaceRock(RoutineWorld& world, int column, int row)
{
    ASSERT_TRUE(world.GetRoom().SpawnGridEntity(column + row * 15, GridEntityType::Rock, 0, 1, 0));
}

TEST(FixedMonsterRoutineTest, TheSpikedRollerStartsWithTheHeadingOfItsSubtype)
{
    // Subtypes 1 to 4 give 4 - subtype, so 1 gives 3 and 4 gives 0. Subtype 9 lies outside that
    // rule and falls back to 0.
    const struct
    {
        int32_t SubType;
        int32_t Heading;
    } cases[] = {{1, 3}, {2, 2}, {3, 1}, {4, 0}, {9, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(1);
        Entity_NPC* roller = world.SpawnAwake(218, 0, CellCentre(5, 4), c.SubType);
        ASSERT_NE(roller, nullptr);
        // Read with no step in between, so the heading has to be set by the time SpawnAwake
        // returns.
        EXPECT_EQ(roller->I1, c.Heading) << "subtype " << c.SubType;
        EXPECT_TRUE(roller->IsInvincible());
    }
}

TEST(FixedMonsterRoutineTest, ARollerKeepsTheWallOnItsRight)
{
    RoutineWorld world(2);
    world.Player().Position = CellCentre(12, 7);
    PlaceRock(world, 5, 5);
    Entity_NPC* roller = world.SpawnAwake(40, 0, CellCentre(5, 4));
    ASSERT_NE(roller, nullptr);
    // The first blocked neighbour is below: heading down, then blocked ahead, so it turns left.
    world.Step();
    // In this numbering 1 points along +X, which is why the cell checked after the next step is
    // (6, 4), one column on from (5, 4).
    EXPECT_EQ(roller->I1, 1) << "turned to the right of the screen, the rock on its right";
    world.Step();
    EXPECT_EQ(roller->TargetPosition, CellCentre(6, 4)) << "rolls along the rock";
}

TEST(FixedMonsterRoutineTest, TheAnchorShrugsOffOutsideBlasts)
{
    // With bit 0x4 set, the hit still counts when the source type is 1, when the spawner type is 1
    // or 3, or when bit 0x1000 is set too. The 0x5 row shows that another bit beside 0x4 does not
    // lift the protection, and the 0x0 row that damage without 0x4 goes through.
    const struct
    {
        uint32_t Flags;
        int32_t SourceType;
        int32_t SpawnerType;
        bool Hurts;
    } cases[] = {
        {0x4, 9, 30, false}, {0x4, 1, 0, true},   {0x4, 4, 1, true},  {0x4, 2, 3, true},
        {0x1004, 9, 0, true}, {0x0, 9, 30, true}, {0x5, 1000, 0, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* anchor = world.SpawnAwake(30, 0, Vector2(200, 200));
        ASSERT_NE(anchor, nullptr);
        EXPECT_FLOAT_EQ(anchor->HitPoints, 7.0f);
        anchor->MaxHitPoints = 7.0f;
        EntityRef source;
        source.Type = c.SourceType;
        source.SpawnerType = c.SpawnerType;
        anchor->TakeDamage(2.0f, c.Flags, source, 0);
        // The hit is judged after an update, not straight after TakeDamage. A hit of 2 leaves 5 of
        // 7, and the check asks for less than 7, so a little regrowth in the same frame would not
        // hide it.
        anchor->Update();
        EXPECT_EQ(anchor->HitPoints < 7.0f, c.Hurts) << "flags " << c.Flags << " from " << c.SourceType;
    }
}

TEST(FixedMonsterRoutineTest, TheAnchorRegrowsFasterAndFaster)
{
    RoutineWorld world(4);
    Entity_NPC* anchor = world.SpawnAwake(30, 0, Vector2(200, 200));
    ASSERT_NE(anchor, nullptr);
    anchor->MaxHitPoints = 7.0f;
    anchor->HitPoints = 3.0f;
    // V1.X is the regrowth rate. Each call first heals by 1.2 times the old rate and then raises
    // the rate to (rate + 0.02) * 0.9. From 0 the first call therefore heals nothing and leaves
    // 0.018.
    anchor->V1.X = 0.0f;
    AI_Type30(*anchor);
    EXPECT_FLOAT_EQ(anchor->HitPoints, 3.0f) << "the first frame after a hit adds nothing";
    EXPECT_NEAR(anchor->V1.X, 0.018f, 1e-6f);
    AI_Type30(*anchor);
    // The second call heals 1.2 * 0.018 = 0.0216, giving 3.0216, and the rate becomes 0.038 * 0.9
    // = 0.0342. Swapping the two steps would make the first call heal already.
    EXPECT_NEAR(anchor->HitPoints, 3.0f + 1.2f * 0.018f, 1e-5f);
    EXPECT_NEAR(anchor->V1.X, (0.018f + 0.02f) * 0.9f, 1e-6f);
    EXPECT_EQ(anchor->State, 3) << "held resting while it regrows";
    anchor->Position = anchor->TargetPosition + Vector2(30, 0);
    AI_Type30(*anchor);
    // The velocity is the whole gap, target minus position: standing 30 to the right gives -30 on
    // X. The direct call lets it be read before a room step moves the anchor.
    EXPECT_EQ(anchor->Velocity, Vector2(-30, 0)) << "pulled back to its anchor";
}

TEST(FixedMonsterRoutineTest, TheThrownSpiderLandsOnAFreeCell)
{
    RoutineWorld world(5);
    Entity_NPC* anchor = world.SpawnAwake(30, 2, CellCentre(4, 4));
    ASSERT_NE(anchor, nullptr);
    // Anchor in column 4 and player in column 8 put the midpoint in column 6, in the middle of the
    // rocks at 5 to 7.
    world.Player().Position = CellCentre(8, 4);
    // The midpoint's cell and its neighbours are rock.
    for (int column = 5; column <= 7; ++column)
        PlaceRock(world, column, 4);
    for (int frame = 0; frame < 600 && world.Living(85).empty(); ++frame)
    {
        // Turns state 3 into 8 before each step, so the attack does not have to wait for the
        // anchor to leave its rest. The other states run on untouched.
        anchor->State = anchor->State == 3 ? 8 : anchor->State;
        world.Step();
    }
    const std::vector<Entity*> spiders = world.Living(85);
    ASSERT_FALSE(spiders.empty()) << "the attack threw a spider";
    const auto* spider = dynamic_cast<const Entity_NPC*>(spiders[0]);
    // The spider's target is looked up rather than its position, so the landing cell can be judged
    // while it is still on its way there.
    const int cell = world.Grid().GetGridIndex(spider->TargetPosition);
    EXPECT_EQ(world.Grid().GetGridCollision(cell), GridCollisionClass::None) << "never onto a rock";
}

TEST(FixedMonsterRoutineTest, TheEyedBlockFiresEveryTwentyFramesOneWay)
{
    // Subtypes 0 to 3 go round from left through up and right to down; Y grows downward, as rows
    // do.
    const struct
    {
        int32_t SubType;
        Vector2 Direction;
    } cases[] = {{0, {-1, 0}}, {1, {0, -1}}, {2, {1, 0}}, {3, {0, 1}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6);
        Entity_NPC* block = world.SpawnAwake(202, 0, CellCentre(7, 4), c.SubType);
        ASSERT_NE(block, nullptr);
        world.Step(60);
        const std::vector<Entity*> shots = world.Living(9);
        // One shot every 20 frames makes three in 60. The bounds of 2 and 4 allow for when the
        // first one falls.
        ASSERT_GE(shots.size(), 2u) << "subtype " << c.SubType;
        ASSERT_LE(shots.size(), 4u) << "subtype " << c.SubType;
        const Vector2 heading = shots[0]->Velocity.Normalized();
        EXPECT_NEAR(heading.X, c.Direction.X, 1e-3f) << "subtype " << c.SubType;
        EXPECT_NEAR(heading.Y, c.Direction.Y, 1e-3f) << "subtype " << c.SubType;
    }
}

TEST(FixedMonsterRoutineTest, PressedPlatesKeepTheBlockClosed)
{
    for (const int32_t variant : {0, 10, 11})
    {
        RoutineWorld world(7);
        world.Descriptor().SetPressurePlatesTriggered(true);
        Entity_NPC* block = world.SpawnAwake(202, variant, CellCentre(7, 4));
        ASSERT_NE(block, nullptr);
        // Checked before the first step: the block must already come out of its spawn closed when
        // the plates are down.
        EXPECT_EQ(block->State, 16) << "variant " << variant;
        // For variant 0, 90 frames span four firing intervals of 20, so a block that was still
        // open would have shown a shot.
        world.Step(90);
        EXPECT_TRUE(world.Living(9).empty()) << "variant " << variant;
    }
}

TEST(FixedMonsterRoutineTest, TheSweepingTurretTurnsOnceIn180Frames)
{
    RoutineWorld world(8);
    Entity_NPC* turret = world.SpawnAwake(201, 0, CellCentre(7, 4));
    Entity_NPC* other = world.SpawnAwake(77, 0, CellCentre(1, 1));
    ASSERT_TRUE(turret != nullptr && other != nullptr);
    // One step first, so that the starting angle is taken from a turret that is already running.
    world.Step();
    const float start = turret->V1.X;
    world.Step(180);
    // V1.X is in degrees, and a full turn in 180 frames is 2 degrees a frame on average. The fmod
    // makes the check hold whether the routine lets the angle grow past 360 or folds it back
    // itself.
    EXPECT_NEAR(std::fmod(turret->V1.X, 360.0f), start, 1e-3f);
    EXPECT_EQ(turret->State, 4);
    // Its beams last two frames; a new one follows within a few.
    bool beamOut = false;
    for (int frame = 0; frame < 20 && !beamOut; ++frame)
    {
        // The child is read before the step, so a beam already out when the loop begins counts as
        // well.
        beamOut = turret->GetChild() != nullptr;
        world.Step();
    }
    EXPECT_TRUE(beamOut) << "a beam is out";
}

TEST(FixedMonsterRoutineTest, AHazardDeadInItsLayoutCellIsNotPlacedAgain)
{
    // A cell of -1 stands for a hazard that came from no layout cell; its death must leave no
    // mark.
    const struct
    {
        int32_t Type;
        int32_t Cell;
        bool Spent;
    } cases[] = {{218, 20, true}, {202, 21, true}, {218, -1, false}, {202, -1, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(9);
        Entity_NPC* hazard = world.SpawnAwake(c.Type, 0, CellCentre(6, 4));
        ASSERT_NE(hazard, nullptr);
        hazard->SpawnGridIndex = c.Cell;
        // Cleared after the spawn, so that a bit found later can be put down to the death.
        world.Descriptor().ConsumedSpawns.reset();
        hazard->Die();
        // Type 218 shares the roller routine AI_Type40, while 202 has one of its own.
        if (c.Type == 218)
            AI_Type40(*hazard);
        else
            AI_Type202(*hazard);
        EXPECT_EQ(world.Descriptor().ConsumedSpawns.any(), c.Spent) << c.Type << " from cell " << c.Cell;
        // Keeps -1 away from test(): cast to size_t it becomes a huge index, and bitset::test
        // throws on one out of range.
        if (c.Spent)
        {
            EXPECT_TRUE(world.Descriptor().ConsumedSpawns.test(static_cast<size_t>(c.Cell))) << c.Type;
        }
    }
}

TEST(FixedMonsterRoutineTest, PressedPlatesStopTheSpikedRollerAndBluntIt)
{
    for (const bool pressed : {false, true})
    {
        RoutineWorld world(10);
        world.Player().Position = CellCentre(12, 7);
        world.Descriptor().SetPressurePlatesTriggered(pressed);
        Entity_NPC* roller = world.SpawnAwake(218, 0, CellCentre(6, 4));
        ASSERT_NE(roller, nullptr);
        world.Step(45);
        // Harmful contact is expected exactly when the plates are up, so both rows check the same
        // line with opposite results.
        EXPECT_EQ(roller->CollisionDamage > 0.0f, !pressed) << "pressed " << pressed;
        if (pressed)
        {
            EXPECT_EQ(roller->GetGridCollisionClass(), EntityGridCollisionClass::Ground) << "a body on the ground";
        }
        // A zero Vector2 means that no cell is chosen; the free roller must have picked one within
        // the 45 steps.
        EXPECT_EQ(roller->TargetPosition == Vector2(), pressed) << "a pressed roller picks no cell";
    }
}

TEST(FixedMonsterRoutineTest, ARollerHeldInPlaceGivesItsCellUpAfterAboutEightFrames)
{
    RoutineWorld world(11);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* roller = world.SpawnAwake(40, 0, CellCentre(7, 4));
    ASSERT_NE(roller, nullptr);
    // Picking a cell may take a few calls, so up to five are allowed. The routine is called
    // directly, and no room step moves the roller meanwhile.
    for (int frame = 0; frame < 5 && roller->TargetPosition == Vector2(); ++frame)
        AI_Type40(*roller);
    ASSERT_NE(roller->TargetPosition, Vector2()) << "it picked a cell to roll into";
    const Vector2 held = roller->Position;
    int frames = 0;
    while (frames < 30 && roller->TargetPosition != Vector2())
    {
        // Undoing position and velocity before each call makes the roller look stuck, so its
        // target stays out of reach until the routine drops it.
        roller->Position = held;
        roller->Velocity = Vector2();
        AI_Type40(*roller);
        ++frames;
    }
    // The cap of 30 on the loop turns a roller that keeps its target into a failed upper bound
    // instead of an endless test.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 10);
}

TEST(FixedMonsterRoutineTest, TheSweepingTurretsBeamIsALaserTurnedWithTheSweep)
{
    RoutineWorld world(8);
    Entity_NPC* turret = world.SpawnAwake(201, 0, CellCentre(7, 4));
    Entity_NPC* other = world.SpawnAwake(77, 0, CellCentre(1, 1));
    ASSERT_TRUE(turret != nullptr && other != nullptr);
    Entity_Laser* laser = nullptr;
    for (int frame = 0; frame < 60 && laser == nullptr; ++frame)
    {
        world.Step();
        laser = dynamic_cast<Entity_Laser*>(turret->GetChild());
    }
    ASSERT_NE(laser, nullptr) << "the child is a real beam";
    EXPECT_EQ(laser->Variant, 2);
    EXPECT_EQ(laser->GetParent(), turret);
    EXPECT_EQ(laser->PositionOffset, Vector2(0, -20));
    EXPECT_GT(laser->Timeout, 0) << "a beam of two frames, still counting";
    EXPECT_LE(laser->Timeout, 2);
    EXPECT_EQ(laser->GetGridCollisionClass(), EntityGridCollisionClass::NoPits);
    // The child is compared before the laser is read, so the loop stops once the turret has let go
    // of this beam.
    for (int frame = 0; frame < 3 && turret->GetChild() == laser; ++frame)
    {
        const float a = turret->V1.X / 57.29578f;
        // 57.29578 turns radians into degrees. Halving the cosine squashes the circle sideways: a
        // sweep of 45 gives atan2(0.707, 0.354) = 63.4, plus 90 is 153.4. At 0 and 90 the squash
        // changes nothing, and the results are 90 and 180.
        const float beam = std::atan2(std::sin(a), 0.5f * std::cos(a)) * 57.29578f + 90.0f;
        EXPECT_NEAR(laser->StartAngleDegrees, beam, 1e-3f) << "the beam follows the sweep, squashed sideways";
        world.Step();
    }
}

} // namespace
