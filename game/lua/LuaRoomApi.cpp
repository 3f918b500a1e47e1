/*
 * Binds the room being played to Lua by listing its methods under the names scripts call. Most
 * entries point straight at a member of Room; small adapters cover the calls that go through the
 * grid, the view, the shop or the clear award, or that need a conversion of types. RegisterRoom
 * attaches the life check to the type and then passes one class builder through two member lists,
 * the first mostly about the grid and doors, the second mostly about the run. The check rests on
 * the count of destroyed rooms, the state that every kept room value depends on.
 */
#include "lua/LuaRoomApi.h"

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "app/Game.h"
#include "entity/EntityList.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "room/Ambush.h"
#include "room/Room.h"
#include "room/ShockwaveParams.h"

namespace LuaRoomApi {

namespace {

using LuaBind::PartView;
using ZIRK::Math::Vector2;
using R = Room;

// The stamp is the number of rooms destroyed so far, not anything read from the room itself. The
// pointer stays unused, so a stamp can be taken or compared without touching memory that may
// already be freed.
uint64_t RoomLife(const void*)
{
    return Room::GetDestroyedCount();
}

// A stamp holds only while the count stands still. A value stamped at count 4 passes while the
// count is 4 and is refused from 5 on. The destruction of any room raises the count, so it ends
// all the stamps taken before it, whichever room they were taken for.
bool IsRoomAlive(const void*, uint64_t life)
{
    return life == Room::GetDestroyedCount();
}

// The type's binding info keeps a pointer to this pair, so it needs static storage and must
// outlive the registration call.
const LuaBind::LifeCheck kRoomLife{&RoomLife, &IsRoomAlive};

// Grid queries answer for any index: one outside the grid gives the neutral answer.
int32_t GridCollision(const R& room, int32_t index) { return static_cast<int32_t>(room.GetGridCollision(index)); }
// The position goes to the room as it is, and the collision class comes back as a plain integer,
// the same form GridCollision gives for an index.
int32_t GridCollisionAtPos(const R& room, const Vector2& position)
{
    return static_cast<int32_t>(room.GetGridCollisionAtPos(position));
}
// Scripts pass the grid entity type as a number, and the cast hands that number on without a range
// check of its own. The room's answer goes back to the script unchanged.
bool SpawnGridEntity(R& room, int32_t index, int32_t type, uint32_t variant, uint32_t seed, int32_t varData)
{
    return room.SpawnGridEntity(index, static_cast<GridEntityType>(type), variant, seed, varData);
}
// The grid's own geometry, answered by the room's grid.
Vector2 LaserTarget(const R& room, const Vector2& start, const Vector2& direction)
{
    return room.GetGrid().GetLaserTarget(start, direction);
}
bool IsPositionInRoom(const R& room, const Vector2& position, float margin)
{
    return room.GetGrid().IsPositionInRoom(position, margin);
}
// The grid takes a margin for each of the four sides, while scripts give a single one that serves
// for all of them: a margin of 20 becomes 20, 20, 20, 20.
Vector2 ScreenWrapPosition(const R& room, const Vector2& position, float margin)
{
    return room.GetGrid().WrapPosition(position, margin, margin, margin, margin);
}
// Gives the address of the list itself, not a copy, because PartView needs an object that already
// exists inside the room. The pointer is const, so the list is handed on as something to read.
const EntityList::EL* Entities(R& room) { return &room.GetEntities()->GetUpdateList(); }
// The ambush belongs to the game, so the room argument only makes this callable as a room method.
// Without a game the answer is false, and the null test must come first because the second half
// dereferences g_Game.
bool IsAmbushActive(const R&) { return g_Game != nullptr && g_Game->GetAmbush().IsActive(); }
// This and the scroll offset below return addresses for PartView, so the getters behind them must
// keep returning references to stored vectors; a getter returning by value would leave nothing to
// point at.
const Vector2* RenderSurfaceTopLeft(const R& room) { return &room.View().GetRenderSurfaceTopLeft(); }
const Vector2* RenderScrollOffset(const R& room) { return &room.GetRenderScrollOffset(); }
// The colour is assigned into the room's view, so the room does not hold on to the script's own
// colour object.
void SetFloorColor(R& room, const ColorMod& color) { room.View().FloorColor = color; }
void SetWallColor(R& room, const ColorMod& color) { room.View().WallColor = color; }
// The shop adapters reach the shop through the room on each call and keep no pointer to it.
void ShopRestockPartial(R& room) { room.Shop().ShopRestockPartial(); }
void ShopRestockFull(R& room) { room.Shop().ShopRestockFull(); }
void ShopReshuffle(R& room, bool keepCollectibleSlots, bool reselectSale)
{
    room.Shop().ShopReshuffle(keepCollectibleSlots, reselectSale);
}
int32_t ShopLevel(const R& room) { return room.Shop().GetShopLevel(); }
void SpawnClearAward(R& room) { room.ClearAward().SpawnClearAward(); }

// Takes the builder by reference so that its entries join the same class as those of
// AddRunMembers. The cast at RemoveDoor names the version that takes an int, since the address of
// an overloaded method is ambiguous without a target type.
void AddGridMembers(LuaBind::ClassBuilder<Room>& room)
{
    room.AddFunction<&R::GetBackdropType>("GetBackdropType")
        .AddFunction<&R::Update>("Update")
        .AddFunction<&R::Render>("Render")
        .AddMutableFunction<&R::IsInitialized>("IsInitialized")
        .AddFunction<&GridCollision>("GetGridCollision")
        .AddFunction<&GridCollisionAtPos>("GetGridCollisionAtPos")
        .AddMutableFunction<&R::GetDoor>("GetDoor")
        .AddFunction<&R::GetDoorSlotPosition>("GetDoorSlotPosition")
        .AddFunction<&R::IsDoorSlotAllowed>("IsDoorSlotAllowed")
        .AddFunction<static_cast<void (R::*)(int)>(&R::RemoveDoor)>("RemoveDoor")
        .AddFunction<&R::KeepDoorsClosed>("KeepDoorsClosed")
        .AddFunction<&R::GetType>("GetType")
        .AddFunction<&R::GetDecorationSeed>("GetDecorationSeed")
        .AddFunction<&R::GetSpawnSeed>("GetSpawnSeed")
        .AddFunction<&R::GetAwardSeed>("GetAwardSeed")
        .AddFunction<&R::GetRoomShape>("GetRoomShape")
        .AddFunction<&R::GetRoomConfigStage>("GetRoomConfigStage")
        .AddFunction<&R::GetGridPath>("GetGridPath")
        .AddFunction<&R::GetGridPathFromPos>("GetGridPathFromPos")
        .AddFunction<&R::SetGridPath>("SetGridPath")
        .AddFunction<&R::DamageGrid>("DamageGrid")
        .AddFunction<&R::DestroyGrid>("DestroyGrid")
        .AddFunction<&R::CheckLine>("CheckLine")
        .AddFunction<&LaserTarget>("GetLaserTarget")
        .AddFunction<&R::GetGridEntity>("GetGridEntity")
        .AddFunction<&R::GetGridEntityFromPos>("GetGridEntityFromPos")
        .AddFunction<&R::GetGridWidth>("GetGridWidth")
        .AddFunction<&R::GetGridHeight>("GetGridHeight")
        .AddFunction<&R::GetGridSize>("GetGridSize")
        .AddFunction<&R::IsClear>("IsClear")
        .AddFunction<&R::SetClear>("SetClear")
        .AddFunction<&R::FindFreePickupSpawnPosition>("FindFreePickupSpawnPosition")
        .AddFunction<&R::FindFreeTilePosition>("FindFreeTilePosition")
        .AddFunction<&R::GetGridIndex>("GetGridIndex")
        .AddFunction<&R::GetClampedGridIndex>("GetClampedGridIndex")
        .AddFunction<&R::GetGridPosition>("GetGridPosition")
        .AddFunction<&R::GetClampedPosition>("GetClampedPosition")
        .AddFunction<&IsPositionInRoom>("IsPositionInRoom")
        .AddFunction<&ScreenWrapPosition>("ScreenWrapPosition")
        .AddFunction<&R::IsLShapedRoom>("IsLShapedRoom")
        .AddFunction<&R::GetLRoomAreaDesc>("GetLRoomAreaDesc")
        .AddFunction<&R::GetLRoomTileDesc>("GetLRoomTileDesc")
        .AddFunction<&R::GetTopLeftPos>("GetTopLeftPos")
        .AddFunction<&R::GetBottomRightPos>("GetBottomRightPos")
        .AddFunction<&R::GetCenterPos>("GetCenterPos")
        .AddFunction<&SpawnGridEntity>("SpawnGridEntity")
        .AddFunction<&R::RemoveGridEntity>("RemoveGridEntity")
        .AddMutableFunction<&R::GetFrameCount>("GetFrameCount");
}

// The strings are the names scripts look up, and several differ from the C++ method:
// GetFinalBossDistance answers to "GetMirageDistance" and TrySpawnVoidDoor to
// "TrySpawnTheVoidDoor". A method can be renamed in C++ without touching scripts as long as its
// string stays. GetEntities, GetRenderSurfaceTopLeft and GetRenderScrollOffset use PartView
// because they hand out parts of the room instead of plain results.
void AddRunMembers(LuaBind::ClassBuilder<Room>& room)
{
    room.AddCFunction("GetEntities", &PartView<&Entities>, nullptr)
        .AddMutableFunction<&R::GetAliveEnemiesCount>("GetAliveEnemiesCount")
        .AddMutableFunction<&R::GetAliveBossesCount>("GetAliveBossesCount")
        .AddFunction<&R::GetBossID>("GetBossID")
        .AddFunction<&R::GetSecondBossID>("GetSecondBossID")
        .AddFunction<&R::TryPlaceLadder>("TryPlaceLadder")
        .AddFunction<&R::SetSacrificeDone>("SetSacrificeDone")
        .AddFunction<&R::IsSacrificeDone>("IsSacrificeDone")
        .AddFunction<&R::IsAmbushDone>("IsAmbushDone")
        .AddFunction<&R::SetAmbushDone>("SetAmbushDone")
        .AddFunction<&IsAmbushActive>("IsAmbushActive")
        .AddFunction<&ShopRestockPartial>("ShopRestockPartial")
        .AddFunction<&ShopRestockFull>("ShopRestockFull")
        .AddFunction<&ShopReshuffle>("ShopReshuffle")
        .AddFunction<&R::TrySpawnDevilRoomDoor>("TrySpawnDevilRoomDoor")
        .AddMutableFunction<&R::GetDevilRoomChance>("GetDevilRoomChance")
        .AddFunction<&R::TrySpawnBossRushDoor>("TrySpawnBossRushDoor")
        .AddFunction<&R::TrySpawnHiddenFloorDoor>("TrySpawnVaduViruzRoomDoor")
        .AddFunction<&R::TrySpawnPaleFleshDoor>("TrySpawnDadoZaduDoor")
        .AddFunction<&R::TrySpawnVoidDoor>("TrySpawnTheVoidDoor")
        .AddFunction<&R::PlayMusic>("PlayMusic")
        .AddFunction<&R::SetRedHeartDamage>("SetRedHeartDamage")
        .AddFunction<&R::GetRedHeartDamage>("GetRedHeartDamage")
        .AddFunction<&R::GetBrokenWatchState>("GetBrokenWatchState")
        .AddFunction<&R::SetBrokenWatchState>("SetBrokenWatchState")
        .AddFunction<&R::IsFirstVisit>("IsFirstVisit")
        .AddCFunction("GetRenderSurfaceTopLeft", &PartView<&RenderSurfaceTopLeft>, &PartView<&RenderSurfaceTopLeft>)
        .AddCFunction("GetRenderScrollOffset", &PartView<&RenderScrollOffset>, &PartView<&RenderScrollOffset>)
        .AddFunction<&R::HasWaterPits>("HasWaterPits")
        .AddMutableFunction<&R::GetSeededCollectible>("GetSeededCollectible")
        .AddFunction<&ShopLevel>("GetShopLevel")
        .AddFunction<&R::SetShockwaveParam>("SetShockwaveParam")
        .AddFunction<&R::GetNextShockwaveId>("GetNextShockwaveId")
        .AddFunction<&R::SetRoomCard>("SetRoomCard")
        .AddFunction<&R::EmitBloodFromWalls>("EmitBloodFromWalls")
        .AddFunction<&SpawnClearAward>("SpawnClearAward")
        .AddMutableFunction<&R::GetLightingAlpha>("GetLightingAlpha")
        .AddFunction<&R::TryMakeBridge>("TryMakeBridge")
        .AddFunction<&R::GetDungeonRockIdx>("GetDungeonRockIdx")
        .AddFunction<&R::GetTintedRockIdx>("GetTintedRockIdx")
        .AddMutableFunction<&R::HasSlowDown>("HasSlowDown")
        .AddFunction<&R::SetSlowDown>("SetSlowDown")
        .AddMutableFunction<&R::GetRandomPosition>("GetRandomPosition")
        .AddMutableFunction<&R::GetRandomTileIndex>("GetRandomTileIndex")
        .AddFunction<&R::RespawnEnemies>("RespawnEnemies")
        .AddMutableFunction<&R::HasWater>("HasWater")
        .AddFunction<&R::HasTriggerPressurePlates>("HasTriggerPressurePlates")
        .AddFunction<&R::IsCurrentRoomLastBoss>("IsCurrentRoomLastBoss")
        .AddFunction<&R::IsFirstEnemyDead>("IsFirstEnemyDead")
        .AddFunction<&R::SetFirstEnemyDead>("SetFirstEnemyDead")
        .AddFunction<&R::WholeRoomExplossion>("WholeRoomExplossion")
        .AddFunction<&R::GetFinalBossDistance>("GetMirageDistance")
        .AddFunction<&R::TurnGold>("TurnGold")
        .AddFunction<&SetFloorColor>("SetFloorColor")
        .AddFunction<&SetWallColor>("SetWallColor")
        .AddFunction<&R::WorldToScreenPosition>("WorldToScreenPosition");
}

} // namespace

// A plain record: its fields are bound directly, with no adapters, so a script works with the
// values as the C++ struct stores them.
void RegisterShockwaveParams(LuaBind::Namespace& global)
{
    using S = ShockwaveParams;
    global.BeginClass<ShockwaveParams>("ShockwaveParams")
        .AddData<&S::Position>("Position", true)
        .AddData<&S::Time>("Time", true)
        .AddData<&S::Strength>("Strength", true)
        .AddData<&S::TimeDT>("TimeDT", true)
        .AddData<&S::Age>("Age", true)
        .AddData<&S::LifeSpan>("LifeSpan", true);
}

void RegisterRoom(LuaBind::Namespace& global)
{
    // The info is kept per type, so setting the check here once covers the room values in general
    // and not a single object.
    LuaBind::InfoOf<Room>().Life = &kRoomLife;
    LuaBind::ClassBuilder<Room> room = global.BeginClass<Room>("Room");
    AddGridMembers(room);
    AddRunMembers(room);
}

} // namespace LuaRoomApi
