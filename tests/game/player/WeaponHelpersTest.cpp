/*
 * Pins down what the player's small weapon makers hand back: knives, creep, tears, lasers and
 * bombs, plus the voice pitch and the delayed sound slot. Each test starts from a fresh world
 * whose player has a fixed seed, position, damage and tear flags, so copied values can be told
 * from defaults. A test calls one maker, then reads the returned entity or finds what was spawned
 * through the entity list, while played sounds are read from the run host. Tests that loop over
 * cases share one world for the whole loop, so they remove what they spawned before the next case
 * counts entities.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kWeaponHelpersItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="395" name="Ring Shot" />
  <passive id="438" name="Bright Voice" />
</items>)";

// The one is 64 bits wide before the shift, so bit 40 is as valid as bit 2. The argument must stay
// within 0 to 63, since a wider shift is undefined.
constexpr uint64_t HelperFlagBit(int n)
{
    return uint64_t{1} << n;
}

// The player's small makers of weapon entities and its voice and sound helpers.
class WeaponHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SeedRandom(0x2468u);
        Player().Position = Vector2(200, 240);
        Player().Stats.Damage = 5.5f;
        // One flag sits below bit 32 and one above it, so a maker that cut the flags down to 32
        // bits would fail the comparisons.
        Player().Stats.TearFlags = HelperFlagBit(2) | HelperFlagBit(40);
    }
    RulesPlayer& Player() { return m_world.Player(); }
    // The -1 leaves the subtype open, and the same value as variant leaves that open too. Entities
    // that no longer exist are dropped, so a removed one isn't counted again by a later case. The
    // result is a separate vector, which lets callers remove entities while walking it.
    std::vector<Entity*> Living(int32_t type, int32_t variant)
    {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.List().QueryType(type, variant, -1, false, false))
            if (entity->Exists())
                found.push_back(entity);
        return found;
    }

    // Declared before the world, so it is constructed first and destroyed last.
    ItemRulesRunHost m_host;
    ItemRulesWorld m_world{kWeaponHelpersItems};
};

// Offsets are brought into -180 to 180 by whole turns: 540 - 360 = 180, -200 + 360 = 160, 181 -
// 360 = -179. An asked 180 stays 180 and isn't turned into -180.
TEST_F(WeaponHelpersTest, AKnifeTakesTheWrappedRotationOffsetAndThePlayersShot)
{
    const struct
    {
        float asked;
        float offset;
    } cases[] = {{540, 180}, {-200, 160}, {720, 0}, {90, 90}, {181, -179}, {-181, 179}, {180, 180}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Only the 90 degree case asks for the extra entity flag, so the other six cases show that
        // it stays clear by default.
        Entity_Knife* knife = Player().Weapons.SpawnKnife(&Player(), 0, c.asked == 90.0f, c.asked);
        ASSERT_NE(knife, nullptr);
        EXPECT_FLOAT_EQ(knife->RotationOffset, c.offset);
        EXPECT_EQ(knife->TearFlags, HelperFlagBit(2) | HelperFlagBit(40));
        EXPECT_FLOAT_EQ(knife->CollisionDamage, 5.5f);
        EXPECT_EQ(knife->PositionOffset, Vector2(0, -10));
        EXPECT_EQ(knife->GetParent(), &Player());
        EXPECT_EQ(knife->HasEntityFlags(0x200000ull), c.asked == 90.0f) << "the extra flag only when asked";
        knife->Remove();
    }
}

// The creep count and its distance vary with the random stream, so they are checked as ranges: one
// to three pools, on the player's spot for a zero direction, and 10 to 85 along x for a direction
// of 0.5.
TEST_F(WeaponHelpersTest, AZitSpillsCreepAlongItsDirectionAndFiresOneSmallSlowingTear)
{
    const struct
    {
        Vector2 direction;
        float nearest;
        float farthest;
    } cases[] = {{Vector2(), 0.0f, 0.0f}, {Vector2(0.5f, 0), 10.0f, 85.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.direction.X);
        Player().Weapons.DoZitEffect(c.direction);
        const std::vector<Entity*> creep = Living(1000, 44);
        EXPECT_GE(creep.size(), 1u);
        EXPECT_LE(creep.size(), 3u);
        for (Entity* pool : creep)
        {
            const Vector2 offset = pool->Position - Player().Position;
            EXPECT_FLOAT_EQ(offset.Y, 0.0f);
            EXPECT_GE(offset.X, c.nearest);
            EXPECT_LE(offset.X, c.farthest);
            // Without this the next case would count these pools as its own and measure them
            // against the wrong range.
            pool->Remove();
        }
        const std::vector<Entity*> tears = Living(2, 0);
        ASSERT_EQ(tears.size(), 1u);
        auto* tear = static_cast<Entity_Tear*>(tears[0]);
        // Twice the player's damage: 2 x 5.5 = 11.
        EXPECT_FLOAT_EQ(tear->CollisionDamage, 11.0f);
        EXPECT_FLOAT_EQ(tear->BaseDamage, 11.0f);
        // Bit 3 alone: the player's own bits 2 and 40 are not passed on to this tear.
        EXPECT_EQ(tear->TearFlags, HelperFlagBit(3));
        EXPECT_FLOAT_EQ(tear->Scale, 0.5f);
        EXPECT_TRUE(tear->GetSprite().IsPlaying("RegularTear2")) << "the size step of half a tear";
        EXPECT_FLOAT_EQ(tear->Size, 3.0f);
        tear->Remove();
    }
}

// The order of the steps decides the result. Three lowering pills take 0.1 each, 1 - 0.3 = 0.7,
// and twenty raising ones would give 3 but stop at 2. The item works after that clamp and can
// reach 2.2, while the form comes last and brings the value back within 0.5 to 2.
TEST_F(WeaponHelpersTest, TheVoicePitchClampsBeforeTheHighVoiceItem)
{
    const struct
    {
        const char* what;
        int32_t variant;
        int32_t downPills;
        int32_t upPills;
        bool highVoice;
        bool lowForm;
        float pitch;
    } cases[] = {
        {"plain", 0, 0, 0, false, false, 1.0f},
        {"three lowering pills", 0, 3, 0, false, false, 0.7f},
        {"many raising pills stop at 2", 0, 0, 20, false, false, 2.0f},
        {"a co-op baby", 1, 0, 0, false, false, 1.5f},
        {"the item goes past the clamp", 1, 0, 10, true, false, 2.2f},
        {"the form clamps again", 1, 0, 10, true, true, 2.0f},
        {"the form never goes below 0.5", 0, 10, 0, false, true, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new player for each case, so no pill count, item or form step carries over.
        std::unique_ptr<RulesPlayer> player = m_world.MakePlayer(c.variant, 0);
        player->Inventory.PillEffectUses[32] = c.downPills;
        player->Inventory.PillEffectUses[33] = c.upPills;
        player->Inventory.CollectibleNum[438] = c.highVoice ? 1 : 0;
        // Three steps complete the form. Two is the nearest count that must not, so the other
        // cases also check the threshold.
        player->Inventory.PlayerFormCounters[11] = c.lowForm ? 3 : 2;
        EXPECT_NEAR(player->GetVoicePitch(), c.pitch, 1e-5f);
    }
}

// There is one waiting slot. Queueing 11 while 10 still waits plays 10 immediately instead of
// dropping it, and 11 takes the slot with its own delay of 5.
TEST_F(WeaponHelpersTest, ANewDelayedSoundPlaysTheWaitingOneAtOnce)
{
    Player().QueueDelayedSound(10, 5, 0.5f, 3);
    EXPECT_TRUE(m_host.Sounds.empty());
    Player().QueueDelayedSound(11, 5, 1.0f, 2);
    EXPECT_EQ(m_host.Sounds, std::vector<int32_t>({10}));
    EXPECT_EQ(Player().PendingSound, 11);
    EXPECT_EQ(Player().PendingSoundDelay, 5);
}

// The argument of 60 comes back as the laser's timeout. The ring keeps both of the player's flags
// and gains bit 25, and making it plays exactly one sound.
TEST_F(WeaponHelpersTest, TheVoidRingFollowsThePlayerWithItsFlagsPlusTheRingBit)
{
    Entity_Laser* ring = Player().Weapons.SpawnVoidRing(60);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(m_host.Sounds, std::vector<int32_t>({426}));
    EXPECT_EQ(ring->Variant, 1);
    EXPECT_EQ(ring->SubType, 3);
    EXPECT_EQ(ring->TearFlags, HelperFlagBit(2) | HelperFlagBit(40) | HelperFlagBit(25));
    EXPECT_FLOAT_EQ(ring->CollisionDamage, 5.5f);
    EXPECT_EQ(ring->Timeout, 60);
    EXPECT_EQ(ring->PositionOffset, Vector2(0, -20));
    EXPECT_EQ(ring->GetParent(), &Player());
}

// The blast is made with and without item 395. With it, one ring of radius 80 appears at the
// blast's position, and its parent is the blast, not the player.
TEST_F(WeaponHelpersTest, ALaserBlastLastsThirtySixFramesAndTheRingItemCirclesIt)
{
    for (const bool ringItem : {false, true})
    {
        SCOPED_TRACE(ringItem);
        // Written in both passes, so the count never depends on what the previous pass left.
        Player().Inventory.CollectibleNum[395] = ringItem ? 1 : 0;
        Entity* blast = Player().Weapons.SpawnLaserBlast(Vector2(260, 240), Vector2(2, 0), Vector2(0, -12));
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->Variant, 113);
        EXPECT_EQ(static_cast<Entity_Effect*>(blast)->GetTimeout(), 36);
        EXPECT_EQ(static_cast<Entity_Effect*>(blast)->GetLifeSpan(), 36);
        EXPECT_EQ(blast->PositionOffset, Vector2(0, -12));
        int32_t rings = 0;
        for (Entity* entity : Living(7, 2))
        {
            auto* laser = static_cast<Entity_Laser*>(entity);
            ++rings;
            EXPECT_EQ(laser->SubType, 3);
            EXPECT_EQ(laser->GetParent(), blast);
            EXPECT_EQ(laser->TearFlags, HelperFlagBit(2) | HelperFlagBit(40));
            EXPECT_FLOAT_EQ(laser->Radius, 80.0f);
            EXPECT_EQ(laser->Position, Vector2(260, 240));
            laser->Remove();
        }
        EXPECT_EQ(rings, ringItem ? 1 : 0);
        blast->Remove();
    }
}

// Folding follows the same rule as for spawned knives: -190 + 360 = 170 and 725 - 720 = 5. The
// refusal to be overwritten shows as entity flag bit 21, the same bit as the 0x200000 tested on
// spawned knives.
TEST_F(WeaponHelpersTest, AFiredKnifeFoldsItsRotationOffsetAndMayRefuseToBeOverwritten)
{
    const struct
    {
        float asked;
        float offset;
        bool cantOverwrite;
    } cases[] = {{540, 180, false}, {-190, 170, true}, {725, 5, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        Entity_Knife* knife = Player().Weapons.FireKnife(&Player(), c.asked, c.cantOverwrite, 1);
        ASSERT_NE(knife, nullptr);
        EXPECT_FLOAT_EQ(knife->RotationOffset, c.offset);
        EXPECT_EQ(knife->SubType, 1);
        EXPECT_EQ(knife->HasEntityFlags(HelperFlagBit(21)), c.cantOverwrite);
        knife->Remove();
    }
}

// The throw speed scales with tear height relative to -23.75: at -47.5 the ratio is 2, so a
// velocity of 4 becomes 8. The explosion damage is the same in all three cases, as neither height
// nor ring enters it.
TEST_F(WeaponHelpersTest, AFiredBombIsThrownFasterFromHigherTearsAndCarriesItsRingItem)
{
    const struct
    {
        const char* what;
        float tearHeight;
        bool ringItem;
        float speed;
    } cases[] = {
        {"the plain height keeps the velocity", -23.75f, false, 4.0f},
        {"twice as high throws twice as fast", -47.5f, false, 8.0f},
        {"the ring item circles the bomb", -23.75f, true, 4.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's 5.5 damage and clears its flags, so the expected 47.5 rests on
        // these values alone.
        Player().Stats.Damage = 3.5f;
        Player().Stats.TearFlags = 0;
        Player().Stats.TearHeight = c.tearHeight;
        Player().Inventory.CollectibleNum[395] = c.ringItem ? 1 : 0;
        Entity_Bomb* bomb = Player().Weapons.FireBomb(Vector2(200, 240), Vector2(4, 0));
        ASSERT_NE(bomb, nullptr);
        EXPECT_NEAR(bomb->Velocity.X, c.speed, 1e-4f);
        EXPECT_FLOAT_EQ(bomb->ExplosionDamage, 47.5f) << "5 x 3.5 + 30";
        EXPECT_EQ(bomb->GetExplosionCountdown(), 30);
        EXPECT_TRUE(bomb->IsFetus);
        EXPECT_EQ(bomb->GetParent(), &Player());
        int32_t rings = 0;
        // Any laser variant is collected here, so a ring of the wrong kind fails the variant check
        // below instead of going unseen.
        for (Entity* entity : Living(7, -1))
        {
            auto* ring = static_cast<Entity_Laser*>(entity);
            ++rings;
            EXPECT_EQ(ring->Variant, 2);
            EXPECT_EQ(ring->SubType, 3);
            EXPECT_EQ(ring->GetParent(), bomb);
            EXPECT_FLOAT_EQ(ring->Radius, 50.0f);
            EXPECT_EQ(ring->PositionOffset, Vector2(0, -5));
            ring->Remove();
        }
        EXPECT_EQ(rings, c.ringItem ? 1 : 0);
        bomb->Remove();
    }
}

// Item 118 changes only the laser's variant, from 2 to 1. Radius, velocity, offset, flags and
// damage are expected to be the same in both passes.
TEST_F(WeaponHelpersTest, ARingLaserFliesFromThePlayerWithItsRadiusAndTheBeamItemsKind)
{
    for (const bool beamItem : {false, true})
    {
        SCOPED_TRACE(beamItem);
        Player().Inventory.CollectibleNum[118] = beamItem ? 1 : 0;
        Entity_Laser* ring = Player().Weapons.FireCircleLaser(Vector2(220, 240), Vector2(3, 0), 35.0f);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->Variant, beamItem ? 1 : 2);
        EXPECT_EQ(ring->SubType, 2);
        EXPECT_FLOAT_EQ(ring->Radius, 35.0f);
        EXPECT_EQ(ring->Velocity, Vector2(3, 0));
        EXPECT_EQ(ring->PositionOffset, Vector2(0, -20));
        EXPECT_EQ(ring->GetParent(), &Player());
        EXPECT_EQ(ring->TearFlags, HelperFlagBit(2) | HelperFlagBit(40));
        EXPECT_FLOAT_EQ(ring->CollisionDamage, 5.5f);
        ring->Remove();
    }
}

// The laser takes the full 5.5 and both tear flags from the player, with no scaling for the eye it
// leaves from.
TEST_F(WeaponHelpersTest, ARightEyeTechLaserDealsThePlayersOwnDamage)
{
    Entity_Laser* laser = Player().Weapons.FireTechLaser(Player().Position, 1, Vector2(1, 0), false, true);
    ASSERT_NE(laser, nullptr);
    EXPECT_FLOAT_EQ(laser->CollisionDamage, 5.5f);
    EXPECT_EQ(laser->Variant, 2);
    EXPECT_TRUE(laser->OneHit);
    EXPECT_EQ(laser->TearFlags, HelperFlagBit(2) | HelperFlagBit(40));
    EXPECT_FLOAT_EQ(laser->DepthOffset, 3000.0f) << "pointing right, in front of the player";
}

} // namespace
