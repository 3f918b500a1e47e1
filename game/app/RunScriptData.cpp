/*
 * Holds Lua tables for the program as registry references, each stored with the serial of the
 * state that made it, so a reference from an earlier state is neither used nor released in a later
 * one.
 */
#include "core/RunScriptData.h"

#include <lua.hpp>

#include "lua/LuaEngine.h"

namespace Run {

namespace {

lua_State* OpenState()
{
    return g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
}

} // namespace

ScriptData NewScriptData()
{
    lua_State* L = OpenState();
    if (L == nullptr)
        return ScriptData();
    lua_newtable(L);
    return ScriptData{luaL_ref(L, LUA_REGISTRYINDEX), g_LuaEngine->GetStateSerial()};
}

bool IsScriptDataLive(const ScriptData& data)
{
    // A new state can hand out the same reference numbers again, so the serial must match too.
    return data.Reference >= 0 && OpenState() != nullptr && data.State == g_LuaEngine->GetStateSerial();
}

void ReleaseScriptData(ScriptData& data)
{
    if (IsScriptDataLive(data))
        luaL_unref(OpenState(), LUA_REGISTRYINDEX, data.Reference);
    data = ScriptData();
}

} // namespace Run
