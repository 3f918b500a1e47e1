/*
 * Pins how the answers of several Lua functions on one callback combine into the single value a
 * LuaCallbacks dispatcher returns. Each case turns its expressions into mod source, runs that
 * through the ScriptEngine and calls the dispatcher directly. The cases of a test share one
 * engine, so each starts by running its mods' files again under the same names. Contacts are
 * settled by the first function that does not fail, item uses and pool picks by the last answer
 * that is not nil.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "ScriptEngine.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity_NPC.h"

namespace {

// Mods written as script files and run as the mod loader runs them; running a mod's file
// again replaces its earlier registrations.
class CallbackAnswersTest : public ::testing::Test
{
protected:
    // One mod of that name whose functions for the callback id answer in turn; each answer is
    // "nil", "error" or a Lua expression.
    void AddMod(const std::string& name, int id, std::initializer_list<const char*> answers)
    {
        std::string code = "local m = {} Vemor.RegisterMod(m, '" + name + "', 1)\n";
        for (const char* answer : answers)
        {
            // The answer "error" becomes a body that raises, anything else a body that returns it;
            // "nil" therefore still adds a function, unlike an empty list.
            const std::string body = std::string(answer) == "error" ? "error('refused')" : std::string("return ") + answer;
            code += "Vemor.AddCallback(m, " + std::to_string(id) + ", function() " + body + " end, -1)\n";
        }
        ASSERT_TRUE(m_engine.RunFile(name + ".lua", code));
    }

    CapturedLog m_log;
    ScriptEngine m_engine;
};

TEST_F(CallbackAnswersTest, APreCollisionFalseIsAnAnswerOfItsOwn)
{
    struct Case
    {
        std::initializer_list<const char*> Answers;
        int32_t Decision;
    };
    // A nil from the first function settles the contact as 0 even with a true behind it, whereas a
    // failing function is passed over. The number 0 gives 1 because Lua takes only nil and false
    // as false. The empty list leaves the mod with no function and gives 0 as well.
    const Case cases[] = {
        {{"false"}, -1},         {{"true"}, 1},           {{"nil", "true"}, 0},  {{"error", "false"}, -1},
        {{"error", "true"}, 1},  {{"0", "false"}, 1},     {{"false", "true"}, -1}, {{}, 0},
    };
    Entity_NPC npc;
    npc.Type = 10;
    Entity_NPC other;
    other.Type = 11;
    for (const Case& c : cases)
    {
        AddMod("collide", 30, c.Answers);
        std::string shown;
        for (const char* answer : c.Answers)
            shown += std::string(answer) + " ";
        EXPECT_EQ(LuaCallbacks::PreNPCCollision(&npc, &other, true), c.Decision) << shown;
    }
}

// Two mods answer the same callback; the one that added its function last has the last word.
TEST_F(CallbackAnswersTest, TheLaterModsAnswerToAnItemUseStands)
{
    struct Case
    {
        const char* First;
        const char* Second;
        bool HoldsUp;
    };
    // A nil or a failure leaves the earlier answer standing, so true then error stays true, while
    // a later false withdraws it.
    const Case cases[] = {
        {"true", "false", false}, {"false", "true", true}, {"true", "nil", true},
        {"nil", "true", true},    {"nil", "nil", false},   {"true", "error", true},
    };
    RNG rng;
    for (const Case& c : cases)
    {
        AddMod("first", 3, {c.First});
        AddMod("second", 3, {c.Second});
        EXPECT_EQ(LuaCallbacks::PostUseItem(45, rng), c.HoldsUp) << c.First << " then " << c.Second;
    }
}

TEST_F(CallbackAnswersTest, TheLaterModsNumberReplacesEveryPoolPick)
{
    struct Dispatcher
    {
        int Id;
        const char* Name;
        std::function<int32_t()> Ask;
        // What comes back when both functions answer nil: GetCard returns the 3 it was handed,
        // GetPillEffect -1, the others 0.
        int32_t Unanswered;
    };
    RNG rng;
    const Dispatcher dispatchers[] = {
        {20, "GetCard", [&rng] { return LuaCallbacks::GetCard(rng, 3, true, true, false); }, 3},
        {62, "PreGetCollectible", [] { return LuaCallbacks::PreGetCollectible(0, true, 7); }, 0},
        {63, "PostGetCollectible", [] { return LuaCallbacks::PostGetCollectible(12, 0, true, 7); }, 0},
        {64, "GetPill", [] { return LuaCallbacks::GetPill(7); }, 0},
        {65, "GetPillEffect", [] { return LuaCallbacks::GetPillEffect(4, 2); }, -1},
        {66, "GetTrinket", [&rng] { return LuaCallbacks::GetTrinket(6, rng); }, 0},
    };
    struct Case
    {
        const char* First;
        const char* Second;
        int32_t Answer;
    };
    // A 0 is a real answer here: 21 then 0 ends at 0, and only nil leaves the earlier pick in
    // place.
    const Case cases[] = {{"21", "22", 22}, {"21", "nil", 21}, {"nil", "22", 22}, {"0", "22", 22}, {"21", "0", 0}};
    for (const Dispatcher& d : dispatchers)
    {
        for (const Case& c : cases)
        {
            AddMod("first", d.Id, {c.First});
            AddMod("second", d.Id, {c.Second});
            EXPECT_EQ(d.Ask(), c.Answer) << d.Name << ": " << c.First << " then " << c.Second;
        }
        AddMod("first", d.Id, {"nil"});
        AddMod("second", d.Id, {"nil"});
        EXPECT_EQ(d.Ask(), d.Unanswered) << d.Name << " without an answer";
    }
}

} // namespace
