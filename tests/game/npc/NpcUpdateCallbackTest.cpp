#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "../entity/EntityWorld.h"
#include "ScriptEngine.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

namespace {

using ZIRK::Math::Vector2;

int g_routineRuns = 0;

void CountingRoutine(Entity_NPC&)
{
    ++g_routineRuns;
}

// A mod whose pre-update callback answers the global Skip and whose post-update callback
// counts its calls, run in a working folder of its own.
class NpcUpdateCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_script.RunFile("mods/skip/main.lua",
                                     "local m = {} Vemor.RegisterMod(m, 'Skip', 1) Skip = true PostCalls = 0\n"
                                     "Vemor.AddCallback(m, 69, function() return Skip end, -1)\n"
                                     "Vemor.AddCallback(m, 0, function() PostCalls = PostCalls + 1 end, -1)\n"));
    }

    int PostCalls() { return std::stoi(m_script.Run("return PostCalls")); }

    CapturedLog m_log;
    ScriptEngine m_script;
    EntityWorld m_world;
};

TEST_F(NpcUpdateCallbackTest, APreUpdateAnswerOfTrueSkipsTheRoutineAndThePostCallback)
{
    // A type of its own, so that the routine counts only this NPC.
    constexpr int32_t kType = 998;
    ASSERT_TRUE(NpcRoutineTable::Register(kType, CountingRoutine));
    auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(kType, 0, Vector2(200, 220)));
    ASSERT_NE(npc, nullptr);

    g_routineRuns = 0;
    EXPECT_TRUE(npc->UpdateAI());
    EXPECT_EQ(g_routineRuns, 0);
    EXPECT_EQ(PostCalls(), 0);

    m_script.Run("Skip = false");
    EXPECT_FALSE(npc->UpdateAI());
    EXPECT_EQ(g_routineRuns, 1);
    EXPECT_EQ(PostCalls(), 1);

    // A type without a routine still gets both callbacks.
    auto* plain = dynamic_cast<Entity_NPC*>(m_world.Spawn(103, 0, Vector2(300, 220)));
    ASSERT_NE(plain, nullptr);
    plain->UpdateAI();
    EXPECT_EQ(PostCalls(), 2);
}

// The pre-collision callback answers for the pair: true handles it, false skips only the
// NPC's own rules, nil leaves it to them; each call sees the NPC, the other and the order.
TEST_F(NpcUpdateCallbackTest, APreCollisionAnswerDecidesThePairAndSeesBothEntities)
{
    ASSERT_TRUE(m_script.RunFile("mods/touch/main.lua",
                                 "local m = {} Vemor.RegisterMod(m, 'Touch', 1) Answer = nil Seen = ''\n"
                                 "Vemor.AddCallback(m, 30, function(_, npc, other, first)\n"
                                 "  Seen = npc.Type .. '/' .. other.Type .. '/' .. tostring(first)\n"
                                 "  return Answer end, -1)\n"));
    auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(200, 220)));
    auto* other = dynamic_cast<Entity_NPC*>(m_world.Spawn(11, 0, Vector2(204, 220)));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(other, nullptr);
    const bool ownRules = npc->HandleCollision(other, true);

    struct Case
    {
        const char* Answer;
        bool First;
        bool Handled;
        const char* Seen;
    };
    const Case cases[] = {
        {"true", true, true, "10/11/true"},
        {"true", false, true, "10/11/false"},
        {"false", true, false, "10/11/true"},
        {"nil", false, ownRules, "10/11/false"},
    };
    for (const Case& c : cases)
    {
        m_script.Run(std::string("Answer = ") + c.Answer + " Seen = ''");
        EXPECT_EQ(npc->HandleCollision(other, c.First), c.Handled) << c.Answer;
        EXPECT_EQ(m_script.Run("return Seen"), c.Seen) << c.Answer;
    }
}

} // namespace
