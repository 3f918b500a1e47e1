/*
 * Makes the game's classes known to a Lua state, group by group. Register creates one Namespace
 * from the state and passes it by reference through every group, so all registrations go through
 * the same object. The groups run from plain values through items, players, entities and the grid
 * to rooms and the game itself, which lets a later group count on the classes of the earlier ones.
 * Most of the members come from the Lua*Api functions called here; this code mainly fixes the
 * order.
 */
#include "lua/LuaApiClasses.h"

#include "app/Game.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/LuaContainerApi.h"
#include "lua/LuaEntityApi.h"
#include "lua/LuaGameApi.h"
#include "lua/LuaGridApi.h"
#include "lua/LuaPlayerActionsApi.h"
#include "lua/LuaPlayerHoldingsApi.h"
#include "lua/LuaPlayerReadingsApi.h"
#include "lua/LuaItemConfigApi.h"
#include "lua/LuaItemPoolApi.h"
#include "lua/LuaLevelApi.h"
#include "lua/LuaNpcApi.h"
#include "lua/LuaPathFinderApi.h"
#include "lua/LuaFamiliarApi.h"
#include "lua/LuaPickupApi.h"
#include "lua/LuaPlayerRecordsApi.h"
#include "lua/LuaRoomDescriptorApi.h"
#include "lua/LuaRoomApi.h"
#include "lua/LuaRoomLayoutApi.h"
#include "lua/LuaSeedsApi.h"
#include "lua/LuaSoundApi.h"
#include "lua/LuaValueApi.h"
#include "lua/LuaWeaponApi.h"
#include "lua/bind/Namespace.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"

namespace LuaApiClasses {

namespace {

using LuaBind::Namespace;

// Runs before the other groups, so vectors, colours, sprites and the rest exist by the time
// entities, rooms and the game are registered.
void RegisterValueClasses(Namespace& global)
{
    LuaEntityApi::RegisterEntityPtr(global);
    LuaValueApi::RegisterVector(global);
    LuaValueApi::RegisterZColor(global);
    LuaValueApi::RegisterFont(global);
    LuaValueApi::RegisterColor(global);
    LuaValueApi::RegisterSprite(global);
    LuaEntityApi::RegisterEntityRef(global);
    LuaValueApi::RegisterRNG(global);
    LuaNpcApi::RegisterProjectileParams(global);
    LuaPathFinderApi::RegisterPathFinder(global);
}

void RegisterItemClasses(Namespace& global)
{
    LuaItemConfigApi::RegisterRecords(global);
    LuaContainerApi::RegisterItemLists(global);
    LuaItemConfigApi::RegisterConfig(global);
    LuaPlayerRecordsApi::RegisterShotRecords(global);
}

void RegisterPlayerRecords(Namespace& global)
{
    LuaContainerApi::RegisterVectorList(global);
    LuaPlayerRecordsApi::RegisterEffectRecords(global);
    // Nothing is chained to this call, so it adds no members here. It stands ahead of
    // RegisterPlayerTypes, which can therefore count on the class being declared.
    global.BeginClass<TemporaryEffects>("TemporaryEffects");
    LuaContainerApi::RegisterEntityList(global);
    LuaPlayerRecordsApi::RegisterPlayerTypes(global);
}

void RegisterEntityClasses(Namespace& global)
{
    // Entity is the base named by every DeriveClass call in this function, so its registration
    // stays first.
    LuaEntityApi::RegisterEntity(global);
    LuaWeaponApi::RegisterTear(global);
    // Declared ahead of the player registrations that follow, so they find the class in place. A
    // new group of player members belongs below this line.
    global.DeriveClass<Entity_Player, Entity>("EntityPlayer");
    LuaPlayerHoldingsApi::Register(global);
    LuaPlayerRecordsApi::RegisterRecordMembers(global);
    LuaPlayerActionsApi::Register(global);
    LuaPlayerReadingsApi::Register(global);
    LuaPlayerReadingsApi::RegisterProperties(global);
    // The three classes are declared together before the calls that register pickups, effects and
    // familiars, so each of those calls can rely on all three.
    global.DeriveClass<Entity_Pickup, Entity>("EntityPickup");
    global.DeriveClass<Entity_Effect, Entity>("EntityEffect");
    global.DeriveClass<Entity_Familiar, Entity>("EntityFamiliar");
    LuaPickupApi::RegisterPickup(global);
    LuaPickupApi::RegisterEffect(global);
    LuaFamiliarApi::Register(global);
    LuaWeaponApi::RegisterProjectile(global);
    // As with the player, the class is declared before RegisterNpcMembers runs.
    global.DeriveClass<Entity_NPC, Entity>("EntityNPC");
    LuaNpcApi::RegisterNpcMembers(global);
    LuaWeaponApi::RegisterBomb(global);
    LuaWeaponApi::RegisterLaser(global);
    LuaWeaponApi::RegisterKnife(global);
}

void RegisterGridClasses(Namespace& global)
{
    LuaGridApi::RegisterDesc(global);
    LuaGridApi::RegisterGridEntity(global);
    LuaGridApi::RegisterKinds(global);
    LuaRoomApi::RegisterShockwaveParams(global);
    LuaContainerApi::RegisterLayoutProxies(global);
}

void RegisterRoomClasses(Namespace& global)
{
    LuaRoomLayoutApi::Register(global);
    LuaRoomDescriptorApi::Register(global);
    LuaRoomApi::RegisterRoom(global);
    LuaContainerApi::RegisterRoomProxies(global);
}

void RegisterGameClasses(Namespace& global)
{
    LuaLevelApi::Register(global);
    LuaSeedsApi::Register(global);
    LuaItemPoolApi::Register(global);
    LuaGameApi::Register(global);
    LuaSoundApi::Register(global);
}

} // namespace

// Needs a valid state, since everything below registers through the Namespace made from it. A new
// class goes into a group that runs after the classes it builds on.
void Register(lua_State* L)
{
    Namespace global = Namespace::Global(L);
    RegisterValueClasses(global);
    RegisterItemClasses(global);
    RegisterPlayerRecords(global);
    RegisterEntityClasses(global);
    RegisterGridClasses(global);
    RegisterRoomClasses(global);
    RegisterGameClasses(global);
}

} // namespace LuaApiClasses
