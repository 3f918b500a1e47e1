#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "Math/Vector2.h"

class Entity;
class Entity_Bomb;
class Entity_Effect;
class Entity_Familiar;
class Entity_Knife;
class Entity_Laser;
class Entity_NPC;
class Entity_Pickup;
class Entity_Player;
class Entity_Projectile;
class Entity_Tear;
class RNG;
struct EntityRef;

// The dispatchers of the mods' callback lists, one per kind of event, fired from every floor
// of the game. Every dispatcher is generated from one row of core/LuaCallbackList.h and is
// called like a function: LuaCallbacks::PostNPCInit(npc). It forwards to the walk the scripting
// side installs (lua/LuaCallbacks.h) and gives its default while none is, as programs built of
// the floors below the scripts expect. With no function registered for a list a dispatcher
// returns its default at the cost of one emptiness test.
namespace LuaCallbacks {

using Vector = ZIRK::Math::Vector2;

inline constexpr int kHookActionPressed = 0;
inline constexpr int kHookActionTriggered = 1;
inline constexpr int kHookActionValue = 2;

// A parameter of a mod shader that the mods may set: Components floats of Values.
struct ShaderParam
{
    const char* Name = nullptr;
    int32_t Components = 0;
    float Values[4] = {};
};

// Kinds of the values a dispatcher passes after the mod's table; Param is the C++ parameter.
struct Int { using Param = int32_t; };
// A signed value that scripts see as its unsigned 32 bits.
struct Bits { using Param = int32_t; };
struct Unsigned { using Param = uint32_t; };
struct Short { using Param = uint16_t; };
struct Bool { using Param = bool; };
struct Float { using Param = float; };
struct Text { using Param = const char*; };
// A copy that scripts own: changing it changes nothing of the caller's value.
struct VectorCopy { using Param = const Vector&; };
struct RngCopy { using Param = const RNG&; };
// The hit's source lives only for the hit: scripts get a read-only copy that cannot dangle.
struct SourceCopy { using Param = const EntityRef&; };
// The caller's generator itself: drawing from it advances the caller's state.
struct LiveRng { using Param = RNG&; };
// The object itself (nil for null): changes made through it apply at once.
template <class T> struct Live { using Param = T*; };
template <class T> struct ReadOnly { using Param = T*; };
// A value passed in and written back from the table answers, in the order of the Out values.
template <class Kind> struct Out { using Param = typename Kind::Param&; using Value = typename Kind::Param; };
// Given to the dispatcher but never to scripts.
template <class T> struct Hidden { using Param = T; };
using Key = Hidden<int32_t>;

// What an entry's filter is compared with: nothing (every entry runs), a field of the entity
// at argument I, or the value of argument I.
struct NoFilter {};
template <size_t I> struct TypeOf {};
template <size_t I> struct VariantOf {};
template <size_t I> struct SubTypeOf {};
template <size_t I> struct ValueOf {};

// What a dispatcher makes of the results, and its default: the result of an empty list, given
// the event's values. Results are read by Lua's truth rule unless said.
// Every matching entry runs; results are dropped.
struct Ignored
{
    using Result = void;
    template <class Values> static void Default(const Values&) {}
};
// The first non-nil result ends the walk; Fallback when there was none.
template <bool Fallback>
struct FirstAnswer
{
    using Result = bool;
    template <class Values> static bool Default(const Values&) { return Fallback; }
};
// The first matching entry whose call completes decides, nil included: true takes over.
struct DecideTruth
{
    using Result = bool;
    template <class Values> static bool Default(const Values&) { return false; }
};
// As DecideTruth for a contact: 1 for a true value (the pair is handled: skip the own handling
// and the push-apart), -1 for false (skip the own handling only), 0 for nil or no answer.
struct DecideContact
{
    using Result = int32_t;
    template <class Values> static int32_t Default(const Values&) { return 0; }
};
// Every entry runs; the last non-nil result wins (false, when none answered).
struct LastTruth
{
    using Result = bool;
    template <class Values> static bool Default(const Values&) { return false; }
};
// As LastTruth, telling whether any entry answered.
struct LastTruthIfAny
{
    using Result = std::optional<bool>;
    template <class Values> static Result Default(const Values&) { return std::nullopt; }
};
// The last non-nil result as a number, if any entry answered.
struct LastNumberIfAny
{
    using Result = std::optional<float>;
    template <class Values> static Result Default(const Values&) { return std::nullopt; }
};
// The last non-nil result as an integer; Fallback when none answered.
template <int32_t Fallback>
struct LastInteger
{
    using Result = int32_t;
    template <class Values> static int32_t Default(const Values&) { return Fallback; }
};
// As LastInteger, defaulting to argument I.
template <size_t I>
struct LastIntegerOr
{
    using Result = int32_t;
    template <class Values> static int32_t Default(const Values& values) { return std::get<I>(values); }
};
// Each non-nil integer replaces argument I, which later entries receive; returns it.
template <size_t I>
struct ReplaceInteger
{
    using Result = int32_t;
    template <class Values> static int32_t Default(const Values& values) { return std::get<I>(values); }
};
// A table answer's elements 1, 2 ... replace the Out values in order, nil elements keeping
// theirs; later entries receive the values as replaced. True when any value was replaced.
struct TableReplaces
{
    using Result = bool;
    template <class Values> static bool Default(const Values&) { return false; }
};
// The last completed answer, nil included, names the shader parameters to set.
struct ShaderTable
{
    using Result = void;
    template <class Values> static void Default(const Values&) {}
};
// The last text answer goes to the string argument; true when there was one.
struct LastText
{
    using Result = bool;
    template <class Values> static bool Default(const Values&) { return false; }
};

template <class Row, class... Args>
class Dispatcher
{
public:
    using Result = typename Row::Answer::Result;
    // The walk of the list: it answers every call once installed.
    using Walk = Result (*)(typename Args::Param...);

    Result operator()(typename Args::Param... args) const { return s_walk(args...); }

    // The walk stays installed until another replaces it; null uninstalls. Answers the walk it
    // replaces, for a caller that stands in for a while to put it back.
    static Walk Install(Walk walk)
    {
        const Walk previous = s_walk;
        s_walk = walk != nullptr ? walk : &Default;
        return previous;
    }

    // The answer of an empty list, and of every call while no walk is installed.
    static Result Default(typename Args::Param... args)
    {
        return Row::Answer::Default(std::tuple<typename Args::Param&...>(args...));
    }

private:
    constinit inline static Walk s_walk = &Default;
};

#define LUA_CALLBACK(Id, Name, FilterKind, AnswerKind, ...)                                    \
    struct Name##Row                                                                           \
    {                                                                                          \
        static constexpr int32_t kId = Id;                                                     \
        static constexpr const char* kName = #Name;                                            \
        using Filter = FilterKind;                                                             \
        using Answer = AnswerKind;                                                             \
    };                                                                                         \
    inline constexpr Dispatcher<Name##Row __VA_OPT__(, ) __VA_ARGS__> Name{};
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK

// The callback ids by name; the two action hooks share list 13.
enum CallbackId : int32_t
{
#define LUA_CALLBACK(Id, Name, ...) k##Name = Id,
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK
};

struct CallbackName
{
    int32_t Id;
    const char* Name;
};

// Every dispatcher's list and name, in the order of the list header.
inline constexpr CallbackName kCallbackNames[] = {
#define LUA_CALLBACK(Id, Name, ...) {Id, #Name},
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK
};

} // namespace LuaCallbacks
