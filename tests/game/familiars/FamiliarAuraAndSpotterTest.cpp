/*
 * Runs a single familiar's routine by hand against one shot or one enemy and reads what changed,
 * after placing both so that the distance between them is known.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// The slowing aura halves an enemy shot once, however long it stays near.
TEST(FamiliarAuraTest, TheSlowingAuraHalvesEachEnemyShotOnce)
{
    FamiliarWorld world;
    Entity_Familiar* aura = world.SpawnStill(89, Vector2(200.0f, 240.0f));
    Entity* shot = world.SpawnEntity(9, 0, Vector2(260.0f, 240.0f));
    ASSERT_TRUE(aura != nullptr && shot != nullptr);
    world.Step();
    // Placed after the world step, so the 60 units between them are exact when the routine runs.
    shot->Position = aura->Position + Vector2(60.0f, 0.0f);
    shot->Velocity = Vector2(4.0f, 0.0f);
    RunRoutine(*aura);
    // 4 is halved to 2; the flag set with it keeps the second run from making it 1.
    EXPECT_EQ(shot->Velocity, Vector2(2.0f, 0.0f));
    EXPECT_TRUE(static_cast<Entity_Projectile*>(shot)->HasFlag(ProjectileSlowed));
    RunRoutine(*aura);
    EXPECT_EQ(shot->Velocity, Vector2(2.0f, 0.0f)) << "only once";
}

// The changing shooter moves to its next copied effect after a spotted shot.
TEST(FamiliarAuraTest, TheChangingShooterMovesOnAfterASpottedShot)
{
    FamiliarWorld world;
    Entity_Familiar* shooter = world.SpawnStill(74, Vector2(200.0f, 240.0f));
    Entity* enemy = world.SpawnEntity(11, 0, Vector2(280.0f, 240.0f));
    ASSERT_TRUE(shooter != nullptr && enemy != nullptr);
    world.Step();
    // Steps on to a frame count divisible by ten before the routine is run; the positions are set
    // again afterwards because the steps may have moved both.
    while (world.GetFloor().GetFrameCount() % 10 != 0)
        world.Step();
    shooter->SubType = 1;
    shooter->Position = Vector2(200.0f, 240.0f);
    enemy->Position = Vector2(280.0f, 240.0f);
    RunRoutine(*shooter);
    EXPECT_EQ(shooter->HeadFrameDelay, 11) << "it spotted the enemy: 12, less the step's one";
    EXPECT_EQ(shooter->SubType, 0) << "no copied effect held: back to the first";
}

} // namespace
