#include <gtest/gtest.h>

#include "ActiveItemWorld.h"
#include "CapturedLog.h"

namespace {

constexpr const char* kActiveItemUseItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="83" name="Small Book" maxcharges="3" cache="damage" />
  <active id="42" name="Held Stone" maxcharges="2" />
  <active id="49" name="Quiet Stone" maxcharges="2" />
  <active id="130" name="Dash Boots" maxcharges="2" />
  <active id="181" name="Dash Shoes" maxcharges="2" />
  <active id="34" name="Plain Bell" maxcharges="2" />
  <active id="93" name="Still Bell" maxcharges="2" />
  <active id="427" name="Lonely Bell" maxcharges="2" />
  <active id="490" name="Gift Box" maxcharges="6" />
  <passive id="534" name="Second Hand" />
</items>)";

constexpr int kUseAction = 9;

class ActiveItemUseTest : public ::testing::Test
{
protected:
    ActivePlayer& Player() { return m_world.Player(); }
    PlayerActiveItems& Actives() { return m_world.Player().Actives; }
    std::string Lifted() { return std::string(Player().Look.ExtraAnimSprite.MainAnimation.GetName()); }
    void Hold(int32_t id)
    {
        Actives().ActiveItems[0] = id;
        Actives().ActiveCharge = PlayerActiveItems::MaxChargesOf(Player(), id);
    }
    void PressUse()
    {
        m_world.World().Press(kUseAction, 0.0f);
        Player().UpdateActiveItemInput();
        m_world.World().Press(kUseAction);
        Player().UpdateActiveItemInput();
    }
    int32_t EffectCount(const Entity_Player& player, int32_t id)
    {
        return player.GetEffects().GetCollectibleEffectNum(id);
    }

    ActiveItemWorld m_world{kActiveItemUseItems};
};

TEST_F(ActiveItemUseTest, AFinishedUseRecordsTheEffectAndTheUse)
{
    const int32_t soul = Player().Health.SoulHearts;
    Player().Actives.UseActiveItem(Player(), 83, true, true, false, true);
    EXPECT_EQ(Player().Health.SoulHearts, soul + 2);
    EXPECT_EQ(EffectCount(Player(), 83), 1);
    EXPECT_TRUE(Actives().ActiveUsedFlag);
    EXPECT_EQ(Player().Stats.CacheFlags, 0u) << "the item's cache flags were evaluated";
    EXPECT_EQ(Lifted(), "UseItem");
}

TEST_F(ActiveItemUseTest, CoopBabiesCopyTheFirstUseOfEachChargeOnly)
{
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    m_world.Players().AddPlayer(baby.get());
    Hold(83);
    Player().Actives.UseActiveItem(Player(), 83, true, true, false, true);
    Player().Actives.UseActiveItem(Player(), 83, false, true, false, true);
    EXPECT_EQ(EffectCount(*baby, 83), 1) << "the second use of one charge is not copied";
    EXPECT_EQ(EffectCount(Player(), 83), 2);
    Player().Actives.DischargeActiveItem(Player());
    Player().Actives.UseActiveItem(Player(), 83, true, true, false, true);
    EXPECT_EQ(EffectCount(*baby, 83), 2) << "a new charge copies again";
    EXPECT_NE(std::string(baby->Look.ExtraAnimSprite.MainAnimation.GetName()), "UseItem") << "a baby never animates";
    EXPECT_EQ(baby->Health.SoulHearts, 0) << "the book's hearts are for main players";

    Player().Actives.DischargeActiveItem(Player());
    Player().Actives.UseActiveItem(Player(), 427, true, true, false, true);
    EXPECT_EQ(EffectCount(*baby, 427), 0) << "never copied";
    m_world.Players().RemovePlayer(baby.get());
}

TEST_F(ActiveItemUseTest, OnlyAnIdBeyondTheTableIsLogged)
{
    CapturedLog log;
    Player().Actives.UseActiveItem(Player(), 552, true, true, false, true);
    EXPECT_FALSE(log.Contains("Undefined collectible used")) << "a gap inside the table";
    EXPECT_TRUE(Actives().ActiveUsedFlag);
    Player().Actives.UseActiveItem(Player(), 553, true, true, false, true);
    EXPECT_TRUE(log.Contains("Undefined collectible used 553\n"));
}

TEST_F(ActiveItemUseTest, StateItemsHoldTheItemUpAndLiftEvenUnasked)
{
    struct Case
    {
        int32_t Id;
        int32_t Variant;
        int32_t State;
        const char* Animation;
    };
    const Case cases[] = {
        {42, PlayerMain, 42, "LiftItem"}, {49, PlayerMain, 49, ""},  {181, PlayerMain, 130, ""},
        {130, PlayerCoopBaby, 0, ""},     {42, PlayerCoopBaby, 42, "LiftItem"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = m_world.MakePlayer(c.Variant);
        player->Actives.UseActiveItem(*player, c.Id, false, true, false, true);
        EXPECT_EQ(player->Actives.ItemState, c.State) << c.Id << " variant " << c.Variant;
        EXPECT_EQ(std::string(player->Look.ExtraAnimSprite.MainAnimation.GetName()), c.Animation) << c.Id;
    }
}

TEST_F(ActiveItemUseTest, ThePlainItemsUseWhileAStateItemWaitsFullUntilASecondPressPutsItAway)
{
    Hold(34);
    PressUse();
    EXPECT_EQ(Actives().ActiveCharge, 0) << "a plain item is spent at once";
    EXPECT_EQ(EffectCount(Player(), 34), 1);

    Hold(181);
    PressUse();
    EXPECT_EQ(Actives().ItemState, 130);
    PressUse();
    EXPECT_EQ(Actives().ItemState, 0);
    EXPECT_NE(Lifted(), "HideItem") << "the dash items put away silently";

    Hold(42);
    PressUse();
    EXPECT_EQ(Actives().ItemState, 42);
    EXPECT_EQ(Actives().ActiveCharge, 2) << "a held item stays charged";
    EXPECT_EQ(Player().LastActionTriggers & 0x10u, 0x10u);
    PressUse();
    EXPECT_EQ(Actives().ItemState, 0) << "the second press puts it away";
    EXPECT_EQ(Actives().ActiveCharge, 2);
    EXPECT_EQ(Lifted(), "HideItem");

    Hold(34);
    Actives().ActiveCharge = 1;
    PressUse();
    EXPECT_EQ(Actives().ActiveCharge, 1) << "not enough charge";
    EXPECT_EQ(EffectCount(Player(), 34), 1);
}

TEST_F(ActiveItemUseTest, AUseThatBringsTheSecondItemInDoesNotDischargeIt)
{
    Player().AddCollectible(534);
    Hold(490);
    Actives().SecondaryActiveItem.Item = 83;
    Actives().SecondaryActiveItem.Charge = 3;
    PressUse();
    EXPECT_EQ(Player().GetActiveItem(), 83) << "the box is used up and the second item moves in";
    EXPECT_EQ(Actives().ActiveCharge, 3) << "the item that moved in keeps its charge";
    EXPECT_EQ(m_world.Count(EntPickup, 100), 2u);
}

} // namespace
