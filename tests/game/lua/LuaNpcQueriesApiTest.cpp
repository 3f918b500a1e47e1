#include <gtest/gtest.h>

#include <string>

#include "PlayWorld.h"
#include "ScriptEngine.h"

namespace {

// Three NPCs of a headless run: A, B spawned by A, and C of another type in group 7.
class LuaNpcQueriesApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Run("A = Vemor.Spawn(11, 0, 3, Vector(200, 200), Vector(0, 0), nil):ToNPC() "
                      "B = Vemor.Spawn(11, 0, 4, Vector(260, 200), Vector(0, 0), A):ToNPC() "
                      "C = Vemor.Spawn(12, 0, 0, Vector(320, 200), Vector(0, 0), nil):ToNPC() C.GroupIdx = 7 "
                      "return tostring(A ~= nil and B ~= nil and C ~= nil)"),
                  "true");
        m_world.GetRoom().GetEntities()->Update();
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    PlayWorld m_world;
    ScriptEngine m_script;
};

// What each query finds, as the hashes of A, B and C in the order found.
TEST_F(LuaNpcQueriesApiTest, QueriesFindTheNpcsAsked)
{
    Run("function Names(found) local names = {} "
        "for i, e in ipairs(found) do names[i] = (GetPtrHash(e) == GetPtrHash(A) and 'A') or "
        "(GetPtrHash(e) == GetPtrHash(B) and 'B') or (GetPtrHash(e) == GetPtrHash(C) and 'C') or '?' end "
        "return table.concat(names, ' ') end");
    const struct
    {
        const char* query;
        const char* found;
    } cases[] = {
        {"A:QueryNPCsType(11, -1)", "A B"},
        {"A:QueryNPCsType(11, 5)", ""},
        {"A:QueryNPCsSpawnerType(11, 0, false)", "B"},
        {"A:QueryNPCsSpawnerType(11, 12, false)", ""},
        {"A:QueryNPCsGroup(7)", "C"},
        {"A:QueryNPCsGroup(8)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(std::string("return Names(") + c.query + ")"), c.found) << c.query;
}

// The game answers every query in one shared list; a script's result is its own copy.
TEST_F(LuaNpcQueriesApiTest, AResultOutlivesTheNextQuery)
{
    EXPECT_EQ(Run("local first = A:QueryNPCsType(11, -1) local second = A:QueryNPCsGroup(7) "
                  "return #first .. ' ' .. #second .. ' ' .. tostring(GetPtrHash(first[2]) == GetPtrHash(B))"),
              "2 1 true");
}

// A query refuses a caller that is no NPC and a group that is no number.
TEST_F(LuaNpcQueriesApiTest, AGroupQueryRefusesABadCallerOrGroup)
{
    const struct
    {
        const char* call;
        const char* answer;
    } cases[] = {
        {"pcall(A.QueryNPCsGroup, A, 7)", "true"},
        {"pcall(A.QueryNPCsGroup, A, 'seven')", "false"},
        {"pcall(A.QueryNPCsGroup, Vector(0, 0), 7)", "false"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(std::string("return tostring(") + c.call + ")"), c.answer) << c.call;
}

} // namespace
