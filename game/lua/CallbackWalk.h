#pragma once

#include <cstdint>

#include <lua.hpp>

#include "lua/LuaEngine.h"
#include "lua/ModRegistry.h"

// The walk every dispatcher makes over one callback list: the filter test, the protected call
// with the mod's table first, the error report, and the result handed to the convention.
// Entries added during the walk are visited; removed ones are skipped.
namespace CallbackWalk {

enum class Next
{
    Continue,
    Stop,
    // The result does not convert: the message is pushed and reported like an error.
    Refused,
};

inline constexpr int32_t kNoFilter = INT32_MIN;

// Logs, shows and marks the mod as the report of a failed call; the message is on top.
void ReportFailure(lua_State* L, const RegisteredMod& owner, const char* name);
// Pushes "<expected> expected, got <type>" for the value at index and answers Refused.
Next Refuse(lua_State* L, int index, const char* expected);
bool ReadInteger(lua_State* L, int index, lua_Integer& value);
lua_State* ActiveState();

// push(L) pushes the event's values and returns their count; take(L) reads the result on top.
template <class Push, class Take>
void Walk(int32_t id, const char* name, int32_t key, Push&& push, Take&& take)
{
    lua_State* L = ActiveState();
    if (L == nullptr)
        return;
    g_ModRegistry.BeginWalk();
    for (size_t i = 0; i < g_ModRegistry.GetEntryCount(id); ++i)
    {
        const ModCallbackEntry& entry = g_ModRegistry.GetEntry(id, i);
        if (entry.Function == nullptr || entry.Owner->ModTable == nullptr)
            continue;
        if (key != kNoFilter && entry.Filter != -1 && entry.Filter != key)
            continue;
        RegisteredMod& owner = *entry.Owner;
        const int base = lua_gettop(L);
        entry.Function->Push(L);
        owner.ModTable->Push(L);
        const int count = push(L);
        Next next = Next::Continue;
        if (g_LuaEngine->CallProtected(count + 1, 1) != LUA_OK)
            ReportFailure(L, owner, name);
        else if ((next = take(L)) == Next::Refused)
            ReportFailure(L, owner, name);
        lua_settop(L, base);
        if (next == Next::Stop)
            break;
    }
    g_ModRegistry.EndWalk();
}

} // namespace CallbackWalk
