/*
 * Moves Lua values from the stack into registry slots, where the garbage collector cannot take
 * them. Creating and copying reserve a slot, Push reads it without giving it up, and Release frees
 * it, so two objects never share one slot.
 */
#include "lua/LuaRef.h"

#include <lua.hpp>

LuaRef LuaRef::FromTop(lua_State* L)
{
    LuaRef ref;
    ref.m_state = L;
    const int made = luaL_ref(L, LUA_REGISTRYINDEX);
    ref.m_ref = made == LUA_REFNIL ? kNoValue : made;
    return ref;
}

LuaRef::LuaRef(const LuaRef& other) : m_state(other.m_state)
{
    if (other.m_ref != kNoValue)
    {
        other.Push(m_state);
        m_ref = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }
}

LuaRef& LuaRef::operator=(const LuaRef& other)
{
    if (this != &other)
    {
        // The old slot is freed while m_state still names the state it was reserved in.
        Release();
        m_state = other.m_state;
        if (other.m_ref != kNoValue)
        {
            other.Push(m_state);
            m_ref = luaL_ref(m_state, LUA_REGISTRYINDEX);
        }
    }
    return *this;
}

LuaRef::~LuaRef()
{
    Release();
}

void LuaRef::Push(lua_State* L) const
{
    if (m_ref == kNoValue)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
}

void LuaRef::Release()
{
    if (m_ref != kNoValue && m_state != nullptr)
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_ref);
    // Forgetting the slot keeps the destructor from freeing it twice after an explicit Release.
    m_ref = kNoValue;
}

bool LuaRef::Equals(lua_State* L, int index) const
{
    // Push moves relative indexes: without this, -1 would name the pushed value and compare it
    // with itself.
    index = lua_absindex(L, index);
    Push(L);
    const bool equal = lua_rawequal(L, -1, index) != 0;
    lua_pop(L, 1);
    return equal;
}
