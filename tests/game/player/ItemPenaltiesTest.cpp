/*
 * Checks two rules that act on a player's held items: restarting the speed ramp, and the price
 * paid in hearts and items at the start of a victory lap. The lap number comes from the run host,
 * so it is set there before the penalty is applied, and the outcome is read from the player's
 * health, type and inventory.
 */
#include <gtest/gtest.h>

#include "ItemRulesWorld.h"
#include "Math/Random.h"

namespace {

constexpr const char* kItemPenaltiesItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="1" name="First" />
  <passive id="2" name="Second" />
  <passive id="3" name="Third" />
  <passive id="4" name="Fourth" />
  <passive id="299" name="Speed Ramp" cache="speed" cooldown="300" />
</items>)";

// One world at a time: each test or case builds its own.
class ItemPenaltiesTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRandom(0x1234u); }

    ItemRulesRunHost m_host;
};

TEST_F(ItemPenaltiesTest, ThePressurePlateRestartsAHeldRampOnly)
{
    ItemRulesWorld world{kItemPenaltiesItems};
    RulesPlayer& player = world.Player();
    player.RestartSpeedRampEffect();
    EXPECT_FALSE(player.GetEffects().HasCollectibleEffect(299)) << "nothing without the item";

    player.AddCollectible(299, 0, true);
    // A value other than zero makes the reset to 0 visible.
    player.Stats.SpeedRamp = 0.4f;
    player.RestartSpeedRampEffect();
    const TemporaryEffect* ramp = player.GetEffects().GetCollectibleEffect(299);
    ASSERT_NE(ramp, nullptr);
    // The effect's cooldown matches the one given in the item table above.
    EXPECT_EQ(ramp->Cooldown, 300);
    EXPECT_FLOAT_EQ(player.Stats.SpeedRamp, 0.0f);
    EXPECT_EQ(player.BaseColor, ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f));

    // A running ramp goes on where it is.
    player.Stats.SpeedRamp = 0.25f;
    player.RestartSpeedRampEffect();
    EXPECT_FLOAT_EQ(player.Stats.SpeedRamp, 0.25f);
}

TEST_F(ItemPenaltiesTest, VictoryLapsTakeHeartsAndItems)
{
    struct Case
    {
        const char* Label;
        int32_t Lap;
        std::vector<int32_t> Held;
        int32_t Kept;
        int32_t MaxHearts;
        int32_t PlayerType;
    };
    // Lap two takes two items, or the only one if one is held, and cuts 12 heart containers to 6.
    // Lap three takes no items but changes the player type and leaves no containers. Lap four
    // reduces four items to one and spares a single one.
    const Case cases[] = {
        {"first lap", 1, {1, 2, 3, 4}, 4, 12, 0},
        {"second lap, four items", 2, {1, 2, 3, 4}, 2, 6, 0},
        {"second lap, three items", 2, {1, 2, 3}, 1, 6, 0},
        {"second lap, one item", 2, {4}, 0, 6, 0},
        {"third lap", 3, {1, 2, 3, 4}, 4, 0, 10},
        {"fourth lap, four items", 4, {1, 2, 3, 4}, 1, 0, 10},
        {"fourth lap, one item", 4, {4}, 1, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kItemPenaltiesItems};
        Entity_Player& player = world.Player();
        player.Health.MaxHearts = 12;
        player.Health.Hearts = 12;
        for (int32_t id : c.Held)
            player.AddCollectible(id, 0, true);
        m_host.Lap = c.Lap;
        player.ApplyVictoryLapPenalty(0x2468ace1u);
        int32_t kept = 0;
        for (int32_t id : c.Held)
            kept += player.Inventory.HasCollectible(id) ? 1 : 0;
        EXPECT_EQ(kept, c.Kept);
        EXPECT_EQ(player.Health.MaxHearts, c.MaxHearts);
        EXPECT_EQ(player.PlayerType, c.PlayerType);
        // With no heart containers left from lap three on, one soul heart is what the player has
        // to live on.
        if (c.Lap >= 3)
        {
            EXPECT_EQ(player.Health.SoulHearts, 1);
        }
    }
}

TEST_F(ItemPenaltiesTest, TheLapSeedDecidesWhichItemsGo)
{
    std::vector<int32_t> lost[2];
    // The shared generator is seeded once in SetUp and not again between runs, so equal losses
    // show that the choice follows the seed passed in.
    for (int32_t run = 0; run < 2; ++run)
    {
        ItemRulesWorld world{kItemPenaltiesItems};
        for (int32_t id : {1, 2, 3, 4})
            world.Player().AddCollectible(id, 0, true);
        m_host.Lap = 2;
        world.Player().ApplyVictoryLapPenalty(0x2468ace1u);
        // Walks the ids in ascending order, so the list comes out sorted whatever order the items
        // were taken in.
        for (int32_t id : {1, 2, 3, 4})
            if (!world.Player().Inventory.HasCollectible(id))
                lost[run].push_back(id);
    }
    EXPECT_EQ(lost[0], lost[1]);
    // Pins the exact choice, so a change in how the seed is drawn from shows up even when both
    // runs still agree.
    EXPECT_EQ(lost[0], (std::vector<int32_t>{2, 4}));
}

} // namespace
