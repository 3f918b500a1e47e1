/*
 * Checks the flier of type 308, run by AI_Type308: its first frame, attack, weaving flight, orbit
 * round a parent and death. State 4 is flying and state 8 is attacking. Most tests call the
 * routine directly and first reset velocity or position, so that what they read afterwards is the
 * push of a single call. Where something unfolds over time or damage has to be applied, the world
 * is stepped as well. The later tests link the flier to a parent, whose type and child link decide
 * whether a death is counted and whether shots are turned back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

TEST(WeavingShooterTest, TheFirstFrameOnlySetsItsStateAndRest)
{
    RoutineWorld world(71);
    Entity_NPC* npc = world.SpawnNpc(308, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 0;
    // A value other than 0, so that finding 0 after the call proves that the routine reset it.
    npc->I1 = 9;
    npc->Velocity = Vector2();
    AI_Type308(*npc);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->I1, 0);
    EXPECT_EQ(npc->Velocity.Length(), 0.0f);
    // The first call ends before any movement or animation: the velocity set to zero above is
    // still zero and "Idle" has not started. Both have to wait for the next frame.
    EXPECT_FALSE(npc->GetSprite().IsPlaying("Idle"));
}

TEST(WeavingShooterTest, ItAttacksOnlyATargetCloserThanOneHundred)
{
    // The limit is strict: 99 attacks and exactly 100 does not.
    const struct
    {
        float Distance;
        bool Attacks;
    } cases[] = {{60.0f, true}, {99.0f, true}, {100.0f, false}, {101.0f, false}, {300.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(72);
        Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        bool attacked = false;
        for (int frame = 0; frame < 80 && !attacked; ++frame)
        {
            // Each call pushes the flier, so it is put back and the player placed from it again.
            // This keeps the distance exactly at the case's value for all 80 frames, which matters
            // at 99 and 100.
            npc->Position = CellCentre(7, 4);
            world.Player().Position = npc->Position + Vector2(0.0f, c.Distance);
            AI_Type308(*npc);
            attacked = npc->State == 8;
        }
        EXPECT_EQ(attacked, c.Attacks) << c.Distance;
        if (attacked)
        {
            EXPECT_TRUE(npc->GetSprite().IsPlaying("Attack"));
        }
    }
}

TEST(WeavingShooterTest, ItSpitsOneShotAtTenRecoilsAndRestsThirtyFrames)
{
    RoutineWorld world(73);
    Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // The target is to the left, so the shot must leave with a negative x and the recoil must push
    // the flier to positive x.
    world.Player().Position = npc->Position + Vector2(-80.0f, 0.0f);
    npc->State = 8;
    npc->GetSprite().Play("Attack", true);
    int shots = 0;
    for (int frame = 0; frame < 40 && npc->State == 8; ++frame)
    {
        // The sprite goes first so that its "Shoot" event is up when the routine runs, and is
        // still up when the test asks for it below.
        npc->GetSprite().Update();
        // Clears the push of earlier frames, so that on the firing frame the velocity is the
        // recoil of 1.2 alone.
        npc->Velocity = Vector2();
        AI_Type308(*npc);
        if (npc->GetSprite().IsEventTriggered("Shoot"))
        {
            shots += 1;
            EXPECT_NEAR(npc->Velocity.X, 1.2f, 1e-4f) << "recoil away from the target on the firing frame";
        }
    }
    ASSERT_EQ(shots, 1);
    // The loop counted events; this counts the projectiles that came of them, so one event that
    // fired two shots would be caught.
    const std::vector<Entity*> fired = world.Living(9);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0]->Velocity.X, -10.0f, 0.5f);
    EXPECT_EQ(world.CountSounds(318), 1u);
    EXPECT_EQ(npc->State, 4);
    EXPECT_EQ(npc->I1, 30);
}

TEST(WeavingShooterTest, TheWeaveFadesWithDistanceAndSeparationSkipsTwinsOnOneSpot)
{
    // At 1000 or more it flies straight at the target; near it swings up to 80 degrees.
    RoutineWorld world(74);
    Entity_NPC* far = world.SpawnAwake(308, 0, CellCentre(0, 4));
    ASSERT_NE(far, nullptr);
    // At 1200 the target is past the 1000 where weaving ends, so each of the 20 calls must push
    // exactly along x, with nothing sideways.
    world.Player().Position = far->Position + Vector2(1200.0f, 0.0f);
    for (int frame = 0; frame < 20; ++frame)
    {
        far->Velocity = Vector2();
        far->Position = CellCentre(0, 4);
        AI_Type308(*far);
        EXPECT_NEAR(far->Velocity.X, 0.7f, 1e-4f);
        EXPECT_NEAR(far->Velocity.Y, 0.0f, 1e-4f);
        world.Step();
    }
    RoutineWorld near(75);
    Entity_NPC* a = near.SpawnAwake(308, 0, CellCentre(5, 4));
    Entity_NPC* b = near.SpawnAwake(308, 0, CellCentre(5, 4));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    near.Player().Position = a->Position + Vector2(150.0f, 0.0f);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        a->Velocity = Vector2();
        a->Position = CellCentre(5, 4);
        // The twin sits at distance zero, where no direction to push apart exists. The push must
        // keep its length of 0.7, as it would if the twin were not there.
        b->Position = CellCentre(5, 4);
        a->I1 = 5;
        AI_Type308(*a);
        EXPECT_NEAR(a->Velocity.Length(), 0.7f, 1e-4f) << "a twin on the same spot does not push";
        // The target lies straight along +x, so the angle of the velocity is itself the swing away
        // from it. The factor turns radians into degrees.
        widest = std::max(widest, std::fabs(std::atan2(a->Velocity.Y, a->Velocity.X)) * 57.29578f);
        near.Step();
    }
    // Both bounds are needed: one of the 60 frames must swing past 70 degrees, and none may go
    // beyond 80, give or take rounding.
    EXPECT_GT(widest, 70.0f);
    EXPECT_LE(widest, 80.01f);
}

TEST(WeavingShooterTest, SpreadingSiblingsSpacesLivingOrbitersFromTheSmallestAngle)
{
    RoutineWorld world(76);
    Entity_NPC* parent = world.SpawnAwake(26, 0, CellCentre(7, 4));
    ASSERT_NE(parent, nullptr);
    std::vector<Entity_NPC*> orbiters;
    // Angles in radians. The call is made on the first orbiter, whose 1.0 is not the smallest, so
    // starting from 0.5 shows that the siblings are searched too. Three orbiters lie a third of a
    // turn apart, about 2.094, which gives 0.5, 2.594 and 4.689.
    const float angles[] = {1.0f, 2.5f, 0.5f};
    for (float angle : angles)
    {
        Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(6, 4));
        ASSERT_NE(npc, nullptr);
        npc->SetParent(parent);
        npc->V1.X = angle;
        orbiters.push_back(npc);
    }
    AI_Type308_SpreadSiblings(*orbiters[0]);
    std::vector<float> spread;
    for (Entity_NPC* npc : orbiters)
        spread.push_back(npc->V1.X);
    // Sorted because the test fixes only the set of angles, not which orbiter receives which.
    std::sort(spread.begin(), spread.end());
    EXPECT_NEAR(spread[0], 0.5f, 1e-4f);
    EXPECT_NEAR(spread[1], 0.5f + 2.094f, 1e-3f);
    EXPECT_NEAR(spread[2], 0.5f + 4.189f, 1e-3f);

    // Dead siblings must no longer count, though they still have the same parent. With one left
    // there is nothing to space, so its 3.0 has to survive the call.
    orbiters[1]->Die();
    orbiters[2]->Die();
    orbiters[0]->V1.X = 3.0f;
    AI_Type308_SpreadSiblings(*orbiters[0]);
    EXPECT_NEAR(orbiters[0]->V1.X, 3.0f, 1e-6f) << "a lone orbiter keeps its angle";
}

TEST(WeavingShooterTest, AnOrbiterCirclesItsParentWithoutWallsAndAMarkedOneDecays)
{
    RoutineWorld world(77);
    Entity_NPC* parent = world.SpawnAwake(26, 0, CellCentre(7, 4));
    Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4) + Vector2(90.0f, 0.0f));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(npc, nullptr);
    npc->SetParent(parent);
    parent->Velocity = Vector2();
    npc->I1 = 5;
    AI_Type308(*npc);
    EXPECT_EQ(npc->GetGridCollisionClass(), EntityGridCollisionClass::None);
    // The limit of 10 applies to the velocity after friction, so the raw velocity may be larger.
    EXPECT_LE((npc->Velocity * npc->Friction).Length(), 10.0f + 1e-3f);

    // Cuts the orbit so that the second half watches a free flier carrying only the mark.
    npc->SetParent(nullptr);
    npc->DiesOnPlayerTouch = true;
    npc->MaxHitPoints = 10.0f;
    npc->HitPoints = 10.0f;
    // The player stands at the far side of the room and the flier is put back at cell (0, 0)
    // before each step. Touching the player therefore cannot be what kills it; only the loss of
    // health can.
    world.Player().Position = CellCentre(14, 8);
    for (int frame = 0; frame < 300 && npc->Exists() && !npc->IsDead(); ++frame)
    {
        npc->Position = CellCentre(0, 0);
        world.Step();
    }
    EXPECT_TRUE(npc->IsDead() || !npc->Exists()) << "a marked flier loses its health within seconds";
}

TEST(WeavingShooterTest, ItDiesIntoAnAxisMoverSpatAlongTheMajorAxisTowardItsTarget)
{
    // The longer axis wins and the launch speed is 12 in its direction: (50, 10) gives (12, 0).
    // When both are equal the vertical wins, so (30, 30) gives (0, 12) and (-30, -30) gives (0,
    // -12).
    const struct
    {
        Vector2 ToTarget;
        Vector2 Launch;
    } cases[] = {
        {{50.0f, 10.0f}, {12.0f, 0.0f}}, {{-50.0f, 10.0f}, {-12.0f, 0.0f}}, {{10.0f, 50.0f}, {0.0f, 12.0f}},
        {{10.0f, -50.0f}, {0.0f, -12.0f}}, {{30.0f, 30.0f}, {0.0f, 12.0f}}, {{-30.0f, -30.0f}, {0.0f, -12.0f}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(78);
        Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = npc->Position + c.ToTarget;
        // The routine has to run once more on the dead flier, since that call is what spits out
        // the new monster, type 39 variant 22.
        npc->Die();
        AI_Type308(*npc);
        const std::vector<Entity*> spat = world.Living(39, 22);
        ASSERT_EQ(spat.size(), 1u) << c.ToTarget.X << "," << c.ToTarget.Y;
        EXPECT_EQ(spat[0]->SubType, 1);
        // Spawned where the flier died and stepped once at once along its launch.
        EXPECT_NEAR(spat[0]->Position.X, npc->Position.X + c.Launch.X, 1e-3f);
        EXPECT_NEAR(spat[0]->Position.Y, npc->Position.Y + c.Launch.Y, 1e-3f);
        const auto* mover = dynamic_cast<const Entity_NPC*>(spat[0]);
        ASSERT_NE(mover, nullptr);
        EXPECT_NE(mover->State, 0) << "updated once at once";
        EXPECT_NEAR(mover->V1.X, c.Launch.X, 1e-4f) << c.ToTarget.X << "," << c.ToTarget.Y;
        EXPECT_NEAR(mover->V1.Y, c.Launch.Y, 1e-4f) << c.ToTarget.X << "," << c.ToTarget.Y;
    }
}

TEST(WeavingShooterTest, OnlyTheWeaverBossCountsItsDyingChildren)
{
    const struct
    {
        int32_t ParentType;
        int32_t Tally;
    } cases[] = {{413, 157}, {26, 7}};
    for (const auto& c : cases)
    {
        RoutineWorld world(79);
        Entity_NPC* parent = world.SpawnAwake(26, 0, CellCentre(3, 4));
        Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4));
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(npc, nullptr);
        // The parent is spawned as type 26 and relabelled just for this call. The routine's test
        // of the parent's type is thus the one difference between the cases.
        parent->Type = c.ParentType;
        // Starting from 7 shows that the boss's tally is added to and not overwritten: 7 + 150 =
        // 157. For another parent it stays 7.
        parent->I1 = 7;
        npc->SetParent(parent);
        parent->SetChild(npc);
        npc->Die();
        AI_Type308(*npc);
        EXPECT_EQ(parent->I1, c.Tally) << "parent type " << c.ParentType;
        parent->Type = 26;
    }
}

// Only the boss's own child turns the boss's red-marked shots back at the target, and dies doing so.
TEST(WeavingShooterTest, TheBossChildTurnsBackOnlyTheBossesMarkedShots)
{
    // The first row meets every condition. Each of the others breaks just one: who fired the shot,
    // its mark, the parent's type, or being the parent's child. A row that wrongly turned the shot
    // would thus name the check that failed.
    const struct
    {
        int32_t ParentType;
        bool Child;
        int32_t ShotSpawner;
        bool Marked;
        bool Turns;
    } cases[] = {
        {413, true, 413, true, true},   {413, true, 26, true, false}, {413, true, 413, false, false},
        {26, true, 413, true, false},   {413, false, 413, true, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(80);
        Entity_NPC* parent = world.SpawnAwake(26, 0, CellCentre(2, 1));
        Entity_NPC* npc = world.SpawnAwake(308, 0, CellCentre(7, 4));
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(npc, nullptr);
        npc->I1 = 100;
        // At 120 the player is outside the attack range of 100, so the flier fires nothing of its
        // own. It also stands along +x while the shot flies along +y, so a turned shot is plain to
        // see: (0, 3) becomes (3, 0).
        world.Player().Position = npc->Position + Vector2(120.0f, 0.0f);
        npc->SetParent(parent);
        if (c.Child)
            parent->SetChild(npc);
        Entity* spawned = world.GetFloor().Spawn(9, 0, npc->Position, Vector2(0.0f, 3.0f), nullptr, 0, 6);
        auto* shot = dynamic_cast<Entity_Projectile*>(spawned);
        ASSERT_NE(shot, nullptr);
        shot->SpawnerType = c.ShotSpawner;
        if (c.Marked)
            shot->AddProjectileFlags(ProjectileFlag(ProjectileDeathCreepRed));
        // The room files the shot among the enemy projectiles, as its step does.
        world.List().UpdateCollisions();
        parent->Type = c.ParentType;
        AI_Type308(*npc);
        // Put back before the world is stepped below, so that the parent is updated as the type it
        // was spawned as.
        parent->Type = 26;
        // The hit is only pending at this point. It equals the flier's full health and takes
        // effect in the next step.
        EXPECT_NEAR(npc->GetFrameDamage(), c.Turns ? npc->MaxHitPoints : 0.0f, 1e-4f)
            << c.ParentType << " " << c.Child << " " << c.ShotSpawner << " " << c.Marked;
        if (c.Turns)
        {
            EXPECT_NEAR(shot->Velocity.X, 3.0f, 1e-4f) << "the shot keeps its speed, now at the target";
            EXPECT_NEAR(shot->Velocity.Y, 0.0f, 1e-4f);
            // The entity model kills below zero hit points: a hurt child falls to the hit.
            npc->HitPoints = npc->MaxHitPoints * 0.5f;
            world.Step();
            EXPECT_TRUE(npc->IsDead() || !npc->Exists()) << "the hit of its full health kills a hurt child";
        }
        else
        {
            EXPECT_NEAR(shot->Velocity.Y, 3.0f, 1e-4f);
        }
    }
}

} // namespace
