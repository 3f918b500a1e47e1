#pragma once

#include <lua.hpp>

#include "lua/bind/Calls.h"

namespace LuaBind {

template <class T>
class ClassBuilder;

// A table of functions and classes that scripts can read but not assign into; the global
// table is the outermost one. Creating a namespace that exists reopens it.
class Namespace
{
public:
    static Namespace Global(lua_State* L);
    Namespace(Namespace&& other) noexcept;
    Namespace(const Namespace&) = delete;
    Namespace& operator=(const Namespace&) = delete;
    ~Namespace();

    Namespace Begin(const char* name);
    Namespace& AddCFunction(const char* name, lua_CFunction function);

    template <auto Fn>
    Namespace& AddFunction(const char* name)
    {
        return AddCFunction(name, &Thunk<Fn, false>);
    }

    template <class T>
    ClassBuilder<T> BeginClass(const char* name)
    {
        return ClassBuilder<T>(m_state, *this, name, nullptr);
    }

    template <class T, class Base>
    ClassBuilder<T> DeriveClass(const char* name)
    {
        InfoOf<T>().ToBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        return ClassBuilder<T>(m_state, *this, name, &InfoOf<Base>());
    }

    void PushContents() const;

private:
    Namespace(lua_State* L, int contents, bool owned);

    lua_State* m_state;
    int m_contents;
    bool m_owned;
};

} // namespace LuaBind
