#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CapturedLog.h"
#include "TempDir.h"
#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "lua/LuaEngine.h"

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
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
        m_work.WriteFile("mods/skip/main.lua",
                         "local m = {} Vemor.RegisterMod(m, 'Skip', 1) Skip = true PostCalls = 0\n"
                         "Vemor.AddCallback(m, 69, function() return Skip end, -1)\n"
                         "Vemor.AddCallback(m, 0, function() PostCalls = PostCalls + 1 end, -1)\n");
        ASSERT_TRUE(m_engine.RunScript("mods/skip/main.lua"));
    }
    void TearDown() override
    {
        g_LuaEngine = nullptr;
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }

    int PostCalls() { return std::stoi(m_engine.ExecuteString("return PostCalls")); }

    CapturedLog m_log;
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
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

    m_engine.ExecuteString("Skip = false");
    EXPECT_FALSE(npc->UpdateAI());
    EXPECT_EQ(g_routineRuns, 1);
    EXPECT_EQ(PostCalls(), 1);

    // A type without a routine still gets both callbacks.
    auto* plain = dynamic_cast<Entity_NPC*>(m_world.Spawn(103, 0, Vector2(300, 220)));
    ASSERT_NE(plain, nullptr);
    plain->UpdateAI();
    EXPECT_EQ(PostCalls(), 2);
}

} // namespace
