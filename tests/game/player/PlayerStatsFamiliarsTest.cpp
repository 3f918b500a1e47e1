/*
 * Checks that the familiars in the room follow the player's items, temporary effects and earned
 * bonuses. A test changes a count or an effect, calls RespawnFamiliars to bring the room into
 * line, and then counts the familiars of a variant in the entity list. Changing a count alone
 * moves nothing until that call. Removed familiars are told apart by Exists, and the list's Update
 * is run where a test needs them cleared away. The last test goes the other way and measures how
 * nearby familiars raise the player's damage.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "StatsPlayer.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"

namespace {

using ZIRK::Math::Vector2;

// A player in the room of a headless game, where its familiars live.
class PlayerStatsFamiliarsTest : public ::testing::Test
{
protected:
    PlayerStatsFamiliarsTest()
    {
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 77);
        m_player.Position = Vector2(320, 280);
    }
    // The body runs before the members are destroyed, so the familiars are released while the
    // player and the world both still exist.
    ~PlayerStatsFamiliarsTest() override { ReleaseFamiliarsOf(m_player); }

    int32_t Familiars(int32_t variant)
    {
        int32_t count = 0;
        // A variant of -1 matches them all. The Exists check skips familiars that were removed but
        // are still listed.
        for (Entity* entity : m_world.List().QueryType(EntFamiliar, variant, -1, false, false))
            if (entity->Exists())
                ++count;
        return count;
    }

    PlayerWorld m_world;
    StatsPlayer m_player;
};

TEST_F(PlayerStatsFamiliarsTest, TheRoomGetsAsManyFamiliarsAsTheItemsAsk)
{
    struct Case
    {
        int32_t collectible;
        int32_t copies;
        int32_t variant;
        int32_t familiars;
    };
    // Copies and familiars are not one to one: nine copies of 81 give one familiar and the tenth
    // brings a second, while six copies of 73 fill variants 47 and 45 but not 44.
    const Case cases[] = {
        {8, 2, 1, 2},
        {81, 1, 40, 1},
        {81, 9, 40, 1},
        {81, 10, 40, 2},
        {206, 1, 68, 1},
        // The inner layer holds three of the owned orbitals; each one past them yields at once.
        {10, 12, 33, 3},
        {73, 6, 47, 1},
        {73, 6, 45, 1},
        {73, 6, 44, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.copies << " of " << c.collectible << ", variant " << c.variant);
        // Clears out the previous row's familiars; Update then lets the list drop them before new
        // ones are counted.
        for (Entity* entity : m_world.List().QueryType(EntFamiliar, -1, -1, false, false))
            entity->Remove();
        m_world.List().Update();
        m_player.Inventory.CollectibleNum[c.collectible] = c.copies;
        m_player.RespawnFamiliars();
        EXPECT_EQ(Familiars(c.variant), c.familiars);
        // Taken away again so that the next row's respawn sees only its own item.
        m_player.Inventory.CollectibleNum[c.collectible] = 0;
    }
}

TEST_F(PlayerStatsFamiliarsTest, FourFamiliarsComeWithTheirItemsTemporaryEffectAndGoWithIt)
{
    struct Case
    {
        int32_t collectible;
        int32_t variant;
    };
    for (const Case c : {Case{107, 48}, Case{325, 78}, Case{504, 115}, Case{516, 120}})
    {
        SCOPED_TRACE(testing::Message() << "effect of " << c.collectible << ", variant " << c.variant);
        // No copy is put in the inventory, so the familiar can come from the effect alone.
        m_player.GetEffects().AddCollectibleEffect(c.collectible);
        m_player.RespawnFamiliars();
        EXPECT_EQ(Familiars(c.variant), 1);
        m_player.GetEffects().RemoveCollectibleEffect(c.collectible);
        m_player.RespawnFamiliars();
        m_world.List().Update();
        EXPECT_EQ(Familiars(c.variant), 0);
    }
}

// Earned familiars (variant 121) come one per bonus, seeded in turn by their own generator.
TEST_F(PlayerStatsFamiliarsTest, EarnedFamiliarsComeOnePerBonusSeededByTheirGenerator)
{
    for (const int32_t bonus : {0, 2})
    {
        SCOPED_TRACE(testing::Message() << bonus << " earned");
        // A copy, taken before the respawn draws from the original. Drawing from the copy predicts
        // the seeds without moving the player's own generator.
        RNG expected = m_player.GetCollectibleRNG(525);
        m_player.BonusFamiliars = bonus;
        m_player.RespawnFamiliars();
        const auto earned = m_world.List().QueryType(EntFamiliar, 121, -1, false, false);
        // Stops here on a wrong count, since the loop compares by index.
        ASSERT_EQ(earned.Count, static_cast<uint32_t>(bonus));
        for (uint32_t i = 0; i < earned.Count; ++i)
            EXPECT_EQ(earned.Get(i)->InitSeed, expected.Next()) << i;
    }
}

TEST_F(PlayerStatsFamiliarsTest, LosingACopyRemovesTheLaterFamiliar)
{
    m_player.Give(8, 2);
    m_player.RespawnFamiliars();
    auto before = m_world.List().QueryType(EntFamiliar, 1, -1, false, false);
    ASSERT_EQ(before.Count, 2u);
    // Both pointers are kept across the second respawn, to show which of the two goes: the earlier
    // one stays.
    Entity* first = before.Get(0);
    Entity* second = before.Get(1);

    m_player.Inventory.CollectibleNum[8] = 1;
    m_player.RespawnFamiliars();
    EXPECT_TRUE(first->Exists());
    EXPECT_FALSE(second->Exists());
}

TEST_F(PlayerStatsFamiliarsTest, ShapeChangersComeOnePerCopyAndStayApartFromTheirVariant)
{
    // Counts by the FormChanging mark over all variants, because a shape changer wears the variant
    // of another familiar and cannot be found by variant alone.
    const auto changers = [this] {
        int32_t count = 0;
        for (Entity* entity : m_world.List().QueryType(EntFamiliar, -1, -1, false, false))
        {
            const auto* familiar = dynamic_cast<const Entity_Familiar*>(entity);
            if (familiar != nullptr && familiar->Exists() && familiar->FormChanging)
                ++count;
        }
        return count;
    };
    m_player.Give(519, 2);
    m_player.RespawnFamiliars();
    EXPECT_EQ(changers(), 2);
    m_player.Give(265);
    m_player.RespawnFamiliars();
    EXPECT_EQ(changers(), 2) << "the plain familiar of their variant does not count them";
    // At least one and not exactly one, since a shape changer may count under this variant too.
    EXPECT_GE(Familiars(51), 1) << "the plain familiar of variant 51 stands beside them";
    m_player.Inventory.CollectibleNum[519] = 1;
    m_player.RespawnFamiliars();
    EXPECT_EQ(changers(), 1);
    m_player.Inventory.CollectibleNum[519] = 0;
    m_player.RespawnFamiliars();
    EXPECT_EQ(changers(), 0);
}

TEST_F(PlayerStatsFamiliarsTest, ATargetOfNoneDrawsNothingFromTheGenerator)
{
    RNG& rng = m_player.GetCollectibleRNG(8);
    RNG copy = rng;
    m_player.CheckFamiliar(1, 0, rng);
    // Both generators give the same next value only if the call above drew nothing.
    EXPECT_EQ(rng.Next(), copy.Next());
    EXPECT_EQ(Familiars(1), 0);

    m_player.CheckFamiliar(1, -3, rng);
    EXPECT_EQ(Familiars(1), 0) << "a target below 0 counts as 0";
}

TEST_F(PlayerStatsFamiliarsTest, BoostingFamiliarsCloseByMultiplyTheDamage)
{
    m_player.Give(417);
    m_player.RespawnFamiliars();
    ASSERT_EQ(Familiars(96), 1);
    m_world.GetFloor().Spawn(EntFamiliar, 96, m_player.Position + Vector2(99, 0), Vector2(), nullptr, 0, 3);
    m_world.GetFloor().Spawn(EntFamiliar, 96, m_player.Position + Vector2(101, 0), Vector2(), nullptr, 0, 4);
    // The familiar that came with the item stands on the player; it is moved to a known distance
    // of 50, well inside the range.
    for (Entity* entity : m_world.List().QueryType(EntFamiliar, 96, -1, false, false))
        if ((entity->Position - m_player.Position).LengthSquared() < 1.0f)
            entity->Position = m_player.Position + Vector2(0, 50);
    m_player.Evaluate(0x001);
    // Each familiar in range multiplies by 1.5: those at 50 and 99 give 2.25, and the one at 101
    // adds nothing.
    EXPECT_NEAR(m_player.Stats.Damage, 3.5f * 2.25f, 1e-4f) << "two within 100 units, one beyond";
}

} // namespace
