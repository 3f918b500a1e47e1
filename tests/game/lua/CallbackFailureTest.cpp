#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "ScriptEngine.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using namespace LuaCallbacks;

// A value for each kind of argument a dispatcher takes, held for the length of one event.
template <class Kind>
struct Sample
{
    typename Kind::Param value{};
    typename Kind::Param Get() { return value; }
};

template <>
struct Sample<Text>
{
    const char* Get() { return "text"; }
};

template <>
struct Sample<VectorCopy>
{
    Vector value;
    const Vector& Get() { return value; }
};

template <>
struct Sample<RngCopy>
{
    RNG value;
    const RNG& Get() { return value; }
};

template <>
struct Sample<LiveRng>
{
    RNG value;
    RNG& Get() { return value; }
};

template <>
struct Sample<SourceCopy>
{
    EntityRef value;
    const EntityRef& Get() { return value; }
};

// The entity base stands for no entity of its own: an NPC stands in for it.
template <class T>
using Concrete = std::conditional_t<std::is_same_v<T, Entity>, Entity_NPC, T>;

template <class T>
struct Sample<Live<T>>
{
    Concrete<T> object;
    T* Get() { return &object; }
};

template <class T>
struct Sample<ReadOnly<T>>
{
    Concrete<T> object;
    T* Get() { return &object; }
};

template <class Kind>
struct Sample<Out<Kind>>
{
    typename Out<Kind>::Value value{};
    typename Out<Kind>::Value& Get() { return value; }
};

template <class T>
struct Sample<Hidden<T>>
{
    std::remove_cvref_t<T> value{};
    T Get() { return value; }
};

// One event of the dispatcher, with a value of each argument's kind.
template <class... Args, class D>
void Fire(const D& dispatcher)
{
    auto samples = std::make_unique<std::tuple<Sample<Args>...>>();
    std::apply([&dispatcher](auto&... sample) { (void)dispatcher(sample.Get()...); }, *samples);
}

struct ListKind
{
    int32_t Id;
    const char* Name;
    void (*Raise)();
};

constexpr ListKind kKinds[] = {
#define LUA_CALLBACK(Id, Name, FilterKind, AnswerKind, ...) {Id, #Name, [] { Fire<__VA_ARGS__>(Name); }},
#include "core/LuaCallbackList.h"
#undef LUA_CALLBACK
};

size_t CountOf(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// A mod whose function fails in every list, and one registered after it whose function counts
// the events of each list it still hears.
TEST(CallbackFailureTest, AFunctionFailingInAnyListIsLoggedOncePerModAndListAndTheWalkGoesOn)
{
    CapturedLog log;
    ScriptEngine script;
    ASSERT_TRUE(script.RunFile("mods/broken/main.lua",
                               "local m = {} Vemor.RegisterMod(m, 'Broken', 1)\n"
                               "for id = 0, 71 do Vemor.AddCallback(m, id, function() error('broken', 0) end, -1) end"));
    ASSERT_TRUE(script.RunFile("mods/steady/main.lua",
                               "local m = {} Vemor.RegisterMod(m, 'Steady', 1) Heard = {}\n"
                               "for id = 0, 71 do\n"
                               "  Vemor.AddCallback(m, id, function() Heard[id] = (Heard[id] or 0) + 1 end, -1)\n"
                               "end"));
    for (const ListKind& kind : kKinds)
    {
        SCOPED_TRACE(kind.Name);
        const std::string heard = "return Heard[" + std::to_string(kind.Id) + "] or 0";
        const int before = std::stoi(script.Run(heard));
        kind.Raise();
        kind.Raise();
        EXPECT_EQ(std::stoi(script.Run(heard)), before + 2) << "the next mod's function runs at every event";
        const std::string report = std::string("[Broken] Error in \"") + kind.Name + "\" call: broken\n";
        EXPECT_EQ(CountOf(log.Text(), report), 1u);
    }
    EXPECT_FALSE(log.Contains("[Steady]"));

    // Every list is failed in once more: none of the 72 is logged again.
    for (const ListKind& kind : kKinds)
        kind.Raise();
    for (const ListKind& kind : kKinds)
        EXPECT_EQ(CountOf(log.Text(), std::string("[Broken] Error in \"") + kind.Name + "\" call: broken\n"), 1u)
            << kind.Name;
}

} // namespace
