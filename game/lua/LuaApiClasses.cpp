#include "lua/LuaApiClasses.h"

#include "app/Game.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/LuaCastApi.h"
#include "lua/LuaContainerApi.h"
#include "lua/LuaEntityApi.h"
#include "lua/LuaGameApi.h"
#include "lua/LuaGridLife.h"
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
#include "lua/LuaRoomLayoutApi.h"
#include "lua/LuaSeedsApi.h"
#include "lua/LuaSoundApi.h"
#include "lua/LuaValueApi.h"
#include "lua/bind/Namespace.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "room/Room.h"
#include "room/ShockwaveParams.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace LuaApiClasses {

namespace {

using LuaBind::Namespace;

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
    global.BeginClass<TemporaryEffects>("TemporaryEffects");
    LuaContainerApi::RegisterEntityList(global);
    LuaPlayerRecordsApi::RegisterPlayerTypes(global);
}

void RegisterEntityClasses(Namespace& global)
{
    LuaEntityApi::RegisterEntity(global);
    global.DeriveClass<Entity_Tear, Entity>("EntityTear");
    global.DeriveClass<Entity_Player, Entity>("EntityPlayer");
    LuaPlayerHoldingsApi::Register(global);
    LuaPlayerRecordsApi::RegisterRecordMembers(global);
    LuaPlayerActionsApi::Register(global);
    LuaPlayerReadingsApi::Register(global);
    LuaPlayerReadingsApi::RegisterProperties(global);
    global.DeriveClass<Entity_Pickup, Entity>("EntityPickup");
    global.DeriveClass<Entity_Effect, Entity>("EntityEffect");
    global.DeriveClass<Entity_Familiar, Entity>("EntityFamiliar");
    LuaPickupApi::RegisterPickup(global);
    LuaPickupApi::RegisterEffect(global);
    LuaFamiliarApi::Register(global);
    global.DeriveClass<Entity_Projectile, Entity>("EntityProjectile");
    global.DeriveClass<Entity_NPC, Entity>("EntityNPC").AddFunction<&Entity_NPC::MakeSplat>("MakeSplat");
    LuaPathFinderApi::RegisterNpcPathfinder(global);
    LuaNpcApi::RegisterNpcMembers(global);
    global.DeriveClass<Entity_Bomb, Entity>("EntityBomb");
    global.DeriveClass<Entity_Laser, Entity>("EntityLaser");
    global.DeriveClass<Entity_Knife, Entity>("EntityKnife");
}

void RegisterGridClasses(Namespace& global)
{
    global.BeginClass<GridEntity::Desc>("GridEntityDesc");
    LuaGridLife::Install();
    LuaBind::ClassBuilder<GridEntity> grid = global.BeginClass<GridEntity>("GridEntity");
    LuaCastApi::AddGridCasts(grid);
    global.DeriveClass<GridEntity_Door, GridEntity>("GridEntityDoor");
    global.DeriveClass<GridEntity_Poop, GridEntity>("GridEntityPoop");
    global.DeriveClass<GridEntity_Pit, GridEntity>("GridEntityPit");
    global.DeriveClass<GridEntity_Rock, GridEntity>("GridEntityRock");
    global.DeriveClass<GridEntity_TNT, GridEntity>("GridEntityTNT");
    global.DeriveClass<GridEntity_PressurePlate, GridEntity>("GridEntityPressurePlate");
    global.DeriveClass<GridEntity_Spikes, GridEntity>("GridEntitySpikes");
    global.BeginClass<ShockwaveParams>("ShockwaveParams");
    LuaContainerApi::RegisterLayoutProxies(global);
}

void RegisterRoomClasses(Namespace& global)
{
    LuaRoomLayoutApi::Register(global);
    LuaRoomDescriptorApi::Register(global);
    global.BeginClass<Room>("Room").AddFunction<&Room::IsDoorSlotAllowed>("IsDoorSlotAllowed");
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
