/*
 * Turns game events into calls of the script functions registered for them and folds the results
 * into one answer. InstallWalks gives the dispatchers their Dispatch function, which answers with
 * the default while the registry's list is empty and otherwise goes through WalkList. There an
 * Event holds references to the parameters and pushes them for the walk, and the Run overload of
 * the row's answer kind reads the results from the top of the Lua stack. Tag types from the
 * callback list pick the Push, KeyOf and Run overloads at compile time.
 */
#include "lua/LuaCallbacks.h"

#include <tuple>
#include <utility>

#include <lua.hpp>

#include "Math/RNG.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "lua/CallbackWalk.h"
#include "lua/bind/Stack.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace LuaCallbacks {

namespace {

using CallbackWalk::kNoFilter;
using CallbackWalk::Next;

#define LUA_CALLBACK(Id, Name, ...) \
    static_assert(Id >= 0 && Id < ModRegistry::kCallbackCount, #Name " walks no list of the registry");
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK

// Pushing one value of each kind; each returns how many values it pushed.
int Push(Int, lua_State* L, int32_t value)
{
    lua_pushinteger(L, value);
    return 1;
}

// Widens through uint32_t, so a mask with the top bit set stays positive in Lua: -1 arrives as
// 4294967295.
int Push(Bits, lua_State* L, int32_t value)
{
    lua_pushinteger(L, static_cast<uint32_t>(value));
    return 1;
}

int Push(Unsigned, lua_State* L, uint32_t value)
{
    lua_pushinteger(L, value);
    return 1;
}

int Push(Short, lua_State* L, uint16_t value)
{
    lua_pushinteger(L, value);
    return 1;
}

int Push(Bool, lua_State* L, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

int Push(Float, lua_State* L, float value)
{
    lua_pushnumber(L, value);
    return 1;
}

// Lua copies the characters, so value need not outlive this call; a null pointer arrives as nil.
int Push(Text, lua_State* L, const char* value)
{
    lua_pushstring(L, value);
    return 1;
}

int Push(VectorCopy, lua_State* L, const Vector& value)
{
    LuaBind::PushCopy<Vector>(L, value);
    return 1;
}

int Push(RngCopy, lua_State* L, const RNG& value)
{
    LuaBind::PushCopy<RNG>(L, value);
    return 1;
}

int Push(SourceCopy, lua_State* L, const EntityRef& value)
{
    LuaBind::PushCopyAs<EntityRef>(L, true, value);
    return 1;
}

int Push(LiveRng, lua_State* L, RNG& value)
{
    LuaBind::Stack<RNG*>::Push(L, &value);
    return 1;
}

template <class T>
int Push(Live<T>, lua_State* L, T* object)
{
    LuaBind::Stack<T*>::Push(L, object);
    return 1;
}

template <class T>
int Push(ReadOnly<T>, lua_State* L, T* object)
{
    LuaBind::Stack<const T*>::Push(L, object);
    return 1;
}

template <class Kind>
int Push(Out<Kind>, lua_State* L, typename Kind::Param value)
{
    return Push(Kind{}, L, value);
}

// Pushes nothing and counts as 0 in PushAll, yet the value stays in the tuple, where filters and
// answer kinds can still reach it by index.
template <class T, class V>
int Push(Hidden<T>, lua_State*, const V&)
{
    return 0;
}

// The filter key of an event, read once before the walk.
template <class Values>
int32_t KeyOf(NoFilter, const Values&)
{
    return kNoFilter;
}

template <size_t I, class Values>
int32_t KeyOf(TypeOf<I>, const Values& values)
{
    return std::get<I>(values)->Type;
}

template <size_t I, class Values>
int32_t KeyOf(VariantOf<I>, const Values& values)
{
    return std::get<I>(values)->Variant;
}

template <size_t I, class Values>
int32_t KeyOf(SubTypeOf<I>, const Values& values)
{
    return std::get<I>(values)->SubType;
}

template <size_t I, class Values>
int32_t KeyOf(ValueOf<I>, const Values& values)
{
    return std::get<I>(values);
}

template <class Kind>
constexpr bool kIsOut = false;
template <class Kind>
constexpr bool kIsOut<Out<Kind>> = true;

// One event: its values (references to the dispatcher's parameters) and the walk over them.
template <class Row, class... Args>
class Event
{
public:
    using Values = std::tuple<typename Args::Param&...>;
    static constexpr size_t kOutCount = (size_t{0} + ... + (kIsOut<Args> ? 1 : 0));

    explicit Event(Values values) : m_values(values) {}

    template <size_t I>
    auto& Get()
    {
        return std::get<I>(m_values);
    }

    // Walks the list; take(L) reads the result on top.
    template <class Take>
    void Walk(Take&& take)
    {
        CallbackWalk::Walk(
            Row::kId, Row::kName, KeyOf(typename Row::Filter{}, m_values),
            [this](lua_State* L) { return PushAll(L, std::index_sequence_for<Args...>{}); }, take);
    }

    // Writes the integers read from a table answer into the Out values, in order.
    void StoreOuts(const lua_Integer* read, const bool* present)
    {
        StoreOuts(read, present, std::index_sequence_for<Args...>{});
    }

private:
    // The sum is the argument count for the call: three values with one Hidden among them give 2,
    // and a row without values gives 0 and leaves L unused.
    template <size_t... I>
    int PushAll([[maybe_unused]] lua_State* L, std::index_sequence<I...>)
    {
        return (0 + ... + Push(Args{}, L, std::get<I>(m_values)));
    }

    // next counts Out values only, and the comma fold runs left to right: for Int, Out, Hidden,
    // Out, read[0] goes to the second value and read[1] to the fourth.
    template <size_t... I>
    void StoreOuts(const lua_Integer* read, const bool* present, std::index_sequence<I...>)
    {
        size_t next = 0;
        (StoreOut<Args>(std::get<I>(m_values), read, present, next), ...);
    }

    template <class Kind, class T>
    static void StoreOut(T& value, const lua_Integer* read, const bool* present, size_t& next)
    {
        if constexpr (kIsOut<Kind>)
        {
            if (present[next])
                value = static_cast<typename Kind::Value>(read[next]);
            // Advances past a nil element too: for {nil, 5} the first Out keeps its value and the
            // second takes 5.
            ++next;
        }
    }

    Values m_values;
};

Next Refuse(lua_State* L, const char* expected)
{
    return CallbackWalk::Refuse(L, -1, expected);
}

// Reads elements 1..count of a table result as integers; nil elements stay unset. Refuses the
// whole answer when one element does not convert.
Next ReadTableIntegers(lua_State* L, lua_Integer* values, bool* present, size_t count)
{
    // Nil or a value of another type is no answer: present stays as the caller cleared it, so
    // nothing is stored.
    if (!lua_istable(L, -1))
        return Next::Continue;
    for (size_t i = 0; i < count; ++i)
    {
        present[i] = lua_rawgeti(L, -1, static_cast<lua_Integer>(i + 1)) != LUA_TNIL;
        if (present[i] && !CallbackWalk::ReadInteger(L, -1, values[i]))
            return Refuse(L, "integer");
        lua_pop(L, 1);
    }
    return Next::Continue;
}

// The answer conventions: Run walks the list and makes the answer of its results.
template <class Event>
void Run(Ignored, Event& event)
{
    event.Walk([](lua_State*) { return Next::Continue; });
}

// Nil passes the question on and the first other result ends the walk: nil, false, true gives
// false without the third call. Lua's truth rule applies, so 0 counts as true.
template <bool Fallback, class Event>
bool Run(FirstAnswer<Fallback>, Event& event)
{
    std::optional<bool> answer;
    event.Walk([&answer](lua_State* L) {
        if (lua_isnil(L, -1))
            return Next::Continue;
        answer = lua_toboolean(L, -1) != 0;
        return Next::Stop;
    });
    return answer.value_or(Fallback);
}

// The first result settles it, nil included, which reads as false; functions behind it are not
// asked.
template <class Event>
bool Run(DecideTruth, Event& event)
{
    bool takenOver = false;
    event.Walk([&takenOver](lua_State* L) {
        takenOver = lua_toboolean(L, -1) != 0;
        return Next::Stop;
    });
    return takenOver;
}

// The first result ends the walk as in DecideTruth, but nil stays apart from false: nil gives 0,
// true 1 and false -1.
template <class Event>
int32_t Run(DecideContact, Event& event)
{
    int32_t answer = 0;
    event.Walk([&answer](lua_State* L) {
        if (!lua_isnil(L, -1))
            answer = lua_toboolean(L, -1) ? 1 : -1;
        return Next::Stop;
    });
    return answer;
}

template <class Event>
bool Run(LastTruth, Event& event)
{
    bool answer = false;
    event.Walk([&answer](lua_State* L) {
        if (!lua_isnil(L, -1))
            answer = lua_toboolean(L, -1) != 0;
        return Next::Continue;
    });
    return answer;
}

// Unlike LastTruth, an empty optional tells the caller that no function answered, which false
// alone could not.
template <class Event>
std::optional<bool> Run(LastTruthIfAny, Event& event)
{
    std::optional<bool> answer;
    event.Walk([&answer](lua_State* L) {
        if (!lua_isnil(L, -1))
            answer = lua_toboolean(L, -1) != 0;
        return Next::Continue;
    });
    return answer;
}

template <class Event>
std::optional<float> Run(LastNumberIfAny, Event& event)
{
    std::optional<float> answer;
    event.Walk([&answer](lua_State* L) {
        if (lua_isnil(L, -1))
            return Next::Continue;
        int isNumber = 0;
        // Numeric strings convert as well; a result that does not is refused and leaves the
        // earlier answer standing.
        const lua_Number value = lua_tonumberx(L, -1, &isNumber);
        if (isNumber == 0)
            return Refuse(L, "number");
        answer = static_cast<float>(value);
        return Next::Continue;
    });
    return answer;
}

// Each non-nil integer result replaces answer.
template <class Event>
void WalkIntegers(Event& event, int32_t& answer)
{
    event.Walk([&answer](lua_State* L) {
        if (lua_isnil(L, -1))
            return Next::Continue;
        lua_Integer value = 0;
        if (!CallbackWalk::ReadInteger(L, -1, value))
            return Refuse(L, "integer");
        // Keeps the low 32 bits, so 4294967295, which Bits pushes for a mask of -1, comes back as
        // -1.
        answer = static_cast<int32_t>(value);
        return Next::Continue;
    });
}

template <int32_t Fallback, class Event>
int32_t Run(LastInteger<Fallback>, Event& event)
{
    int32_t answer = Fallback;
    WalkIntegers(event, answer);
    return answer;
}

// Starts from the parameter but collects in a copy, so functions later in the list are still
// passed the original value.
template <size_t I, class Event>
int32_t Run(LastIntegerOr<I>, Event& event)
{
    int32_t answer = event.template Get<I>();
    WalkIntegers(event, answer);
    return answer;
}

// Collects in the parameter itself, so answers chain: with 5 passed in and pushed, a first answer
// of 7 makes the second function receive 7, and its nil leaves 7 as the result.
template <size_t I, class Event>
int32_t Run(ReplaceInteger<I>, Event& event)
{
    WalkIntegers(event, event.template Get<I>());
    return event.template Get<I>();
}

template <class Event>
bool Run(TableReplaces, Event& event)
{
    bool replaced = false;
    event.Walk([&event, &replaced](lua_State* L) {
        lua_Integer values[Event::kOutCount] = {};
        bool present[Event::kOutCount] = {};
        if (ReadTableIntegers(L, values, present, Event::kOutCount) == Next::Refused)
            return Next::Refused;
        // Stored only after the whole table was read, so a refused one changes nothing, and before
        // the next call, which is then passed the new values.
        event.StoreOuts(values, present);
        for (bool one : present)
            replaced = replaced || one;
        return Next::Continue;
    });
    return replaced;
}

// Sets each parameter that the table at answer names: a number for one component, a table of
// exactly as many numbers for more.
void ReadShaderParams(lua_State* L, int answer, ShaderParam* params, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        ShaderParam& param = params[i];
        lua_pushstring(L, param.Name);
        // Swaps the name for the table's value without running metamethods; answer is an absolute
        // index, so pushes do not shift it.
        const int type = lua_rawget(L, answer);
        if (param.Components == 1 && type == LUA_TNUMBER)
            param.Values[0] = static_cast<float>(lua_tonumber(L, -1));
        else if (type == LUA_TTABLE && param.Components <= 4 &&
                 lua_rawlen(L, -1) == static_cast<size_t>(param.Components))
        {
            // The limit of 4 and the exact length were checked above, so {1, 2} for three
            // components changes nothing; an element that is no number is stored as 0.
            for (int32_t k = 0; k < param.Components; ++k)
            {
                lua_rawgeti(L, -1, k + 1);
                param.Values[k] = static_cast<float>(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
}

template <class Event>
void Run(ShaderTable, Event& event)
{
    lua_State* L = CallbackWalk::ActiveState();
    if (L == nullptr)
        return;
    // The answer so far sits below the walk; every completed call replaces it, nil included.
    lua_pushnil(L);
    const int answer = lua_gettop(L);
    event.Walk([answer](lua_State* state) {
        // Replaces with a duplicate, so the result itself stays on top. The index was taken on L,
        // so the walk must run on that same state.
        lua_pushvalue(state, -1);
        lua_replace(state, answer);
        return Next::Continue;
    });
    if (lua_istable(L, answer))
        ReadShaderParams(L, answer, event.template Get<1>(), event.template Get<2>());
    lua_settop(L, answer - 1);
}

// The row's last value must be the std::string that takes the text. Only real strings count: a
// number is not converted, and the text before it stands.
template <class Event>
bool Run(LastText, Event& event)
{
    std::string& text = event.template Get<std::tuple_size_v<typename Event::Values> - 1>();
    bool answered = false;
    event.Walk([&text, &answered](lua_State* L) {
        if (lua_type(L, -1) == LUA_TSTRING)
        {
            size_t length = 0;
            const char* value = lua_tolstring(L, -1, &length);
            text.assign(value, length);
            answered = true;
        }
        return Next::Continue;
    });
    return answered;
}

// The walk, out of line: dispatchers run for every entity on every step, and their emptiness
// test then needs no frame.
template <class Row, class... Args>
[[gnu::noinline]] typename Row::Answer::Result WalkList(typename Event<Row, Args...>::Values values)
{
    Event<Row, Args...> event(values);
    return Run(typename Row::Answer{}, event);
}

// What a dispatcher calls: the walk of the list when the registry holds entries for it.
template <class Row, class... Args>
typename Row::Answer::Result Dispatch(typename Args::Param... args)
{
    if (g_ModRegistry.IsEmpty(Row::kId))
        return Dispatcher<Row, Args...>::Default(args...);
    // The tuple refers to this function's own parameters, which outlive the walk. A replacement of
    // a parameter taken by value therefore ends here, while one taken by reference reaches the
    // caller.
    return WalkList<Row, Args...>(typename Event<Row, Args...>::Values(args...));
}

} // namespace

void InstallWalks()
{
// __VA_OPT__ drops the comma for rows without arguments, which would otherwise leave an empty
// template argument.
#define LUA_CALLBACK(Id, Name, FilterKind, AnswerKind, ...) \
    Dispatcher<Name##Row __VA_OPT__(, ) __VA_ARGS__>::Install(&Dispatch<Name##Row __VA_OPT__(, ) __VA_ARGS__>);
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK
}

} // namespace LuaCallbacks
