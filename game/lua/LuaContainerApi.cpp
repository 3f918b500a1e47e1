#include "lua/LuaContainerApi.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "System/Log.h"
#include "Math/Vector2.h"
#include "entity/EntityList.h"
#include "items/ItemConfig.h"
#include "level/RoomDescriptor.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "room/RoomConfig.h"
#include "room/RoomLayoutLife.h"
#include "weapons/BoundedList.h"
#include "weapons/HomingLaser.h"

namespace LuaContainerApi {

namespace {

using Layout = RoomConfig::Room;
using LayoutSpawn = RoomConfig::Spawn;
using LayoutEntry = RoomConfig::Entry;

// A layout the game owns is one life as long as no layout's storage ended; its proxies and
// the spawns and entries read through them share that life.
uint64_t LayoutLife(const void*)
{
    return RoomLayoutLife::GetEndedCount();
}

bool IsLayoutAlive(const void*, uint64_t life)
{
    return life == RoomLayoutLife::GetEndedCount();
}

const LuaBind::LifeCheck kLayoutLife{&LayoutLife, &IsLayoutAlive, false};

uint32_t ListSize(const EntityList::EL& list) { return list.Count; }
// Indices from Count on give nil: the slots past it hold entities of earlier lists.
Entity* ListGet(const EntityList::EL& list, uint32_t index) { return list.Get(index); }

template <class T>
uint32_t ProxySize(const LuaArrayProxy<T>& proxy)
{
    return proxy.Count;
}

// An index past the proxy's count is reported and gives nil; the script goes on.
template <class T>
int ProxyGet(lua_State* L)
{
    LuaBind::CallError error;
    const LuaArrayProxy<T>* proxy = nullptr;
    uint32_t index = 0;
    if (!LuaBind::ReadSelf(L, proxy, error) || !LuaBind::Stack<uint32_t>::Get(L, 2, index, error))
        return LuaBind::RaiseCallError(L, error);
    if (index >= proxy->Count)
    {
        Log(LOG_ASSERT, "Bad Index!\n");
        lua_pushnil(L);
        return 1;
    }
    LuaBind::PushPart(L, const_cast<T*>(proxy->First + index), &LuaBind::InfoOf<T>(), true, 1);
    return 1;
}

template <class T>
void RegisterProxy(LuaBind::Namespace& space, const char* name)
{
    space.BeginClass<LuaArrayProxy<T>>(name)
        .template AddFunction<&ProxySize<T>>("__len")
        .template AddProperty<&ProxySize<T>>("Size")
        .AddCFunction("Get", &ProxyGet<T>, &ProxyGet<T>);
}

// The element of a growable array; a list of records held by pointer may have empty slots.
template <class T>
const T* ElementAt(const std::vector<T>& list, uint32_t index)
{
    return &list[index];
}

template <class T, int32_t N>
const T* ElementAt(const BoundedList<T, N>& list, uint32_t index)
{
    return &list[static_cast<int32_t>(index)];
}

template <class T>
const T* ElementAt(const std::vector<std::unique_ptr<T>>& list, uint32_t index)
{
    return list[index].get();
}

template <class List>
uint32_t CountOf(const List& list)
{
    return static_cast<uint32_t>(list.size());
}

template <class T, int32_t N>
uint32_t CountOf(const BoundedList<T, N>& list)
{
    return static_cast<uint32_t>(list.Size());
}

template <class List>
uint32_t ViewSize(const List& list)
{
    return CountOf(list);
}

// The element as a read-only copy: the list may grow or shrink under a kept element, which
// then still reads its own value instead of storage the list has freed. An index past the
// end is reported as on the proxies and gives nil.
template <class List>
int ViewGet(lua_State* L)
{
    LuaBind::CallError error;
    const List* list = nullptr;
    uint32_t index = 0;
    if (!LuaBind::ReadSelf(L, list, error) || !LuaBind::Stack<uint32_t>::Get(L, 2, index, error))
        return LuaBind::RaiseCallError(L, error);
    if (index >= CountOf(*list))
    {
        Log(LOG_ASSERT, "Bad Index!\n");
        lua_pushnil(L);
        return 1;
    }
    const auto* element = ElementAt(*list, index);
    if (element == nullptr)
    {
        lua_pushnil(L);
        return 1;
    }
    using Element = std::remove_cvref_t<decltype(*element)>;
    LuaBind::PushCopyAs<Element>(L, true, *element);
    return 1;
}

template <class List>
void RegisterView(LuaBind::Namespace& space, const char* name)
{
    space.BeginClass<List>(name)
        .template AddFunction<&ViewSize<List>>("__len")
        .template AddProperty<&ViewSize<List>>("Size")
        .AddCFunction("Get", &ViewGet<List>, &ViewGet<List>);
}

} // namespace

void PushEntityTable(lua_State* L, const EntityList::EL& list)
{
    lua_createtable(L, static_cast<int>(list.Count), 0);
    for (uint32_t i = 0; i < list.Count; ++i)
    {
        LuaBind::Stack<Entity*>::Push(L, list.Get(i));
        lua_rawseti(L, -2, static_cast<lua_Integer>(i) + 1);
    }
}

// A layout keeps its counts beside its arrays; the proxies never reach past either.
int LayoutSpawnsProxy(lua_State* L)
{
    LuaBind::CallError error;
    const Layout* layout = nullptr;
    if (!LuaBind::ReadSelf(L, layout, error))
        return LuaBind::RaiseCallError(L, error);
    const auto count = static_cast<uint32_t>(std::min<size_t>(layout->SpawnCount, layout->Spawns.size()));
    PushProxy<LayoutSpawn>(L, count, layout->Spawns.data(), 1);
    return 1;
}

int SpawnEntriesProxy(lua_State* L)
{
    LuaBind::CallError error;
    const LayoutSpawn* spawn = nullptr;
    if (!LuaBind::ReadSelf(L, spawn, error))
        return LuaBind::RaiseCallError(L, error);
    const auto count = static_cast<uint32_t>(std::min<size_t>(spawn->EntryCount, spawn->Entries.size()));
    PushProxy<LayoutEntry>(L, count, spawn->Entries.data(), 1);
    return 1;
}

void RegisterEntityList(LuaBind::Namespace& global)
{
    global.Begin("CppContainer")
        .BeginClass<EntityList::EL>("EntityList")
        .AddFunction<&ListSize>("__len")
        .AddProperty<&ListSize>("Size")
        .AddFunction<&ListGet>("Get");
}

void RegisterItemLists(LuaBind::Namespace& global)
{
    LuaBind::Namespace views = global.Begin("CppContainer").Begin("Vector");
    RegisterView<ItemConfig::Table<ItemConfig::Card>>(views, "CardConfigList");
    RegisterView<ItemConfig::Table<ItemConfig::PillEffect>>(views, "PillConfigList");
    RegisterView<ItemConfig::Table<ItemConfig::Item>>(views, "ItemConfigList");
    RegisterView<std::vector<ItemConfig::Costume>>(views, "CostumeConfigList");
}

void RegisterVectorList(LuaBind::Namespace& global)
{
    LuaBind::Namespace views = global.Begin("CppContainer").Begin("Vector");
    RegisterView<HomingLaser::SampleList>(views, "VectorList");
}

void RegisterLayoutProxies(LuaBind::Namespace& global)
{
    LuaBind::InfoOf<Layout>().Life = &kLayoutLife;
    LuaBind::Namespace proxies = global.Begin("CppContainer").Begin("ArrayProxy");
    RegisterProxy<LayoutEntry>(proxies, "RoomConfigEntries");
    RegisterProxy<LayoutSpawn>(proxies, "RoomConfigSpawns");
}

void RegisterRoomProxies(LuaBind::Namespace& global)
{
    LuaBind::Namespace proxies = global.Begin("CppContainer").Begin("ArrayProxy");
    RegisterProxy<RoomDescriptor>(proxies, "RoomDescriptor");
    RegisterProxy<int32_t>(proxies, "intValues");
}

} // namespace LuaContainerApi
