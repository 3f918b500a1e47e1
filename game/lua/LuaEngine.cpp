/*
 * Owns the Lua state from creation to close and runs scripts and console lines on it. Open closes
 * any earlier state, then sets up limits, libraries and the game's API before the two start
 * scripts run. RunScript and ExecuteString execute code through CallProtected; the first reports
 * errors to the log and output, the second returns them as text. Both, like GcStep, do nothing
 * while no state is open.
 */
#include "lua/LuaEngine.h"

#include <lua.hpp>

#include "Platform/Clock.h"
#include "System/Log.h"
#include "core/Run.h"
#include "lua/ModRegistry.h"

LuaEngine* g_LuaEngine = nullptr;

namespace {

constexpr const char* kEnumsScript = "resources/scripts/enums.lua";
constexpr const char* kMainScript = "resources/scripts/main.lua";

// Any error that reaches no protected call ends the process; say why first.
int LogPanic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    Log(LOG_ASSERT, "Lua error outside a protected call: %s\n", message != nullptr ? message : "?");
    return 0;
}

// Lua's own conversion to text, run protected since a __tostring may raise.
int ConvertToText(lua_State* L)
{
    luaL_tolstring(L, 1, nullptr);
    return 1;
}

// Spreads the clock over all 64 bits so that neighbouring readings give unlike keys. The steps are
// reversible, so two different readings cannot give the same key.
uint64_t MixClock(uint32_t milliseconds)
{
    uint64_t key = milliseconds + 0x9E3779B97F4A7C15ull;
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
    return key ^ (key >> 31);
}

} // namespace

LuaEngine::~LuaEngine()
{
    Close();
}

void LuaEngine::Open(bool debugMode)
{
    Close();
    m_pointerHashKey = MixClock(ZIRK::Platform::GetMilliseconds());
    // Reset before lua_newstate, which already allocates through Allocate with this engine as its
    // context.
    m_bytesInUse = 0;
    m_state = lua_newstate(&LuaEngine::Allocate, this);
    ++m_stateSerial;
    lua_atpanic(m_state, &LogPanic);
    InstallLimits();
    m_debugMode = debugMode;
    OpenLibraries();
    RegisterApi();
    RunScript(kEnumsScript);
    RunScript(kMainScript);
}

void LuaEngine::OpenLibraries()
{
    // Debug mode gets the full standard libraries and returns early, so neither the removals nor
    // the xpcall replacement below apply to it.
    if (m_debugMode)
    {
        Log(LOG_INFO, "Running Lua in debug mode...\n");
        luaL_openlibs(m_state);
        InstallDebugSearchPaths();
        return;
    }
    static const luaL_Reg kLibraries[] = {
        {"_G", luaopen_base},         {"coroutine", luaopen_coroutine}, {"table", luaopen_table},
        {"string", luaopen_string},   {"math", luaopen_math},           {"utf8", luaopen_utf8},
        {nullptr, nullptr},
    };
    for (const luaL_Reg* library = kLibraries; library->func != nullptr; ++library)
    {
        // Sets the global and also leaves the module on the stack, hence the pop.
        luaL_requiref(m_state, library->name, library->func, 1);
        lua_pop(m_state, 1);
    }
    // Has to follow the loop, since the base library is what brings in dofile and loadfile.
    if (luaL_dostring(m_state, "arg=nil\ndofile=nil\nloadfile=nil") != LUA_OK)
        PrintError();
    // Lua calls an xpcall handler with hooks off when the error came from a hook, so a looping
    // handler could never be stopped; this one runs the handler as an ordinary call.
    if (luaL_dostring(m_state, "local pcall, select, pack, unpack = pcall, select, table.pack, table.unpack\n"
                               "xpcall = function(f, handler, ...)\n"
                               "  local results = pack(pcall(f, ...))\n"
                               "  if results[1] then return unpack(results, 1, results.n) end\n"
                               "  return false, select(2, pcall(handler, results[2]))\n"
                               "end") != LUA_OK)
        PrintError();
}

void LuaEngine::Close()
{
    if (m_state == nullptr)
        return;
    m_callbackErrors.Flush();
    // Comes before lua_close, while the state the registered functions live in still exists.
    g_ModRegistry.UnregisterAll();
    lua_close(m_state);
    m_state = nullptr;
}

