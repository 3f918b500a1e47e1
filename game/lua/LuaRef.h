#pragma once

struct lua_State;

// One Lua value held in the registry so that it outlives the stack; -1 holds nil. A copy takes
// a reference of its own to the same value; references are not counted.
class LuaRef
{
public:
    static constexpr int kNoValue = -1;

    LuaRef() = default;
    // Takes the value on top of the stack and pops it.
    static LuaRef FromTop(lua_State* L);
    LuaRef(const LuaRef& other);
    LuaRef& operator=(const LuaRef& other);
    ~LuaRef();

    void Push(lua_State* L) const;
    void Release();
    bool IsNil() const { return m_ref == kNoValue; }
    // Raw equality with the value at index: an __eq of a mod's table could raise an error
    // through C++ frames, and identity is what callers ask for.
    bool Equals(lua_State* L, int index) const;

private:
    lua_State* m_state = nullptr;
    int m_ref = kNoValue;
};
