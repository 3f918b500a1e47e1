/*
 * Checks how Lua callbacks 20 and 62 to 66 change what an ItemPool hands out, and that a draw made
 * by a script is answered as well. The fixture reads a tiny config and a single pool from strings,
 * so the expected ids and weights can be counted by hand. Each test installs its mods through the
 * engine, draws from the pool directly or from Lua, and then checks both the answer and what the
 * draw took out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CapturedLog.h"
#include "ScriptEngine.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

namespace {

const char* kItems = R"(<items version="1">
<passive id="1" /><passive id="2" /><passive id="3" /><passive id="4" /><passive id="25" />
<trinket id="1" /><trinket id="2" /><trinket id="3" />
</items>)";
const char* kPocketItems = R"(<pocketitems>
<card id="1" /><card id="2" /><card id="3" /><rune id="32" />
<pilleffect id="0" /><pilleffect id="1" /><pilleffect id="2" /><pilleffect id="3" />
</pocketitems>)";
// Four items of weight 1 give the pool a total of 4.0, so taking one out would show as a smaller
// total.
const char* kPools = R"(<ItemPools>
<Pool Name="treasure"><Item Id="1" Weight="1" /><Item Id="2" Weight="1" /><Item Id="3" Weight="1" />
  <Item Id="4" Weight="1" /></Pool>
</ItemPools>)";

// A pool started as a run starts it, and mods whose answers replace its picks.
class ItemPoolCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The config is filled first because the pool works through a pointer to it. Init gets a
        // path with no file behind it, so the pool's contents come from the kPools text read last.
        m_config.ReadItems("items.xml", kItems, std::strlen(kItems), nullptr);
        m_config.ReadPocketItems("pocketitems.xml", kPocketItems, std::strlen(kPocketItems), false);
        ItemDrawInput input;
        input.IsAchievementUnlocked = [](int32_t) { return true; };
        m_pool.SetConfig(&m_config);
        m_pool.SetInput(input);
        m_pool.Init(77, "/nonexistent/itempools.xml");
        m_pool.ReadPools("itempools.xml", kPools, std::strlen(kPools), true);
    }
    // A mod answering the callback id with a Lua expression; it counts its calls in Calls<id>.
    void Answer(int id, const std::string& answer)
    {
        // The counter is a Lua global such as Calls62, and it goes back to 0 each time a new
        // answer is installed for that id.
        const std::string calls = "Calls" + std::to_string(id);
        ASSERT_TRUE(m_engine.RunFile("mod" + std::to_string(id) + ".lua",
                                     "local m = {} Vemor.RegisterMod(m, 'Picks" + std::to_string(id) + "', 1)\n" +
                                         calls + " = 0\nVemor.AddCallback(m, " + std::to_string(id) +
                                         ", function() " + calls + " = " + calls + " + 1 return " + answer +
                                         " end, -1)\n"));
    }
    // Needs an earlier Answer for the same id: the global does not exist before that, and stoi
    // throws on text that is not a number.
    int Calls(int id) { return std::stoi(m_engine.Run("return Calls" + std::to_string(id))); }

    CapturedLog m_log;
    ScriptEngine m_engine;
    ItemConfig m_config;
    ItemPool m_pool;
};

TEST_F(ItemPoolCallbacksTest, AnAnswerBeforeThePickTakesNothingOutOfThePool)
{
    Answer(62, "4");
    EXPECT_EQ(m_pool.GetCollectible(0, true, 11), 4);
    EXPECT_FLOAT_EQ(m_pool.GetPool(0)->TotalWeight, 4.0f);
    // Pool -1 answers 0 without asking the mods.
    EXPECT_EQ(m_pool.GetCollectible(-1, true, 11), 0);
    // Two draws but one call: the draw from pool -1 never reached the mod.
    EXPECT_EQ(Calls(62), 1);
}

TEST_F(ItemPoolCallbacksTest, AnAnswerAfterThePickReplacesItButThePickIsTaken)
{
    // The mod hears the drawn item, the pool asked for and the seed.
    ASSERT_TRUE(m_engine.RunFile("after.lua", "local m = {} Vemor.RegisterMod(m, 'After', 1)\n"
                                              "Vemor.AddCallback(m, 63, function(_, id, pool, decrease, seed)\n"
                                              "  Heard = pool .. ' ' .. tostring(decrease) .. ' ' .. seed\n"
                                              "  return id + 100 end, -1)\n"));
    // The mod adds 100 to the drawn id, so ids 1 to 4 come back as 101 to 104 and the drawn item
    // can still be worked out.
    const int32_t answered = m_pool.GetCollectible(0, true, 11);
    EXPECT_GE(answered, 101);
    EXPECT_LE(answered, 104);
    EXPECT_EQ(m_engine.Run("return Heard"), "0 true 11");
    // Runs under the same file and mod name as before; the checks below rely on this callback
    // answering in place of the earlier one.
    ASSERT_TRUE(m_engine.RunFile("after.lua", "local m = {} Vemor.RegisterMod(m, 'After', 1)\n"
                                              "Vemor.AddCallback(m, 63, function() return 0 end, -1)\n"));
    // A 0 answer keeps the pool's pick, and the replaced pick was taken: the same seed now draws
    // another item.
    const int32_t kept = m_pool.GetCollectible(0, true, 11);
    EXPECT_GE(kept, 1);
    EXPECT_LE(kept, 4);
    // If the first answer was 103, item 3 was taken, so this draw has to give 1, 2 or 4.
    EXPECT_NE(kept, answered - 100);
}

TEST_F(ItemPoolCallbacksTest, CardsPillsAndTrinketsTakeTheModsAnswerWhereTheirRuleAllows)
{
    // Drawn before any mod answers, as the baseline for the nil case: seed 5 must give this card
    // again.
    const int32_t card = m_pool.GetCard(5, true, true, false);
    // Four effects for thirteen colours: find a colour dealt one.
    int32_t colour = 1;
    // A colour without an effect reads as negative, so the loop stops at the first colour that has
    // one.
    while (m_pool.GetPillEffect(colour) < 0)
        ++colour;
    const int32_t effect = m_pool.GetPillEffect(colour);
    const int32_t trinkets = m_pool.GetTrinketsRemaining();
    struct Case
    {
        int Id;
        const char* Answer;
        // Ignored for a trinket drawn without an answer: any trinket then.
        int32_t Expected;
        bool AnyTrinket = false;
    };
    // Cards take any answer, 0 included; pill effects any but -1; the others any but 0.
    const Case cases[] = {
        {20, "0", 0},    {20, "nil", card},   {20, "3", 3},
        {64, "0", 5 % 13 + 1}, {64, "9", 9},
        {65, "0", 0},    {65, "-1", effect},  {65, "2", 2},
        {66, "0", 0, true}, {66, "3", 3},
    };
    for (const Case& c : cases)
    {
        Answer(c.Id, c.Answer);
        int32_t got = 0;
        switch (c.Id)
        {
        case 20:
            got = m_pool.GetCard(5, true, true, false);
            break;
        case 64:
            // With the answer 0 the colour comes from the seed alone: 5 % 13 + 1 = 6.
            got = ItemPool::GetPill(5);
            break;
        case 65:
            got = m_pool.GetPillEffect(colour);
            break;
        default:
            got = m_pool.GetTrinket();
            break;
        }
        if (c.AnyTrinket)
            EXPECT_GE(got, 1) << "the drawn trinket stands without an answer";
        else
            EXPECT_EQ(got, c.Expected) << "callback " << c.Id << " answering " << c.Answer;
        // Answering nil silences this id, so its last answer cannot leak into the cases that
        // follow.
        Answer(c.Id, "nil");
    }
    // The table draws two trinkets, one kept and one replaced by 3, and both count.
    EXPECT_EQ(m_pool.GetTrinketsRemaining(), trinkets - 2) << "an answered draw still takes its trinket out";
}

TEST_F(ItemPoolCallbacksTest, ScriptsDrawFromThePoolAndSeeTheirOwnAnswers)
{
    m_engine.Set<ItemPool*>("Pool", &m_pool);
    Answer(64, "9");
    EXPECT_EQ(m_engine.Run("return Pool:GetPill(5)"), "9");
    EXPECT_EQ(m_engine.Run("Pool:IdentifyPill(4) return tostring(Pool:IsPillIdentified(4))"), "true");
    EXPECT_EQ(m_engine.Run("local c = Pool:ForceAddPillEffect(3) return Pool:GetPillEffect(c)"), "3");
    // Removing an item leaves the pool's draws to the other three.
    EXPECT_EQ(m_engine.Run("return tostring(Pool:RemoveCollectible(2))"), "true");
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        // Drawing with decrease false leaves the weights alone. Had item 2 stayed in, twelve even
        // draws would all miss it only about 3 times in 100 (0.75 to the twelfth power).
        const std::string id = m_engine.Run("return Pool:GetCollectible(0, false, " + std::to_string(seed) + ")");
        EXPECT_NE(id, "2") << "seed " << seed;
        m_pool.ResetRoomBlacklist();
    }
    EXPECT_EQ(m_engine.Run("return Pool:GetLastPool()"), "0");
}

} // namespace
