#pragma once

#include <type_traits>

#include <lua.hpp>

#include "lua/bind/Calls.h"
#include "lua/bind/ClassTables.h"
#include "lua/bind/Namespace.h"

namespace LuaBind {

// The key of the list, in the class table, of a class's member names in the order they were
// first registered: what the API's own table is checked against.
inline const void* MemberOrderKey()
{
    static const char key = 0;
    return &key;
}

// Adds the members of the bound class T. Methods bound to const operations are also
// callable on read-only views; properties read on every object and write only on mutable ones.
template <class T>
class ClassBuilder
{
public:
    ClassBuilder(lua_State* L, const Namespace& space, const char* name, const ClassInfo* base) : m_state(L)
    {
        space.PushContents();
        ClassTables::Open(L, -1, name, &InfoOf<T>(), base);
        lua_pop(L, 1);
        // Lua finalizes every object whose metatable has a collector, which costs on every
        // temporary; objects that need no destructor call skip it.
        if constexpr (std::is_trivially_destructible_v<T> || std::is_abstract_v<T>)
            ClassTables::DropCollector(L, &InfoOf<T>());
    }

    // A member operation, or a free one whose first parameter is the object.
    template <auto Fn>
    ClassBuilder& AddFunction(const char* name)
    {
        using Traits = FnTraits<decltype(Fn)>;
        if constexpr (Traits::IsMember)
            return AddMethod(name, &Thunk<Fn, true>, Traits::IsConst);
        else
            return AddMethod(name, &Thunk<Fn, true>, TakesConstSelf<decltype(Fn)>());
    }

    // An operation that changes nothing but is offered on mutable objects only: read-only
    // views get the members the API lists for them, not every const operation.
    template <auto Fn>
    ClassBuilder& AddMutableFunction(const char* name)
    {
        return AddMethod(name, &Thunk<Fn, true>, false);
    }

    // A hand-written method; constFunction (may be null) serves read-only views.
    ClassBuilder& AddCFunction(const char* name, lua_CFunction function, lua_CFunction constFunction)
    {
        SetMethod(name, function, false);
        if (constFunction != nullptr)
            SetMethod(name, constFunction, true);
        return *this;
    }

    // A hand-written property; set may be null for a read-only one.
    ClassBuilder& AddCProperty(const char* name, lua_CFunction get, lua_CFunction set)
    {
        SetAccessor(ClassTables::GettersKey(), name, get);
        if (set != nullptr)
            SetAccessor(ClassTables::SettersKey(), name, set);
        return *this;
    }

    template <auto Get>
    ClassBuilder& AddProperty(const char* name)
    {
        return SetAccessor(ClassTables::GettersKey(), name, &Thunk<Get, true>);
    }

    template <auto Get, auto Set>
    ClassBuilder& AddProperty(const char* name)
    {
        SetAccessor(ClassTables::GettersKey(), name, &Thunk<Get, true>);
        return SetAccessor(ClassTables::SettersKey(), name, &Thunk<Set, true>);
    }

    template <auto Member>
    ClassBuilder& AddData(const char* name, bool writable)
    {
        SetAccessor(ClassTables::GettersKey(), name, &DataTraits<Member>::Get);
        if (writable)
            SetAccessor(ClassTables::SettersKey(), name, &DataTraits<Member>::Set);
        return *this;
    }

    template <auto Fn>
    ClassBuilder& AddStaticFunction(const char* name)
    {
        NoteMember(name, 's');
        ClassTables::PushStatics(m_state, &InfoOf<T>());
        lua_pushcfunction(m_state, (&Thunk<Fn, false>));
        lua_setfield(m_state, -2, name);
        lua_pop(m_state, 1);
        return *this;
    }

    // A hand-written constructor: the class table is argument 1.
    ClassBuilder& AddCConstructor(lua_CFunction function)
    {
        NoteMember("__call", 'c');
        ClassTables::PushStaticMeta(m_state, &InfoOf<T>());
        lua_pushcfunction(m_state, function);
        lua_setfield(m_state, -2, "__call");
        lua_pop(m_state, 1);
        return *this;
    }

    template <class... A>
    ClassBuilder& AddConstructor()
    {
        NoteMember("__call", 'c');
        ClassTables::PushStaticMeta(m_state, &InfoOf<T>());
        lua_pushcfunction(m_state, (&Construct<T, A...>));
        lua_setfield(m_state, -2, "__call");
        lua_pop(m_state, 1);
        return *this;
    }

private:
    ClassBuilder& AddMethod(const char* name, lua_CFunction function, bool isConst)
    {
        SetMethod(name, function, false);
        if (isConst)
            SetMethod(name, function, true);
        return *this;
    }

    // Names starting with "__" are metamethods and sit in the table itself.
    void SetMethod(const char* name, lua_CFunction function, bool isConst)
    {
        if (!isConst)
            NoteMember(name, 'm');
        ClassTables::PushTable(m_state, &InfoOf<T>(), isConst);
        const bool meta = name[0] == '_' && name[1] == '_';
        if (!meta)
            lua_rawgetp(m_state, -1, ClassTables::MethodsKey());
        lua_pushcfunction(m_state, function);
        lua_setfield(m_state, -2, name);
        lua_pop(m_state, meta ? 1 : 2);
    }

    // Getters are shared by the class and const tables; setters live in the class table.
    ClassBuilder& SetAccessor(const void* key, const char* name, lua_CFunction function)
    {
        if (key == ClassTables::GettersKey())
            NoteMember(name, 'p');
        ClassTables::PushTable(m_state, &InfoOf<T>(), false);
        lua_rawgetp(m_state, -1, key);
        lua_pushcfunction(m_state, function);
        lua_setfield(m_state, -2, name);
        lua_pop(m_state, 2);
        return *this;
    }

    // A name registered again as the same kind keeps its first place; a class may hold a
    // method and a property of one name.
    void NoteMember(const char* name, char kind)
    {
        PushMemberOrder();
        lua_pushfstring(m_state, "%c:%s", kind, name);
        if (lua_rawget(m_state, -2) != LUA_TNIL)
        {
            lua_pop(m_state, 2);
            return;
        }
        lua_pop(m_state, 1);
        lua_pushfstring(m_state, "%c:%s", kind, name);
        lua_pushboolean(m_state, 1);
        lua_rawset(m_state, -3);
        lua_pushstring(m_state, name);
        lua_rawseti(m_state, -2, static_cast<lua_Integer>(lua_rawlen(m_state, -2)) + 1);
        lua_pop(m_state, 1);
    }

    // The class's list of member names, kept in its class table and in its static table's
    // metatable, so it is found from an object or from the class's path.
    void PushMemberOrder()
    {
        ClassTables::PushTable(m_state, &InfoOf<T>(), false);
        if (lua_rawgetp(m_state, -1, MemberOrderKey()) == LUA_TNIL)
        {
            lua_pop(m_state, 1);
            lua_newtable(m_state);
            lua_pushvalue(m_state, -1);
            lua_rawsetp(m_state, -3, MemberOrderKey());
            ClassTables::PushStaticMeta(m_state, &InfoOf<T>());
            lua_pushvalue(m_state, -2);
            lua_rawsetp(m_state, -2, MemberOrderKey());
            lua_pop(m_state, 1);
        }
        lua_remove(m_state, -2);
    }

    lua_State* m_state;
};

} // namespace LuaBind
