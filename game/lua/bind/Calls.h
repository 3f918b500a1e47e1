/*
 * Turns C++ functions, fields and constructors into functions Lua can call, with the target fixed
 * at compile time. FnTraits takes a signature apart, Stack converts each argument into a stored
 * value, and InvokeWith makes the call and pushes the result. A failure travels back as -1 with
 * the CallError filled, and is raised only in the outermost function, after the converted
 * arguments have been destroyed.
 */
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/bind/Stack.h"

namespace LuaBind {

// Left undefined, so binding a signature without a specialization below fails to compile; a
// noexcept function is one such case.
template <class F>
struct FnTraits;

template <class R, class... A>
struct FnTraits<R (*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr bool IsMember = false;
    static constexpr bool IsConst = false;
};

template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)>
{
    using Result = R;
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr bool IsMember = true;
    static constexpr bool IsConst = false;
};

template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const>
{
    using Result = R;
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr bool IsMember = true;
    static constexpr bool IsConst = true;
};

// Whether a free function bound as a method takes its object as const.
template <class F>
constexpr bool TakesConstSelf()
{
    using First = std::tuple_element_t<0, typename FnTraits<F>::Args>;
    // The reference goes first, then the pointer, so const T& and const T* both give true and T&
    // gives false.
    return std::is_const_v<std::remove_pointer_t<std::remove_reference_t<First>>>;
}

template <class A>
using StoredOf = typename Stack<A>::Stored;

template <class... A, size_t... I>
bool ReadArguments(lua_State* L, int first, std::tuple<StoredOf<A>...>& values, CallError& error,
                   std::index_sequence<I...>)
{
    (void)L;
    (void)first;
    (void)error;
    // The fold runs left to right and stops at the first failure, so error describes the first bad
    // argument. With first at 2, the second parameter is read from index 3.
    return (Stack<A>::Get(L, first + static_cast<int>(I), std::get<I>(values), error) && ...);
}

template <class R>
int PushResult(lua_State* L, R&& result)
{
    // R is the exact return type, so a function returning T& uses Stack<T&> and one returning T
    // uses Stack<T>.
    Stack<R>::Push(L, static_cast<R&&>(result));
    return 1;
}

// Converts the arguments from index first, calls fn on them and pushes its result; -1 with
// the error filled when an argument does not convert.
template <class... A, class Call>
int InvokeWith(lua_State* L, int first, CallError& error, std::tuple<A...>*, Call&& call)
{
    // Holds the converted arguments until the call is over and its result is pushed, so what Pass
    // hands out can refer into them.
    std::tuple<StoredOf<A>...> values{};
    if (!ReadArguments<A...>(L, first, values, error, std::index_sequence_for<A...>{}))
        return -1;
    return std::apply(
        [&](auto&... stored) {
            using R = decltype(call(Stack<A>::Pass(stored)...));
            if constexpr (std::is_void_v<R>)
            {
                call(Stack<A>::Pass(stored)...);
                return 0;
            }
            else
            {
                return PushResult<R>(L, call(Stack<A>::Pass(stored)...));
            }
        },
        values);
}

template <class Self>
bool ReadSelf(lua_State* L, Self*& self, CallError& error)
{
    // A missing object, as when a script calls with a dot instead of a colon, is reported by class
    // name, or as "object" while the class has no name.
    if (lua_isnoneornil(L, 1))
    {
        using Plain = std::remove_const_t<Self>;
        const char* expected = InfoOf<Plain>().Name != nullptr ? InfoOf<Plain>().Name : "object";
        return TypeError(L, 1, expected, error);
    }
    return GetObject<Self>(L, 1, self, false, error);
}

