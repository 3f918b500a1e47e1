/*
 * Checks the life of a thrown familiar step by step, mostly through FireCooldown. Above 0 it
 * counts down a rest, at 0 the familiar is ready, -1 is the flight, and lower values are the
 * slowing down or the way home, which ends by setting a new rest. SubType and State hold the
 * separate knocked-out wait. Tests write these fields to enter a phase directly, then step the
 * routine and look at velocity and collision classes, which change with the phase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"
#include "grid/GridEntity.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

// The familiars the player throws: the throw, the way home, the collector's catch and the
// knocked-out wait.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kBlocker = 3;
constexpr int32_t kExploder = 59;
constexpr int32_t kFlyer = 104;
constexpr int32_t kCollector = 130;
// The directions share the numbering of the player's FireDirection, where -1 means not shooting.
constexpr int32_t kLeft = 0;
constexpr int32_t kUp = 1;
constexpr int32_t kFamiliarThrownRight = 2;
constexpr int32_t kDown = 3;

class FamiliarThrownTest : public ::testing::Test
{
protected:

    FamiliarWorld m_world;
};

TEST_F(FamiliarThrownTest, AThrowCarriesThePlayersRunAlongTheThrowAxisOnlyAndNeverFliesSlow)
{
    struct Row
    {
        int32_t Variant;
        int32_t Direction;
        Vector2 Run;
        Vector2 Flight;
    };
    const Row rows[] = {
        // Only the part of the run along the throw counts, at 0.4 for the slow flyer.
        {kFlyer, kUp, {5.0f, 0.0f}, {0.0f, -3.0f}},
        {kFlyer, kFamiliarThrownRight, {5.0f, 1.0f}, {5.0f, 0.0f}},
        // Running against the throw never makes it slower than its speed.
        {kFlyer, kFamiliarThrownRight, {-5.0f, 0.0f}, {3.0f, 0.0f}},
        {kBlocker, kDown, {0.0f, 4.0f}, {0.0f, 14.8f}},
        {kExploder, kUp, {3.0f, -2.0f}, {0.0f, -12.4f}},
        {kCollector, kLeft, {1.0f, 0.0f}, {-10.0f, 0.0f}},
    };
    // The flyer's speed is 3, so a run of 5 along the throw gives 3 + 0.4 x 5 = 5, while a run of
    // -5 adds nothing and leaves 3. The blocker and the exploder fit 10 plus 1.2 times the run: 10
    // + 4.8 = 14.8 and 10 + 2.4 = 12.4. The collector is thrown against a run of 1 and keeps its
    // 10.
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.SpawnStill(row.Variant, m_world.Player.Position + Vector2(0.0f, 30.0f));
        ASSERT_NE(familiar, nullptr);
        // Direction and run are set before the step, since the routine reads both from the player
        // at the moment of the throw.
        m_world.Player.Weapons.FireDirection = row.Direction;
        m_world.Player.Velocity = row.Run;
        familiar->Velocity = Vector2();
        familiar->Position = m_world.Player.Position + Vector2(0.0f, 30.0f);
        // Resting, it follows its player first; the throw then replaces that velocity.
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->FireCooldown, -1) << "variant " << row.Variant;
        EXPECT_NEAR(familiar->Velocity.X, row.Flight.X, 1e-4f) << "variant " << row.Variant;
        EXPECT_NEAR(familiar->Velocity.Y, row.Flight.Y, 1e-4f) << "variant " << row.Variant;
        EXPECT_FLOAT_EQ(familiar->Friction, 1.0f);
        // The collector must touch pickups while it flies, so it collides with everything and
        // stops at walls. The others leave the hand without entity collisions.
        const bool collector = row.Variant == kCollector;
        EXPECT_EQ(familiar->GetGridCollisionClass(),
                  collector ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Bullet);
        EXPECT_EQ(familiar->GetEntityCollisionClass(),
                  collector ? EntityCollisionClass::All : EntityCollisionClass::None);
        familiar->Remove();
    }
}

TEST_F(FamiliarThrownTest, ARestingFamiliarWaitsForItsCooldownAndForItsPlayerToShoot)
{
    Entity_Familiar* familiar = m_world.SpawnStill(kBlocker, m_world.Player.Position + Vector2(0.0f, 30.0f));
    ASSERT_NE(familiar, nullptr);
    // The first step only counts to 1. The second reaches 0 and throws within the same step, so 0
    // is never seen from outside.
    familiar->FireCooldown = 2;
    m_world.Player.Weapons.FireDirection = kLeft;
    RunRoutine(*familiar);
    EXPECT_EQ(familiar->FireCooldown, 1);
    // It already turns to the player's fire direction while it waits.
    EXPECT_TRUE(familiar->GetSprite().FlipX);
    RunRoutine(*familiar);
    EXPECT_EQ(familiar->FireCooldown, -1);
    EXPECT_LT(familiar->Velocity.X, 0.0f);

    Entity_Familiar* idle = m_world.SpawnStill(kBlocker, m_world.Player.Position + Vector2(30.0f, 0.0f));
    ASSERT_NE(idle, nullptr);
    m_world.Player.Weapons.FireDirection = -1;
    RunRoutine(*idle);
    // Ready but not thrown: without a fire direction the cooldown stays at 0 and the familiar
    // floats.
    EXPECT_EQ(idle->FireCooldown, 0);
    EXPECT_TRUE(idle->GetSprite().IsPlaying("Float"));
}

TEST_F(FamiliarThrownTest, AFamiliarOutOfTheRoomSlowsAndIsBackTenStepsLater)
{
    const RoomGrid* grid = &m_world.GetRoom().GetGrid();
    Entity_Familiar* inside = m_world.SpawnStill(kBlocker, m_world.Player.Position + Vector2(100.0f, 0.0f));
    Entity_Familiar* outside = m_world.SpawnStill(kBlocker, Vector2(grid->GetBottomRightPos().X + 101.0f, 200.0f));
    ASSERT_NE(outside, nullptr);
    for (Entity_Familiar* familiar : {inside, outside})
    {
        // Both start in the same flight, so only their place decides what the step does to them.
        familiar->FireCooldown = -1;
        familiar->Velocity = Vector2(8.0f, 0.0f);
    }
    RunRoutine(*inside);
    EXPECT_EQ(inside->FireCooldown, -1);
    EXPECT_EQ(inside->Velocity, Vector2(8.0f, 0.0f));
    // Once in flight the blocker collides with enemies, unlike on the step of the throw.
    EXPECT_EQ(inside->GetEntityCollisionClass(), EntityCollisionClass::Enemies);

    for (int32_t step = 1; step <= 9; ++step)
    {
        // Put back on every pass, so it counts as out of the room whatever the step did to its
        // position.
        outside->Position = Vector2(grid->GetBottomRightPos().X + 101.0f, 200.0f);
        RunRoutine(*outside);
        EXPECT_EQ(outside->FireCooldown, -1 - step);
        // Without grid collision no wall can stop it on its way back.
        EXPECT_EQ(outside->GetGridCollisionClass(), EntityGridCollisionClass::None);
    }
    RunRoutine(*outside);
    // Nine steps took the cooldown from -1 to -10; the tenth ends the flight and sets a rest of
    // 30.
    EXPECT_EQ(outside->FireCooldown, 30);
    // The speed is halved on each of the ten steps: 8 / 2^10 = 8 / 1024.
    EXPECT_NEAR(outside->Velocity.X, 8.0f / 1024.0f, 1e-6f);
}

TEST_F(FamiliarThrownTest, ALandingThrownFamiliarKnocksThePoopItIsOver)
{
    // Row 3, column 4 of a grid 15 cells wide: cell 49.
    const int32_t cell = 3 * 15 + 4;
    ASSERT_TRUE(m_world.GetRoom().SpawnGridEntity(cell, GridEntityType::Poop, 0, 1, 0));
    const GridEntity* poop = m_world.GetRoom().GetGridEntity(cell);
    ASSERT_NE(poop, nullptr);
    // The state is read before the step because it grows with damage, and the test asks only that
    // it grew.
    const int32_t whole = poop->GetState();
    Entity_Familiar* familiar = m_world.SpawnStill(kFlyer, m_world.GetRoom().GetGridPosition(cell));
    ASSERT_NE(familiar, nullptr);
    // Below -1 the throw itself is over; in that phase the familiar acts on the cell beneath it.
    familiar->FireCooldown = -2;
    RunRoutine(*familiar);
    EXPECT_GT(poop->GetState(), whole);
    EXPECT_EQ(familiar->GetEntityCollisionClass(), EntityCollisionClass::All);
}

TEST_F(FamiliarThrownTest, OnlyOneExplodingThrowerIsOutAtATime)
{
    Entity_Familiar* first = m_world.SpawnStill(kExploder, m_world.Player.Position + Vector2(0.0f, 30.0f));
    Entity_Familiar* second = m_world.SpawnStill(kExploder, m_world.Player.Position + Vector2(0.0f, 50.0f));
    ASSERT_NE(second, nullptr);
    m_world.Player.Weapons.FireDirection = kFamiliarThrownRight;
    RunRoutine(*first);
    ASSERT_EQ(first->FireCooldown, -1);
    RunRoutine(*second);
    // The direction is still held and the cooldown is 0, so what keeps the second one back is the
    // first one's flight.
    EXPECT_EQ(second->FireCooldown, 0);
    // A knocked-out one in flight no longer holds the other back.
    first->SubType = 1;
    // Only SubType changed: the first still has FireCooldown -1, but being knocked out it no
    // longer counts as out.
    RunRoutine(*second);
    EXPECT_EQ(second->FireCooldown, -1);
}

TEST_F(FamiliarThrownTest, TheCollectorBringsTheFirstPickupItTouchesBackToItsPlayer)
{
    const Vector2 out = m_world.Player.Position + Vector2(150.0f, 0.0f);
    Entity_Familiar* collector = m_world.SpawnStill(kCollector, out);
    ASSERT_NE(collector, nullptr);
    auto* forSale = dynamic_cast<Entity_Pickup*>(m_world.SpawnEntity(EntPickup, 20, out));
    ASSERT_NE(forSale, nullptr);
    forSale->Position = out;
    // With a price on it the pickup is passed over: no target is taken and the flight goes on at
    // -1.
    forSale->Price = 5;
    forSale->SetEntityCollisionClass(EntityCollisionClass::All);
    // Runs after position and collision class are set, so that the contact is worked out from
    // both.
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    collector->FireCooldown = -1;
    collector->Velocity = Vector2(10.0f, 0.0f);
    RunRoutine(*collector);
    EXPECT_EQ(collector->GetTarget(), nullptr);
    EXPECT_EQ(collector->FireCooldown, -1);
    // Takes the priced pickup away, so the coin is the one thing left at this spot.
    forSale->Remove();

    Entity* coin = m_world.SpawnEntity(EntPickup, 20, out);
    ASSERT_NE(coin, nullptr);
    coin->Position = out;
    coin->SetEntityCollisionClass(EntityCollisionClass::All);
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    RunRoutine(*collector);
    EXPECT_EQ(collector->GetTarget(), coin);
    // The catch ends the flight: the cooldown drops to -2, the way home, and the speed is halved
    // from 10 to 5.
    EXPECT_EQ(collector->FireCooldown, -2);
    EXPECT_FLOAT_EQ(collector->Velocity.X, 5.0f);

    // On the way back the coin rides along; within 40 of the player both come down.
    collector->Position = m_world.Player.Position + Vector2(60.0f, 0.0f);
    RunRoutine(*collector);
    EXPECT_EQ(coin->Position, collector->Position);
    // While carried, the coin has no grid collision and can cross whatever lies between it and the
    // player.
    EXPECT_EQ(coin->GetGridCollisionClass(), EntityGridCollisionClass::None);
    // At 60 from the player it is still on its way, heading straight for them at speed 10.
    EXPECT_NEAR(collector->Velocity.X, -10.0f, 1e-4f);
    EXPECT_EQ(collector->FireCooldown, -2);
    collector->Position = m_world.Player.Position + Vector2(39.0f, 0.0f);
    RunRoutine(*collector);
    // At 39 the trip is over: the collector rests for 30, lets go of its target, and the coin gets
    // its wall collision back.
    EXPECT_EQ(collector->FireCooldown, 30);
    EXPECT_EQ(collector->GetTarget(), nullptr);
    EXPECT_EQ(coin->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
}

TEST_F(FamiliarThrownTest, AKnockedOutFamiliarHidesForThreeHundredStepsAndReappears)
{
    struct Row
    {
        int32_t Variant;
        int32_t Rest;
    };
    // The exploder comes back with a rest of 60, the blocker ready to be thrown at once.
    for (const Row row : {Row{kExploder, 60}, Row{kBlocker, 0}})
    {
        Entity_Familiar* familiar = m_world.SpawnStill(row.Variant, m_world.Player.Position + Vector2(0.0f, 30.0f));
        ASSERT_NE(familiar, nullptr);
        familiar->SubType = 1;
        // Starts one short of the full wait, so the next two steps show its last hidden step and
        // its end.
        familiar->State = 299;
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->SubType, 1);
        EXPECT_FALSE(familiar->Visible);
        EXPECT_EQ(familiar->GetEntityCollisionClass(), EntityCollisionClass::None);
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->SubType, 2);
        // After the wait SubType goes up by one a step: these two take it from 2 to 4, and the
        // next one back to 0.
        RunRoutine(*familiar);
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->SubType, 4);
        RunRoutine(*familiar);
        EXPECT_EQ(familiar->SubType, 0);
        EXPECT_EQ(familiar->FireCooldown, row.Rest);
        EXPECT_TRUE(familiar->GetSprite().IsPlaying("Appear"));
        // Being seen again comes one step after "Appear" has started; the wait counter is back at
        // 0 by then, ready for the next knock-out.
        RunRoutine(*familiar);
        EXPECT_TRUE(familiar->Visible);
        EXPECT_EQ(familiar->State, 0);
        familiar->Remove();
    }
}

} // namespace
