#include "lua/LuaEngine.h"

#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "System/Log.h"
#include "core/Run.h"
#include "lua/ModRegistry.h"

namespace {

// The hook runs every this many VM instructions; small enough to stop close to the budget,
// large enough to cost nothing measurable.
constexpr int kHookInterval = 1000;

LuaEngine& EngineOf(lua_State* L)
{
    return **static_cast<LuaEngine**>(lua_getextraspace(L));
}

} // namespace

void LuaEngine::SetLimits(int64_t instructionBudget, size_t memoryLimit)
{
    m_instructionBudget = instructionBudget;
    m_memoryLimit = memoryLimit;
}

// Threads copy the main thread's extra space and hook, so coroutines are counted too.
void LuaEngine::InstallLimits()
{
    *static_cast<LuaEngine**>(lua_getextraspace(m_state)) = this;
    lua_sethook(m_state, &LuaEngine::CountInstructions, LUA_MASKCOUNT, kHookInterval);
}

int LuaEngine::CallProtected(int nargs, int nresults)
{
    const int base = lua_gettop(m_state) - nargs - 1;
    if (m_entryDepth++ == 0)
    {
        if (m_stop != Stop::None)
            InstallLimits();
        m_instructionsLeft = m_instructionBudget;
        m_stop = Stop::None;
        m_refusedSize = 0;
    }
    int status = lua_pcall(m_state, nargs, nresults, 0);
    if (--m_entryDepth == 0 && m_refusedSize != 0)
    {
        StopForMemory();
        m_refusedSize = 0;
    }
    if (status == LUA_OK && m_stop != Stop::None)
    {
        lua_settop(m_state, base);
        if (m_stop == Stop::Budget)
            lua_pushliteral(m_state, "ran past its instruction budget");
        else
            lua_pushliteral(m_state, "not enough memory");
        status = LUA_ERRRUN;
    }
    return status;
}

// Once an entry is stopped the hook runs at every instruction and raises each time, so a
// script that catches the error (pcall in a loop, a coroutine) still unwinds to the entry:
// each frame that catches it fails at its next instruction.
void LuaEngine::CountInstructions(lua_State* L, lua_Debug*)
{
    LuaEngine& engine = EngineOf(L);
    if (engine.m_entryDepth == 0)
        return;
    engine.m_instructionsLeft -= kHookInterval;
    if (engine.m_instructionsLeft > 0 && engine.m_stop == Stop::None)
        return;
    lua_sethook(L, &LuaEngine::CountInstructions, LUA_MASKCOUNT, 1);
    lua_sethook(engine.m_state, &LuaEngine::CountInstructions, LUA_MASKCOUNT, 1);
    // Level 0 is the running function; luaL_error would name its caller.
    luaL_where(L, 0);
    if (engine.m_stop == Stop::Memory)
    {
        lua_pushfstring(L, "not enough memory (the limit is %I bytes)", static_cast<lua_Integer>(engine.m_memoryLimit));
    }
    else
    {
        engine.m_stop = Stop::Budget;
        lua_pushfstring(L, "ran past its budget of %I instructions", static_cast<lua_Integer>(engine.m_instructionBudget));
    }
    lua_concat(L, 2);
    lua_error(L);
}

void* LuaEngine::Allocate(void* engine, void* block, size_t oldSize, size_t newSize)
{
    LuaEngine& self = *static_cast<LuaEngine*>(engine);
    // Without a block, oldSize is the kind of object Lua makes, not a size.
    const size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0)
    {
        std::free(block);
        self.m_bytesInUse -= held;
        return nullptr;
    }
    if (newSize > held && !self.MayGrow(held, newSize))
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr)
        self.m_bytesInUse = self.m_bytesInUse - held + newSize;
    return moved;
}

// Only scripts are limited: the game's own pushes outside an entry have no protected call to
// land in. After a refusal Lua collects everything and asks once more for the same size; only
// a refusal that is not followed by that successful retry stops the entry.
bool LuaEngine::MayGrow(size_t held, size_t newSize)
{
    if (m_entryDepth == 0 || m_bytesInUse - held + newSize <= m_memoryLimit)
    {
        if (m_refusedSize != 0 && m_refusedSize != newSize)
            StopForMemory();
        m_refusedSize = 0;
        return true;
    }
    if (m_refusedSize != 0)
        StopForMemory();
    m_refusedSize = m_refusedSize == newSize ? 0 : newSize;
    return false;
}

void LuaEngine::StopForMemory()
{
    if (m_stop == Stop::None)
        m_stop = Stop::Memory;
}

void LuaEngine::ReportCallbackFailure(const RegisteredMod& owner, const char* callback, const char* message)
{
    const bool shown = m_outputSink != nullptr && Run::HasGame();
    if (m_stop != Stop::None)
    {
        Log(LOG_ERROR, "[%s] \"%s\" was stopped: %s; the mod's callbacks are taken out for the rest of the run\n",
            owner.Name.c_str(), callback, message);
        if (shown)
            Output((std::string("[") + owner.Name + "] \"" + callback + "\" was stopped: " + message + "\n").c_str(),
                   kErrorColor);
        const std::string path = owner.ScriptPath;
        ModRegistry::ReportModScriptError(owner.ApiVersion, path);
        g_ModRegistry.UnregisterScript(path);
        return;
    }
    const bool first = m_callbackErrors.Report(owner.Name.c_str(), callback, message);
    if (shown)
        Output((std::string("\"") + callback + "\" failed: " + message + "\n").c_str(), kErrorColor);
    if (first)
        ModRegistry::ReportModScriptError(owner.ApiVersion, owner.ScriptPath);
}

void LuaEngine::TakeOutScript(const char* path)
{
    const char* message = lua_tostring(m_state, -1);
    Log(LOG_ERROR, "The script %s was stopped: %s; its mods are taken out for the rest of the run\n", path,
        message != nullptr ? message : "?");
    g_ModRegistry.UnregisterScript(path);
}