template <auto Fn, bool AsMethod>
int Invoke(lua_State* L, CallError& error)
{
    using Traits = FnTraits<decltype(Fn)>;
    // Stays null: only its type matters, from which InvokeWith deduces the parameter types.
    typename Traits::Args* args = nullptr;
    try
    {
        if constexpr (Traits::IsMember)
        {
            using Self = std::conditional_t<Traits::IsConst, const typename Traits::Class, typename Traits::Class>;
            Self* self = nullptr;
            if (!ReadSelf(L, self, error))
                return -1;
            // Index 1 is the object, so the parameters start at 2. decltype(auto) keeps a returned
            // reference a reference, which decides how the result is pushed.
            return InvokeWith(L, 2, error, args, [self](auto&&... a) -> decltype(auto) {
                return (self->*Fn)(static_cast<decltype(a)&&>(a)...);
            });
        }
        else
        {
            // A free function takes the object as its own first parameter, so reading starts at 1
            // and a nil object is refused beforehand. Static functions pass AsMethod as false and
            // leave nil to the parameter's conversion.
            if (AsMethod && lua_isnoneornil(L, 1))
            {
                TypeError(L, 1, "object", error);
                return -1;
            }
            return InvokeWith(L, 1, error, args, [](auto&&... a) -> decltype(auto) {
                return Fn(static_cast<decltype(a)&&>(a)...);
            });
        }
    }
    catch (...)
    {
        // A C++ exception must not pass through Lua's frames, so it becomes a failed result.
        // Argument 0 makes RaiseCallError blame no argument.
        error.Fail(0, "internal error in a bound operation");
        return -1;
    }
}

// Lua's error unwinds by longjmp: it is raised here, where no C++ object lives.
int RaiseCallError(lua_State* L, const CallError& error);

template <auto Fn, bool AsMethod>
int Thunk(lua_State* L)
{
    // Still in scope when the error is raised, so CallError must not come to need a destructor.
    CallError error;
    const int results = Invoke<Fn, AsMethod>(L, error);
    if (results < 0)
        return RaiseCallError(L, error);
    return results;
}

// A field read: class values as copies, others as values.
template <auto Member>
struct DataTraits;

template <class C, class R, R C::*Member>
struct DataTraits<Member>
{
    using Class = C;
    using Value = R;

    static int Get(lua_State* L)
    {
        CallError error;
        const C* self = nullptr;
        if (!ReadSelf(L, self, error))
            return RaiseCallError(L, error);
        Stack<R>::Push(L, self->*Member);
        return 1;
    }

    static int Set(lua_State* L)
    {
        CallError error;
        // Store is a separate function so that the converted value is destroyed before an error is
        // raised.
        if (Store(L, error) < 0)
            return RaiseCallError(L, error);
        return 0;
    }

private:
    static int Store(lua_State* L, CallError& error)
    {
        C* self = nullptr;
        StoredOf<R> value{};
        // Both conversions come before the write, so a failed assignment leaves the field
        // unchanged.
        if (!ReadSelf(L, self, error) || !Stack<R>::Get(L, 2, value, error))
            return -1;
        self->*Member = Stack<R>::Pass(value);
        return 0;
    }
};

template <class T, class... A>
int Construct(lua_State* L)
{
    CallError error;
    std::tuple<A...>* args = nullptr;
    // The lambda confines the arguments and the try block, so both are gone before RaiseCallError
    // runs.
    const int results = [&]() {
        try
        {
            // Index 1 is the class table that __call passes, so the constructor's arguments start
            // at 2.
            const int pushed = InvokeWith(L, 2, error, args, [L](auto&&... a) {
                PushCopy<T>(L, static_cast<decltype(a)&&>(a)...);
            });
            // The lambda returns void, so InvokeWith reports 0 although PushCopy left the new
            // object on the stack; 0 becomes 1 and -1 stays a failure.
            return pushed < 0 ? pushed : 1;
        }
        catch (...)
        {
            error.Fail(0, "internal error in a constructor");
            return -1;
        }
    }();
    if (results < 0)
        return RaiseCallError(L, error);
    return results;
}

} // namespace LuaBind
