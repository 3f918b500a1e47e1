/*
 * Calls one weapon block of the player at a time with a step built by hand, then checks what the
 * block leaves in the step and which shots appear in the room. Input travels two ways: the
 * player's stats and charge, which are set first, and the WeaponStep that copies them. Results are
 * read from the step's Charge and FireDelay, from the player's WeaponEntity and from the room's
 * entity list. The rounds of one test share a room, so tests that need a fresh start in each round
 * clear the old shots first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// The charged and guided weapon kinds driven through their blocks of the weapon step.
class WeaponKindsTest : public ::testing::Test
{
protected:
    // With the weapon types cleared, a test turns on what it needs itself. A fire delay of -1 lets
    // a weapon fire at once, and the maximum of 10 is the unit for the charges below: 10 is one
    // fire delay, 30 is three.
    WeaponKindsTest()
    {
        SeedRandom(17);
        Entity_Player& player = m_world.Player;
        player.Weapons.ClearWeaponTypes();
        player.Stats.MaxFireDelay = 10;
        player.Stats.FireDelay = -1;
        player.LastDirection = Vector2(1, 0);
        m_world.SetFrameCount(20);
    }

    // Copies the fire delay and the charge out of the player at the moment of the call. Set both
    // on the player before building the step, because a later change does not reach it.
    WeaponStep Step(bool shooting, int32_t numTears = 1, int32_t numGroups = 1)
    {
        WeaponStep step;
        step.Aim = Vector2(1, 0);
        step.Shooting = shooting;
        step.Volley.NumTears = numTears;
        step.Volley.NumGroups = numGroups;
        step.FireDelay = m_world.Player.Stats.FireDelay;
        step.Charge = m_world.Player.Weapons.WeaponCharge;
        return step;
    }
    // Leaves out entities that were removed but may still be in the list. T has to fit the type
    // id, since a failed cast would put a null pointer into the result.
    template <typename T>
    std::vector<T*> All(int32_t type)
    {
        std::vector<T*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == type)
                found.push_back(dynamic_cast<T*>(entity));
        return found;
    }
    void ClearShots()
    {
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntTear || entity->Type == EntLaser || entity->Type == EntKnife)
                entity->Remove();
    }

    FloorWorld m_world;
};

TEST_F(WeaponKindsTest, ARingLaserGrowsWithItsChargeFromTheFireDelayToThreeTimesIt)
{
    struct Case
    {
        int32_t charge;
        bool fires;
        float radius;
    };
    // Nothing fires at 9, one short of the fire delay. From 10 to 30 the radius climbs in a
    // straight line, 20 + 60 x (charge - 10) / 20, so 20 gives 50 and 30 gives 80. A charge of 45
    // stays at 80.
    const Case cases[] = {{9, false, 0.0f}, {10, true, 20.0f}, {20, true, 50.0f}, {30, true, 80.0f}, {45, true, 80.0f}};
    Entity_Player& player = m_world.Player;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        ClearShots();
        player.Weapons.WeaponCharge = c.charge;
        WeaponStep step = Step(false);
        player.Weapons.FireCircleLasers(step);
        const std::vector<Entity_Laser*> rings = All<Entity_Laser>(EntLaser);
        if (!c.fires)
        {
            EXPECT_TRUE(rings.empty());
            EXPECT_EQ(step.Charge, c.charge) << "a short release keeps the charge";
            continue;
        }
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_FLOAT_EQ(rings[0]->Radius, c.radius);
        EXPECT_EQ(rings[0]->SubType, LaserSubTypeFlyingRing);
        EXPECT_GT(rings[0]->Velocity.X, 0.0f);
        EXPECT_EQ(step.Charge, 0);
        EXPECT_EQ(step.FireDelay, 10);
    }
}

TEST_F(WeaponKindsTest, AChargedBurstFiresItsCountSharedAmongTheGroups)
{
    struct Case
    {
        int32_t numTears;
        int32_t numGroups;
        size_t tears;
    };
    // One group fires all 14 and two groups fire 7 each. 14 does not divide by three, so three
    // groups fire 5 each and make 15. A second tear in the volley lifts the count to 16.
    const Case cases[] = {{1, 1, 14u}, {2, 1, 16u}, {1, 2, 14u}, {1, 3, 15u}};
    Entity_Player& player = m_world.Player;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numTears << " tears, " << c.numGroups << " groups");
        ClearShots();
        player.Weapons.WeaponCharge = 10;
        WeaponStep step = Step(false, c.numTears, c.numGroups);
        player.Weapons.FireChargedBurst(step);
        EXPECT_EQ(All<Entity_Tear>(EntTear).size(), c.tears);
        EXPECT_EQ(step.Charge, 0);
    }
}

TEST_F(WeaponKindsTest, AChargedBurstLetGoOneFrameShortFiresNothingAndStartsAgain)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.WeaponCharge = 9;
    WeaponStep held = Step(true);
    player.Weapons.FireChargedBurst(held);
    EXPECT_EQ(held.Charge, 10) << "holding on counts the charge up";
    // Takes the player's own charge again, not the 10 counted in held. The player must still be at
    // 9 here for the release to be one frame short.
    WeaponStep release = Step(false);
    player.Weapons.FireChargedBurst(release);
    EXPECT_TRUE(All<Entity_Tear>(EntTear).empty());
    EXPECT_EQ(release.Charge, 0);
}

TEST_F(WeaponKindsTest, TheGuidedTearIsBigAndPullsAChainThatFollowsTheVolley)
{
    Entity_Player& player = m_world.Player;
    WeaponStep first = Step(false);
    player.Weapons.FireGuidedTear(first);
    // This one pointer serves the whole test, so the later calls have to extend and steer the same
    // tear instead of making another.
    auto* guided = dynamic_cast<Entity_Tear*>(player.Weapons.WeaponEntity.Get());
    ASSERT_NE(guided, nullptr);
    EXPECT_TRUE(HasTearFlag(guided->TearFlags, TearFlagGuided));
    const float damage = guided->CollisionDamage;
    EXPECT_NEAR(guided->Scale, 0.04f * damage + 1.5f + 0.15f * std::sqrt(damage), 1e-4f);

    // The order 3, 1, 2 makes the chain grow to two links, lose both and grow again. The guided
    // tear is in the list too, hence chain + 1.
    for (const auto& [numTears, chain] : {std::pair{3, 2}, std::pair{1, 0}, std::pair{2, 1}})
    {
        SCOPED_TRACE(numTears);
        WeaponStep step = Step(true, numTears);
        player.Weapons.FireGuidedTear(step);
        int32_t links = 0;
        for (Entity* link = guided->GetChild(); link != nullptr; link = link->GetChild())
            ++links;
        EXPECT_EQ(links, chain);
        EXPECT_EQ(static_cast<int32_t>(All<Entity_Tear>(EntTear).size()), chain + 1) << "surplus links are removed";
    }
    // Read after the loop, whose steps also had input, so the comparison covers the single call
    // below.
    const Vector2 before = guided->Velocity;
    WeaponStep steer = Step(true);
    player.Weapons.FireGuidedTear(steer);
    EXPECT_GT(guided->Velocity.X, before.X) << "the input steers it";
}

TEST_F(WeaponKindsTest, TheSwingingKnifeIsThrownByItsChargeAsFarAsItsTearHeightReaches)
{
    struct Case
    {
        float tearHeight;
        int32_t charge;
        float fraction;
        float range;
    };
    // The fraction is the charge over three fire delays, here 30, and the range is 15 times the
    // size of the tear height, kept from 270 to 300. In the third row 3 / 30 = 0.1 is raised to
    // 0.2 and 150 to 270, a throw of 54. The last row gives 0.5 x 285 = 142.5.
    const Case cases[] = {
        {-23.75f, 30, 1.0f, 300.0f},  // 15 x 23.75 = 356.25, kept to 300
        {-23.75f, 45, 1.0f, 300.0f},  // charge beyond three fire delays counts as full
        {-10.0f, 3, 0.2f, 270.0f},    // at least a fifth, at least 15 x 18
        {-19.0f, 15, 0.5f, 285.0f},
    };
    Entity_Player& player = m_world.Player;
    player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tearHeight << " / " << c.charge);
        ClearShots();
        // The empty handle makes the next call create a knife, and the zero charge keeps that call
        // from throwing it too. Without the reset the round would go on with the knife that
        // ClearShots has just removed.
        player.Weapons.WeaponEntity = EntityHandle();
        player.Weapons.WeaponCharge = 0;
        WeaponStep make = Step(false);
        player.Weapons.FireSwingingKnife(make);
        auto* knife = dynamic_cast<Entity_Knife*>(player.Weapons.WeaponEntity.Get());
        ASSERT_NE(knife, nullptr);
        EXPECT_FALSE(knife->IsFlying());
        player.Stats.TearHeight = c.tearHeight;
        player.Weapons.WeaponCharge = c.charge;
        WeaponStep release = Step(false);
        player.Weapons.FireSwingingKnife(release);
        EXPECT_TRUE(knife->IsFlying());
        EXPECT_FLOAT_EQ(knife->Charge, c.fraction);
        EXPECT_NEAR(knife->MaxDistance, c.fraction * c.range, 1e-3f);
        EXPECT_EQ(release.Charge, 0);
    }
}

TEST_F(WeaponKindsTest, APressSwingsTheKnifeOnTheClockAndHoldingOnChargesAfterTheSwing)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
    WeaponStep make = Step(false);
    player.Weapons.FireSwingingKnife(make);
    auto* knife = dynamic_cast<Entity_Knife*>(player.Weapons.WeaponEntity.Get());
    ASSERT_NE(knife, nullptr);

    // The edge of the clock: a delay of 0 still blocks the swing, and only -1 further down lets it
    // through.
    player.Stats.FireDelay = 0;
    WeaponStep early = Step(true);
    player.Weapons.FireSwingingKnife(early);
    EXPECT_FALSE(knife->IsSwinging) << "the fire delay has not run out";

    player.Stats.FireDelay = -1;
    WeaponStep swing = Step(true);
    player.Weapons.FireSwingingKnife(swing);
    EXPECT_TRUE(knife->IsSwinging);
    EXPECT_EQ(swing.FireDelay, 10);
    EXPECT_EQ(swing.Charge, 1) << "the charge starts after a swing";
    EXPECT_EQ(knife->SwingCopies, 1);
}

} // namespace
