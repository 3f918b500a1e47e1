/*
 * Drives the routines of NPC types 21, 23, 31, 55, 237 and 243 in small worlds built from fixed
 * seeds, and checks when they charge, shoot, go back to wandering and what their death leaves.
 * Each case builds its own RoutineWorld, places the player, spawns one awake worm and then either
 * waits for a state or writes State, StateFrame and the worm's working fields by hand. State 4 is
 * wandering, 8 the charge and 9 the volley. Tests that need an exact offset or spot pin the worm
 * and call its Update; those that need travel or the aftermath of a death step the whole world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Steps the worm in place for up to frames frames (its charge test runs one frame in four);
// true once it charges.
bool StepUntilCharge(Entity_NPC& worm, const Vector2& spot, int frames = 8)
{
    // State is tested before each update, so the loop stops on the very frame the charge begins,
    // with V1 and the sounds as that frame left them. The default of eight frames covers two turns
    // of the charge test.
    for (int frame = 0; frame < frames && worm.State != 8; ++frame)
    {
        // Without the pin the worm's own wandering would change its offset to the player, and
        // cases one unit apart, such as 199 and 200, would no longer tell the limits apart.
        worm.Position = spot;
        worm.Velocity = Vector2();
        worm.Update();
    }
    return worm.State == 8;
}

// The pairs of cases bracket the limits of type 23: a reach of 199 charges and 200 does not, a
// sideways offset of 19 charges and 20 does not. The charge vector lies on one axis only, so an
// offset of (100, 19) gives (1.3, 0) and the 19 is dropped.
TEST(AxisWormTest, ChargesOnlyWhenThePlayerIsLinedUpWithinReachAndInView)
{
    const struct
    {
        int32_t Type;
        Vector2 Offset;
        bool Charges;
        // Sound and ChargeVector are read only for the cases that charge; in the other rows they
        // are mere fillers.
        int32_t Sound;
        Vector2 ChargeVector;
    } cases[] = {
        {23, {160.0f, 0.0f}, true, 224, {1.3f, 0.0f}},
        {23, {199.0f, 0.0f}, true, 224, {1.3f, 0.0f}},
        {23, {200.0f, 0.0f}, false, 224, {}},
        {23, {0.0f, -120.0f}, true, 224, {0.0f, -1.3f}},
        {23, {100.0f, 19.0f}, true, 224, {1.3f, 0.0f}},
        {23, {100.0f, 20.0f}, false, 224, {}},
        // The fast worm has no reach limit.
        {55, {400.0f, 0.0f}, true, 221, {1.55f, 0.0f}},
        {55, {-240.0f, 0.0f}, true, 221, {-1.55f, 0.0f}},
        // The plain worm and the shooter never charge.
        {21, {80.0f, 0.0f}, false, 224, {}},
        {31, {80.0f, 0.0f}, false, 224, {}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(31);
        const Vector2 spot = CellCentre(3, 4);
        world.Player().Position = spot + c.Offset;
        world.Player().Velocity = Vector2();
        Entity_NPC* worm = world.SpawnAwake(c.Type, 0, spot);
        ASSERT_NE(worm, nullptr);
        const bool charged = StepUntilCharge(*worm, spot);
        EXPECT_EQ(charged, c.Charges) << "type " << c.Type << " offset " << c.Offset.X << "," << c.Offset.Y;
        // A wrong outcome has been reported by now, and V1 and the sounds mean something only
        // after a charge that was expected.
        if (!charged || !c.Charges)
            continue;
        EXPECT_NEAR(worm->V1.X, c.ChargeVector.X, 1e-4f) << "type " << c.Type;
        EXPECT_NEAR(worm->V1.Y, c.ChargeVector.Y, 1e-4f) << "type " << c.Type;
        ASSERT_EQ(world.CountSounds(c.Sound), 1u) << "type " << c.Type;
        for (const RoutineWorld::PlayedSound& sound : world.Sounds)
            if (sound.Id == c.Sound)
            {
                EXPECT_EQ(sound.Delay, 20);
            }
    }
}

TEST(AxisWormTest, NoChargeWhileConfusedFeared)
{
    RoutineWorld world(32);
    const Vector2 spot = CellCentre(3, 4);
    world.Player().Position = spot + Vector2(120.0f, 0.0f);
    Entity_NPC* worm = world.SpawnAwake(23, 0, spot);
    ASSERT_NE(worm, nullptr);
    worm->AddEntityFlags(EntityFlag::Feared);
    // An offset of 120 along the row is one at which type 23 would otherwise charge, and twelve
    // frames give it three turns of the charge test.
    EXPECT_FALSE(StepUntilCharge(*worm, spot, 12));
}

TEST(AxisWormTest, AChargeEndsAgainstAWallTheTrailWormStopsTheOthersWanderAgain)
{
    const struct
    {
        int32_t Type;
        int32_t After;
    } cases[] = {{23, 4}, {55, 4}, {237, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(33);
        world.Player().Position = CellCentre(7, 8);
        Entity_NPC* worm = world.SpawnAwake(c.Type, 0, CellCentre(13, 4));
        ASSERT_NE(worm, nullptr);
        // The charge is entered by hand, with V1 as its vector pointing right, so the test depends
        // neither on the player's place nor on the turn of the charge test.
        worm->State = 8;
        worm->StateFrame = 0;
        worm->V1 = Vector2(4.0f, 0.0f);
        // The world is stepped and the worm left unpinned because it has to travel into the wall;
        // the loop ends on the first frame with another state, which is the one compared.
        for (int frame = 0; frame < 40 && worm->State == 8; ++frame)
            world.Step();
        EXPECT_EQ(worm->State, c.After) << "type " << c.Type;
    }
}

TEST(AxisWormTest, TheShooterFiresAlongItsFacingOnItsEighthFrame)
{
    const struct
    {
        int32_t Type;
        int32_t Direction;
        bool FlipX;
        std::vector<Vector2> Shots;
    } cases[] = {
        {31, 0, false, {{8.0f, 0.0f}}},
        {31, 0, true, {{-8.0f, 0.0f}}},
        {31, 1, false, {{0.0f, -8.0f}}},
        {31, 2, false, {{0.0f, 8.0f}}},
        {243, 0, false, {{8.0f, 0.0f}, {-8.0f, 0.0f}}},
        {243, 2, false, {{0.0f, 8.0f}, {0.0f, -8.0f}}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(34);
        world.Player().Position = CellCentre(1, 1);
        const Vector2 spot = CellCentre(7, 4);
        Entity_NPC* worm = world.SpawnAwake(c.Type, 0, spot);
        ASSERT_NE(worm, nullptr);
        worm->State = 9;
        worm->StateFrame = 0;
        // I1 picks the way of fire: 0 is sideways, with FlipX choosing left, 1 is up (negative Y)
        // and 2 is down. Type 243 fires a second shot the opposite way.
        worm->I1 = c.Direction;
        std::set<Entity*> seen;
        std::vector<Vector2> shots;
        int firedAt = -1;
        int backAt = -1;
        for (int frame = 0; frame < 30; ++frame)
        {
            // The facing is written again before every update, so the firing frame sees the case's
            // value whatever the earlier updates did to it.
            worm->GetSprite().FlipX = c.FlipX;
            worm->Position = spot;
            worm->Velocity = Vector2();
            worm->Update();
            for (Entity* shot : world.Living(9))
            {
                // Shots live on over several frames and Living returns them again each time; the
                // insert succeeds only for a new one, so each velocity is taken once, on the frame
                // its shot appears.
                if (seen.insert(shot).second)
                {
                    shots.push_back(shot->Velocity);
                    // This keeps the last frame that brought a new shot, so a second volley would
                    // show up here, while backAt keeps the first return to state 4.
                    firedAt = frame;
                }
            }
            if (worm->State == 4 && backAt < 0)
                backAt = frame;
        }
        ASSERT_EQ(shots.size(), c.Shots.size()) << "type " << c.Type << " direction " << c.Direction;
        for (size_t k = 0; k < shots.size(); ++k)
        {
            EXPECT_NEAR(shots[k].X, c.Shots[k].X, 1e-3f) << "type " << c.Type << " direction " << c.Direction;
            EXPECT_NEAR(shots[k].Y, c.Shots[k].Y, 1e-3f) << "type " << c.Type << " direction " << c.Direction;
        }
        EXPECT_EQ(firedAt, 8) << "fired on StateFrame 8";
        EXPECT_EQ(backAt, 23) << "wanders again once StateFrame is past 22";
        EXPECT_EQ(world.CountSounds(178), 1u);
        EXPECT_EQ(world.CountSounds(319), 1u);
    }
}

// A wandering shooter starts a volley on one frame in thirty-five; the seed pins which.
TEST(AxisWormTest, AWanderingShooterStartsItsVolleyOnTheFrameItsSeedDraws)
{
    const struct
    {
        int32_t Type;
        uint32_t Seed;
        int Frame;
    } cases[] = {{31, 36, 34}, {243, 37, 92}};
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        world.Player().Position = CellCentre(1, 1);
        const Vector2 spot = CellCentre(7, 4);
        Entity_NPC* worm = world.SpawnAwake(c.Type, 0, spot);
        ASSERT_NE(worm, nullptr);
        ASSERT_EQ(worm->State, 4);
        int started = -1;
        // The count starts at zero, so 34 means the thirty-fifth update. The expected frames hang
        // on the seed and on the order of the random draws, so a change to either can move them.
        for (int frame = 0; frame < 400 && started < 0; ++frame)
        {
            worm->Position = spot;
            worm->Velocity = Vector2();
            worm->Update();
            if (worm->State == 9)
                started = frame;
        }
        EXPECT_EQ(started, c.Frame) << "type " << c.Type;
    }
}

TEST(AxisWormTest, DeathReactionsBySpeciesAndVariant)
{
    const struct
    {
        int32_t Type;
        int32_t Variant;
        size_t Shots;
        size_t Blasts;
    } cases[] = {
        {23, 1, 4, 0}, {23, 0, 0, 0}, {55, 1, 0, 1}, {55, 0, 0, 0}, {21, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(35);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* worm = world.SpawnAwake(c.Type, c.Variant, CellCentre(7, 4));
        ASSERT_NE(worm, nullptr);
        // Effects already in the room are subtracted, so only the blast that the death itself adds
        // is counted.
        const size_t blastsBefore = world.Living(1000, 1).size();
        worm->Kill();
        world.Step();
        EXPECT_EQ(world.Living(9).size(), c.Shots) << "type " << c.Type << "." << c.Variant;
        EXPECT_EQ(world.Living(1000, 1).size() - blastsBefore, c.Blasts) << "type " << c.Type << "." << c.Variant;
    }
}

} // namespace
