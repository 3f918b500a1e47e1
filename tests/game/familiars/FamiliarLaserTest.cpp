/*
 * Checks a familiar's FireLaser and ChargeBarPercent against tables of expected values. Each test
 * spawns familiars in its own FamiliarWorld, sets by hand what the result depends on (held item,
 * player's death, FireCooldown) and reads what one call returns. The table tests remove what they
 * spawned after each row, so the next row starts without it.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "weapons/Entity_Laser.h"

// The familiars' thin lasers and the charge bar over charging familiars.
namespace {

using ZIRK::Math::Vector2;

class FamiliarLaserTest : public ::testing::Test
{
protected:
    FamiliarWorld m_world;
};

TEST_F(FamiliarLaserTest, ThinLaserTakesItsAngleDamageAndDepthFromTheDirection)
{
    struct Row
    {
        int32_t Variant;
        Vector2 Direction;
        bool Power;
        float Angle;
        float Damage;
        float Depth;
    };
    const Row rows[] = {
        {6, {1.0f, 0.0f}, false, 0.0f, 3.5f, 3000.0f},    {6, {0.0f, 1.0f}, false, 90.0f, 3.5f, 3000.0f},
        {6, {-1.0f, 0.0f}, false, -180.0f, 3.5f, -10.0f}, {6, {0.0f, -1.0f}, true, -90.0f, 7.0f, -10.0f},
        {74, {1.0f, 0.0f}, false, 0.0f, 7.0f, 3000.0f},   {74, {1.0f, 0.0f}, true, 0.0f, 14.0f, 3000.0f},
    };
    for (const Row& row : rows)
    {
        // Written for each row, also as 0, so that the doubled damage of one row (variant 6: 3.5
        // to 7, variant 74: 7 to 14) does not carry over into the next.
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        auto* laser = dynamic_cast<Entity_Laser*>(familiar->FireLaser(row.Direction));
        ASSERT_NE(laser, nullptr) << row.Variant;
        // The one update the laser gets turns it a little toward its drawn mouth.
        const Vector2 along = Vector2::FromAngle(laser->AngleDegrees);
        // Unit vectors are compared instead of degrees because -180 and 180 are the same
        // direction.
        const Vector2 wanted = Vector2::FromAngle(row.Angle);
        EXPECT_NEAR(along.X, wanted.X, 0.1f) << row.Variant << " " << row.Angle;
        EXPECT_NEAR(along.Y, wanted.Y, 0.1f) << row.Variant << " " << row.Angle;
        EXPECT_FLOAT_EQ(laser->CollisionDamage, row.Damage) << row.Variant;
        EXPECT_FLOAT_EQ(laser->DepthOffset, row.Depth) << row.Variant;
        EXPECT_TRUE(laser->OneHit);
        laser->Remove();
        familiar->Remove();
    }
}

TEST_F(FamiliarLaserTest, NoLaserWhileThePlayerIsDead)
{
    Entity_Familiar* familiar = m_world.Spawn(6);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Kill();
    EXPECT_EQ(familiar->FireLaser(Vector2(1.0f, 0.0f)), nullptr);
}

TEST_F(FamiliarLaserTest, ChargeBarFollowsTheChargeOfEachChargingVariant)
{
    struct Row
    {
        int32_t Variant;
        int32_t FireCooldown;
        int32_t Percent;
    };
    // Variant 125 charges from 30 down to 0: at 15 it gives (30 - 15) / 30 = 50, and below 0 the
    // bar is back at 0. Variant 61 still shows 100 at -1 and reaches 50 at 14. Variant 87 counts
    // up: 75 of 150 is 50, and beyond 150 it stays at 100.
    const Row rows[] = {
        {125, 30, 0}, {125, 15, 50},  {125, 0, 100}, {125, -5, 0}, {61, 30, 0},  {61, 14, 50},
        {61, -1, 100}, {108, 29, 0},  {87, 75, 50},  {87, 150, 100}, {87, 300, 100}, {1, 15, 0},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        familiar->FireCooldown = row.FireCooldown;
        EXPECT_EQ(familiar->ChargeBarPercent(), row.Percent) << row.Variant << " at " << row.FireCooldown;
        familiar->Remove();
    }
}

} // namespace
