/*
 * Checks the callback table against fixed ids and against the names the Lua scripts use, then how
 * dispatchers filter their entries and combine two mods' answers. The first two tests walk
 * LuaCallbacks::kCallbackNames. The fixture's tests run mods through a ScriptEngine and fire the
 * real dispatchers: one reads the dispatcher's name back from the error report of a function that
 * fails on purpose, the other compares results as text. Running a mod's file again under the same
 * name replaces its functions, which lets a table of cases share one engine.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <lua.hpp>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "ScriptEngine.h"
#include "TestDataDir.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "pickups/Entity_Pickup.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// Names are the keys, since two of them share id 13. A repeated name fails the expectation and
// keeps the id first seen.
std::map<std::string, int32_t> IdsByName()
{
    std::map<std::string, int32_t> ids;
    for (const LuaCallbacks::CallbackName& row : LuaCallbacks::kCallbackNames)
        EXPECT_TRUE(ids.emplace(row.Name, row.Id).second) << row.Name << " is listed twice";
    return ids;
}

TEST(CallbackListTest, IdsAndNamesRoundTrip)
{
    const std::map<std::string, int32_t> ids = IdsByName();
    const struct
    {
        int32_t id;
        const char* name;
    } known[] = {
        {0, "PostNPCUpdate"}, {13, "PreActionHookB"}, {13, "PreActionHookF"}, {50, "PostKnifeInit"},
        {71, "PreRoomEntitySpawn"},
    };
    for (const auto& row : known)
    {
        ASSERT_EQ(ids.count(row.name), 1u) << row.name;
        EXPECT_EQ(ids.at(row.name), row.id) << row.name;
    }
    EXPECT_EQ(LuaCallbacks::kPostNPCUpdate, 0);
    EXPECT_EQ(LuaCallbacks::kPostKnifeInit, 50);
    EXPECT_EQ(LuaCallbacks::kPreRoomEntitySpawn, 71);

    // Every list but 14 has a dispatcher, and only list 13 has two.
    std::map<int32_t, std::set<std::string>> namesById;
    for (const auto& [name, id] : ids)
        namesById[id].insert(name);
    for (int32_t id = 0; id < 72; ++id)
    {
        // operator[] puts in an empty set for an id no row carries, which is how list 14 comes out
        // with size 0.
        const size_t expected = id == 14 ? 0 : id == 13 ? 2 : 1;
        EXPECT_EQ(namesById[id].size(), expected) << "list " << id;
    }
    // The loop above has made a key for each id from 0 to 71, so this fails only for a row with an
    // id beyond 71.
    EXPECT_EQ(namesById.rbegin()->first, 71);
}

TEST(CallbackListTest, TheScriptsNameEveryListAsTheGameDoes)
{
    ScriptEngine script;
    lua_State* L = script.State();
    const std::string enums = TestDataDir() + "/../../resources/scripts/enums.lua";
    ASSERT_EQ(luaL_dofile(L, enums.c_str()), LUA_OK) << lua_tostring(L, -1);
    for (const LuaCallbacks::CallbackName& row : LuaCallbacks::kCallbackNames)
    {
        // Scripts name the one list of the two action hooks once.
        std::string name = row.Name;
        // Both rows carry id 13, so each is looked up as Callback.PreActionHook and must give 13.
        if (name == "PreActionHookB" || name == "PreActionHookF")
            name = "PreActionHook";
        EXPECT_EQ(script.Run("return Callback." + name), std::to_string(row.Id)) << name;
    }
}

class CallbackDispatchTest : public ::testing::Test
{
protected:
    void AddMod(const std::string& folder, const std::string& code)
    {
        ASSERT_TRUE(m_script.RunFile(folder + "/main.lua", code)) << code;
    }
    // Counts the mod's error lines naming this dispatcher. Matching the whole line, quotes
    // included, keeps a longer name that contains this one from being counted.
    size_t Reports(const std::string& name)
    {
        const std::string line = "[M] Error in \"" + name + "\" call: hit\n";
        const std::string log = m_log.Text();
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }

    CapturedLog m_log;
    ScriptEngine m_script;
};

TEST_F(CallbackDispatchTest, EachDispatcherWalksItsOwnListWithItsOwnFilterAndName)
{
    // The function fails on purpose, because the report in the log carries the name of the
    // dispatcher that ran it. Level 0 keeps error from putting a position before the message, so
    // the line ends in exactly "hit".
    AddMod("mods/m", "local m = {} Vemor.RegisterMod(m, 'M', 1)\n"
                     "local hit = function() error('hit', 0) end\n"
                     "Vemor.AddCallback(m, 0, hit, 1) Vemor.AddCallback(m, 50, hit, 1)\n"
                     "Vemor.AddCallback(m, 71, hit, 1)");
    Entity_NPC npc;
    npc.Type = 2;
    // Variant 1 equals the filter while type 2 does not, so a dispatcher that filtered by variant
    // would be caught here.
    npc.Variant = 1;
    LuaCallbacks::PostNPCUpdate(&npc);
    EXPECT_EQ(Reports("PostNPCUpdate"), 0u) << "an NPC is told apart by its type";
    npc.Type = 1;
    LuaCallbacks::PostNPCUpdate(&npc);
    EXPECT_EQ(Reports("PostNPCUpdate"), 1u);

    Entity_Knife knife;
    knife.Variant = 1;
    LuaCallbacks::PostKnifeInit(&knife);
    EXPECT_EQ(Reports("PostKnifeInit"), 0u) << "a knife is told apart by its subtype";
    knife.Variant = 0;
    knife.SubType = 1;
    LuaCallbacks::PostKnifeInit(&knife);
    EXPECT_EQ(Reports("PostKnifeInit"), 1u);

    // Type 5 does not equal the filter 1, yet the function runs; as it fails, no answer comes and
    // the dispatcher returns false.
    uint32_t type = 5;
    uint16_t variant = 0;
    uint16_t subtype = 0;
    EXPECT_FALSE(LuaCallbacks::PreRoomEntitySpawn(type, variant, subtype, 0, 0));
    EXPECT_EQ(Reports("PreRoomEntitySpawn"), 1u) << "a layout entry runs every entry whatever its filter";
}

// Mod "First" adds its function before mod "Second" does; each answers with a Lua expression.
struct TwoAnswers
{
    int id;
    const char* first;
    const char* second;
    // Raises the event and gives its result as text, so that bools, numbers and rewritten values
    // compare alike.
    std::string (*fire)();
    const char* expected;
};

// Keeps "no mod answered" apart from an answered false, which a plain bool would merge.
std::string Shown(const std::optional<bool>& answer)
{
    return !answer.has_value() ? "none" : (*answer ? "true" : "false");
}

std::string FireUseItem()
{
    RNG rng;
    return LuaCallbacks::PostUseItem(1, rng) ? "true" : "false";
}

std::string FirePreUseItem()
{
    RNG rng;
    return LuaCallbacks::PreUseItem(1, rng) ? "true" : "false";
}

std::string FireActionPressed()
{
    return Shown(LuaCallbacks::PreActionHookB(nullptr, 0, 4));
}

std::string FireActionValue()
{
    const std::optional<float> answer = LuaCallbacks::PreActionHookF(nullptr, 2, 4);
    return answer.has_value() ? std::to_string(*answer) : "none";
}

// True means the damage goes on: it is the result when both mods answer nil.
std::string FireTakeDamage()
{
    Entity_NPC npc;
    return LuaCallbacks::PreEntityTakeDamage(&npc, 1.0f, 0, EntityRef(), 0) ? "true" : "false";
}

std::string FireTearContact()
{
    Entity_Tear tear;
    Entity_NPC other;
    return std::to_string(LuaCallbacks::PreTearCollision(&tear, &other, true));
}

std::string FireCard()
{
    RNG rng;
    return std::to_string(LuaCallbacks::GetCard(rng, 2, true, true, false));
}

std::string FireTrinket()
{
    return std::to_string(LuaCallbacks::GetTrinket(9, RNG()));
}

std::string FirePillEffect()
{
    return std::to_string(LuaCallbacks::GetPillEffect(6, 1));
}

// Starts from 1 and 2, which the dispatcher overwrites through its references. With {10} and then
// {nil, 20} the pair goes from 1 2 to 10 2 to 10 20, a nil field leaving the value as it was.
std::string FirePickupSelection()
{
    Entity_Pickup pickup;
    int32_t variant = 1;
    int32_t subtype = 2;
    LuaCallbacks::PostPickupSelection(&pickup, variant, subtype);
    return std::to_string(variant) + " " + std::to_string(subtype);
}

std::string FireCommand()
{
    std::string answer = "none";
    LuaCallbacks::ExecuteConCommand("wave", "", answer);
    return answer;
}

TEST_F(CallbackDispatchTest, TwoModsAnsweringOneCallback)
{
    const TwoAnswers cases[] = {
        // Last answer wins: a later false withdraws an earlier true, a later nil does not.
        {3, "true", "false", &FireUseItem, "false"},
        {3, "true", "nil", &FireUseItem, "true"},
        {13, "true", "false", &FireActionPressed, "false"},
        {13, "false", "nil", &FireActionPressed, "false"},
        {13, "nil", "nil", &FireActionPressed, "none"},
        {13, "0.25", "0.75", &FireActionValue, "0.750000"},
        {20, "7", "8", &FireCard, "8"},
        {20, "7", "nil", &FireCard, "7"},
        {66, "5", "0", &FireTrinket, "0"},
        {65, "3", "-1", &FirePillEffect, "-1"},
        {22, "'a'", "'b'", &FireCommand, "b"},
        // Each answer replaces its own values.
        {37, "{10}", "{nil, 20}", &FirePickupSelection, "10 20"},
        {37, "{10, 11}", "{12}", &FirePickupSelection, "12 11"},
        // First answer stops: false is an answer.
        {23, "false", "true", &FirePreUseItem, "false"},
        {23, "nil", "true", &FirePreUseItem, "true"},
        {11, "false", "true", &FireTakeDamage, "false"},
        {11, "nil", "nil", &FireTakeDamage, "true"},
        // The first matching entry decides a contact, nil included; false is an answer too.
        {42, "false", "true", &FireTearContact, "-1"},
        {42, "nil", "true", &FireTearContact, "0"},
        {42, "0", "false", &FireTearContact, "1"},
    };
    for (const TwoAnswers& c : cases)
    {
        const std::string add = "Vemor.AddCallback(Mod, " + std::to_string(c.id) + ", function() return ";
        // The first file runs before the second in each case, so its function is added ahead; the
        // functions the two mods added for an earlier case are gone by the time the event is
        // fired.
        AddMod("mods/first", std::string("Mod = {} Vemor.RegisterMod(Mod, 'First', 1)\n") + add + c.first +
                                 " end, -1)");
        AddMod("mods/second", std::string("Mod = {} Vemor.RegisterMod(Mod, 'Second', 1)\n") + add + c.second +
                                  " end, -1)");
        EXPECT_EQ(c.fire(), c.expected) << "list " << c.id << ": " << c.first << " then " << c.second;
    }
}

} // namespace
