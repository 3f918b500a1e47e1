/*
 * Checks the hoppers that share AI_Type29: types 29, 34, 54, 86, 246 and 305. Their common path is
 * idle in state 3, where a target cell is chosen and tested, then a hop in state 4 and back to
 * idle; shooters go to 8 instead when the player is in sight, and the leaping kind rises in 6 and
 * comes down in 7. Tests that time an event read State and StateFrame before Update, since the
 * update may change both. ShotsSinceLastLook is called after every update to find out on which
 * frame shots appear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Cells are numbered row by row, 15 to a row, so column 4 of row 4 is 64. The helper returns void
// because ASSERT_TRUE requires it; a failure there leaves only this helper.
void BlockCell(RoutineWorld& world, int column, int row)
{
    ASSERT_TRUE(world.GetRoom().SpawnGridEntity(column + row * 15, GridEntityType::Rock, 0, 1, 0));
}

// The velocities of the shots that appeared since the last look.
std::vector<Vector2> ShotsSinceLastLook(RoutineWorld& world, std::vector<Entity*>& seen)
{
    // Shots are told apart by pointer, and new ones are added to the caller's list. The same list
    // must be passed on every look of one test, or old shots would be reported again.
    std::vector<Vector2> fresh;
    for (Entity* shot : world.Living(9))
    {
        bool known = false;
        for (Entity* old : seen)
            known = known || old == shot;
        if (!known)
        {
            seen.push_back(shot);
            fresh.push_back(shot->Velocity);
        }
    }
    return fresh;
}

TEST(CellHopperRoutineTest, AHopAimsAtThePlayersCellWithinReachElseGoesAnyWay95Far)
{
    // The plain hopper has no hop reach of its own: its aim reaches 130.
    const struct
    {
        float Distance;
        bool Aimed;
    } cases[] = {{40.0f, true}, {129.0f, true}, {131.0f, false}, {300.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        const Vector2 start = CellCentre(2, 4);
        world.Player().Position = start + Vector2(c.Distance, 0.0f);
        Entity_NPC* hopper = world.SpawnAwake(29, 0, start);
        ASSERT_NE(hopper, nullptr);
        hopper->Update();
        ASSERT_EQ(hopper->State, 4) << c.Distance << ": open floor everywhere, so it hops at once";
        // Turns the player's X into a column, with cells 40 wide whose edges lie at 20 plus
        // multiples of 40. At distance 129 he stands three columns on, in column 5, so the hop
        // aims at 120 from the start and not at 129.
        const Vector2 playerCell = CellCentre(static_cast<int>((start.X + c.Distance - 20.0f) / 40.0f), 4);
        const float reach = (hopper->TargetPosition - start).Length();
        if (c.Aimed)
        {
            EXPECT_NEAR(hopper->TargetPosition.X, playerCell.X, 1e-3f) << c.Distance;
            EXPECT_NEAR(hopper->TargetPosition.Y, playerCell.Y, 1e-3f) << c.Distance;
        }
        else
        {
            // A point 95 away, moved to the centre of its cell (at most 20 along each axis).
            EXPECT_GE(reach, 95.0f - 29.0f) << c.Distance;
            // 29 is half the diagonal of a cell, 20 times the root of 2 or about 28.3, rounded up.
            // The reach therefore lies between 66 and 124.
            EXPECT_LE(reach, 95.0f + 29.0f) << c.Distance;
        }
    }
}

TEST(CellHopperRoutineTest, TheGlowingHopperLeadsAMovingPlayerByFiveFramesOfItsSpeed)
{
    // The run at speed 0 is the baseline; at 16 the lead is 5 * 16 = 80, which moves the expected
    // target two whole cells on.
    for (const float speed : {0.0f, 16.0f})
    {
        RoutineWorld world(18);
        const Vector2 start = CellCentre(2, 4);
        world.Player().Position = CellCentre(4, 4);
        world.Player().Velocity = Vector2(speed, 0.0f);
        Entity_NPC* hopper = world.SpawnAwake(54, 0, start);
        ASSERT_NE(hopper, nullptr);
        hopper->Update();
        ASSERT_EQ(hopper->State, 4) << speed;
        // Its own reach adds at most 50 / 200 of the 80 between them.
        const float expected = CellCentre(4, 4).X + 5.0f * speed;
        // The lower bound allows 20 for moving the target to its cell centre. The upper one adds
        // another 20 for the hopper's own reach, 50 / 200 of 80.
        EXPECT_GE(hopper->TargetPosition.X, expected - 20.0f) << speed;
        EXPECT_LE(hopper->TargetPosition.X, expected + 40.0f) << speed;
    }
}

TEST(CellHopperRoutineTest, ABlockedLandingCellStartsNoHopUntilItIsFree)
{
    RoutineWorld world(8);
    const Vector2 start = CellCentre(2, 4);
    world.Player().Position = CellCentre(4, 4);
    // The rock is on the player's own cell, so the aim is within reach and only the landing cell
    // stands in the way.
    BlockCell(world, 4, 4);
    Entity_NPC* hopper = world.SpawnAwake(29, 0, start);
    ASSERT_NE(hopper, nullptr);
    for (int frame = 0; frame < 5; ++frame)
    {
        hopper->Update();
        EXPECT_EQ(hopper->State, 3) << "frame " << frame;
        // A zero target means that none is chosen. A refused cell must not be left there, or the
        // hopper would hold on to a place it cannot land on.
        EXPECT_EQ(hopper->TargetPosition, Vector2()) << "frame " << frame;
    }
    // One row down is a free cell, about 89 from the hopper and so still within its aim of 130.
    // The very next update has to hop there.
    world.Player().Position = CellCentre(4, 5);
    hopper->Update();
    EXPECT_EQ(hopper->State, 4) << "the test is repeated every frame";
    EXPECT_NEAR(hopper->TargetPosition.X, CellCentre(4, 5).X, 1e-3f);
    EXPECT_NEAR(hopper->TargetPosition.Y, CellCentre(4, 5).Y, 1e-3f);
}

TEST(CellHopperRoutineTest, TheRangingHopperIdlesFifteenFramesBetweenHops)
{
    RoutineWorld world(9);
    world.Player().Position = CellCentre(6, 4);
    Entity_NPC* hopper = world.SpawnAwake(29, 1, CellCentre(2, 4));
    ASSERT_NE(hopper, nullptr);
    ASSERT_EQ(hopper->State, 3);
    // Minus one stands for no hop yet and keeps the loop going, so a hop on frame 0 would still be
    // told apart.
    int firstHop = -1;
    for (int frame = 0; frame < 20 && firstHop < 0; ++frame)
    {
        hopper->Update();
        if (hopper->State == 4)
            firstHop = frame;
    }
    EXPECT_EQ(firstHop, 15) << "StateFrame 0 to 14 wait, 15 hops";
}

TEST(CellHopperRoutineTest, AHopLandsOnItsCellAndThudsOnFrame19)
{
    RoutineWorld world(10);
    world.Player().Position = CellCentre(4, 4);
    Entity_NPC* hopper = world.SpawnAwake(29, 0, CellCentre(2, 4));
    ASSERT_NE(hopper, nullptr);
    world.Player().Position = CellCentre(4, 4);
    int back = -1;
    int thudFrame = -1;
    for (int frame = 0; frame < 80 && back < 0; ++frame)
    {
        const size_t before = world.CountSounds(69);
        // Read before the update, so the frame noted for the thud or the end of the hop is the one
        // the routine worked on.
        const int stateFrame = hopper->StateFrame;
        const bool hopping = hopper->State == 4;
        hopper->Update();
        if (world.CountSounds(69) > before)
        {
            EXPECT_TRUE(hopping);
            thudFrame = stateFrame;
        }
        if (hopping && hopper->State == 3)
            back = stateFrame;
    }
    EXPECT_EQ(thudFrame, 19);
    EXPECT_GT(back, 25) << "no hop ends before its 26th frame";
    EXPECT_LT((hopper->Position - CellCentre(4, 4)).Length(), 10.0f) << "it ends within 10 of the cell centre";
}

TEST(CellHopperRoutineTest, AHitFlaggedTwoTurnsThePlainHopperGlowingAtTheSameHealthFraction)
{
    // Bit 0x2 changes type 29 variant 0 into 54 and does no harm to 54 itself. Variant 1 takes the
    // same hit as plain damage, and without the bit both types are hurt.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        uint32_t Flags;
        int32_t TypeAfter;
        bool Hurt;
    } cases[] = {
        {29, 0, 0x2, 54, false}, {29, 0, 0x0, 29, true}, {54, 0, 0x2, 54, false},
        {54, 0, 0x1, 54, true},  {29, 1, 0x2, 29, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        world.Player().Position = CellCentre(12, 7);
        Entity_NPC* hopper = world.SpawnAwake(c.Type, c.Variant, CellCentre(2, 2));
        ASSERT_NE(hopper, nullptr);
        // A health of 6 out of 8 gives a fraction of 0.75. The fraction is compared because the
        // new type may have another maximum; the hit of 2 must not show in it.
        hopper->MaxHitPoints = 8.0f;
        hopper->HitPoints = 6.0f;
        hopper->TakeDamage(2.0f, c.Flags, EntityRef(), 0);
        hopper->Update();
        EXPECT_EQ(hopper->Type, c.TypeAfter) << c.Type << "." << c.Variant << " flags " << c.Flags;
        if (c.Hurt)
        {
            EXPECT_LT(hopper->HitPoints, 6.0f) << c.Type << "." << c.Variant << " flags " << c.Flags;
        }
        else
        {
            EXPECT_NEAR(hopper->HitPoints / hopper->MaxHitPoints, 0.75f, 1e-5f)
                << c.Type << "." << c.Variant << " flags " << c.Flags;
        }
    }
}

TEST(CellHopperRoutineTest, ShootersFireWhenThePlayerIsInSightWithin200)
{
    // The distances lie on either side of the limit of 200. In the row with the rock the player is
    // near enough, but the rock at 80 stands on the straight line to him at 120.
    const struct
    {
        int32_t Type;
        float Distance;
        bool Rock;
        bool Shoots;
        int32_t Delay;
        size_t Shots;
    } cases[] = {
        {86, 190.0f, false, true, 7, 2},   {86, 205.0f, false, false, 0, 0}, {86, 120.0f, true, false, 0, 0},
        {305, 190.0f, false, true, 10, 5}, {305, 205.0f, false, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(12);
        const Vector2 start = CellCentre(2, 4);
        world.Player().Position = start + Vector2(c.Distance, 0.0f);
        if (c.Rock)
            BlockCell(world, 4, 4);
        Entity_NPC* hopper = world.SpawnAwake(c.Type, 0, start);
        ASSERT_NE(hopper, nullptr);
        // Cleared so that the first idle frame already tests for a shot; with a value above zero
        // that frame would only count down.
        hopper->ProjectileCooldown = 0;
        hopper->Update();
        EXPECT_EQ(hopper->State == 8, c.Shoots) << c.Type << " at " << c.Distance;
        if (!c.Shoots)
            continue;
        EXPECT_EQ(hopper->ProjectileCooldown, 2);
        std::vector<Entity*> seen;
        int shotFrame = -1;
        std::vector<Vector2> shots;
        for (int frame = 1; frame <= 30 && hopper->State == 8; ++frame)
        {
            // Held in place so that the line to the player stays level; the speeds checked below
            // depend on that direction.
            hopper->Position = start;
            hopper->Update();
            std::vector<Vector2> fresh = ShotsSinceLastLook(world, seen);
            // Only the first frame with new shots is kept, so the number compared is that of one
            // volley.
            if (!fresh.empty() && shotFrame < 0)
            {
                shotFrame = frame;
                shots = fresh;
            }
        }
        // The frame that begins the shot already counts the delay down once.
        EXPECT_EQ(shotFrame, c.Delay - 1) << c.Type;
        EXPECT_EQ(shots.size(), c.Shots) << c.Type;
        EXPECT_EQ(world.CountSounds(178), 1u) << c.Type;
        if (c.Type == 86 && shots.size() == 2)
        {
            // A pair at 7 either side of the aim.
            for (const Vector2& shot : shots)
            {
                EXPECT_NEAR(shot.Length(), 7.0f, 1e-2f);
                // The aim is along X, so 0.961 is the cosine of the angle to either side, about 16
                // degrees. Each shot keeps about 6.73 of its speed of 7 in X, and the Y parts
                // cancel out.
                EXPECT_NEAR(shot.X, 7.0f * 0.961f, 1e-2f);
            }
            EXPECT_NEAR(shots[0].Y + shots[1].Y, 0.0f, 1e-3f);
        }
        EXPECT_NE(hopper->State, 8) << c.Type << ": the shot state ends";
    }
}

TEST(CellHopperRoutineTest, AShooterThatHasJustShotWaitsTwoIdleFramesBeforeTheNextTest)
{
    RoutineWorld world(13);
    const Vector2 start = CellCentre(2, 4);
    world.Player().Position = start + Vector2(100.0f, 0.0f);
    Entity_NPC* hopper = world.SpawnAwake(86, 0, start);
    ASSERT_NE(hopper, nullptr);
    // The player is in range and in sight all along, so the cooldown alone holds back the shot: 2
    // becomes 1, then 0, and the third update fires.
    hopper->ProjectileCooldown = 2;
    hopper->Update();
    EXPECT_EQ(hopper->ProjectileCooldown, 1);
    EXPECT_NE(hopper->State, 8);
    // An idle frame that does not shoot may start a hop instead. State and target are put back so
    // that the next update is an idle frame again.
    hopper->State = 3;
    hopper->TargetPosition = Vector2();
    hopper->Update();
    EXPECT_EQ(hopper->ProjectileCooldown, 0);
    EXPECT_NE(hopper->State, 8);
    hopper->State = 3;
    hopper->TargetPosition = Vector2();
    hopper->Update();
    EXPECT_EQ(hopper->State, 8) << "the third idle frame tests and shoots";
}

TEST(CellHopperRoutineTest, TheShadeHopperFiresTwoOppositeShotsOnItsFourthFrame)
{
    RoutineWorld world(14);
    const Vector2 start = CellCentre(2, 4);
    world.Player().Position = start + Vector2(0.0f, 80.0f);
    Entity_NPC* hopper = world.SpawnAwake(246, 0, start);
    ASSERT_NE(hopper, nullptr);
    // Starts the shot state directly, without the idle test that normally leads to it.
    hopper->State = 8;
    hopper->StateFrame = 0;
    std::vector<Entity*> seen;
    for (int frame = 0; frame <= 11; ++frame)
    {
        hopper->Position = start;
        const int stateFrame = hopper->StateFrame;
        hopper->Update();
        const std::vector<Vector2> fresh = ShotsSinceLastLook(world, seen);
        // Shots on any other frame are an error, so every look but the one for StateFrame 4 has to
        // come back empty.
        if (stateFrame != 4)
        {
            EXPECT_TRUE(fresh.empty()) << "frame " << stateFrame;
            continue;
        }
        ASSERT_EQ(fresh.size(), 2u);
        // Opposite shots cancel out in both axes. The player is straight below, so the whole speed
        // of 7 is in Y; its sign is dropped because either shot may come first.
        EXPECT_NEAR(fresh[0].X + fresh[1].X, 0.0f, 1e-3f);
        EXPECT_NEAR(fresh[0].Y + fresh[1].Y, 0.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(fresh[0].Y), 7.0f, 1e-3f);
    }
    EXPECT_EQ(hopper->State, 3) << "back to idle after frame 10";
}

TEST(CellHopperRoutineTest, TheLeapingHopperComesDownWithACrossOfShotsAndALoudThud)
{
    RoutineWorld world(15);
    const Vector2 start = CellCentre(2, 4);
    world.Player().Position = CellCentre(8, 4);
    Entity_NPC* hopper = world.SpawnAwake(34, 0, start);
    ASSERT_NE(hopper, nullptr);
    // Enters the leap at its start with the landing spot already chosen, which skips the idle
    // frames and the choice of a target.
    hopper->State = 6;
    hopper->StateFrame = 0;
    hopper->V1.X = 0.0f;
    hopper->TargetPosition = CellCentre(8, 4);
    std::vector<Entity*> seen;
    int down = -1;
    int volleyFrame = -1;
    size_t volley = 0;
    bool landed = false;
    for (int frame = 0; frame < 80 && !landed; ++frame)
    {
        const int state = hopper->State;
        const int stateFrame = hopper->StateFrame;
        hopper->Update();
        // Both changes are found by comparing the state before and after the update: 6 to 7 is the
        // turn downwards, and leaving 7 is the landing that ends the loop.
        if (state == 6 && hopper->State == 7)
            down = stateFrame;
        landed = state == 7 && hopper->State != 7;
        const std::vector<Vector2> fresh = ShotsSinceLastLook(world, seen);
        if (!fresh.empty())
        {
            volleyFrame = stateFrame;
            volley = fresh.size();
            for (const Vector2& v : fresh)
                EXPECT_NEAR(v.Length(), 9.0f, 1e-3f);
        }
    }
    EXPECT_EQ(down, 13) << "up for frames 0 to 12";
    EXPECT_EQ(volleyFrame, 19);
    EXPECT_EQ(volley, 4u) << "mode 6: one shot each way along the axes";
    ASSERT_EQ(world.CountSounds(69), 1u);
    for (const auto& sound : world.Sounds)
    {
        if (sound.Id == 69)
        {
            EXPECT_FLOAT_EQ(sound.Volume, 2.0f);
        }
    }
    // The growing lerp, applied every airborne frame, brings it down on the spot it leapt at.
    EXPECT_NEAR(hopper->Position.X, CellCentre(8, 4).X, 5.0f);
    EXPECT_NEAR(hopper->Position.Y, CellCentre(8, 4).Y, 5.0f);
}

TEST(CellHopperRoutineTest, TheFallenShadeHopperLiesDeadWhileItsParentLivesThenFades)
{
    RoutineWorld world(16);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* parent = world.SpawnAwake(26, 0, CellCentre(10, 2));
    Entity_NPC* hopper = world.SpawnAwake(246, 1, CellCentre(3, 3));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(hopper, nullptr);
    hopper->SetParent(parent);
    hopper->MaxHitPoints = 10.0f;
    hopper->HitPoints = 0.0f;
    // Death is only the start here: the routine has to take it back on its next pass and leave the
    // hopper lying in state 16 with full health. It is called directly so that each step is
    // exactly one pass.
    hopper->Die();
    AI_Type29(*hopper);
    EXPECT_FALSE(hopper->IsDead());
    EXPECT_EQ(hopper->State, 16);
    EXPECT_FLOAT_EQ(hopper->HitPoints, 10.0f);
    EXPECT_TRUE(hopper->IsInvincible());
    // While it lies there, the cell below it carries a path value of 500 in the grid.
    EXPECT_EQ(world.Grid().GetGridPath(world.Grid().GetGridIndex(hopper->Position)), 500);
    AI_Type29(*hopper);
    EXPECT_TRUE(hopper->Exists()) << "it waits while the parent lives";
    EXPECT_EQ(hopper->State, 16);
    // Taking away the parent is all that changes between the pass that waits and the one that
    // removes the hopper.
    hopper->SetParent(nullptr);
    // Counted just before the last pass, so effects of this kind that were there earlier do not
    // matter.
    const size_t poofsBefore = world.Living(1000, 15).size();
    AI_Type29(*hopper);
    EXPECT_FALSE(hopper->Exists()) << "without a parent it goes";
    EXPECT_EQ(world.Living(1000, 15).size(), poofsBefore + 1);
}

TEST(CellHopperRoutineTest, TheFallenShadeHopperGetsUpWhenItsRegenEnds)
{
    RoutineWorld world(17);
    world.Player().Position = CellCentre(12, 7);
    Entity_NPC* hopper = world.SpawnAwake(246, 1, CellCentre(3, 3));
    ASSERT_NE(hopper, nullptr);
    hopper->State = 2;
    // Set by hand because the test skips the fall, which would have made it invincible; getting up
    // has to clear it again.
    hopper->SetInvincible(true);
    int frames = 0;
    while (hopper->State == 2 && frames < 100)
    {
        hopper->Update();
        ++frames;
    }
    EXPECT_EQ(hopper->State, 3);
    EXPECT_FALSE(hopper->IsInvincible());
    EXPECT_GT(frames, 1) << "the whole \"Regen\" plays first";
}

} // namespace
