/*
 * Runs small Lua mods through a real engine and fires the game's callback dispatchers to see which
 * functions run, in what order, and what becomes of their answers. A test writes a mod's main.lua
 * into a temporary folder, runs it so that it registers itself and its functions, calls a
 * LuaCallbacks dispatcher, then reads Lua globals or the captured log. The dispatchers find the
 * engine through g_LuaEngine, so it has to be set before they are called. The convention tests pin
 * down how answers combine, which differs from callback to callback, and the last two tests drive
 * callbacks through a stepping entity world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "TempDir.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "../entity/EntityWorld.h"
#include "lua/LuaEngine.h"

namespace {

using ZIRK::Math::Vector2;

// An engine opened in a working folder of its own, installed as the game's engine so the
// dispatchers reach it, with mods written there as script files.
class ModCallbacksTest : public ::testing::Test
{
protected:
    // The order matters: the old directory is saved before it is left, the folder is entered
    // before the engine opens, and the global is set last so that no dispatcher can reach an
    // unopened engine.
    void SetUp() override
    {
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
    }
    // Undoes SetUp with the global first, so nothing dispatches into a closing engine. The process
    // leaves the temporary folder here, before m_work is destroyed.
    void TearDown() override
    {
        g_LuaEngine = nullptr;
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }

    // Writes the script and runs it by its relative path, which works because the work folder is
    // the current directory. That path also appears in Lua's error messages. Returns false when
    // the script fails; using a folder again overwrites its script.
    bool RunMod(const std::string& folder, const std::string& code)
    {
        m_work.WriteFile(folder + "/main.lua", code);
        return m_engine.RunScript((folder + "/main.lua").c_str());
    }
    std::string Execute(const std::string& text) { return m_engine.ExecuteString(text.c_str()); }

    // Declared first, so it exists before the engine and is destroyed after it.
    CapturedLog m_log;
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
};

// The second mod adds a function on behalf of the first, between two of its own. The expected
// "a1ba2" shows one list in order of addition, not a group per mod, and the comparison m == B
// proves whose table was passed.
TEST_F(ModCallbacksTest, FunctionsRunInTheOrderTheyWereAddedAcrossMods)
{
    ASSERT_TRUE(RunMod("mods/b", "B = {} Vemor.RegisterMod(B, 'B', 1) Calls = ''"));
    ASSERT_TRUE(RunMod("mods/a", "local a = {} Vemor.RegisterMod(a, 'A', 1)\n"
                                 "Vemor.AddCallback(a, 1, function(m) Calls = Calls .. 'a1' end, -1)\n"
                                 "Vemor.AddCallback(B, 1, function(m) Calls = Calls .. (m == B and 'b' or '?') end, -1)\n"
                                 "Vemor.AddCallback(a, 1, function(m) Calls = Calls .. 'a2' end, -1)"));
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Calls"), "a1ba2") << "each function gets its own mod's table first";
}

TEST_F(ModCallbacksTest, FiltersMatchTheirKeyOrEveryEvent)
{
    // The last argument is the filter, and -1 lets every key through. It does not widen the
    // callback id: the function on id 14 must stay silent although its filter is -1.
    ASSERT_TRUE(RunMod("mods/a", "local a = {} Vemor.RegisterMod(a, 'A', 1) Seen = ''\n"
                                 "Vemor.AddCallback(a, 68, function(m, e) Seen = Seen .. 'any ' end, -1)\n"
                                 "Vemor.AddCallback(a, 68, function(m, e) Seen = Seen .. 'ten ' end, 10)\n"
                                 "Vemor.AddCallback(a, 14, function(m) Seen = Seen .. 'never ' end, -1)"));
    Entity_NPC ten;
    ten.Type = 10;
    Entity_NPC other;
    other.Type = 11;
    // The first kill has type 10 and reaches both functions, giving "any ten "; the second has
    // type 11 and adds just "any ". The update in between ids adds nothing.
    LuaCallbacks::PostEntityKill(&ten);
    LuaCallbacks::PostEntityKill(&other);
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Seen"), "any ten any ");
}

// Running a mod's script a second time must replace its earlier functions. If they piled up, one
// update would raise Count to 2.
TEST_F(ModCallbacksTest, RunningAScriptAgainLeavesOneSetOfItsCallbacks)
{
    const std::string mod = "local a = {} Vemor.RegisterMod(a, 'A', 1)\n"
                            "Vemor.AddCallback(a, 1, function(m) Count = (Count or 0) + 1 end, -1)";
    ASSERT_TRUE(RunMod("mods/a", mod));
    ASSERT_TRUE(RunMod("mods/a", mod));
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Count"), "1");
}

TEST_F(ModCallbacksTest, RegistryCallsAcceptOnlyTheirArguments)
{
    // Four bad calls in one script, which must still run to its end. A missing filter raises an
    // error, so that call is wrapped in pcall; an unregistered table, an id out of range and the
    // removal of an unknown function do not stop the script.
    ASSERT_TRUE(RunMod("mods/a", "A = {} Vemor.RegisterMod(A, 'A', 1)\n"
                                 "NoFilterOk, NoFilter = pcall(Vemor.AddCallback, A, 1, function() Hit = true end)\n"
                                 "Vemor.AddCallback({}, 1, function() Stranger = true end, -1)\n"
                                 "Vemor.AddCallback(A, 99, function() end, -1)\n"
                                 "Vemor.RemoveCallback(A, 1, function() end)"));
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return NoFilter:find('bad argument #4', 1, true) ~= nil"), "true");
    // Neither refused function may have been stored, so both globals are still nil after an
    // update.
    EXPECT_EQ(Execute("return tostring(Hit) .. tostring(Stranger)"), "nilnil");
    EXPECT_TRUE(m_log.Contains("Callback id 99 is not between 0 and 71; ignored\n"));
}

TEST_F(ModCallbacksTest, AFailingFunctionIsLoggedOnceAndTheWalkGoesOn)
{
    // The function that raises the error sits on the second line of the script, which is where the
    // ":2:" in the expected report comes from. The function after it counts how often the walk got
    // past the failure.
    ASSERT_TRUE(RunMod("mods/two", "local m = {} Vemor.RegisterMod(m, 'Two', 1)\n"
                                   "Vemor.AddCallback(m, 1, function() error('boom') end, -1)\n"
                                   "Vemor.AddCallback(m, 1, function() After = (After or 0) + 1 end, -1)"));
    // Two updates are needed: After must reach 2, showing that the failing entry stops neither
    // walk, while the report may appear once.
    LuaCallbacks::PostUpdate();
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return After"), "2");
    const std::string log = m_log.Text();
    const std::string report = "[Two] Error in \"PostUpdate\" call: mods/two/main.lua:2: boom\n";
    const size_t first = log.find(report);
    // Must be an assertion: if nothing was found, first + 1 would wrap round to 0 and the next
    // search would start over from the beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(report, first + 1), std::string::npos) << "a repeat is only counted";
    EXPECT_FALSE(std::filesystem::exists(m_work / "mods/two/update.it")) << "the mod runs the game's API version";
}

// A bad registration is refused on its own: the main script goes on, and the folder is not
// marked for an update at the next start.
TEST_F(ModCallbacksTest, ABadAddCallbackIsRefusedAloneWithAnError)
{
    // The number 5 takes the place of the function. The refusal is logged without raising a Lua
    // error, so the following line still registers its function.
    ASSERT_TRUE(RunMod("mods/one", "local m = {} Vemor.RegisterMod(m, 'One', 1)\n"
                                   "Vemor.AddCallback(m, 2, 5, -1)\n"
                                   "Vemor.AddCallback(m, 1, function() OneRan = true end, -1)"));
    // This mod asks for API version 2, so even a well-formed function is refused, yet the script
    // runs on and sets NewLoaded.
    ASSERT_TRUE(RunMod("mods/new", "local m = {} Vemor.RegisterMod(m, 'New', 2)\n"
                                   "Vemor.AddCallback(m, 1, function() NewRan = true end, -1)\n"
                                   "NewLoaded = true"));
    LuaCallbacks::PostUpdate();
    // Callback 2 is fired as well, so that an entry wrongly stored for it would be called and
    // leave an error in the log.
    LuaCallbacks::PostRender();
    // Reads as true, nil, true: the good function ran, the one from the other API version did not,
    // and its script reached the end. The two adjacent literals are joined into one string.
    EXPECT_EQ(Execute("return tostring(OneRan) .. tostring(NewRan) .. tostring(NewLoaded)"), "truenil" "true");
    EXPECT_TRUE(m_log.Contains("[One] callback 2 refused: a number value is not a function\n"));
    EXPECT_TRUE(m_log.Contains("[New] callback 1 refused: the mod was registered for API version 2, the game runs 1\n"));
    EXPECT_FALSE(m_log.Contains("Error in")) << "nothing refused is ever called";
    EXPECT_FALSE(std::filesystem::exists(m_work / "mods/one/update.it"));
    EXPECT_FALSE(std::filesystem::exists(m_work / "mods/new/update.it"));
}

// The sink is a plain function pointer with no room for a context, so the text is gathered in a
// global. It outlives a test and has to be cleared by the one that uses it.
std::string g_consoleText;

// Appends, so that a message delivered in pieces would still compare as a whole, and checks the
// colour on every call.
void CollectConsole(const char* text, uint32_t color, int32_t)
{
    g_consoleText += text;
    EXPECT_EQ(color, 0xFFF08080u);
}

TEST_F(ModCallbacksTest, AFailingFunctionIsShownOnTheConsoleWhileAGameExists)
{
    g_consoleText.clear();
    m_engine.SetOutputSink(&CollectConsole);
    // Level 0 in error keeps Lua from putting the script's position in front of the message, so
    // the expected console text is just "broke".
    ASSERT_TRUE(RunMod("mods/c", "local m = {} Vemor.RegisterMod(m, 'C', 1)\n"
                                 "Vemor.AddCallback(m, 2, function() error('broke', 0) end, -1)"));
    LuaCallbacks::PostRender();
    EXPECT_EQ(g_consoleText, "");
    // Creating the world is the sole change between the two renders. The same failure, silent on
    // the console the first time, must now be shown, so having happened before does not suppress
    // it there.
    EntityWorld world;
    LuaCallbacks::PostRender();
    EXPECT_EQ(g_consoleText, "\"PostRender\" failed: broke\n");
}

// Several functions may answer, but the last one's answer is taken as a whole, not merged with the
// earlier ones.
TEST_F(ModCallbacksTest, ShaderParametersComeFromTheLastAnswer)
{
    // The first function offers c = 9, which would fit the single slot of c. The last offers {7,
    // 8}, which does not fit, and the earlier 9 must not be used in its place.
    ASSERT_TRUE(RunMod("mods/s", "local m = {} Vemor.RegisterMod(m, 'S', 1)\n"
                                 "Vemor.AddCallback(m, 21, function(m, name) return {a = {1, 2}, b = 3, c = 9} end, -1)\n"
                                 "Vemor.AddCallback(m, 21, function(m, name)\n"
                                 "  if name == 'Quiet' then return nil end\n"
                                 "  return {a = {4, 5}, b = 6, c = {7, 8}} end, -1)"));
    LuaCallbacks::ShaderParam params[3];
    // An entry gives the name, the number of values wanted and the starting values. The -1 in c is
    // a marker that shows whether the slot was written.
    params[0] = {"a", 2, {}};
    params[1] = {"b", 1, {}};
    params[2] = {"c", 1, {-1.0f}};
    LuaCallbacks::GetShaderParams("Wave", params, 3);
    EXPECT_FLOAT_EQ(params[0].Values[0], 4.0f);
    EXPECT_FLOAT_EQ(params[0].Values[1], 5.0f);
    EXPECT_FLOAT_EQ(params[1].Values[0], 6.0f);
    EXPECT_FLOAT_EQ(params[2].Values[0], -1.0f) << "a table of the wrong length sets nothing";
    // Reset first, because the 6 from the previous call would hide whether this one wrote
    // anything. For "Quiet" the first function still answers b = 3, so a fallback to earlier
    // answers would show as 3.
    params[1].Values[0] = 0.0f;
    LuaCallbacks::GetShaderParams("Quiet", params, 3);
    EXPECT_FLOAT_EQ(params[1].Values[0], 0.0f) << "a last answer of nil sets nothing";
}

TEST_F(ModCallbacksTest, FailingScriptsMarkOnlyModsOfOtherApiVersions)
{
    // The three scripts fail in the same way and differ in what they registered before: another
    // API version, the game's own version, or nothing. The marker file update.it is expected for
    // the first alone.
    EXPECT_FALSE(RunMod("mods/new", "Vemor.RegisterMod({}, 'New', 2) error('x')"));
    EXPECT_FALSE(RunMod("mods/old", "Vemor.RegisterMod({}, 'Old', 1) error('x')"));
    EXPECT_FALSE(RunMod("mods/none", "error('x')"));
    EXPECT_TRUE(std::filesystem::exists(m_work / "mods/new/update.it"));
    EXPECT_FALSE(std::filesystem::exists(m_work / "mods/old/update.it"));
    EXPECT_FALSE(std::filesystem::exists(m_work / "mods/none/update.it"));
    EXPECT_TRUE(m_log.Contains("The error might be from compatibility issue, please update the mod!\n"));
}

// The mod's name and its error text are full of printf directives. They have to reach the log
// character for character; used as a format, %s and %n would read and write through arguments that
// do not exist.
TEST_F(ModCallbacksTest, TextFromAModIsNeverAFormat)
{
    ASSERT_TRUE(RunMod("mods/f", "local m = {} Vemor.RegisterMod(m, '%s%n%s', 1)\n"
                                 "Vemor.AddCallback(m, 1, function() error('%n%s%d', 0) end, -1)"));
    LuaCallbacks::PostUpdate();
    EXPECT_TRUE(m_log.Contains("[%s%n%s] Error in \"PostUpdate\" call: %n%s%d\n"));
}

// Three functions answer in turn; each entry is "nil", "error", or a Lua expression.
struct ConventionCase
{
    // Texts pasted into a Lua function body, so a Lua string needs its own quotes, as in "'x'".
    const char* answers[3];
    const char* expected;
    // How many functions should have run, those that fail included, which shows where the walk
    // stopped.
    int calls;
};

class ConventionTest : public ModCallbacksTest
{
protected:
    // Registers three functions on the given id that count their calls and then answer as the case
    // says. Every case uses the same folder and mod name, so its functions replace those of the
    // case before, and Calls starts again at 0.
    void AddAnswers(int id, const ConventionCase& c)
    {
        std::string code = "local m = {} Vemor.RegisterMod(m, 'Answers', 1) Calls = 0\n";
        for (const char* answer : c.answers)
        {
            // The answer is turned into a std::string so that the comparison is by content;
            // comparing two char pointers would compare addresses.
            const std::string body = std::string(answer) == "error" ? "error('refused')" : std::string("return ") + answer;
            // The count goes up before the body runs, so a function that raises an error is
            // counted too.
            code += "Vemor.AddCallback(m, " + std::to_string(id) + ", function() Calls = Calls + 1 " + body +
                    " end, -1)\n";
        }
        // A failed assertion in a helper returns from the helper alone, so the calling test would
        // go on to its own checks.
        ASSERT_TRUE(RunMod("mods/answers", code));
    }
    // std::stoi throws if Calls does not read as a number, for instance when the script never ran.
    int Calls() { return std::stoi(Execute("return Calls")); }
};

// The walk ends at the first answer that is not nil, and false counts as one: nil, false, true
// gives false after 2 calls. An error counts as no answer. Truth follows Lua, where 0 and 'x' are
// true. With no answer at all the result is false after 3 calls.
TEST_F(ConventionTest, FirstAnswerStops)
{
    const ConventionCase cases[] = {
        {{"nil", "false", "true"}, "false", 2}, {{"nil", "nil", "nil"}, "false", 3},
        {{"error", "0", "nil"}, "true", 2},     {{"nil", "error", "'x'"}, "true", 3},
        {{"true", "false", "false"}, "true", 1},
    };
    for (const ConventionCase& c : cases)
    {
        AddAnswers(70, c);
        const bool answer = LuaCallbacks::PreRoomRewardSpawn(RNG(), Vector2(1.0f, 2.0f));
        EXPECT_EQ(answer ? "true" : "false", std::string(c.expected)) << c.answers[0] << c.answers[1] << c.answers[2];
        EXPECT_EQ(Calls(), c.calls) << c.answers[0] << c.answers[1] << c.answers[2];
    }
}

// Here the first function that returns without an error decides, even with nil: nil, true, true
// gives false after 1 call, where the previous convention would have gone on. An error alone
// passes the decision to the next entry, so error, 0, nil gives true after 2.
TEST_F(ConventionTest, FirstMatchingEntryDecides)
{
    Entity_NPC npc;
    npc.Type = 10;
    const ConventionCase cases[] = {
        {{"nil", "true", "true"}, "false", 1}, {{"false", "true", "true"}, "false", 1},
        {{"error", "0", "nil"}, "true", 2},    {{"error", "error", "nil"}, "false", 3},
        {{"'x'", "nil", "nil"}, "true", 1},
    };
    for (const ConventionCase& c : cases)
    {
        AddAnswers(69, c);
        EXPECT_EQ(LuaCallbacks::PreNPCUpdate(&npc) ? "true" : "false", std::string(c.expected)) << c.answers[0];
        EXPECT_EQ(Calls(), c.calls) << c.answers[0] << c.answers[1] << c.answers[2];
    }
}

// All three functions always run and the last answer that is not nil stands. A nil or an error
// leaves the earlier answer in place: nil, false, error gives false.
TEST_F(ConventionTest, LastAnswerWins)
{
    const ConventionCase cases[] = {
        {{"true", "nil", "false"}, "false", 3}, {{"nil", "nil", "nil"}, "none", 3},
        {{"false", "error", "0"}, "true", 3},   {{"true", "nil", "nil"}, "true", 3},
        {{"nil", "false", "error"}, "false", 3},
    };
    for (const ConventionCase& c : cases)
    {
        AddAnswers(13, c);
        const std::optional<bool> answer = LuaCallbacks::PreActionHookB(nullptr, 0, 4);
        // The optional keeps "nobody answered" apart from an answer of false, so both need their
        // own text here.
        const std::string shown = !answer.has_value() ? "none" : (*answer ? "true" : "false");
        EXPECT_EQ(shown, c.expected) << c.answers[0] << c.answers[1] << c.answers[2];
        EXPECT_EQ(Calls(), c.calls);
    }
}

// The value starts at 5 and an integer answer replaces it, 0 included. 2.0 is taken as 2 because
// it has an exact integer value, while 2.5 and a table are not: 9, 2.5, {} stays 9. Three nils
// leave the 5.
TEST_F(ConventionTest, EachAnswerReplaces)
{
    const ConventionCase cases[] = {
        {{"nil", "7", "nil"}, "7", 3},   {{"3", "'x'", "error"}, "3", 3}, {{"0", "nil", "nil"}, "0", 3},
        {{"nil", "nil", "nil"}, "5", 3}, {{"'12'", "2.0", "nil"}, "2", 3}, {{"9", "2.5", "{}"}, "9", 3},
    };
    for (const ConventionCase& c : cases)
    {
        AddAnswers(12, c);
        EXPECT_EQ(std::to_string(LuaCallbacks::PostCurseEval(5)), c.expected)
            << c.answers[0] << c.answers[1] << c.answers[2];
        EXPECT_EQ(Calls(), c.calls);
    }
    EXPECT_TRUE(m_log.Contains("[Answers] Error in \"PostCurseEval\" call: integer expected, got string\n"));
}

TEST_F(ModCallbacksTest, ReplacedValuesReachLaterFunctions)
{
    // Three ids with different answer shapes: a bare number for 12, and tables for 24 and 71 whose
    // positions match the values to replace. The second function on 24 returns a string, which
    // must change nothing.
    ASSERT_TRUE(RunMod("mods/r", "local m = {} Vemor.RegisterMod(m, 'R', 1) Seen = ''\n"
                                 "Vemor.AddCallback(m, 12, function(m, bits) return bits * 2 end, -1)\n"
                                 "Vemor.AddCallback(m, 12, function(m, bits) Seen = bits end, -1)\n"
                                 "Vemor.AddCallback(m, 24, function(m, t, v, s, pos, vel, spawner, seed)\n"
                                 "  return {t + 1, nil, 9, seed + 1} end, -1)\n"
                                 "Vemor.AddCallback(m, 24, function(m, t) SeenType = t return 'ignored' end, -1)\n"
                                 "Vemor.AddCallback(m, 71, function() return {nil, 70000} end, -1)"));
    // The first function doubles 3 to 6 and the second sees that 6. The second returns nothing, so
    // 6 is also the final result.
    EXPECT_EQ(LuaCallbacks::PostCurseEval(3), 6);
    EXPECT_EQ(Execute("return Seen"), "6");

    // The dispatcher takes these by reference and writes the answers back, so they must be
    // variables. Position 1 is the type, 2 the variant, 3 the subtype and 4 the seed.
    int32_t type = 10;
    int32_t variant = 4;
    int32_t subtype = 0;
    uint32_t seed = 100;
    LuaCallbacks::PreEntitySpawn(type, variant, subtype, Vector2(), Vector2(), nullptr, seed);
    EXPECT_EQ(type, 11);
    EXPECT_EQ(variant, 4) << "a nil element keeps its value";
    EXPECT_EQ(subtype, 9);
    EXPECT_EQ(seed, 101u);
    // The later function already sees the replaced type, 10 + 1 = 11, and not the one passed in.
    EXPECT_EQ(Execute("return SeenType"), "11");

    uint32_t roomType = 5;
    uint16_t roomVariant = 1;
    uint16_t roomSubtype = 2;
    // Returns true because a function answered with a table. Its nil leaves the type at 5, and the
    // missing third element leaves the subtype at 2.
    EXPECT_TRUE(LuaCallbacks::PreRoomEntitySpawn(roomType, roomVariant, roomSubtype, 30, 7));
    EXPECT_EQ(roomType, 5u);
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(roomVariant, 4464) << "the variant keeps its low 16 bits";
    EXPECT_EQ(roomSubtype, 2);
}

// A removal takes out the function it names and no other; one never added takes out nothing.
TEST_F(ModCallbacksTest, RemovingACallbackTakesOutThatFunctionOnly)
{
    // Functions are matched by identity, so a script has to keep the function in a variable to
    // remove it later. The new empty function in the last call matches nothing, and b must survive
    // it.
    ASSERT_TRUE(RunMod("mods/r", "local m = {} Vemor.RegisterMod(m, 'R', 1) Calls = ''\n"
                                 "local a = function() Calls = Calls .. 'a' end\n"
                                 "local b = function() Calls = Calls .. 'b' end\n"
                                 "Vemor.AddCallback(m, 1, a, -1) Vemor.AddCallback(m, 1, b, -1)\n"
                                 "Vemor.RemoveCallback(m, 1, a) Vemor.RemoveCallback(m, 1, function() end)"));
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Calls"), "b");
}

TEST_F(ModCallbacksTest, FunctionsMayAddAndRemoveCallbacksDuringAWalk)
{
    // The first function changes the list while it is being walked: it removes itself, which is
    // running, and b, which is still to come, then adds c. The forced garbage collection would
    // expose a walk that still relied on a function just released.
    ASSERT_TRUE(RunMod("mods/w", "local m = {} Vemor.RegisterMod(m, 'W', 1) Calls = ''\n"
                                 "local b = function() Calls = Calls .. 'b' end\n"
                                 "local c = function() Calls = Calls .. 'c' end\n"
                                 "local a\n"
                                 "a = function() Calls = Calls .. 'a'\n"
                                 "  Vemor.RemoveCallback(m, 1, a) Vemor.RemoveCallback(m, 1, b)\n"
                                 "  Vemor.AddCallback(m, 1, c, -1) collectgarbage() end\n"
                                 "Vemor.AddCallback(m, 1, a, -1) Vemor.AddCallback(m, 1, b, -1)"));
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Calls"), "ac") << "removed entries are skipped, added ones visited";
    // With a gone, nothing adds c again, so the second walk runs c once and "ac" grows to "acc".
    LuaCallbacks::PostUpdate();
    EXPECT_EQ(Execute("return Calls"), "acc");
}

} // namespace

TEST_F(ModCallbacksTest, APreUpdateAnswerOfTrueSkipsTheRoutineAndThePostUpdate)
{
    EntityWorld world;
    // TakeOver is a global read at every call, so the test can change the function's answer
    // between steps without registering it again.
    ASSERT_TRUE(RunMod("mods/a", "local a = {} Vemor.RegisterMod(a, 'A', 1) Pre = 0 Post = 0 TakeOver = false\n"
                                 "Vemor.AddCallback(a, 69, function(m, npc) Pre = Pre + 1 return TakeOver end, -1)\n"
                                 "Vemor.AddCallback(a, 0, function(m, npc) Post = Post + 1 end, -1)"));
    auto* walker = dynamic_cast<Entity_NPC*>(world.Spawn(11, 0, Vector2(200, 220)));
    ASSERT_NE(walker, nullptr);
    // Cleared before the first step, from which the test expects exactly one pre-update and one
    // post-update.
    walker->ClearEntityFlags(EntityFlag::Appearing);
    world.Step();
    EXPECT_EQ(walker->State, 4) << "the walker's set-up ran";
    EXPECT_EQ(Execute("return Pre .. ' ' .. Post"), "1 1");

    Execute("TakeOver = true");
    // Set back to 0 so that a second run of the set-up would be visible as a change to 4.
    walker->State = 0;
    world.Step();
    EXPECT_EQ(walker->State, 0) << "the routine was skipped";
    // The pre-update count rises to 2 because that function is what makes the decision; the
    // post-update count stays at 1.
    EXPECT_EQ(Execute("return Pre .. ' ' .. Post"), "2 1") << "and so was the post-update";
}

// The callbacks surround the routine but must not depend on there being one. Both filters name
// type 37, and the text also fixes the order, pre before post, within a single step.
TEST_F(ModCallbacksTest, ATypeWithoutARoutineStillGetsBothUpdateCallbacks)
{
    EntityWorld world;
    ASSERT_TRUE(RunMod("mods/a", "local a = {} Vemor.RegisterMod(a, 'A', 1) Seen = ''\n"
                                 "Vemor.AddCallback(a, 69, function(m, npc) Seen = Seen .. 'pre ' end, 37)\n"
                                 "Vemor.AddCallback(a, 0, function(m, npc) Seen = Seen .. 'post' end, 37)"));
    Entity* npc = world.Spawn(37, 0, Vector2(200, 220));
    ASSERT_NE(npc, nullptr);
    npc->ClearEntityFlags(EntityFlag::Appearing);
    world.Step();
    EXPECT_EQ(Execute("return Seen"), "pre post");
}
