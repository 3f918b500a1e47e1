#include <benchmark/benchmark.h>

#include <memory>

#include <lua.hpp>

#include "kinds/EntityFactory.h"
#include "lua/LuaEngine.h"
#include "lua/bind/Stack.h"

namespace {

constexpr int kEntities = 500;

// A script's frame over 500 entities: each one's Position and Velocity read, and both written
// back, through the Entity class as callbacks hand entities out.
void BM_ScriptMovesEntities(benchmark::State& state)
{
    auto factory = std::make_unique<EntityFactory>();
    LuaEngine engine;
    engine.Open(false);
    lua_State* L = engine.GetState();
    lua_createtable(L, kEntities, 0);
    for (int i = 1; i <= kEntities; ++i)
    {
        Entity* entity = factory->GetNPCs().Allocate();
        entity->Velocity = ZIRK::Math::Vector2(1.0f, 0.5f);
        LuaBind::Stack<Entity*>::Push(L, entity);
        lua_rawseti(L, -2, i);
    }
    lua_setglobal(L, "Entities");
    engine.ExecuteString("function Frame() for i = 1, #Entities do local e = Entities[i] "
                         "e.Position = e.Position + e.Velocity e.Velocity = e.Velocity * 0.99 end end");
    for (auto _ : state)
    {
        lua_getglobal(L, "Frame");
        lua_call(L, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
    engine.Close();
}
BENCHMARK(BM_ScriptMovesEntities)->Unit(benchmark::kMicrosecond);

} // namespace