bool LuaEngine::RunScript(const char* path)
{
    if (m_state == nullptr)
        return false;
    Log(LOG_INFO, "Running Lua Script: %s\n", path);
    // Drops what an earlier run of the same path registered, so a reload does not leave its
    // functions in the lists twice.
    g_ModRegistry.UnregisterScript(path);
    std::string savedPath;
    if (m_debugMode)
    {
        // Puts the script's own directory first for its modules: mods/a/main.lua searches
        // mods/a/?.lua before the saved path.
        savedPath = LuaGetModulePath(m_state);
        lua_getglobal(m_state, "package");
        lua_pushstring(m_state, (PathDirectory(path) + "/?.lua;" + savedPath).c_str());
        lua_setfield(m_state, -2, "path");
        lua_pop(m_state, 1);
    }
    g_ModRegistry.SetCurrentScript(path);
    const int base = lua_gettop(m_state);
    bool ran = luaL_loadfilex(m_state, path, m_debugMode ? "bt" : "t") == LUA_OK;
    bool stopped = false;
    if (ran)
    {
        ran = CallProtected(0, LUA_MULTRET) == LUA_OK;
        // Looks at m_stop only after a failed call, so a script that did not even load is not
        // taken for a stopped one.
        stopped = !ran && m_stop != Stop::None;
    }
    if (m_debugMode)
    {
        // Restores the path after a failure too; push and pop balance, so an error message is
        // still on top for PrintError.
        lua_getglobal(m_state, "package");
        lua_pushstring(m_state, savedPath.c_str());
        lua_setfield(m_state, -2, "path");
        lua_pop(m_state, 1);
    }
    if (!ran)
    {
        if (stopped)
            TakeOutScript(path);
        PrintError();
        Log(LOG_INFO, "There was an error running the lua file: %s\n", path);
        ModRegistry::ReportModScriptError(g_ModRegistry.GetCurrentModApiVersion(),
                                          g_ModRegistry.GetCurrentScriptPath());
        return false;
    }
    lua_settop(m_state, base);
    lua_gc(m_state, LUA_GCCOLLECT, 0);
    Log(LOG_INFO, "Lua mem usage: %d KB and %d bytes\n", lua_gc(m_state, LUA_GCCOUNT, 0),
        lua_gc(m_state, LUA_GCCOUNTB, 0));
    return true;
}

std::string LuaEngine::ExecuteString(const char* text)
{
    std::string result;
    if (m_state == nullptr)
        return result;
    const int loaded = luaL_loadbufferx(m_state, text, std::char_traits<char>::length(text), "=lua",
                                        m_debugMode ? "bt" : "t");
    // A failed load and a failed call both leave the error on top, so one branch serves both.
    if (loaded != LUA_OK || CallProtected(0, 1) != LUA_OK)
    {
        const char* message = lua_tostring(m_state, -1);
        result = message != nullptr ? message : std::string("(error object is a ") + luaL_typename(m_state, -1) + " value)";
        if (loaded == LUA_OK && m_stop != Stop::None)
            Log(LOG_ERROR, "A console line was stopped: %s\n", result.c_str());
    }
    else if (!lua_isnil(m_state, -1))
    {
        // The function must sit below its argument. If the conversion fails, its error takes the
        // result's place and is shown instead.
        lua_pushcfunction(m_state, &ConvertToText);
        lua_insert(m_state, -2);
        CallProtected(1, 1);
        size_t length = 0;
        const char* shown = lua_tolstring(m_state, -1, &length);
        if (shown != nullptr)
            result.assign(shown, length);
    }
    // Clears the whole stack, so nothing may be kept on it across this call; PrintError does the
    // same.
    lua_settop(m_state, 0);
    return result;
}

void LuaEngine::GcStep()
{
    if (m_state == nullptr)
        return;
    // The pacer picks the step from the heap's present size in kilobytes.
    const int32_t step = m_gcPacer.NextStep(lua_gc(m_state, LUA_GCCOUNT, 0));
    lua_gc(m_state, LUA_GCSTEP, step);
}

bool LuaEngine::PrintError()
{
    if (lua_gettop(m_state) == 0)
        return false;
    if (lua_type(m_state, -1) == LUA_TSTRING)
    {
        const char* message = lua_tostring(m_state, -1);
        Log(LOG_INFO, "ERR: %s\n", message);
        std::string line = std::string(message) + "\n";
        Output(line.c_str(), kErrorColor);
    }
    lua_settop(m_state, 0);
    return false;
}

void LuaEngine::Output(const char* text, uint32_t color) const
{
    // Without a sink or a running game the text is dropped here.
    if (m_outputSink != nullptr && Run::HasGame())
        m_outputSink(text, color, kOutputLifetime);
}

std::string LuaEngine::PathDirectory(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(0, slash);
}
