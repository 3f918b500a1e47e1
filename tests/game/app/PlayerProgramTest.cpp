/*
 * Checks that a script callback can cancel the use of an active item before it has any effect. The
 * test opens a script engine beside a small play world, registers a callback for one item, then
 * uses that item and a second one to compare the outcomes.
 */
#include <gtest/gtest.h>

#include <string>

#include "../player/ActiveItemWorld.h"
#include "ScriptEngine.h"

// The player's rules where a mod's script answers: the floors' run with the program's scripting
// engine open beside it.
namespace {

// The test uses only items 83 and 34 by number.
constexpr const char* kProgramActiveItems = R"(<items version="1" gfxroot="gfx/items/">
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

class ActiveItemUseTest : public ::testing::Test
{
protected:
    ActivePlayer& Player() { return m_world.Player(); }
    PlayerActiveItems& Actives() { return m_world.Player().Actives; }
    int32_t EffectCount(const Entity_Player& player, int32_t id)
    {
        return player.GetEffects().GetCollectibleEffectNum(id);
    }

    ActiveItemWorld m_world{kProgramActiveItems};
};

TEST_F(ActiveItemUseTest, AUseCancelledBeforeItStartsLeavesNoEffectNoCostumeAndNoUseMark)
{
    ScriptEngine engine;
    // The callback is registered for item 83, and its return value of true cancels the use.
    ASSERT_TRUE(engine.RunFile("cancel.lua", "local m = {} Vemor.RegisterMod(m, 'cancel', 1)\n"
                                             "Vemor.AddCallback(m, 23, function() return true end, 83)\n"));
    // Taken before the use, so the checks compare against the player's own starting values.
    const int32_t soul = Player().Health.SoulHearts;
    const size_t costumes = Player().Costumes.Entries.size();
    Player().Actives.UseActiveItem(Player(), 83, true, true, false, true);
    EXPECT_EQ(Player().Health.SoulHearts, soul);
    EXPECT_EQ(EffectCount(Player(), 83), 0);
    EXPECT_EQ(Player().Costumes.Entries.size(), costumes);
    EXPECT_FALSE(Actives().ActiveUsedFlag);

    // The same arguments with item 34 do leave an effect and the use mark, so their absence above
    // is due to the callback.
    Player().Actives.UseActiveItem(Player(), 34, true, true, false, true);
    EXPECT_EQ(EffectCount(Player(), 34), 1) << "the callback filters on its own item";
    EXPECT_TRUE(Actives().ActiveUsedFlag);
}

} // namespace
