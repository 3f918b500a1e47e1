/*
 * Lets C++ fill the tables that scripts see as namespaces. A Namespace finds its contents table by
 * a registry index and writes there directly, past the proxy that refuses scripts' assignments.
 */
#include "lua/bind/Namespace.h"

#include "lua/bind/ClassTables.h"

namespace LuaBind {

Namespace::Namespace(lua_State* L, int contents, bool owned) : m_state(L), m_contents(contents), m_owned(owned)
{
}

Namespace::Namespace(Namespace&& other) noexcept
    : m_state(other.m_state), m_contents(other.m_contents), m_owned(other.m_owned)
{
    // The reference must be released once, so it passes to the new object.
    other.m_owned = false;
}

Namespace::~Namespace()
{
    if (m_owned)
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_contents);
}

// Lua itself keeps the globals at this registry index, so it is not released.
Namespace Namespace::Global(lua_State* L)
{
    return Namespace(L, LUA_RIDX_GLOBALS, false);
}

void Namespace::PushContents() const
{
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_contents);
}

Namespace Namespace::Begin(const char* name)
{
    const int top = lua_gettop(m_state);
    PushContents();
    lua_pushstring(m_state, name);
    // Only a table whose metatable has a table as __index is reopened; anything else under the
    // name is replaced.
    if (lua_rawget(m_state, top + 1) == LUA_TTABLE && lua_getmetatable(m_state, -1) != 0 &&
        lua_getfield(m_state, -1, "__index") == LUA_TTABLE)
    {
        const int contents = luaL_ref(m_state, LUA_REGISTRYINDEX);
        lua_settop(m_state, top);
        return Namespace(m_state, contents, true);
    }
    lua_settop(m_state, top + 1);
    const int contents = ClassTables::NewNamespace(m_state);
    lua_setfield(m_state, top + 1, name);
    lua_settop(m_state, top);
    return Namespace(m_state, contents, true);
}

Namespace& Namespace::AddCFunction(const char* name, lua_CFunction function)
{
    PushContents();
    lua_pushcfunction(m_state, function);
    lua_setfield(m_state, -2, name);
    lua_pop(m_state, 1);
    return *this;
}

} // namespace LuaBind
