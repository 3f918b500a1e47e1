#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <lua.hpp>

#include "core/LuaCallbacks.h"
#include "lua/LuaEngine.h"

namespace {

// An engine with n functions registered for the post-update list (and, as the raw baseline
// reads them, in the global table "Fns"), opened in a folder without start-up scripts.
class DispatchFixture
{
public:
    explicit DispatchFixture(int64_t count)
    {
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
        const std::string code = "local m = {} Vemor.RegisterMod(m, 'Bench', 1) Fns = {} Mod = m\n"
                                 "for i = 1, " +
                                 std::to_string(count) +
                                 " do local f = function(mod) end Fns[i] = f "
                                 "Vemor.AddCallback(m, 1, f, -1) end";
        m_engine.ExecuteString(code.c_str());
    }
    ~DispatchFixture()
    {
        g_LuaEngine = nullptr;
        m_engine.Close();
    }
    lua_State* State() const { return m_engine.GetState(); }

private:
    LuaEngine m_engine;
};

void BM_DispatchPostUpdate(benchmark::State& state)
{
    DispatchFixture fixture(state.range(0));
    for (auto _ : state)
        LuaCallbacks::PostUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchPostUpdate)->Arg(1)->Arg(10)->Arg(100);

// The same functions called by hand: each one protected, with the mod table as its argument.
void BM_RawProtectedCalls(benchmark::State& state)
{
    DispatchFixture fixture(state.range(0));
    lua_State* L = fixture.State();
    lua_getglobal(L, "Fns");
    lua_getglobal(L, "Mod");
    const int64_t count = state.range(0);
    for (auto _ : state)
    {
        for (int64_t i = 1; i <= count; ++i)
        {
            lua_rawgeti(L, 1, i);
            lua_pushvalue(L, 2);
            if (lua_pcall(L, 1, 1, 0) != LUA_OK)
                state.SkipWithError("call failed");
            lua_pop(L, 1);
        }
    }
    lua_settop(L, 0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawProtectedCalls)->Arg(1)->Arg(10)->Arg(100);

void BM_DispatchEmptyList(benchmark::State& state)
{
    DispatchFixture fixture(0);
    for (auto _ : state)
        LuaCallbacks::PostRender();
}
BENCHMARK(BM_DispatchEmptyList);

} // namespace
