#include "lua/LuaRoomLayoutApi.h"

#include <cstdint>

#include <lua.hpp>

#include "lua/LuaContainerApi.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "room/RoomConfig.h"

namespace LuaRoomLayoutApi {

namespace {

using Entry = RoomConfig::Entry;
using Spawn = RoomConfig::Spawn;
using Layout = RoomConfig::Room;

// The entry the weight picks, a view that lives as long as its spawn point; a spawn point
// without entries gives nil rather than reading past its empty list.
int PickEntry(lua_State* L)
{
    LuaBind::CallError error;
    const Spawn* spawn = nullptr;
    float r = 0.0f;
    if (!LuaBind::ReadSelf(L, spawn, error) || !LuaBind::Stack<float>::Get(L, 2, r, error))
        return LuaBind::RaiseCallError(L, error);
    if (spawn->Entries.empty())
    {
        lua_pushnil(L);
        return 1;
    }
    LuaBind::PushPart(L, const_cast<Entry*>(&spawn->PickEntry(r)), &LuaBind::InfoOf<Entry>(), true, 1);
    return 1;
}

// The layout keeps its variant and subtype signed; scripts get them unsigned, as the stage
// files give them.
uint32_t LayoutVariant(const Layout& layout) { return static_cast<uint32_t>(layout.Variant); }
uint32_t LayoutSubtype(const Layout& layout) { return static_cast<uint32_t>(layout.Subtype); }

} // namespace

void Register(LuaBind::Namespace& global)
{
    LuaBind::Namespace layouts = global.Begin("RoomConfig");
    layouts.BeginClass<Entry>("Entry")
        .AddData<&Entry::Type>("Type", true)
        .AddData<&Entry::Variant>("Variant", true)
        .AddData<&Entry::Subtype>("Subtype", true)
        .AddData<&Entry::Weight>("Weight", true);
    layouts.BeginClass<Spawn>("Spawn")
        .AddCFunction("PickEntry", &PickEntry, &PickEntry)
        .AddData<&Spawn::X>("X", true)
        .AddData<&Spawn::Y>("Y", true)
        .AddCProperty("Entries", &LuaContainerApi::SpawnEntriesProxy, nullptr)
        .AddData<&Spawn::EntryCount>("EntryCount", true)
        .AddData<&Spawn::SumWeights>("SumWeights", true);
    layouts.BeginClass<Layout>("Room")
        .AddData<&Layout::StageID>("StageID", false)
        .AddData<&Layout::Type>("Type", false)
        .AddProperty<&LayoutVariant>("Variant")
        .AddProperty<&LayoutSubtype>("Subtype")
        .AddData<&Layout::Name>("Name", false)
        .AddData<&Layout::Difficulty>("Difficulty", false)
        .AddData<&Layout::InitialWeight>("InitialWeight", false)
        .AddData<&Layout::Weight>("Weight", false)
        .AddData<&Layout::Doors>("Doors", false)
        .AddCProperty("Spawns", &LuaContainerApi::LayoutSpawnsProxy, nullptr)
        .AddData<&Layout::SpawnCount>("SpawnCount", false)
        .AddData<&Layout::Width>("Width", false)
        .AddData<&Layout::Height>("Height", false)
        .AddData<&Layout::Shape>("Shape", false);
}

} // namespace LuaRoomLayoutApi
