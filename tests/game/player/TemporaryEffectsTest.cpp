/*
 * Checks the list of temporary effects a player carries: how grants add up, how effects run out or
 * are removed, and what their end does to the player. The tests work on the list of the player in
 * a small world built from the item table below, so each duration and statistic flag is known.
 * Grants and endings leave flags in PendingCacheFlags and mark the list as Changed; tests zero
 * these between calls to see what a single call adds. Clearing through the player also evaluates
 * the statistics and returns lent heart containers.
 */
#include <gtest/gtest.h>

#include "PlayerHoldingsWorld.h"
#include "player/TemporaryEffects.h"

namespace {

// Collectible 142 lasts two frames and touches speed (0x10); 313 never expires and touches
// damage (0x1); trinket 5 touches luck (0x400) and lasts one frame.
constexpr const char* kTemporaryEffectsItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="142" name="Timed Ward" cache="speed" cooldown="2" />
  <passive id="313" name="Lasting Ward" cache="damage" />
  <passive id="5" name="Same Number" cache="range" />
  <trinket id="5" name="Brief Charm" cache="luck" cooldown="1" />
  <passive id="12" name="Growth Ward" cache="damage" />
  <trinket id="69" name="Tinting Charm" />
</items>)";

class TemporaryEffectsTest : public ::testing::Test
{
protected:
    // Returns the player's own list by reference, so changes made through it reach the player.
    TemporaryEffects& Effects() { return m_world.Player().GetEffects(); }

    PlayerHoldingsWorld m_world{kTemporaryEffectsItems};
};

// A second grant joins the first entry instead of adding one: the count is 1 + 1 = 2 and the
// cooldown 2 + 2 = 4.
TEST_F(TemporaryEffectsTest, RepeatedGrantsCountAndAddTheirDurations)
{
    Effects().AddCollectibleEffect(142, false);
    Effects().AddCollectibleEffect(142, false);
    ASSERT_EQ(Effects().GetEffectCount(), 1u);
    const TemporaryEffect* effect = Effects().GetCollectibleEffect(142);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Count, 2);
    EXPECT_EQ(effect->Cooldown, 4);
    EXPECT_EQ(Effects().GetCollectibleEffectNum(142), 2);
    EXPECT_EQ(Effects().PendingCacheFlags, 0x10u);
    EXPECT_TRUE(Effects().Changed);
}

TEST_F(TemporaryEffectsTest, RemovingOneCountKeepsTheEntryUntilTheLast)
{
    Effects().AddCollectibleEffect(313, false);
    Effects().AddCollectibleEffect(313, false);
    // The grants already asked for damage, so the flag is cleared to show that the removal asks
    // again.
    Effects().PendingCacheFlags = 0;
    Effects().RemoveCollectibleEffect(313);
    EXPECT_EQ(Effects().GetCollectibleEffectNum(313), 1);
    EXPECT_EQ(Effects().PendingCacheFlags, 0x1u) << "an ended count re-evaluates its statistics";
    Effects().RemoveCollectibleEffect(313);
    EXPECT_FALSE(Effects().HasCollectibleEffect(313));
    EXPECT_EQ(Effects().GetEffectCount(), 0u);
    Effects().Changed = false;
    Effects().RemoveCollectibleEffect(313);
    EXPECT_FALSE(Effects().Changed) << "removing an absent effect changes nothing";
}

TEST_F(TemporaryEffectsTest, CooldownsExpireOnTheFrameTheyReachZero)
{
    Effects().AddCollectibleEffect(142, false);
    Effects().AddCollectibleEffect(313, false);
    Effects().AddTrinketEffect(5, false);
    Effects().Update();
    EXPECT_TRUE(Effects().HasCollectibleEffect(142)) << "two frames: one left";
    EXPECT_FALSE(Effects().HasTrinketEffect(5)) << "one frame: gone at the first update";
    // The flags left by the three grants are gone too: the update starts from none and collects
    // only what ends in it.
    EXPECT_EQ(Effects().PendingCacheFlags, 0x400u);
    Effects().Update();
    EXPECT_FALSE(Effects().HasCollectibleEffect(142));
    EXPECT_EQ(Effects().PendingCacheFlags, 0x10u) << "each update reports only what ended in it";
    for (int frame = 0; frame < 100; ++frame)
        Effects().Update();
    EXPECT_TRUE(Effects().HasCollectibleEffect(313)) << "no cooldown never expires";
}

