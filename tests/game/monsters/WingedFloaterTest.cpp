/*
 * Checks the winged floaters, types 271 and 272, which share AI_Type271 but differ in flight,
 * choice of attack and volleys. A floater drifts in state 4 until a choosing frame sends it into
 * state 8 for shots, 9 or 10 for lasers or 13 for the prayer, and returns to 4 afterwards. The
 * tests set State, StateFrame and I1 by hand to enter a phase directly, then call the routine.
 * Volleys also depend on the sprite, so the loops waiting for shots or beams advance it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// A floater awake and floating, on a frame that chooses no attack.
Entity_NPC* Floater(RoutineWorld& world, int type, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* npc = world.SpawnAwake(type, 0, at);
    if (npc == nullptr)
        return nullptr;
    npc->State = 4;
    // One call takes this to 1, well away from the choosing frame, so a single call shows pure
    // floating.
    npc->StateFrame = 0;
    npc->Velocity = Vector2();
    return npc;
}

TEST(WingedFloaterTest, TheDarkKindWearsTheBlackSheets)
{
    for (int type : {271, 272})
    {
        RoutineWorld world(61);
        Entity_NPC* dark = world.SpawnAwake(type, 1, CellCentre(7, 4));
        ASSERT_NE(dark, nullptr);
        EXPECT_EQ(dark->State, 4);
        int black = 0;
        for (const AnmLayerState& layer : dark->GetSprite().LayerStates)
        {
            const std::string& path = layer.SpritesheetPath;
            // Layers without an "Angel" sheet keep their own and are passed over.
            if (path.find("Angel") == std::string::npos)
                continue;
            // "Black.png" has 9 characters. The length is tested first because a shorter path
            // would make the start position wrap round and compare() throw.
            EXPECT_TRUE(path.size() > 9 && path.compare(path.size() - 9, 9, "Black.png") == 0) << path;
            EXPECT_TRUE(layer.GraphicsLoaded) << path << " is found on disk";
            ++black;
        }
        // Without this the test would pass even if no layer had been looked at.
        EXPECT_GT(black, 0) << type;
        Entity_NPC* plain = world.SpawnAwake(type, 0, CellCentre(3, 4));
        ASSERT_NE(plain, nullptr);
        for (const AnmLayerState& layer : plain->GetSprite().LayerStates)
            EXPECT_EQ(layer.SpritesheetPath.find("Black"), std::string::npos) << layer.SpritesheetPath;
    }
}

TEST(WingedFloaterTest, TheFloatCirclesASidewaysTargetAndTheFirstKindRisesOverIt)
{
    // Type 271 with the target at (200, 0) aims at (200, -200), which at length 1.5 gives 1.06 on
    // each axis. For type 272 the height is turned round and enlarged: 50 below becomes 60 above,
    // and 0 stays 0. Its push has length 1.65.
    const struct
    {
        int Type;
        Vector2 Target;
        Vector2 Push;
    } cases[] = {
        // Beside it: the first kind goes up by the whole length, the second turns its small rise round.
        {271, {200.0f, 0.0f}, {1.0606602f, -1.0606602f}},
        {272, {200.0f, 0.0f}, {1.65f, 0.0f}},
        {272, {200.0f, 50.0f}, Vector2(200.0f, -60.0f).Normalized() * 1.65f},
        // Above or below: straight at it.
        {271, {30.0f, 100.0f}, Vector2(30.0f, 100.0f).Normalized() * 1.5f},
        {272, {0.0f, -120.0f}, {0.0f, -1.65f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        Entity_NPC* npc = Floater(world, c.Type);
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + c.Target;
        AI_Type271(*npc);
        EXPECT_NEAR(npc->Velocity.X, c.Push.X, 1e-3f) << c.Type << " at " << c.Target.X << ", " << c.Target.Y;
        EXPECT_NEAR(npc->Velocity.Y, c.Push.Y, 1e-3f) << c.Type << " at " << c.Target.X << ", " << c.Target.Y;
        EXPECT_FLOAT_EQ(npc->Friction, 0.8f);
        EXPECT_EQ(npc->StateFrame, 1);
    }
}

TEST(WingedFloaterTest, TheFirstKindDoesNotRiseNearTheTopEdge)
{
    RoutineWorld world(63);
    const float top = world.Grid().GetTopLeftPos().Y;
    // The two heights lie on either side of the limit of 30 below the top edge.
    for (const float below : {29.0f, 31.0f})
    {
        Entity_NPC* npc = Floater(world, 271, Vector2(200.0f, top + below));
        ASSERT_NE(npc, nullptr);
        // Set again after the spawn, so the height is exact even if the spawn moved the floater.
        npc->Position = Vector2(200.0f, top + below);
        world.Player().Position = npc->Position + Vector2(200.0f, 0.0f);
        AI_Type271(*npc);
        if (below < 30.0f)
            EXPECT_NEAR(npc->Velocity.Y, 0.0f, 1e-4f) << "held level within 30 of the top";
        else
            EXPECT_LT(npc->Velocity.Y, -1.0f) << "rising 31 below the top";
        // Both heights share one world, so the first floater is taken out before the second
        // arrives.
        npc->Remove();
    }
}

// The attacks a floater picks over many choosing frames.
std::set<int> AttacksChosen(RoutineWorld& world, Entity_NPC& npc)
{
    std::set<int> chosen;
    for (int i = 0; i < 300; ++i)
    {
        npc.State = 4;
        // The call advances this to 30, the frame on which an attack is chosen. Setting it back on
        // each pass makes all 300 passes a choice, enough for each permitted attack to turn up.
        npc.StateFrame = 29;
        AI_Type271(npc);
        if (npc.State != 4)
        {
            chosen.insert(npc.State);
            // Each attack must begin with both counters at zero, since its phases are timed from
            // there.
            EXPECT_EQ(npc.I1, 0);
            EXPECT_EQ(npc.StateFrame, 0);
        }
    }
    (void)world;
    return chosen;
}

TEST(WingedFloaterTest, TheFirstKindTakesTheSpreadShotInsteadOfLasersAtATargetAboveIt)
{
    // The sets are compared whole, so an attack too many fails as well as one missing. With the
    // target above only state 8 is allowed, and state 13 must not turn up for this kind at all.
    const struct
    {
        float TargetY;
        std::set<int> Attacks;
    } cases[] = {{-100.0f, {8}}, {100.0f, {8, 9, 10}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(64);
        Entity_NPC* npc = Floater(world, 271, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + Vector2(0.0f, c.TargetY);
        EXPECT_EQ(AttacksChosen(world, *npc), c.Attacks) << c.TargetY;
    }
}

TEST(WingedFloaterTest, TheSecondKindPraysOnlyWhileFewerThanThreeEnemiesAreAlive)
{
    // The floater counts itself: with one other there are two alive and it may pray, with two
    // others there are three and it may not.
    const struct
    {
        int Others;
        bool Prays;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(65);
        Entity_NPC* npc = Floater(world, 272, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        for (int k = 0; k < c.Others; ++k)
            world.SpawnAwake(300, 0, CellCentre(1 + k, 8));
        world.Step(2);
        // Placed after the steps, which may have moved the floater. The player is above it, where
        // the first kind would give up its lasers, so finding state 9 shows the difference between
        // the kinds.
        world.Player().Position = npc->Position + Vector2(0.0f, -100.0f);
        const std::set<int> chosen = AttacksChosen(world, *npc);
        EXPECT_EQ(chosen.count(13) == 1, c.Prays) << c.Others << " others";
        EXPECT_EQ(chosen.count(9), 1u) << "the second kind fires lasers at any target";
    }
}

// Runs the floater with its sprite advancing until the lasers of its volley are out.
std::vector<const Entity_Laser*> LasersOfAttack(RoutineWorld& world, int type, int state)
{
    Entity_NPC* npc = Floater(world, type, CellCentre(7, 4));
    std::vector<const Entity_Laser*> lasers;
    if (npc == nullptr)
        return lasers;
    world.Player().Position = npc->Position + Vector2(0.0f, 150.0f);
    npc->State = state;
    npc->I1 = 0;
    npc->StateFrame = 0;
    // Stops as soon as a beam exists. The world is not stepped here, so the beams are returned as
    // they were cast. The 80 frames leave room for the 26 of charging and the animation after it.
    // The pointers refer to entities of the world and must not outlive it.
    for (int i = 0; i < 80 && world.Living(7).empty(); ++i)
    {
        AI_Type271(*npc);
        npc->GetSprite().Update();
    }
    for (Entity* entity : world.Living(7))
    {
        if (const auto* laser = dynamic_cast<const Entity_Laser*>(entity))
            lasers.push_back(laser);
    }
    return lasers;
}

TEST(WingedFloaterTest, TheLaserAttacksCastBeamsAtTheirAngles)
{
    // State 9 casts along the axes and state 10 along the diagonals. The first kind uses only the
    // downward half of them, the second all four.
    const struct
    {
        int Type;
        int State;
        std::vector<float> Angles;
    } cases[] = {
        {271, 9, {90.0f}},
        {271, 10, {45.0f, 135.0f}},
        {272, 9, {0.0f, 90.0f, 180.0f, 270.0f}},
        {272, 10, {45.0f, 135.0f, 225.0f, 315.0f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(66);
        const auto lasers = LasersOfAttack(world, c.Type, c.State);
        ASSERT_EQ(lasers.size(), c.Angles.size()) << c.Type << " in state " << c.State;
        std::vector<float> angles;
        for (const Entity_Laser* laser : lasers)
        {
            EXPECT_EQ(laser->Variant, 5);
            EXPECT_EQ(laser->GetGridCollisionClass(), EntityGridCollisionClass::None);
            // Brings angles into 0 to 360, so a beam at -90 reads as 270. They are then sorted
            // because the order of casting is left open.
            angles.push_back(std::fmod(laser->StartAngleDegrees + 360.0f, 360.0f));
        }
        std::sort(angles.begin(), angles.end());
        for (size_t k = 0; k < angles.size(); ++k)
            EXPECT_NEAR(angles[k], c.Angles[k], 1e-3f) << c.Type << " in state " << c.State;
    }
}

TEST(WingedFloaterTest, TheLasersChargeForTwentySixFramesFirst)
{
    RoutineWorld world(67);
    Entity_NPC* npc = Floater(world, 271, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 9;
    npc->I1 = 0;
    // Calls 1 to 25 only charge; the 26th ends the charge and restarts the frame count for the
    // next phase.
    for (int i = 0; i < 25; ++i)
        AI_Type271(*npc);
    EXPECT_EQ(npc->I1, 0) << "charging through frame 25";
    AI_Type271(*npc);
    EXPECT_EQ(npc->I1, 1);
    EXPECT_EQ(npc->StateFrame, 0);
    // Frame 50 still belongs to the attack, and the call after it returns to floating.
    for (int i = 0; i < 50; ++i)
        AI_Type271(*npc);
    EXPECT_EQ(npc->State, 9);
    AI_Type271(*npc);
    EXPECT_EQ(npc->State, 4) << "floating again past frame 50";
}

// The first kind's fan aims at 8, which the quick fan speeds by a fifth.
TEST(WingedFloaterTest, TheSpreadShotIsAFanOfFiveOrARingOfTwelve)
{
    // The fan's 9.6 is 8 * 1.2.
    const struct
    {
        int Type;
        size_t Shots;
        float Speed;
    } cases[] = {{271, 5u, 9.6f}, {272, 12u, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(68);
        Entity_NPC* npc = Floater(world, c.Type, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + Vector2(0.0f, 150.0f);
        npc->State = 8;
        npc->I1 = 0;
        for (int i = 0; i < 80 && world.Living(9).empty(); ++i)
        {
            AI_Type271(*npc);
            npc->GetSprite().Update();
        }
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), c.Shots) << c.Type;
        for (const Entity* shot : shots)
            EXPECT_NEAR(shot->Velocity.Length(), c.Speed, 1.0f) << c.Type;
    }
}

TEST(WingedFloaterTest, ThePrayerCallsHelpersWhileFewerThanThreeEnemiesAreAlive)
{
    RoutineWorld world(69);
    Entity_NPC* npc = Floater(world, 272, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    world.Step(2);
    npc->State = 13;
    // Skips the start of the prayer and enters the phase that calls helpers, which is why the
    // animation has to be started by hand.
    npc->I1 = 1;
    npc->StateFrame = 0;
    CharacterHelpers::StartAnimation(*npc, "Pray");
    AI_Type271(*npc);
    EXPECT_TRUE(world.Living(38, 1).empty()) << "frame 1 calls none";
    // The call raises this to 10, the frame on which a helper, type 38 variant 1, appears.
    npc->StateFrame = 9;
    AI_Type271(*npc);
    ASSERT_EQ(world.Living(38, 1).size(), 1u) << "frame 10 calls one";
    // Stops the test if the sound is missing, because back() below needs at least one entry.
    ASSERT_EQ(world.CountSounds(265), 1u);
    EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 1.5f);
    // With one helper out there are at most two enemies alive, still fewer than three. It is
    // therefore the frame, 20 after the call, that prevents a second helper.
    npc->StateFrame = 19;
    AI_Type271(*npc);
    EXPECT_EQ(world.Living(38, 1).size(), 1u) << "frame 20 is past the calls";
}

} // namespace
