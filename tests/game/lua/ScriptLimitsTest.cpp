/*
 * Checks that scripts which loop forever, use too much memory or keep failing are stopped or
 * reported without harming the rest of the game. Each test loads a mod or runs a console line,
 * fires callbacks through LuaCallbacks and looks for the outcome in the captured log. A good mod,
 * registered first, counts updates, and ExpectGameGoesOn uses that count to show that the other
 * callbacks and the engine still work after a stop.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "ScriptEngine.h"
#include "core/LuaCallbacks.h"

namespace {

// An engine whose entries may run a million instructions and hold 16 MiB, with a well-behaved
// mod beside the one under test to show the game goes on.
class ScriptLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shift gives 16777216 bytes. The limits are set before any mod loads, so main scripts
        // fall under them too.
        m_lua.Engine().SetLimits(1'000'000, size_t{16} << 20);
        ASSERT_TRUE(m_lua.RunFile("mods/good/main.lua", "local m = {} Vemor.RegisterMod(m, 'Good', 1) Good = 0\n"
                                                        "Vemor.AddCallback(m, 1, function() Good = Good + 1 end, -1)"));
    }

    // Sends one more update, which must raise Good by exactly one, then runs a console line. The
    // difference is compared because earlier updates have counted too. That extra update also
    // gives a stopped mod a chance to run again, which the callers then rule out through its own
    // counter.
    void ExpectGameGoesOn()
    {
        const std::string before = m_lua.Run("return Good");
        LuaCallbacks::PostUpdate();
        EXPECT_EQ(std::stoi(m_lua.Run("return Good")), std::stoi(before) + 1);
        EXPECT_EQ(m_lua.Run("return 1 + 1"), "2");
    }

    CapturedLog m_log;
    ScriptEngine m_lua;
};

// Name labels the trace and the mod's folder; Body is pasted into the update callback after its
// counter, so the call is counted before the loop begins.
struct LoopCase
{
    const char* Name;
    const char* Body;
};

// Each body puts the endless loop where a stop could be swallowed or missed. pcall and xpcall turn
// errors into return values, so an outer loop could simply start again; a coroutine runs on a Lua
// thread of its own; gsub calls back from inside the C library; and the last one loops in the
// error handler as well.
const LoopCase kLoops[] = {
    {"plain", "while true do end"},
    {"caught", "while true do pcall(function() while true do end end) end"},
    {"coroutine", "local c = coroutine.wrap(function() while true do end end) c()"},
    {"resumed", "local c = coroutine.create(function() while true do end end) while true do coroutine.resume(c) end"},
    {"library", "string.gsub(string.rep('x', 100), 'x', function() while true do end end)"},
    {"handler", "while true do xpcall(function() while true do end end, function() while true do end end) end"},
};

TEST_F(ScriptLimitsTest, ALoopingCallbackIsStoppedOnceAndItsModTakenOut)
{
    for (const LoopCase& loop : kLoops)
    {
        SCOPED_TRACE(loop.Name);
        const std::string folder = std::string("mods/") + loop.Name;
        ASSERT_TRUE(m_lua.RunFile(folder + "/main.lua", "local m = {} Vemor.RegisterMod(m, 'Loop', 1) Calls = 0\n"
                                                        "Vemor.AddCallback(m, 1, function() Calls = Calls + 1\n" +
                                                            std::string(loop.Body) + " end, -1)"));
        LuaCallbacks::PostUpdate();
        EXPECT_TRUE(m_log.Contains("[Loop] \"PostUpdate\" was stopped: "));
        EXPECT_TRUE(m_log.Contains("ran past its budget of 1000000 instructions; the mod's callbacks are taken out"));
        ExpectGameGoesOn();
        // Two updates have passed by now, the one that was stopped and the one in
        // ExpectGameGoesOn, so 1 proves that the second never reached the callback. Each main
        // script sets Calls back to 0.
        EXPECT_EQ(m_lua.Run("return Calls"), "1") << "taken out after the first stop";
    }
}

TEST_F(ScriptLimitsTest, ALoopingConsoleLineStopsAtItsBudget)
{
    // N is a global so that it outlives the stopped line and can be read by the next one.
    const std::string result = m_lua.Run("N = 0 while true do N = N + 1 end");
    EXPECT_NE(result.find("ran past its budget of 1000000 instructions"), std::string::npos) << result;
    // Four instructions a turn: the budget allows a quarter of a million turns.
    const int turns = std::stoi(m_lua.Run("return N"));
    // A million instructions at four a turn give 250000 turns at most; the lower bound leaves a
    // little slack while still catching a stop that comes far too early.
    EXPECT_GT(turns, 240'000);
    EXPECT_LE(turns, 250'000);
    EXPECT_TRUE(m_log.Contains("A console line was stopped: "));
    ExpectGameGoesOn();
}

TEST_F(ScriptLimitsTest, AScriptWithinItsBudgetRuns)
{
    // The numeric loop costs about two instructions a turn, so some 400000 in all, well inside the
    // million.
    EXPECT_EQ(m_lua.Run("local n = 0 for i = 1, 200000 do n = n + 1 end return n"), "200000");
}

TEST_F(ScriptLimitsTest, XpcallHandsErrorsAndResultsOnAsBefore)
{
    // Level 0 keeps the position out of the message, so the handler gets 'x!' exactly. The 'x'
    // after the handler must reach the function as its argument.
    EXPECT_EQ(m_lua.Run("local ok, m = xpcall(function(a) error(a .. '!', 0) end, function(m) return 'got ' .. m end, 'x')\n"
                        "return tostring(ok) .. ' ' .. m"),
              "false got x!");
    // The count is true plus the three results, and select('#') counts the nil in the middle, so a
    // result lost at the nil would show.
    EXPECT_EQ(m_lua.Run("return select('#', xpcall(function() return 1, nil, 3 end, print))"), "4");
}

TEST_F(ScriptLimitsTest, ALoopingMainScriptIsStoppedAndItsRegistrationsTakenOut)
{
    EXPECT_FALSE(m_lua.RunFile("mods/slow/main.lua", "local m = {} Vemor.RegisterMod(m, 'Slow', 2) Slow = 0\n"
                                                     "Vemor.AddCallback(m, 1, function() Slow = Slow + 1 end, -1)\n"
                                                     "while true do end"));
    EXPECT_TRUE(m_log.Contains("The script mods/slow/main.lua was stopped: mods/slow/main.lua:3: ran past its budget"))
        << m_log.Text();
    ExpectGameGoesOn();
    EXPECT_EQ(m_lua.Run("return Slow"), "0");
}

struct HogCase
{
    const char* Name;
    const char* Body;
};

// The first two reach 16 MiB after at most about 4096 strings of 4 KiB, long before the
// instruction budget matters. The second catches the error and drops its table, so the callback
// itself ends normally and yet must count as stopped. The third asks for 32 MiB at once, twice the
// limit, with little in use beforehand.
const HogCase kHogs[] = {
    {"raised", "local t = {} while true do t[#t + 1] = string.rep('x', 4096) .. #t end"},
    {"caught", "local t = {} pcall(function() while true do t[#t + 1] = string.rep('x', 4096) .. #t end end) t = nil"},
    {"one block", "local s = string.rep('x', 32 * 1024 * 1024)"},
};

TEST_F(ScriptLimitsTest, AScriptPastTheMemoryLimitIsStoppedAndItsModTakenOut)
{
    for (const HogCase& hog : kHogs)
    {
        SCOPED_TRACE(hog.Name);
        const std::string folder = std::string("mods/hog ") + hog.Name;
        ASSERT_TRUE(m_lua.RunFile(folder + "/main.lua", "local m = {} Vemor.RegisterMod(m, 'Hog', 1) Hogged = 0\n"
                                                        "Vemor.AddCallback(m, 1, function() Hogged = Hogged + 1\n" +
                                                            std::string(hog.Body) + " end, -1)"));
        LuaCallbacks::PostUpdate();
        // Measured right after the stop: the failed allocation must not have pushed the engine
        // over its limit.
        EXPECT_LE(m_lua.Engine().GetBytesInUse(), size_t{16} << 20);
        EXPECT_TRUE(m_log.Contains("[Hog] \"PostUpdate\" was stopped: "));
        EXPECT_TRUE(m_log.Contains("not enough memory"));
        ExpectGameGoesOn();
        EXPECT_EQ(m_lua.Run("return Hogged"), "1");
    }
}

TEST_F(ScriptLimitsTest, AScriptUnderTheMemoryLimitKeepsWhatItMade)
{
    // The string library builds a result beside its buffer, so 6 MiB peak at 12.
    EXPECT_EQ(m_lua.Run("Kept = string.rep('x', 6 * 1024 * 1024) return #Kept"), "6291456");
    EXPECT_FALSE(m_log.Contains("stopped"));
}

// The first error is logged in full, then again with a count at 10 and 100, and the total follows
// when the engine closes. With 250 failures that total is the one place where 250 appears.
TEST_F(ScriptLimitsTest, ARepeatedErrorIsLoggedOnceWithItsCount)
{
    ASSERT_TRUE(m_lua.RunFile("mods/bad/main.lua", "local m = {} Vemor.RegisterMod(m, 'Bad', 1)\n"
                                                   "Vemor.AddCallback(m, 1, function() error('first', 0) end, -1)\n"
                                                   "Vemor.AddCallback(m, 2, function() error('second', 0) end, -1)"));
    for (int frame = 0; frame < 250; ++frame)
        LuaCallbacks::PostUpdate();
    LuaCallbacks::PostRender();
    const std::string first = "[Bad] Error in \"PostUpdate\" call: first\n";
    std::string log = m_log.Text();
    ASSERT_NE(log.find(first), std::string::npos);
    // The searched text ends in a line break, so the lines that go on with a count do not match it
    // and a second hit would be a real repeat.
    EXPECT_EQ(log.find(first, log.find(first) + 1), std::string::npos);
    EXPECT_TRUE(m_log.Contains("[Bad] Error in \"PostRender\" call: second\n"));
    EXPECT_TRUE(m_log.Contains("[Bad] Error in \"PostUpdate\" call: first (10 times so far)\n"));
    EXPECT_TRUE(m_log.Contains("[Bad] Error in \"PostUpdate\" call: first (100 times so far)\n"));
    EXPECT_FALSE(m_log.Contains("(250 times"));
    EXPECT_FALSE(m_log.Contains("second ("));
    // Closing writes the totals, so the checks for 250 come before it as an absence and after it
    // as a presence.
    m_lua.Close();
    EXPECT_TRUE(m_log.Contains("[Bad] Error in \"PostUpdate\" call: first (250 times in all)\n"));
    EXPECT_FALSE(m_log.Contains("second (")) << "an error seen once has no count";
}

// The text runs from 'frame 1' to 'frame 250', so counting by message would log 250 separate
// errors.
TEST_F(ScriptLimitsTest, AnErrorWhoseTextChangesEveryFrameIsCountedPerModAndCallback)
{
    ASSERT_TRUE(m_lua.RunFile("mods/bad/main.lua", "local m = {} Vemor.RegisterMod(m, 'Bad', 1) local n = 0\n"
                                                   "Vemor.AddCallback(m, 1, function() n = n + 1 error('frame ' .. n, 0) end, -1)"));
    for (int frame = 0; frame < 250; ++frame)
        LuaCallbacks::PostUpdate();
    const std::string log = m_log.Text();
    size_t lines = 0;
    // The search stops short of the message and so finds every line about this callback, whatever
    // its text. Three are expected: the first error and the counts at 10 and 100.
    for (size_t at = log.find("[Bad] Error in \"PostUpdate\""); at != std::string::npos;
         at = log.find("[Bad] Error in \"PostUpdate\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << log;
    EXPECT_TRUE(m_log.Contains("[Bad] Error in \"PostUpdate\" call: frame 1\n"));
    EXPECT_TRUE(m_log.Contains("(100 times so far)\n"));
}

} // namespace