TEST_F(TemporaryEffectsTest, KindsWithTheSameNumberStayApart)
{
    Effects().AddCollectibleEffect(5, false);
    // The table lists no null item 5, yet the effect gets its own entry: entries are told apart by
    // kind and number together.
    Effects().AddNullEffect(5, false);
    EXPECT_EQ(Effects().GetEffectCount(), 2u);
    EXPECT_FALSE(Effects().HasTrinketEffect(5));
    EXPECT_EQ(Effects().GetTrinketEffectNum(5), 0);
    Effects().RemoveNullEffect(5);
    EXPECT_TRUE(Effects().HasCollectibleEffect(5));
    EXPECT_FALSE(Effects().HasNullEffect(5));
}

TEST_F(TemporaryEffectsTest, ClearingReportsEveryEntrysFlagsAndEmptiesTheList)
{
    Effects().AddCollectibleEffect(142, false);
    Effects().AddTrinketEffect(5, false);
    Effects().Changed = false;
    Effects().ClearEffects();
    EXPECT_EQ(Effects().GetEffectCount(), 0u);
    // Speed from the collectible and luck from the trinket together: 0x10 | 0x400 = 0x410.
    EXPECT_EQ(Effects().PendingCacheFlags, 0x410u);
    EXPECT_TRUE(Effects().Changed);
}

TEST_F(TemporaryEffectsTest, ThePlayersUpdateEvaluatesChangesAndLeavingTheRoomClearsThem)
{
    RecordingPlayer& player = m_world.Player();
    Effects().AddCollectibleEffect(313, false);
    // Zeroed after the grant so that only the evaluation caused by the clearing is seen.
    player.EvaluatedFlags = 0;
    player.ClearTemporaryEffects();
    EXPECT_EQ(Effects().GetEffectCount(), 0u);
    EXPECT_EQ(player.EvaluatedFlags, 0x1u) << "the cleared effect's statistics are evaluated at once";
}

TEST_F(TemporaryEffectsTest, LentContainersGoBackOnLeavingUnlessTheyAreTheLast)
{
    struct Case
    {
        int32_t MaxHearts;
        int32_t SoulHearts;
        int32_t Lent;
        int32_t ExpectedMax;
    };
    // MaxHearts is in halves, Lent in whole containers. 6 - 2 * 2 = 2 is plain. 2 - 2 = 0 would
    // leave nothing, so 2 stays, unless a soul heart keeps the player alive as in the third case.
    // 4 - 6 would go below zero and also stops at 2.
    const Case cases[] = {{6, 0, 2, 2}, {2, 0, 1, 2}, {2, 1, 1, 0}, {4, 0, 3, 2}};
    for (const Case& c : cases)
    {
        PlayerHealth& health = m_world.Player().Health;
        health.MaxHearts = health.Hearts = c.MaxHearts;
        health.SoulHearts = c.SoulHearts;
        health.TemporaryHeartContainers = c.Lent;
        m_world.Player().ClearTemporaryEffects();
        EXPECT_EQ(health.MaxHearts, c.ExpectedMax) << c.MaxHearts << " halves, " << c.Lent << " lent";
        EXPECT_EQ(health.TemporaryHeartContainers, 0);
    }
}

TEST_F(TemporaryEffectsTest, AnAssignedListStaysWithItsPlayer)
{
    TemporaryEffects other;
    other.AddCollectibleEffect(313, false);
    // The assignment copies the entries but not the owner: the other list belongs to nobody, and
    // this one must still point to its player.
    Effects() = other;
    EXPECT_EQ(Effects().Owner, &m_world.Player());
    EXPECT_TRUE(Effects().HasCollectibleEffect(313));
}

// The end of an effect undoes what it did: the growth shrinks back once per count ended, and
// the tinting charm leaves the body plainly coloured.
TEST_F(TemporaryEffectsTest, EndingAnEffectUndoesItsSizeAndTint)
{
    RecordingPlayer& player = m_world.Player();
    Effects().AddCollectibleEffect(12, false);
    Effects().AddCollectibleEffect(12, false);
    Effects().AddCollectibleEffect(12, false);
    // The grants have not touched the scale here, so one ended count gives 1 * 0.8.
    Effects().RemoveCollectibleEffect(12);
    EXPECT_FLOAT_EQ(player.GetPlayerSpriteScale().X, 0.8f);
    Effects().ClearEffects();
    // Clearing ends the two counts left, each with its own factor: 0.8 * 0.8 * 0.8 = 0.512.
    EXPECT_FLOAT_EQ(player.GetPlayerSpriteScale().X, 0.8f * 0.8f * 0.8f) << "two counts ended at once";

    // Coloured by hand, so the plain colour at the end has to come from the charm's removal.
    player.GetSprite().Color = ColorMod::FromRGB(1.0f, 0.2f, 0.2f);
    Effects().AddTrinketEffect(69, false);
    Effects().RemoveTrinketEffect(69);
    EXPECT_EQ(player.GetSprite().Color, ColorMod());
}

} // namespace
