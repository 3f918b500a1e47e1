/*
 * Makes familiars shoot and compares the tears found in the room with the expected kind, damage,
 * size, flags and count. ExpectShot is the shared path: it empties the room of tears, seeds the
 * generator when asked, fires once to the right and checks what it collects. Other tests call the
 * shooting methods or a whole routine themselves and read velocity, colour or subtype. The
 * player's items and trinkets change the results, so tables that vary them set and clear them row
 * by row or build a new world for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "FamiliarWorld.h"
#include "Math/Random.h"
#include "weapons/Entity_Tear.h"

// The familiars' tears: the kind, damage, size, flags and count each shooter's variant gives
// its shot, the random shooter's draw, and the changing shooter's walk through the effects it
// copies.
namespace {

using ZIRK::Math::Vector2;

// The 64-bit one is needed because flags go past bit 31: Bit(33) shifts would overflow a plain
// int. The argument must stay within 0 to 63.
constexpr uint64_t Bit(int32_t n)
{
    return 1ull << n;
}

// What one call to fire should leave in the room. Flags is compared as a whole mask, so an extra
// bit fails as much as a missing one, and the values apply to each tear when Count is 2.
struct Shot
{
    int32_t TearVariant;
    float Damage;
    float Scale;
    uint64_t Flags;
    size_t Count;
};

class FamiliarSpecialTearsTest : public ::testing::Test
{
protected:
    // Collects the live tears in the order of the room's list; tears already removed but still
    // listed are passed over. The type check is what makes the downcast valid. The vector holds
    // plain pointers and is a snapshot, so it has to be fetched again after each shot.
    std::vector<Entity_Tear*> Tears()
    {
        std::vector<Entity_Tear*> tears;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntTear && entity->Exists())
                tears.push_back(static_cast<Entity_Tear*>(entity));
        return tears;
    }
    // Removes tears through the copied vector, so the room's own list is not walked while it may
    // change, then steps the world once.
    void ClearTears()
    {
        for (Entity_Tear* tear : Tears())
            tear->Remove();
        m_world.Step();
    }
    // Fires one shot to the right, from the global generator's seed when one is given, and
    // checks what comes out.
    void ExpectShot(Entity_Familiar& familiar, const Shot& expected, const char* label, uint32_t seed = 0)
    {
        // Clearing comes before seeding because it steps the world, and random draws made in that
        // step would shift the sequence the shot is meant to start from. A seed of 0 means that
        // the generator is left as it is.
        ClearTears();
        if (seed != 0)
            SeedRandom(seed);
        familiar.FireProjectile(Vector2(1.0f, 0.0f), false);
        const std::vector<Entity_Tear*> tears = Tears();
        // A wrong count leaves only this helper, so the tears are not compared, while the calling
        // test goes on to its next row.
        ASSERT_EQ(tears.size(), expected.Count) << label;
        for (const Entity_Tear* tear : tears)
        {
            EXPECT_EQ(tear->Variant, expected.TearVariant) << label;
            EXPECT_FLOAT_EQ(tear->CollisionDamage, expected.Damage) << label;
            EXPECT_FLOAT_EQ(tear->BaseDamage, expected.Damage) << label;
            EXPECT_FLOAT_EQ(tear->Scale, expected.Scale) << label;
            EXPECT_EQ(tear->TearFlags, expected.Flags) << label;
        }
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarSpecialTearsTest, EachShooterVariantFiresItsOwnTear)
{
    struct Row
    {
        int32_t Variant;
        int32_t SubType;
        Shot Expected;
    };
    // The rows for variant 74 can be read against the plain shooters: subtype 4 has the kind and
    // size of variant 6 with 5 doubled to 10, and subtype 7 fires two tears like variant 10 with 4
    // doubled to 8. The size is not doubled with the damage.
    const Row rows[] = {
        {1, 0, {0, 3.5f, 0.8f, 0, 1}},
        {12, 0, {0, 3.5f, 0.8f, Bit(1), 1}},
        {9, 0, {0, 3.5f, 0.8f, Bit(0), 1}},
        {10, 0, {1, 4.0f, 0.72f, 0, 2}},
        {6, 0, {1, 5.0f, 0.848f, 0, 1}},
        {4, 0, {0, 3.5f, 0.8f, Bit(3) | Bit(33), 1}},
        {5, 0, {0, 3.5f, 0.8f, Bit(2), 1}},
        {13, 0, {0, 3.5f, 0.8f, Bit(0) | Bit(2), 1}},
        {45, 0, {1, 3.5f, 0.8f, 0, 1}},
        {7, 0, {0, 3.5f, 0.8f, 0, 1}},
        {97, 0, {0, 3.5f, 0.8f, 0, 1}},
        {92, 0, {0, 10.0f, 1.1f, Bit(2), 1}},
        // The changing shooter doubles every damage; its subtype is the effect it copies.
        {74, 0, {0, 7.0f, 0.8f, 0, 1}},
        {74, 2, {0, 7.0f, 0.8f, Bit(3) | Bit(33), 1}},
        {74, 4, {1, 10.0f, 0.848f, 0, 1}},
        {74, 6, {0, 7.0f, 0.8f, Bit(0), 1}},
        {74, 7, {1, 8.0f, 0.72f, 0, 2}},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant, Vector2(200.0f, 200.0f), row.SubType);
        ASSERT_NE(familiar, nullptr) << row.Variant;
        // Written after Spawn as well, so that the row's subtype is in force whatever the spawn
        // has set up.
        familiar->SubType = row.SubType;
        const std::string label = std::to_string(row.Variant) + "/" + std::to_string(row.SubType);
        ExpectShot(*familiar, row.Expected, label.c_str());
        familiar->Remove();
    }
}

// The aim (1, 0) gets a fifth of its perpendicular added for one tear and taken off for the other,
// giving (1, 0.2) and (1, -0.2), then the speed of 10. The result is not scaled back to length 10,
// so X stays at the full 10. The test also fixes the order: the tear with positive Y comes first.
TEST_F(FamiliarSpecialTearsTest, DoubleShotSkewsEachTearByAFifthOfItsPerpendicular)
{
    Entity_Familiar* familiar = m_world.Spawn(10);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Velocity = Vector2();
    familiar->FireProjectile(Vector2(1.0f, 0.0f), false);
    const std::vector<Entity_Tear*> tears = Tears();
    ASSERT_EQ(tears.size(), 2u);
    EXPECT_NEAR(tears[0]->Velocity.X, 10.0f, 1e-4f);
    EXPECT_NEAR(tears[0]->Velocity.Y, 2.0f, 1e-4f);
    EXPECT_NEAR(tears[1]->Velocity.X, 10.0f, 1e-4f);
    EXPECT_NEAR(tears[1]->Velocity.Y, -2.0f, 1e-4f);
}

// The tear leaves at 7.5, three quarters of the 10 seen along the aim in the double shot. The
// falling speed is checked only against its range, -0.75 to -0.55.
TEST_F(FamiliarSpecialTearsTest, HeavyShooterSlowsItsSingleHomingTear)
{
    Entity_Familiar* familiar = m_world.Spawn(92);
    ASSERT_NE(familiar, nullptr);
    m_world.Player.Velocity = Vector2();
    familiar->FireProjectile(Vector2(1.0f, 0.0f), false);
    ASSERT_EQ(Tears().size(), 1u);
    // The vector is a temporary, but its pointers lead to tears held by the room, so the reference
    // stays good after the vector is gone.
    const Entity_Tear& tear = *Tears()[0];
    EXPECT_NEAR(tear.Velocity.X, 7.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tear.HomingFriction, 0.7f);
    EXPECT_GE(tear.FallingSpeed, -0.75f);
    EXPECT_LE(tear.FallingSpeed, -0.55f);
}

TEST_F(FamiliarSpecialTearsTest, RandomShooterDrawsItsRuleFromTheGlobalGenerator)
{
    // The rule each draw k = Random() % 10 + 1 picks.
    const Shot byDraw[] = {
        {0, 3.5f, 0.8f, Bit(0), 1},          // 1
        {1, 4.0f, 0.72f, 0, 1},              // 2
        {1, 3.0f, 0.64f, 0, 1},              // 3
        {1, 5.0f, 0.848f, 0, 1},             // 4
        {0, 3.5f, 0.8f, Bit(3) | Bit(33), 1}, // 5
        {0, 3.5f, 0.8f, Bit(2), 1},          // 6
        {0, 3.5f, 0.8f, Bit(0) | Bit(2), 1}, // 7
        {0, 3.5f, 0.8f, Bit(13), 1},         // 8
        {0, 3.5f, 0.8f, 0, 2},               // 9
        {0, 3.5f, 0.8f, 0, 1},               // 10
    };
    Entity_Familiar* familiar = m_world.Spawn(11);
    ASSERT_NE(familiar, nullptr);
    bool seen[10] = {};
    // Each seed is first tried out to learn its draw, and a shot is fired only for a draw not met
    // before, ten shots at most. ExpectShot seeds again with the same number, so the familiar's
    // own first draw must give the same k.
    for (uint32_t seed = 1; seed < 400; ++seed)
    {
        SeedRandom(seed);
        const uint32_t k = Random() % 10 + 1;
        if (seen[k - 1])
            continue;
        seen[k - 1] = true;
        ExpectShot(*familiar, byDraw[k - 1], std::to_string(k).c_str(), seed);
    }
    // Without this check a rule that no seed reached would pass untested.
    for (bool drawn : seen)
        EXPECT_TRUE(drawn);
}

// The weapon copiers fire the first player's own tear: its kind and size come from the
// player's items, its size from the damage times the familiar's factor.
TEST_F(FamiliarSpecialTearsTest, WeaponCopiersWearThePlayersOwnTearLook)
{
    // The tear size for a given damage: 3.5 gives about 0.281 + 0.14 + 0.6 = 1.021. Doubling the
    // damage to 7 gives about 1.277, not twice the size, whereas the factors 1.5 and 0.5 in the
    // rows apply to the finished size.
    auto size = [](float damage) { return 0.15f * std::sqrt(damage) + 0.04f * damage + 0.6f; };
    struct Row
    {
        int32_t Variant;
        int32_t Held;
        Shot Expected;
    };
    const Row rows[] = {
        {81, 0, {0, 3.5f, size(3.5f), 0, 1}},
        {80, 0, {0, 3.5f, size(3.5f), 0, 1}},
        {81, 7, {1, 3.5f, size(3.5f), 0, 1}},
        {81, 336, {0, 3.5f, size(3.5f) * 1.5f, 0, 1}},
        {81, 330, {0, 3.5f, size(3.5f) * 0.5f, 0, 1}},
        // The familiar power doubles the damage, and the tear's size follows the doubled one.
        {81, 247, {0, 7.0f, size(7.0f), 0, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.Variant << " holding " << row.Held);
        m_world.Player.Stats.Damage = 3.5f;
        m_world.Player.Stats.TearFlags = 0;
        if (row.Held != 0)
            m_world.Player.Inventory.CollectibleNum[row.Held] = 1;
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        ExpectShot(*familiar, row.Expected, "copier", 77);
        familiar->Remove();
        // The item is taken away again, or the next row would combine its effect with that of its
        // own item.
        if (row.Held != 0)
            m_world.Player.Inventory.CollectibleNum[row.Held] = 0;
    }
}

// The charmers charm one shot in ten, drawn from the global generator; the last of them also
// drops a pickup on a killing hit. Uncharmed shots carry no flag at all.
TEST_F(FamiliarSpecialTearsTest, CharmersCharmOneShotInTenByTheGlobalGenerator)
{
    for (int32_t variant : {70, 71, 72})
    {
        Entity_Familiar* familiar = m_world.Spawn(variant);
        ASSERT_NE(familiar, nullptr);
        bool seen[2] = {false, false};
        // The charm decision must be the first draw after seeding, since the test predicts it from
        // exactly that draw. Sixty seeds are used so that both outcomes turn up, which is checked
        // after the loop.
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            SeedRandom(seed);
            const bool charm = Random() % 10 == 0;
            seen[charm ? 1 : 0] = true;
            // Variant 72 carries bit 15 on charmed and uncharmed shots alike; for 70 and 71 the
            // mask is zero unless the shot charms.
            const uint64_t flags = (charm ? Bit(13) : 0) | (variant == 72 ? Bit(15) : 0);
            ExpectShot(*familiar, {0, 3.5f, 0.8f, flags, 1}, std::to_string(variant).c_str(), seed);
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "both a charmed and a plain shot among the seeds";
        familiar->Remove();
    }
}

// Variants 1 and 5 end with the same flags, so the red offset is what tells them apart: 55 / 255
// for the look the trinket gives, 90 / 255 for the colour of a tear that was homing already.
// Variant 12 shows that the homing bit is added to other flags and does not replace them.
TEST_F(FamiliarSpecialTearsTest, PurpleTrinketMarksOnlyTearsThatDoNotHomeAlready)
{
    m_world.Player.Inventory.Trinkets[0] = 127;
    struct Row
    {
        int32_t Variant;
        uint64_t Flags;
        float OffsetRed;
    };
    // The plain tear takes the purple look; the homing tear keeps its own colour.
    const Row rows[] = {{1, Bit(2), 55.0f / 255.0f}, {5, Bit(2), 90.0f / 255.0f}, {12, Bit(1) | Bit(2), 55.0f / 255.0f}};
    for (const Row& row : rows)
    {
        Entity_Familiar* familiar = m_world.Spawn(row.Variant);
        ASSERT_NE(familiar, nullptr);
        ClearTears();
        familiar->FireProjectile(Vector2(1.0f, 0.0f), false);
        ASSERT_EQ(Tears().size(), 1u) << row.Variant;
        const Entity_Tear& tear = *Tears()[0];
        EXPECT_EQ(tear.TearFlags, row.Flags) << row.Variant;
        EXPECT_NEAR(tear.BaseColor.Offset[0], row.OffsetRed, 1e-5f) << row.Variant;
        familiar->Remove();
    }
}

// The search starts at the entry after the current one and wraps round the list of eleven. Holding
// 113 and 268, entries 1 and 9, the shooter goes from 5 to 9 and from 9 back to 1. With one item
// held it comes back to that same entry, 10 to 10, and with none it falls to 0.
TEST(FamiliarCopiedEffectTest, ChangingShooterStepsToTheNextCopiedEffectItsPlayerHolds)
{
    struct Row
    {
        std::initializer_list<int32_t> Held;
        int32_t From;
        int32_t To;
    };
    // The effects by subtype: 8, 113, 99, 100, 95, 67, 163, 167, 174, 268, 435.
    const Row rows[] = {
        {{}, 5, 0},
        {{113, 268}, 0, 1},
        {{113, 268}, 1, 9},
        {{113, 268}, 9, 1},
        {{113, 268}, 5, 9},
        {{8}, 0, 0},
        {{8}, 3, 0},
        {{435}, 10, 10},
    };
    for (const Row& row : rows)
    {
        // A new world for each row keeps the items held in one row out of the next.
        FamiliarWorld world;
        for (int32_t item : row.Held)
            world.Player.Inventory.CollectibleNum[item] = 1;
        Entity_Familiar* familiar = world.Spawn(74, Vector2(200.0f, 200.0f), row.From);
        ASSERT_NE(familiar, nullptr);
        familiar->SubType = row.From;
        familiar->AdvanceCopiedEffect();
        EXPECT_EQ(familiar->SubType, row.To) << row.From;
    }
}

// The first Shoot finds the cooldown at 0, fires and moves the subtype on to 1, the entry for item
// 113.
TEST_F(FamiliarSpecialTearsTest, ChangingShooterMovesOnOnlyAfterAShot)
{
    m_world.Player.Inventory.CollectibleNum[113] = 1;
    Entity_Familiar* familiar = m_world.Spawn(74);
    ASSERT_NE(familiar, nullptr);
    familiar->SubType = 0;
    m_world.Player.Weapons.FireDirection = 2;
    familiar->FireCooldown = 0;
    familiar->Shoot();
    EXPECT_EQ(Tears().size(), 1u);
    EXPECT_EQ(familiar->SubType, 1);
    // The subtype goes back to 0 but the cooldown of the first shot is left running, so the second
    // call fires nothing. An advance made without a shot would show here as a 1.
    familiar->SubType = 0;
    familiar->Shoot();
    EXPECT_EQ(Tears().size(), 1u);
    EXPECT_EQ(familiar->SubType, 0);
}

// Subtype 3 on variant 1 is not an entry in the list of copied effects, so the call must leave it
// alone; for variant 74 with no items held it would fall to 0.
TEST_F(FamiliarSpecialTearsTest, OtherVariantsKeepTheirSubTypeWhenAskedToAdvance)
{
    Entity_Familiar* familiar = m_world.Spawn(1, Vector2(200.0f, 200.0f), 3);
    ASSERT_NE(familiar, nullptr);
    familiar->SubType = 3;
    familiar->AdvanceCopiedEffect();
    EXPECT_EQ(familiar->SubType, 3);
}

} // namespace

// The shooter fires when the floor's frame count plus its own index is a multiple of 50: with
// index 7 that is frame 43, and 44 is one frame late. The shot leaves 45 degrees short of the
// direction from player to shooter. At (40, 10) that direction is 14.036 degrees, so the shot goes
// at -30.964.
TEST_F(FamiliarSpecialTearsTest, EightWayShooterShowsItsEighthOfTheRingAndFiresOutwardOnItsBeat)
{
    struct Row
    {
        Vector2 FromPlayer;
        int32_t Frame;
        float Angle;
    };
    // The first two rows lie either side of a change of picture: exactly -45 degrees shows frame
    // 3, while -30.964 shows frame 2.
    const Row rows[] = {
        {Vector2(40.0f, 0.0f), 3, -45.0f},
        {Vector2(40.0f, 10.0f), 2, -30.964f},
        {Vector2(-40.0f, 10.0f), 7, 120.964f},
        {Vector2(10.0f, -40.0f), 4, -120.964f},
    };
    for (const Row& row : rows)
    {
        ClearTears();
        Entity_Familiar* shooter = m_world.Spawn(116);
        ASSERT_NE(shooter, nullptr);
        // Off its beat by one frame: it turns but holds its fire.
        m_world.GetFloor().SetFrameCount(50 - shooter->Index % 50 + 1);
        shooter->Position = m_world.Player.Position + row.FromPlayer;
        RunRoutine(*shooter);
        EXPECT_TRUE(Tears().empty()) << row.Frame;
        EXPECT_EQ(shooter->GetSprite().GetFrame(), row.Frame);
        m_world.GetFloor().SetFrameCount(50 - shooter->Index % 50);
        // The position is set again in case the first run moved the shooter, since the expected
        // angle holds only for this spot.
        shooter->Position = m_world.Player.Position + row.FromPlayer;
        RunRoutine(*shooter);
        const std::vector<Entity_Tear*> tears = Tears();
        ASSERT_EQ(tears.size(), 1u) << row.Frame;
        EXPECT_EQ(tears[0]->Variant, 1);
        EXPECT_NEAR(tears[0]->Velocity.GetAngleDegrees(), row.Angle, 0.01f) << row.Frame;
        EXPECT_NEAR(tears[0]->Velocity.Length(), 5.0f, 1e-4f);
        shooter->Remove();
    }
}

// Item 247 doubles the damage from 3.5 to 7 and leaves the flags alone; trinket 127 adds the
// homing bit and the purple look without touching the damage.
TEST_F(FamiliarSpecialTearsTest, EightWayShooterDoublesItsDamageWithThePowerItemAndTakesThePurpleTrinket)
{
    struct Row
    {
        bool Power;
        bool Purple;
        float Damage;
        uint64_t Flags;
    };
    const Row rows[] = {{false, false, 3.5f, 0}, {true, false, 7.0f, 0}, {false, true, 3.5f, Bit(2)}};
    for (const Row& row : rows)
    {
        ClearTears();
        // Both are written in each row, zero included, so that the item of the second row is gone
        // before the trinket of the third is tried.
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        m_world.Player.Inventory.Trinkets[0] = row.Purple ? 127 : 0;
        Entity_Familiar* shooter = m_world.Spawn(116);
        ASSERT_NE(shooter, nullptr);
        // The index differs from one spawned shooter to another, so the frame to fire on is worked
        // out anew for each.
        m_world.GetFloor().SetFrameCount(50 - shooter->Index % 50);
        shooter->Position = m_world.Player.Position + Vector2(40.0f, 0.0f);
        RunRoutine(*shooter);
        const std::vector<Entity_Tear*> tears = Tears();
        ASSERT_EQ(tears.size(), 1u) << row.Damage;
        EXPECT_FLOAT_EQ(tears[0]->CollisionDamage, row.Damage);
        EXPECT_FLOAT_EQ(tears[0]->BaseDamage, row.Damage);
        EXPECT_EQ(tears[0]->TearFlags, row.Flags) << row.Purple;
        EXPECT_NEAR(tears[0]->BaseColor.Offset[0], row.Purple ? 55.0f / 255.0f : 0.0f, 1e-5f);
        shooter->Remove();
    }
}
