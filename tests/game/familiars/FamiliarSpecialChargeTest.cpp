/*
 * Plays the player's part for familiars that charge while aiming and shoot on release, then checks
 * what they spawned. ChargeAndRelease writes the fire and aim directions straight into the
 * player's weapons and calls the familiar's routine once per frame, without stepping the world.
 * The tests then read the shots from the room list and the charge from FireCooldown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"
#include "weapons/Entity_Tear.h"

// The charging shooters: a charge that fires only once it is full, the fan of tears, the short
// beam, the weapon copier's charged tears and the weapons its knife may see.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kBeamCharger = 61;
constexpr int32_t kFanCharger = 108;
constexpr int32_t kWeaponCopier = 80;
constexpr int32_t kFamiliarSpecialChargeRight = 2;

class FamiliarSpecialChargeTest : public ::testing::Test
{
protected:
    int32_t Count(int32_t type)
    {
        int32_t count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == type && entity->Exists())
                ++count;
        return count;
    }
    std::vector<Entity_Tear*> Tears()
    {
        std::vector<Entity_Tear*> tears;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntTear && entity->Exists())
                tears.push_back(static_cast<Entity_Tear*>(entity));
        return tears;
    }
    // Runs the variant's routine: one idle frame to set the charge, the frames aiming right,
    // then the frame the player lets go.
    void ChargeAndRelease(Entity_Familiar& familiar, int32_t aimFrames)
    {
        // A failed ASSERT leaves only this helper, not the test, so the caller still runs its own
        // checks afterwards.
        const FamiliarVariantTable::Routine routine = FamiliarVariantTable::Find(familiar.Variant);
        ASSERT_NE(routine, nullptr);
        m_world.Player.Weapons.FireDirection = -1;
        m_world.Player.Weapons.AimDirection = Vector2();
        routine(familiar);
        m_world.Player.Weapons.FireDirection = kFamiliarSpecialChargeRight;
        m_world.Player.Weapons.AimDirection = Vector2(1.0f, 0.0f);
        // With no aimed frames the directions go back to idle before the routine sees them, so the
        // familiar never starts to charge.
        for (int32_t i = 0; i < aimFrames; ++i)
            routine(familiar);
        m_world.Player.Weapons.FireDirection = -1;
        m_world.Player.Weapons.AimDirection = Vector2();
        routine(familiar);
    }

    FamiliarWorld m_world;
};

// Each aimed frame takes one off the charge. After 30 frames it stands at 0, which is not yet
// enough, and after 31 at -1, so the release fires. The charge is back at 30 either way, so an
// early release loses what was built up.
TEST_F(FamiliarSpecialChargeTest, ChargersFireOnlyWhenReleasedPastAFullCharge)
{
    struct Row
    {
        int32_t Variant;
        int32_t AimFrames;
        int32_t Type;
        int32_t Shots;
    };
    // The charge starts at 30 and fires once it has fallen below 0.
    const Row rows[] = {
        {kFanCharger, 30, EntTear, 0},
        {kFanCharger, 31, EntTear, 12},
        {kBeamCharger, 30, EntLaser, 0},
        {kBeamCharger, 31, EntLaser, 1},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        ChargeAndRelease(*familiar, row.AimFrames);
        EXPECT_EQ(Count(row.Type), row.Shots) << row.Variant << " after " << row.AimFrames;
        EXPECT_EQ(familiar->FireCooldown, 30) << row.Variant;
        familiar->Remove();
        // Shots of this row are taken out so that the next row, which may look for the same type,
        // counts only its own.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == row.Type)
                entity->Remove();
        m_world.Step();
    }
}

TEST_F(FamiliarSpecialChargeTest, FanChargerSpraysBloodTearsAndHoldsItsShootingPose)
{
    Entity_Familiar* familiar = m_world.Spawn(kFanCharger);
    ASSERT_NE(familiar, nullptr);
    ChargeAndRelease(*familiar, 31);
    const std::vector<Entity_Tear*> tears = Tears();
    ASSERT_EQ(tears.size(), 12u);
    for (const Entity_Tear* tear : tears)
    {
        EXPECT_EQ(tear->Variant, 1);
        EXPECT_FLOAT_EQ(tear->CollisionDamage, 3.5f);
        EXPECT_FLOAT_EQ(tear->FallingAcceleration, 0.5f);
        EXPECT_LE(tear->FallingSpeed, -4.8f);
        EXPECT_GE(tear->FallingSpeed, -20.0f);
        // 0.8 x (0.9 or 1.3, plus up to 0.05).
        const bool small = tear->Scale >= 0.72f && tear->Scale <= 0.76f;
        // The two bands leave a gap on purpose: a scale of 0.9 would fail, though it lies between
        // the smallest and the largest allowed.
        const bool large = tear->Scale >= 1.04f && tear->Scale <= 1.08f;
        EXPECT_TRUE(small || large) << tear->Scale;
    }
    // The pose set at 15 counts down by one on the release frame.
    EXPECT_EQ(familiar->HeadFrameDelay, 14);
}

TEST_F(FamiliarSpecialChargeTest, BeamChargerFiresAThreeAndAHalfDamageBeam)
{
    Entity_Familiar* familiar = m_world.Spawn(kBeamCharger);
    ASSERT_NE(familiar, nullptr);
    ChargeAndRelease(*familiar, 31);
    ASSERT_EQ(Count(EntLaser), 1);
    for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
        if (entity->Type == EntLaser)
        {
            EXPECT_FLOAT_EQ(entity->CollisionDamage, 3.5f);
            EXPECT_EQ(entity->GetSprite().Scale, Vector2(0.5f, 1.0f));
        }
    EXPECT_EQ(familiar->HeadFrameDelay, 29);
}

// This one has no full charge to wait for: a single aimed frame is enough. One frame brings the
// charge from 11 to 10, where the factor would be 0 and the floor of 0.1 applies. Two frames leave
// 9, giving 0.4, and eleven leave 0, giving the full 4. Twenty give no more than that.
TEST_F(FamiliarSpecialChargeTest, CopierOfChargedTearsFiresAtAnyChargeScaledByIt)
{
    m_world.Player.Inventory.CollectibleNum[69] = 1;
    m_world.Player.Stats.MaxFireDelay = 10;
    m_world.Player.Stats.Damage = 3.5f;
    struct Row
    {
        int32_t AimFrames;
        size_t Tears;
        float Damage;
    };
    // The charge starts at 11; a tear takes 3.5 x max(0.1, (1 - charge / 10) x 4), the charge
    // counted as 0 once below it.
    const Row rows[] = {{0, 0, 0.0f},          {1, 1, 3.5f * 0.1f},  {2, 1, 3.5f * 0.4f},
                        {3, 1, 3.5f * 0.8f},   {11, 1, 3.5f * 4.0f}, {20, 1, 3.5f * 4.0f}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(kWeaponCopier);
        ASSERT_NE(familiar, nullptr);
        // Tears of the row before are cleared ahead of the charge, so that those found after it
        // come from this familiar.
        for (Entity_Tear* tear : Tears())
            tear->Remove();
        m_world.Step();
        ChargeAndRelease(*familiar, row.AimFrames);
        const std::vector<Entity_Tear*> tears = Tears();
        ASSERT_EQ(tears.size(), row.Tears) << row.AimFrames;
        if (!tears.empty())
        {
            EXPECT_NEAR(tears[0]->CollisionDamage, row.Damage, 1e-4f) << row.AimFrames;
        }
        EXPECT_EQ(familiar->FireCooldown, 11);
        familiar->Remove();
    }
}

TEST_F(FamiliarSpecialChargeTest, KnifeOfTheWeaponCopierSeesNeitherMarkNorGuidedShots)
{
    struct Row
    {
        int32_t Variant;
        int32_t Kind;
        bool Seen;
    };
    // The beam charger is the control: it sees kinds 6 and 8 when the player holds them, so their
    // absence for the copier is a rule of that variant. Kind 4 shows that the copier does not hide
    // everything.
    const Row rows[] = {{kWeaponCopier, 6, false}, {kWeaponCopier, 8, false}, {kWeaponCopier, 4, true},
                        {kBeamCharger, 6, true}, {kBeamCharger, 8, true}};
    for (const Row& row : rows)
    {
        // All kinds are cleared first, so that the row's kind is the only one held and nothing is
        // left from the row before.
        for (bool& held : m_world.Player.Weapons.WeaponTypes)
            held = false;
        m_world.Player.Weapons.WeaponTypes[row.Kind] = true;
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        EXPECT_EQ(familiar->HasWeaponType(row.Kind), row.Seen) << row.Variant << " kind " << row.Kind;
        familiar->Remove();
    }
}

} // namespace
