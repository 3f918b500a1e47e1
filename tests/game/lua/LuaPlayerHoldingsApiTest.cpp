/*
 * Gives a player items, hearts, trinkets and temporary effects from Lua and checks the counts on
 * both sides. No world is needed: each test reads a small item list, attaches it to a player of
 * its own and reaches that player from the script through E:ToPlayer(). The second test covers the
 * slower way in, where an item waits in a queue until it is flushed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptEngine.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

namespace {

// The keys="2" of item 5 is what both tests look for in GetNumKeys, as the sign that a pickup's
// grants were applied.
constexpr const char* kLuaPlayerHoldingsApiItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="5" name="Plain Charm" keys="2" />
  <trinket id="3" name="Bent Nail" />
</items>)";

// A script reaches the player's holdings through EntityPlayer and its temporary effects.
TEST(LuaPlayerHoldingsApiTest, ScriptsGiveAndAskForThePlayersHoldings)
{
    ScriptEngine script;
    ItemConfig items;
    items.ReadItems("holdings", kLuaPlayerHoldingsApiItems, std::strlen(kLuaPlayerHoldingsApiItems), nullptr);
    Entity_Player player;
    // The list must be attached before ids are handed out, since the item's grants come from it.
    // It is declared before the player and so outlives it.
    player.SetItemConfig(&items);
    script.Set<Entity*>("E", &player);
    EXPECT_EQ(script.Run("local p = E:ToPlayer() p:AddCollectible(5, 0, true) "
                         "return tostring(p:HasCollectible(5)) .. p:GetCollectibleNum(5) .. p:GetCollectibleCount()"),
              "true11");
    EXPECT_EQ(player.GetNumKeys(), 2);
    // Three red hearts in a maximum of four are not full, and the two soul hearts change neither
    // answer: false and 4.
    EXPECT_EQ(script.Run("local p = E:ToPlayer() p:AddMaxHearts(4, false) p:AddHearts(3) p:AddSoulHearts(2) "
                         "return tostring(p:HasFullHearts()) .. p:GetEffectiveMaxHearts()"),
              "false4");
    EXPECT_EQ(player.Health.Hearts, 3);
    EXPECT_EQ(player.Health.SoulHearts, 2);
    EXPECT_EQ(script.Run("local p = E:ToPlayer() p:AddTrinket(3) return tostring(p:HasTrinket(3)) .. p:GetMaxTrinkets()"),
              "true1");
    // Adding the same effect twice raises its count to 2.
    EXPECT_EQ(script.Run("local e = E:ToPlayer():GetEffects() e:AddCollectibleEffect(5, false) "
                         "e:AddCollectibleEffect(5, false) return e:GetCollectibleEffectNum(5)"),
              "2");
    EXPECT_TRUE(player.GetEffects().HasCollectibleEffect(5));
}

// An item record handed to a script goes back into the queue above the player's head.
TEST(LuaPlayerHoldingsApiTest, ScriptsQueueAnItemRecordAndAskAboutTrinketsFromTheFloor)
{
    ScriptEngine script;
    ItemConfig items;
    items.ReadItems("holdings", kLuaPlayerHoldingsApiItems, std::strlen(kLuaPlayerHoldingsApiItems), nullptr);
    Entity_Player player;
    player.SetItemConfig(&items);
    script.Set<Entity*>("E", &player);
    script.Set<const ItemConfig::Item*>("I", items.GetCollectible(5));
    // HasCollectible is asked before the flush, so it is still false. FlushQueueItem then reports
    // true, and the count of 1 shows that the item has arrived.
    EXPECT_EQ(script.Run("local p = E:ToPlayer() p:QueueItem(I, 0, false) local held = p:HasCollectible(5) "
                         "return tostring(held) .. tostring(p:FlushQueueItem()) .. p:GetCollectibleNum(5)"),
              "falsetrue1");
    EXPECT_EQ(player.GetNumKeys(), 2) << "a first pickup from the queue grants its keys";
    EXPECT_EQ(script.Run("return tostring(E:ToPlayer():TryHoldTrinket(3))"), "true");
}

} // namespace
