/*
 * Pins down what a script holds when it reads a record from the player or an NPC: a copy to be
 * assigned back, a live view, or an opaque value. The tests change the Lua value first, look at
 * the owner, then assign it and look again. The last ones destroy the owner while Lua still holds
 * something of it, and expect an error that says so.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CapturedLog.h"
#include "ScriptEngine.h"
#include "entity/Entity_NPC.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

namespace {

// Two kinds of item are enough here: the passive 5 goes into the pickup queue and the temporary
// effects, and the active 7 goes into the secondary active slot.
constexpr const char* kLuaPlayerRecordsApiItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="5" name="Plain Charm" />
  <active id="7" name="Plain Button" maxcharges="4" />
</items>)";

// The item list is declared before the player that points into it, so it is destroyed later.
class LuaPlayerRecordsApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_items.ReadItems("records", kLuaPlayerRecordsApiItems, std::strlen(kLuaPlayerRecordsApiItems), nullptr);
        m_player.SetItemConfig(&m_items);
        m_script.Set<Entity*>("E", &m_player);
        m_script.Run("P = E:ToPlayer()");
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    ScriptEngine m_script;
    ItemConfig m_items;
    Entity_Player m_player;
};

// The records come out as copies: a changed copy reaches the player only when assigned back.
TEST_F(LuaPlayerRecordsApiTest, RecordsAreCopiesUntilAssignedBack)
{
    // An empty queue still gives a record, with no item and a charge of 0, so a script can index
    // it without testing for nil first.
    EXPECT_EQ(Run("return tostring(P.QueuedItem.Item) .. P.QueuedItem.Charge"), "nil0");
    m_player.QueuedItem.Item = m_items.GetCollectible(5);
    // The variable before is read when q has already changed but is not yet assigned, so it must
    // still be 0. The C++ checks below then find 3.
    EXPECT_EQ(Run("local q = P.QueuedItem q.Charge = 3 q.Touched = true "
                  "local before = P.QueuedItem.Charge P.QueuedItem = q return before .. tostring(q.Item ~= nil)"),
              "0true");
    EXPECT_EQ(m_player.QueuedItem.Charge, 3);
    EXPECT_TRUE(m_player.QueuedItem.Touched);
    EXPECT_EQ(m_player.QueuedItem.Item, m_items.GetCollectible(5));
    // Nil is accepted as the item and becomes a null pointer, which is the empty state of the
    // record.
    EXPECT_EQ(Run("local q = P.QueuedItem q.Item = nil P.QueuedItem = q return tostring(P.QueuedItem.Item)"), "nil");
    EXPECT_EQ(m_player.QueuedItem.Item, nullptr);

    // The slot is filled directly in C++, so the test needs no pickup to get an item there.
    m_player.Actives.SecondaryActiveItem.Item = 7;
    EXPECT_EQ(Run("local a = P.SecondaryActiveItem a.Charge = 2 a.Lock = true "
                  "return P.SecondaryActiveItem.Charge"),
              "0")
        << "the player keeps its record until the value is assigned back";
    // The charge was 0 above because that copy was dropped. Assigned back, the record reads item 7
    // and charge 2, joined as 72.
    EXPECT_EQ(Run("local a = P.SecondaryActiveItem a.Charge = 2 a.BatteryCharge = 1 P.SecondaryActiveItem = a "
                  "return P.SecondaryActiveItem.Item .. P.SecondaryActiveItem.Charge"),
              "72");
    EXPECT_EQ(m_player.Actives.SecondaryActiveItem.BatteryCharge, 1);

    // A fresh call must give the first damage again, not the 99 written into the earlier result.
    // The flags prove their width with bit 40, and the colour can be reached inside the record.
    EXPECT_EQ(Run("local t = P:GetTearHitParams(1, 1.0, 0) local damage = t.TearDamage t.TearDamage = 99 "
                  "t.TearFlags = 1 << 40 return tostring(P:GetTearHitParams(1, 1.0, 0).TearDamage == damage) .. "
                  "' ' .. t.TearFlags .. ' ' .. math.type(t.TearColor.R)"),
              "true 1099511627776 float");
}

// The multi-shot record is held by scripts but taken back by nothing: the call never runs.
TEST_F(LuaPlayerRecordsApiTest, TheMultiShotRecordIsOpaque)
{
    // Reading an unknown field of the opaque value gives nil and raises no error.
    EXPECT_EQ(Run("local m = P:GetMultiShotParams() return type(m) .. ' ' .. tostring(m.NumTears)"), "userdata nil");
    // Called through pcall with a dot, the player itself counts as argument 1, which makes the
    // record number 6. The match drops the start of the message, so the check rests on the
    // argument error alone.
    EXPECT_EQ(Run("local ok, message = pcall(P.GetMultiShotPositionVelocity, P, 0, 1, Vector(1, 0), 10, "
                  "P:GetMultiShotParams()) return tostring(ok) .. ' ' .. message:match('#6.*')"),
              "false #6 to '?' (registered value expected, got userdata)");
    // A plain table is refused in place of the record too, so a script cannot build one by hand.
    EXPECT_EQ(Run("return (pcall(P.GetMultiShotPositionVelocity, P, 0, 1, Vector(1, 0), 10, {}))"), "false");
}

// The effects list hands out read-only effects: views of one entry, copies from the list.
TEST_F(LuaPlayerRecordsApiTest, TemporaryEffectsAreFoundAndListed)
{
    EXPECT_EQ(Run("return tostring(P:GetEffects():GetCollectibleEffect(5))"), "nil");
    // The variable effect is left global on purpose: the next chunks read it again to see whether
    // it follows the player.
    EXPECT_EQ(Run("local e = P:GetEffects() e:AddCollectibleEffect(5, false) effect = e:GetCollectibleEffect(5) "
                  "return effect.Count .. tostring(effect.Item ~= nil)"),
              "1true");
    EXPECT_EQ(Run("P:GetEffects():AddCollectibleEffect(5, false) return effect.Count"), "2") << "a view of the entry";
    EXPECT_EQ(Run("return (pcall(function() effect.Count = 5 end))"), "false") << "read-only";
    // The list counts from 0. It holds the collectible effect with count 2 and the null effect
    // with count 1, so Size, #list and the two counts read 2, 2, 2 and 1, and index 2 gives nil.
    EXPECT_EQ(Run("local e = P:GetEffects() e:AddNullEffect(3, false) local list = e:GetEffectsList() "
                  "return list.Size .. #list .. list:Get(0).Count .. list:Get(1).Count .. tostring(list:Get(2))"),
              "2221nil");
    // Id 3 was added as a null effect, so asking for trinket effect 3 finds nothing: an id counts
    // within its own kind.
    EXPECT_EQ(Run("return tostring(P:GetEffects():GetNullEffect(3) ~= nil) .. "
                  "tostring(P:GetEffects():GetTrinketEffect(3))"),
              "truenil");
    EXPECT_EQ(Run("local list = P:GetEffects():GetEffectsList() P:GetEffects():ClearEffects() return list.Size"), "0")
        << "the list follows its owner";
}

TEST(LuaTemporaryEffectTest, AnEffectKeptByAScriptGoesWithItsPlayer)
{
    // The engine is declared first and the player lives on the heap, so the player can be
    // destroyed while the script's globals are still alive.
    ScriptEngine script;
    auto player = std::make_unique<Entity_Player>();
    script.Set<Entity*>("E", player.get());
    EXPECT_EQ(script.Run("local e = E:ToPlayer():GetEffects() e:AddNullEffect(3, false) effect = e:GetNullEffect(3) "
                         "list = e:GetEffectsList() return effect.Count .. list.Size"),
              "11");
    player.reset();
    // Using the kept value now raises a Lua error, whose text Run returns, for the single effect
    // as well as for the list.
    EXPECT_NE(script.Run("return effect.Count").find("no longer exists"), std::string::npos);
    EXPECT_NE(script.Run("return list.Size").find("no longer exists"), std::string::npos);
}

TEST(LuaPlayerTypesTest, PositionAndVelocityReadAsCopies)
{
    ScriptEngine script;
    PlayerWeapons::PosVel record{ZIRK::Math::Vector2(1.0f, 2.0f), ZIRK::Math::Vector2(3.0f, 4.0f)};
    script.Set<PlayerWeapons::PosVel*>("R", &record);
    // The 5 goes into a copy of Position, so the record still reads 1.0. Assigning a whole vector,
    // as below, is what reaches the record.
    EXPECT_EQ(script.Run("local p = R.Position p.X = 5 return R.Position.X .. ' ' .. R.Velocity.Y"), "1.0 4.0");
    script.Run("R.Velocity = Vector(7, 8)");
    EXPECT_EQ(record.Velocity.X, 7.0f);
}

// The NPC's finder comes out as a copy that still steers that NPC, and goes back only there.
TEST(LuaPathFinderTest, ACopyGoesBackOnlyIntoItsOwnNpc)
{
    CapturedLog log;
    ScriptEngine script;
    auto first = std::make_unique<Entity_NPC>();
    Entity_NPC second;
    script.Set<Entity*>("A", first.get());
    script.Set<Entity*>("B", &second);
    // The finder is kept as a global so that the chunks below can try it on B, on A again and
    // after A is gone.
    EXPECT_EQ(script.Run("finder = A:ToNPC().Pathfinder return finder:GetGridIndex() .. ' ' .. "
                         "finder:GetEvadeMovementCountdown() .. ' ' .. tostring(finder:HasDirectPath())"),
              "-1 0 false");
    script.Run("local b = B:ToNPC() b.Pathfinder = finder");
    EXPECT_TRUE(log.Contains("A path finder can only be assigned back to the NPC it was read from."));
    // The trailing return makes success visible: had the assignment raised an error, Run would
    // give its text and not ok.
    EXPECT_EQ(script.Run("A:ToNPC().Pathfinder = finder return 'ok'"), "ok");
    first.reset();
    EXPECT_NE(script.Run("return finder:GetGridIndex()").find("no longer exists"), std::string::npos)
        << "the copy dies with its NPC";
}

} // namespace
