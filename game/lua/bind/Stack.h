/*
 * Converts single values between Lua's stack and C++ for bound calls. A Stack<A> reads an argument
 * with Get into a Stored value, hands that to the C++ parameter with Pass and gives results to Lua
 * with Push. Get reports a bad argument by filling CallError and returning false instead of
 * raising, so the caller can first leave the scopes of its C++ objects. Class types go through
 * GetObject, which checks type, life and constness before it gives out a pointer.
 */
#pragma once

#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include <lua.hpp>

#include "lua/bind/ObjectHeader.h"

namespace LuaBind {

// An argument error found while converting; raised only after every C++ object of the call
// is gone, since Lua's errors unwind by longjmp.
struct CallError
{
    int Argument = 0;
    char Text[200] = {};

    // Returns false so that a Get can fail in one statement. A message longer than 199 characters
    // is cut, and a format with one %s ignores b.
    bool Set(int argument, const char* format, const char* a, const char* b = "")
    {
        Argument = argument;
        std::snprintf(Text, sizeof(Text), format, a, b);
        return false;
    }
    bool Fail(int argument, const char* text) { return Set(argument, "%s", text); }
};

inline bool TypeError(lua_State* L, int index, const char* expected, CallError& error)
{
    return error.Set(index, "%s expected, got %s", expected, TypeNameAt(L, index));
}

// Left undefined, so binding a type without a specialization fails to compile.
template <class A>
struct Stack;

template <>
struct Stack<bool>
{
    using Stored = bool;
    static bool Get(lua_State* L, int index, Stored& out, CallError&)
    {
        out = lua_toboolean(L, index) != 0;
        return true;
    }
    static bool Pass(Stored value) { return value; }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
};

template <class A>
    requires(std::integral<A> && !std::same_as<A, bool>) || std::is_enum_v<A>
struct Stack<A>
{
    using Stored = A;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        int isInteger = 0;
        // Whole floats and numeric strings are taken as well: 3.0 and "3" both give 3. The number
        // 3.5 gets the first message below, while the string "3.5" gets "number expected, got
        // string".
        const lua_Integer value = lua_tointegerx(L, index, &isInteger);
        if (isInteger == 0)
        {
            if (lua_type(L, index) == LUA_TNUMBER)
                return error.Fail(index, "number has no integer representation");
            return TypeError(L, index, "number", error);
        }
        out = static_cast<A>(value);
        return true;
    }
    static A Pass(Stored value) { return value; }
    static void Push(lua_State* L, A value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
};

template <std::floating_point A>
struct Stack<A>
{
    using Stored = A;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        int isNumber = 0;
        const lua_Number value = lua_tonumberx(L, index, &isNumber);
        if (isNumber == 0)
            return TypeError(L, index, "number", error);
        out = static_cast<A>(value);
        return true;
    }
    static A Pass(Stored value) { return value; }
    static void Push(lua_State* L, A value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <>
struct Stack<const char*>
{
    using Stored = const char*;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        // The type is checked first because lua_tostring returns null for other types. A number is
        // turned into a string in place on the stack, so the pointer stays good as long as that
        // slot keeps it.
        const int type = lua_type(L, index);
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
            return TypeError(L, index, "string", error);
        out = lua_tostring(L, index);
        return true;
    }
    static const char* Pass(Stored value) { return value; }
    static void Push(lua_State* L, const char* value)
    {
        if (value == nullptr)
            lua_pushnil(L);
        else
            lua_pushstring(L, value);
    }
};

template <>
struct Stack<std::string>
{
    using Stored = std::string;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        const int type = lua_type(L, index);
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
            return TypeError(L, index, "string", error);
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        out.assign(text, length);
        return true;
    }
    static const std::string& Pass(const Stored& value) { return value; }
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

// The string is held by value as Stored, so the reference the function gets is valid while Stored
// exists.
template <>
struct Stack<const std::string&> : Stack<std::string>
{
};

// Valid while the argument stays on the stack, which it does for the whole call.
template <>
struct Stack<std::string_view>
{
    using Stored = std::string_view;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        const int type = lua_type(L, index);
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
            return TypeError(L, index, "string", error);
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        out = std::string_view(text, length);
        return true;
    }
    static std::string_view Pass(Stored value) { return value; }
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

// An object argument of class T: nil gives null where a pointer is taken.
template <class T>
bool GetObject(lua_State* L, int index, T*& out, bool allowNil, CallError& error)
{
    using Plain = std::remove_const_t<T>;
    // A type the API does not register takes no Lua value at all.
    const bool opaque = InfoOf<Plain>().Name == nullptr;
    if (opaque)
        return TypeError(L, index, "registered value", error);
    // A missing argument counts as nil: a T* parameter gets null, while T& and class values fail
    // here, which lets their Pass dereference without a test.
    if (lua_isnoneornil(L, index))
    {
        out = nullptr;
        return allowNil || error.Fail(index, "nil passed to reference");
    }
    const ObjectHeader* header = GetHeader(L, index);
    void* object = header != nullptr ? CastTo(header, &InfoOf<Plain>()) : nullptr;
    const char* expected = InfoOf<Plain>().Name;
    // Null here covers a value that is not the layer's, an unrelated class and a copy already
    // collected. Past this line header can't be null, which the next check relies on.
    if (object == nullptr)
        return TypeError(L, index, expected, error);
    if (!IsReachable(*header))
        return error.Set(index, "%s no longer exists", TypeNameAt(L, index));
    // A const T takes both mutable objects and read-only views; only a request for mutable access
    // is refused when the header is marked Const.
    if (!std::is_const_v<T> && header->Const)
        return error.Fail(index, "cannot be const");
    out = static_cast<T*>(object);
    return true;
}

template <class T>
    requires std::is_class_v<T>
struct Stack<T*>
{
    using Stored = T*;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        return GetObject<T>(L, index, out, true, error);
    }
    static T* Pass(Stored value) { return value; }
    static void Push(lua_State* L, T* value)
    {
        using Plain = std::remove_const_t<T>;
        // The const is cast away to fit the header's pointer but kept as its Const flag, so a
        // const T* reaches scripts as a read-only view.
        PushPointer(L, const_cast<Plain*>(value), &InfoOf<Plain>(), std::is_const_v<T>);
    }
};

template <class T>
    requires std::is_class_v<T>
struct Stack<T&>
{
    using Stored = T*;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        return GetObject<T>(L, index, out, false, error);
    }
    static T& Pass(Stored value) { return *value; }
    static void Push(lua_State* L, T& value) { Stack<T*>::Push(L, &value); }
};

// A class value: read from an object or a view, pushed as a copy that Lua owns.
template <class T>
    requires std::is_class_v<T>
struct Stack<T>
{
    using Stored = const T*;
    static bool Get(lua_State* L, int index, Stored& out, CallError& error)
    {
        // Asking for const T lets read-only views serve as values. No copy is made here: Stored
        // points at the object itself.
        return GetObject<const T>(L, index, out, false, error);
    }
    static const T& Pass(Stored value) { return *value; }
    static void Push(lua_State* L, const T& value) { PushCopy<T>(L, value); }
};

} // namespace LuaBind
