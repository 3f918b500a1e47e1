#pragma once

#include <cstdint>

#include <lua.hpp>

#include "entity/EntityList.h"
#include "lua/LuaArrayProxy.h"
#include "lua/bind/ObjectHeader.h"

namespace LuaBind {
class Namespace;
}

// The containers through which scripts read the game's lists without copying them: the views
// of growable arrays, the entity lists and the array proxies of the namespace "CppContainer".
// Each has Size, the length operator and Get with a zero-based index whose low 32 bits count,
// as an unsigned number. A list is handed out as a read-only view tied to its owner.
namespace LuaContainerApi {

// The item configuration's lists of cards, pill effects, items and costumes.
void RegisterItemLists(LuaBind::Namespace& global);
// A list of points, as a laser's samples.
void RegisterVectorList(LuaBind::Namespace& global);
void RegisterEntityList(LuaBind::Namespace& global);
void RegisterLayoutProxies(LuaBind::Namespace& global);
void RegisterRoomProxies(LuaBind::Namespace& global);

// The properties "Spawns" of a room layout and "Entries" of a spawn point: proxies over the
// layout's arrays that never reach past either the kept count or the array.
int LayoutSpawnsProxy(lua_State* L);
int SpawnEntriesProxy(lua_State* L);

// Pushes a new table holding the list's entities at keys 1, 2, 3 ...: a copy that outlives the
// query storage the entities were found in.
void PushEntityTable(lua_State* L, const EntityList::EL& list);

// Pushes a proxy over count elements from first, living as long as the object at ownerIndex.
template <class T>
void PushProxy(lua_State* L, uint32_t count, const T* first, int ownerIndex)
{
    ownerIndex = lua_absindex(L, ownerIndex);
    LuaBind::PushCopy<LuaArrayProxy<T>>(L, LuaArrayProxy<T>{count, first});
    LuaBind::TieToOwner(L, ownerIndex);
}

} // namespace LuaContainerApi
