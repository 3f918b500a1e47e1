/*
 * Checks the Lua engine from opening to closing: which libraries each mode offers, the start-up
 * scripts, running files and strings, require, and where output and errors go. The fixture makes a
 * temporary folder the working directory, because scripts are named by relative paths, and sends
 * console output to CollectOutput. It leaves the engine closed, so each test opens it in normal or
 * debug mode itself. Most checks go through Execute, which gives the first result or the error
 * message as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <lua.hpp>

#include "../entity/EntityWorld.h"
#include "CapturedLog.h"
#include "TempDir.h"
#include "lua/LuaEngine.h"
#include "lua/ModRegistry.h"
#include "lua/bind/Stack.h"

namespace {

// Global because the sink is a plain function without a context argument. SetUp empties it, so
// lines of one test don't show up in the next.
std::vector<std::string> g_output;

// Keeps the colour as part of the text: the light grey of normal output adds nothing, and another
// colour adds "#error". An error line "x" is thus stored as "x#error".
void CollectOutput(const char* text, uint32_t color, int32_t lifetime)
{
    EXPECT_EQ(lifetime, 150);
    g_output.push_back(std::string(text) + (color == 0xFFD3D3D3 ? "" : "#error"));
}

// A working folder with start-up scripts of its own, and an engine opened in it.
class LuaEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_output.clear();
        m_work.WriteFile("resources/scripts/enums.lua", "StartOrder = 'enums'");
        m_work.WriteFile("resources/scripts/main.lua", "StartOrder = StartOrder .. ',main'");
        // The old directory has to be read before the switch, as TearDown needs it to get back.
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        m_engine.SetOutputSink(&CollectOutput);
    }
    void TearDown() override
    {
        // Some tests have already closed the engine, so Close is also called on a closed one here.
        // The directory is restored before the temporary folder's member is destroyed, so the
        // process doesn't stand in a folder that is being removed.
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }

    std::string Execute(const std::string& text) { return m_engine.ExecuteString(text.c_str()); }

    // Writes a chunk precompiled by a separate state.
    void WritePrecompiled(const std::string& name, const char* source)
    {
        lua_State* L = luaL_newstate();
        ASSERT_EQ(luaL_loadstring(L, source), LUA_OK);
        std::string bytes;
        // lua_dump hands over the compiled chunk in pieces. The writer appends each to the string
        // passed as its last argument and returns 0 to ask for more. The final 0 keeps the debug
        // information in the chunk.
        lua_dump(
            L,
            [](lua_State*, const void* data, size_t size, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
                return 0;
            },
            &bytes, 0);
        lua_close(L);
        m_work.WriteFile(name, bytes);
    }

    CapturedLog m_log;
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
};

TEST_F(LuaEngineTest, NormalModeOpensOnlyTheSafeLibraries)
{
    struct Case
    {
        const char* expression;
        const char* normal;
        const char* debug;
    };
    // In the last row, normal mode has no package table, so "and" stops at false and never indexes
    // nil. Debug mode goes on to compare the global require with the one in the library's own
    // table of globals.
    const Case cases[] = {
        {"type(io)", "nil", "table"},           {"type(os)", "nil", "table"},
        {"type(dofile)", "nil", "function"},    {"type(loadfile)", "nil", "function"},
        {"type(debug)", "nil", "table"},        {"type(package)", "nil", "table"},
        {"type(string.format)", "function", "function"}, {"type(table.insert)", "function", "function"},
        {"type(math.floor)", "function", "function"},    {"type(coroutine.wrap)", "function", "function"},
        {"type(utf8.char)", "function", "function"},     {"type(GetPtrHash)", "function", "function"},
        {"package ~= nil and require == package.loaded._G.require", "false", "true"},
    };
    // One engine object is opened twice, so the debug round also shows that it can be used again
    // after Close.
    for (bool debug : {false, true})
    {
        m_engine.Open(debug);
        for (const Case& c : cases)
            EXPECT_EQ(Execute(std::string("return ") + c.expression), debug ? c.debug : c.normal)
                << c.expression << (debug ? " in debug mode" : " in normal mode");
        m_engine.Close();
    }
    EXPECT_TRUE(m_log.Contains("Running Lua in debug mode...\n"));
}

TEST_F(LuaEngineTest, EveryOpeningRunsTheStartUpScriptsInOrder)
{
    m_engine.Open(false);
    // Proves the order as well: main.lua appends to the text that enums.lua sets, and run first it
    // would fail on joining nil.
    EXPECT_EQ(Execute("return StartOrder"), "enums,main");
    EXPECT_EQ(Execute("StartOrder = 'changed'"), "");
    m_engine.Close();
    // A new opening starts with fresh globals; the value changed above must not survive it.
    m_engine.Open(false);
    EXPECT_EQ(Execute("return StartOrder"), "enums,main");
    EXPECT_TRUE(m_log.Contains("Running Lua Script: resources/scripts/enums.lua\n"));
    EXPECT_TRUE(m_log.Contains("Lua mem usage: "));
}

TEST_F(LuaEngineTest, PrecompiledChunksRunOnlyInDebugMode)
{
    WritePrecompiled("compiled.lua", "Compiled = 42");
    m_engine.Open(false);
    EXPECT_FALSE(m_engine.RunScript("compiled.lua"));
    EXPECT_EQ(Execute("return Compiled"), "");
    EXPECT_TRUE(m_log.Contains("attempt to load a binary chunk"));
    EXPECT_TRUE(m_log.Contains("There was an error running the lua file: compiled.lua\n"));
    // The ban holds for load inside a script too: string.dump yields a binary chunk, and load
    // answers nil for it. The next check shows that load itself is still there.
    EXPECT_EQ(Execute("return load(string.dump(function() return 7 end)) == nil"), "true");
    EXPECT_EQ(Execute("return load('return 7')()"), "7") << "source text still loads";
    m_engine.Close();

    m_engine.Open(true);
    // The same file that was refused above, so the mode alone makes the difference.
    EXPECT_TRUE(m_engine.RunScript("compiled.lua"));
    EXPECT_EQ(Execute("return Compiled"), "42");
}

TEST_F(LuaEngineTest, ExecuteStringShowsResultsAndErrors)
{
    m_engine.Open(false);
    // A nil result and no result both give an empty text, and of several results only the first is
    // shown. Tables are shown through __tostring where they have one; if that function fails, its
    // error is shown instead.
    const std::pair<const char*, const char*> cases[] = {
        {"return 1+1", "2"},
        {"x = 1", ""},
        {"return nil", ""},
        {"return 'a', 'b'", "a"},
        {"return 1 +", "lua:1: unexpected symbol near <eof>"},
        {"error('boom')", "lua:1: boom"},
        {"error({})", "(error object is a table value)"},
        {"return setmetatable({}, {__tostring = function() return 'shown' end})", "shown"},
        {"return setmetatable({}, {__tostring = function() error('bad') end})", "lua:1: bad"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Execute(text), expected) << text;
    // Checked after all the cases, failing ones included: a value left behind by each call would
    // pile up on the stack.
    EXPECT_EQ(lua_gettop(m_engine.GetState()), 0) << "the stack is left empty";
}

TEST_F(LuaEngineTest, RequireSearchesTheGameScriptsThenTheScriptsFolder)
{
    m_work.WriteFile("resources/scripts/shared.lua", "return 'game copy'");
    m_work.WriteFile("mods/x/shared.lua", "return 'mod copy'");
    // Loads counts how often this file is really run, which tells a cached answer from a new load.
    m_work.WriteFile("mods/x/lib/util.lua", "Loads = (Loads or 0) + 1 return { value = 5 }");
    m_work.WriteFile("mods/x/empty.lua", "Empty = true");
    m_work.WriteFile("mods/x/broken.lua", "return {");
    m_work.WriteFile("mods/x/main.lua",
                     "Shared = require('shared')\n"
                     "Util = require('lib.util')\n"
                     "Suffixed = require('lib.util.lua')\n"
                     "EmptyResult = require('empty')\n"
                     "MissingOk, Missing = pcall(require, 'nope')\n"
                     "BrokenOk, Broken = pcall(require, 'broken')\n");
    m_engine.Open(false);
    ASSERT_TRUE(m_engine.RunScript("mods/x/main.lua"));
    EXPECT_EQ(Execute("return Shared"), "game copy");
    EXPECT_EQ(Execute("return Util.value"), "5");
    // The cache goes by the name as written. 'lib.util' and 'lib.util.lua' find the same file but
    // are two names, so the file runs twice and Loads is 2.
    EXPECT_EQ(Execute("return Suffixed.value .. ',' .. Loads"), "5,2") << "a.b.lua names the file a/b.lua";
    std::filesystem::remove(m_work / "mods/x/lib/util.lua");
    EXPECT_EQ(Execute("return require('lib.util') == Util and Loads"), "2")
        << "a second require is served from the cache without the file";
    // A module that returns nothing gives true from require; the global Empty shows that its code
    // did run.
    EXPECT_EQ(Execute("return tostring(EmptyResult) .. tostring(Empty)"), "truetrue");
    EXPECT_EQ(Execute("return Missing"),
              "module 'nope' not found:\n\tno file 'resources/scripts/nope.lua'\n\tno file 'mods/x/nope.lua'");
    // The plain search returns the position of the match, so 1 means that the message begins with
    // this text. The doubled backslashes leave the escapes for Lua to read.
    EXPECT_EQ(Execute("return BrokenOk == false and Broken:find(\"error loading module 'broken' from file "
                      "'mods/x/broken.lua':\\n\\t\", 1, true)"),
              "1");
}

TEST_F(LuaEngineTest, RequireNeverLeavesTheSearchedFolders)
{
    // One file lies in the folder above the script's own and one two levels up, so a name that
    // climbs either distance would find something and set Escaped.
    m_work.WriteFile("secret.lua", "Escaped = true return 1");
    m_work.WriteFile("mods/secret.lua", "Escaped = true return 1");
    // Each name is tried in its own pcall, so one that is refused doesn't keep the rest from being
    // tried.
    m_work.WriteFile("mods/x/main.lua",
                     "for _, name in ipairs({'..secret', '../secret', '...secret', '..\\\\secret', "
                     "'/../secret', '../../secret.lua'}) do pcall(require, name) end");
    m_engine.Open(false);
    // Has to be an assertion: had the script not run, Escaped would be unset for the wrong reason
    // and the check below would pass.
    ASSERT_TRUE(m_engine.RunScript("mods/x/main.lua"));
    EXPECT_EQ(Execute("return Escaped"), "");
}

TEST_F(LuaEngineTest, DebugModeSearchesTheScriptsOwnFolderOnlyWhileItRuns)
{
    m_work.WriteFile("mods/y/helper.lua", "return 'beside'");
    // The error comes after the require, so the helper is found first and the script then fails on
    // purpose. That makes RunScript restore package.path on its failing way out.
    m_work.WriteFile("mods/y/main.lua", "Helper = require('helper') error('after')");
    m_engine.Open(true);
    const std::string before = Execute("return package.path");
    EXPECT_FALSE(m_engine.RunScript("mods/y/main.lua"));
    EXPECT_EQ(Execute("return Helper"), "beside");
    EXPECT_EQ(Execute("return package.path"), before) << "restored even after an error";
    EXPECT_NE(before.find(";./resources/scripts/?.lua"), std::string::npos);
}

TEST_F(LuaEngineTest, SearchPathHelpersAppendToTheRightPathAndLeaveTheStackAsFound)
{
    m_engine.Open(true);
    lua_State* L = m_engine.GetState();
    const std::string path = Execute("return package.path");
    const std::string cpath = Execute("return package.cpath");
    // A marker below whatever the helpers push. If one of them left a value or took one too many,
    // the height or the 7 would no longer match.
    lua_pushinteger(L, 7);
    EXPECT_EQ(LuaEngine::LuaGetModulePath(L), path);
    // The last argument picks the list: false appends to package.path, true to package.cpath.
    LuaEngine::LuaAddSearchPath(L, "mods/a/?.lua", false);
    LuaEngine::LuaAddSearchPath(L, "mods/a/?.so", true);
    EXPECT_EQ(LuaEngine::LuaGetModulePath(L), path + ";mods/a/?.lua");
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 7);
    lua_pop(L, 1);
    EXPECT_EQ(Execute("return package.path"), path + ";mods/a/?.lua");
    EXPECT_EQ(Execute("return package.cpath"), cpath + ";mods/a/?.so");

    m_engine.Close();
    m_engine.Open(false);
    // The state has to be fetched again, since the old pointer ended with Close.
    L = m_engine.GetState();
    LuaEngine::LuaAddSearchPath(L, "mods/a/?.lua", false);
    EXPECT_EQ(LuaEngine::LuaGetModulePath(L), "") << "normal mode has no package library";
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, PrintWritesOneConsoleLineWhileAGameExistsAndAlwaysTheLog)
{
    m_engine.Open(false);
    Execute("print(1, nil, 'x')");
    EXPECT_TRUE(g_output.empty());
    {
        // While this object lives there is a game, so the same print that gave the console nothing
        // above now reaches it.
        EntityWorld world;
        Execute("print(1, nil, 'x')");
        Execute("print('%s%n%d')");
    }
    // Each print makes two calls to the sink, the text with its values joined by spaces and then
    // the line end, so two prints give four entries. The percent signs come through unchanged
    // because script text isn't used as a format.
    const std::vector<std::string> expected = {"1 nil x", "\n", "%s%n%d", "\n"};
    EXPECT_EQ(g_output, expected);
    EXPECT_TRUE(m_log.Contains("[script] 1 nil x\n")) << "each print is a line of its own";
    EXPECT_TRUE(m_log.Contains("[script] %s%n%d\n"));
}

TEST_F(LuaEngineTest, AFailingScriptIsReportedOnTheConsoleAndInTheLog)
{
    m_work.WriteFile("mods/z/main.lua", "error('%s%s%n broke')");
    m_engine.Open(false);
    EntityWorld world;
    EXPECT_FALSE(m_engine.RunScript("mods/z/main.lua"));
    EXPECT_TRUE(m_log.Contains("ERR: mods/z/main.lua:1: %s%s%n broke\n"));
    // Unlike print, an error report is a single entry that carries its own line end, so the mark
    // from CollectOutput follows the line break.
    ASSERT_EQ(g_output.size(), 1u);
    EXPECT_EQ(g_output[0], "mods/z/main.lua:1: %s%s%n broke\n#error");
}

TEST_F(LuaEngineTest, GetPtrHashIdentifiesObjects)
{
    m_engine.Open(false);
    EntityWorld world;
    Entity* first = world.Spawn(10);
    Entity* second = world.Spawn(10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    lua_State* L = m_engine.GetState();
    // Pushing the same pointer twice gives two Lua values, a1 and a2. They differ under ==, yet
    // share one hash, because the hash is made from the object's address.
    LuaBind::Stack<Entity*>::Push(L, first);
    lua_setglobal(L, "a1");
    LuaBind::Stack<Entity*>::Push(L, first);
    lua_setglobal(L, "a2");
    LuaBind::Stack<Entity*>::Push(L, second);
    lua_setglobal(L, "b");
    EXPECT_EQ(Execute("return a1 == a2"), "false");
    EXPECT_EQ(Execute("return GetPtrHash(a1) == GetPtrHash(a2)"), "true");
    EXPECT_EQ(Execute("return GetPtrHash(a1) == GetPtrHash(b)"), "false");
    EXPECT_EQ(Execute("return GetPtrHash(a1) >= 0"), "true");
    // pcall returns false and then the message, and select(2, ...) drops the false. A table isn't
    // userdata, so it has no object address to hash.
    EXPECT_EQ(Execute("return select(2, pcall(GetPtrHash, {}))"), "The parameter is not an user data!");
}

} // namespace
