#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <lua.hpp>

#include "kinds/EntityFactory.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity_NPC.h"
#include "lua/LuaEngine.h"
#include "lua/bind/Stack.h"

namespace {

constexpr int kNpcs = 500;

// 500 NPCs of the pool and a mod with one function in each of the 72 lists, opened in a
// folder without start-up scripts. The function of the NPC post-update list is also kept in
// the global "NpcFn" and the mod's table in "Mod", for the calls made by hand.
class NpcCallbackFixture
{
public:
    NpcCallbackFixture() : m_factory(std::make_unique<EntityFactory>())
    {
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
        m_engine.ExecuteString("Mod = {} Vemor.RegisterMod(Mod, 'Bench', 1)\n"
                               "for id = 0, 71 do local f = function(mod, entity) end\n"
                               "  if id == 0 then NpcFn = f end Vemor.AddCallback(Mod, id, f, -1) end");
        for (int i = 0; i < kNpcs; ++i)
        {
            Entity_NPC* npc = m_factory->GetNPCs().Allocate();
            npc->Type = 10 + i % 20;
            m_npcs.push_back(npc);
        }
    }
    ~NpcCallbackFixture()
    {
        g_LuaEngine = nullptr;
        m_engine.Close();
    }
    NpcCallbackFixture(const NpcCallbackFixture&) = delete;
    NpcCallbackFixture& operator=(const NpcCallbackFixture&) = delete;

    void Dispatch()
    {
        for (Entity_NPC* npc : m_npcs)
            LuaCallbacks::PostNPCUpdate(npc);
    }
    // What a dispatch of one entry comes to: the function, the mod's table and the NPC pushed,
    // one protected call, the result dropped.
    void CallByHand(benchmark::State& state)
    {
        lua_State* L = m_engine.GetState();
        lua_getglobal(L, "NpcFn");
        lua_getglobal(L, "Mod");
        for (Entity_NPC* npc : m_npcs)
        {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            LuaBind::Stack<Entity_NPC*>::Push(L, npc);
            if (lua_pcall(L, 2, 1, 0) != LUA_OK)
                state.SkipWithError("call failed");
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
    }

private:
    std::unique_ptr<EntityFactory> m_factory;
    std::vector<Entity_NPC*> m_npcs;
    LuaEngine m_engine;
};

void BM_NpcPostUpdateDispatch(benchmark::State& state)
{
    NpcCallbackFixture fixture;
    for (auto _ : state)
        fixture.Dispatch();
    state.SetItemsProcessed(state.iterations() * kNpcs);
}
BENCHMARK(BM_NpcPostUpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_NpcPostUpdateByHand(benchmark::State& state)
{
    NpcCallbackFixture fixture;
    for (auto _ : state)
        fixture.CallByHand(state);
    state.SetItemsProcessed(state.iterations() * kNpcs);
}
BENCHMARK(BM_NpcPostUpdateByHand)->Unit(benchmark::kMicrosecond);

// Both in turn in each iteration; the counter "dispatch_per_raw" is the dispatch's time over
// the calls by hand (the goal is at most 1.5).
void BM_NpcPostUpdateRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    NpcCallbackFixture fixture;
    Clock::duration dispatched{};
    Clock::duration byHand{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        fixture.Dispatch();
        const Clock::time_point middle = Clock::now();
        fixture.CallByHand(state);
        byHand += Clock::now() - middle;
        dispatched += middle - start;
    }
    if (byHand.count() > 0)
        state.counters["dispatch_per_raw"] =
            static_cast<double>(dispatched.count()) / static_cast<double>(byHand.count());
}
BENCHMARK(BM_NpcPostUpdateRatio)->Unit(benchmark::kMicrosecond);

} // namespace
