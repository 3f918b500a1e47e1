/*
 * Binds the grid objects for scripts: the saved description, the common base class and the kinds
 * derived from it. Small free functions decide for each member whether a script gets a copy, a
 * pointer into the object, or a plain integer in place of an enum. Functions that return by value
 * give copies, which must be assigned back to take effect, while those that return an address go
 * through PartView and reach the object itself. Registering the base also installs the life check
 * that the kinds rely on.
 */
#include "lua/LuaGridApi.h"

#include <cstdint>
#include <string>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "lua/LuaCastApi.h"
#include "lua/LuaGridLife.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"

namespace LuaGridApi {

namespace {

using LuaBind::PartView;
using ZIRK::Math::Vector2;
using G = GridEntity;
using D = GridEntity_Door;
using Desc = GridEntity::Desc;

// Changes just the type in the saved state. The object in memory keeps the C++ class it was
// created with, so a rock given another type is still a GridEntity_Rock.
void SetType(G& grid, int32_t type) { grid.GetSaveState().Type = static_cast<GridEntityType>(type); }
int32_t State(const G& grid) { return grid.GetState(); }
// Goes through the object's own SetState, unlike a write to State on the description from
// GetSaveState, which changes the saved field alone.
void SetState(G& grid, int32_t state) { grid.SetState(state); }
// Points into the grid object, so it is good only while that object lives.
Desc* SaveStatePointer(G& grid) { return &grid.GetSaveState(); }
// Returned by value, so grid.Desc.State = 2 changes a temporary copy. A script has to keep the
// copy, change it and assign it back to Desc, or use GetSaveState.
Desc DescOf(const G& grid) { return grid.GetSaveState(); }
// Overwrites the whole saved state in one go, type, variant and seeds included, without calling
// SetState or SetVariant.
void SetDesc(G& grid, const Desc& desc) { grid.GetSaveState() = desc; }
// Drawing numbers from this copy leaves the object's generator where it was; assigning the copy
// back to RNG moves the object on to the same point.
RNG RngOf(const G& grid) { return grid.GetRNG(); }
void SetRng(G& grid, const RNG& rng) { grid.GetRNG() = rng; }
// The enum crosses to scripts as a plain integer, and SetCollisionClass turns it back.
int32_t CollisionClass(const G& grid) { return static_cast<int32_t>(grid.GetCollisionClass()); }
void SetCollisionClass(G& grid, int32_t value) { grid.SetCollisionClass(static_cast<GridCollisionClass>(value)); }
// A copy with its own hold on the animation data: playing it leaves the grid object's alone.
ANM2 SpriteOf(const G& grid) { return grid.GetSprite(); }
void SetSprite(G& grid, const ANM2& sprite) { grid.GetSprite() = sprite; }

bool IsBusted(const D& door) { return door.Busted; }
// Returns the address of the door's own offset, so the view shows later changes; the pointer to
// const keeps it for reading.
const Vector2* DoorSpriteOffset(const D& door) { return &door.GetSpriteOffset(); }

// Unlike SpriteOf, this takes no copy: the rock's GetSprite reaches the sprite it is drawn with,
// while the Sprite property inherited from the base gives a separate one.
const ANM2* RockSprite(const GridEntity_Rock& rock) { return &rock.GetSprite(); }

} // namespace

void RegisterDesc(LuaBind::Namespace& global)
{
    // The same class describes both a copy read from Desc and the live state from GetSaveState, so
    // whether a write to one of these fields reaches the grid object depends on where the script
    // got the description.
    global.BeginClass<Desc>("GridEntityDesc")
        .AddData<&Desc::Type>("Type", true)
        .AddData<&Desc::Variant>("Variant", true)
        .AddData<&Desc::State>("State", true)
        .AddData<&Desc::SpawnCount>("SpawnCount", true)
        .AddData<&Desc::SpawnSeed>("SpawnSeed", true)
        .AddData<&Desc::VarData>("VarData", true)
        .AddData<&Desc::Initialized>("Initialized", true)
        .AddData<&Desc::VariableSeed>("VariableSeed", true);
}

void RegisterGridEntity(LuaBind::Namespace& global)
{
    // Ties views of grid objects to the count of destroyed ones. A view taken at count 4 is
    // refused once the count is 5, even if its own object still stands, so scripts should fetch
    // grid objects again instead of keeping them.
    LuaGridLife::Install();
    // Kept in a variable because the casts are added to the same class after the chain.
    LuaBind::ClassBuilder<GridEntity> grid = global.BeginClass<GridEntity>("GridEntity");
    // Position has a getter and no setter, while State, VarData and the properties after them have
    // both.
    grid.AddProperty<&G::GetPosition>("Position")
        .AddFunction<&SetType>("SetType")
        .AddFunction<&G::SetVariant>("SetVariant")
        .AddProperty<&State, &SetState>("State")
        .AddFunction<&G::Init>("Init")
        .AddFunction<&G::PostInit>("PostInit")
        .AddFunction<&G::Update>("Update")
        .AddFunction<&G::Render>("Render")
        .AddFunction<&G::Hurt>("Hurt")
        .AddFunction<&G::Destroy>("Destroy")
        .AddMutableFunction<&G::GetType>("GetType")
        .AddMutableFunction<&G::GetVariant>("GetVariant")
        .AddMutableFunction<&G::GetGridIndex>("GetGridIndex")
        .AddCFunction("GetSaveState", &PartView<&SaveStatePointer>, nullptr)
        .AddProperty<&G::GetVarData, &G::SetVarData>("VarData")
        .AddProperty<&DescOf, &SetDesc>("Desc")
        .AddProperty<&RngOf, &SetRng>("RNG")
        .AddProperty<&CollisionClass, &SetCollisionClass>("CollisionClass")
        .AddProperty<&SpriteOf, &SetSprite>("Sprite");
    LuaCastApi::AddGridCasts(grid);
}

void RegisterKinds(LuaBind::Namespace& global)
{
    // Each kind names GridEntity as its base, which is how its views come under the life check.
    // Busted can be reached twice, as a field and through IsBusted, and both read the same flag.
    global.DeriveClass<GridEntity_Door, GridEntity>("GridEntityDoor")
        .AddData<&D::Direction>("Direction", true)
        .AddData<&D::TargetRoomIndex>("TargetRoomIndex", true)
        .AddFunction<&D::SetRoomTypes>("SetRoomTypes")
        .AddData<&D::Slot>("Slot", true)
        .AddFunction<&D::Open>("Open")
        .AddFunction<&D::Close>("Close")
        .AddFunction<&D::Bar>("Bar")
        .AddFunction<&D::SpawnDust>("SpawnDust")
        .AddMutableFunction<&D::CanBlowOpen>("CanBlowOpen")
        .AddFunction<&D::TryBlowOpen>("TryBlowOpen")
        .AddFunction<&D::TryUnlock>("TryUnlock")
        .AddFunction<&D::IsOpen>("IsOpen")
        .AddFunction<&D::IsKeyFamiliarTarget>("IsKeyFamiliarTarget")
        .AddFunction<&D::SetLocked>("SetLocked")
        .AddFunction<&D::IsLocked>("IsLocked")
        .AddFunction<&IsBusted>("IsBusted")
        .AddFunction<&D::IsRoomType>("IsRoomType")
        .AddFunction<&D::IsTargetRoomArcade>("IsTargetRoomArcade")
        .AddCFunction("GetSpriteOffset", &PartView<&DoorSpriteOffset>, nullptr)
        .AddData<&D::CurrentRoomType>("CurrentRoomType", true)
        .AddData<&D::TargetRoomType>("TargetRoomType", true)
        .AddData<&D::ExtraSprite>("ExtraSprite", true)
        .AddData<&D::ExtraVisible>("ExtraVisible", true)
        .AddData<&D::Busted>("Busted", true)
        .AddData<&D::PreviousState>("PreviousState", true)
        .AddData<&D::PreviousVariant>("PreviousVariant", true)
        .AddData<&D::OpenAnimation>("OpenAnimation", true)
        .AddData<&D::CloseAnimation>("CloseAnimation", true)
        .AddData<&D::LockedAnimation>("LockedAnimation", true)
        .AddData<&D::OpenLockedAnimation>("OpenLockedAnimation", true);
    using Poop = GridEntity_Poop;
    global.DeriveClass<Poop, GridEntity>("GridEntityPoop")
        .AddFunction<&Poop::RespawnRedPoop>("RespawnRedPoop")
        .AddFunction<&Poop::ReduceSpawnRate>("ReduceSpawnRate")
        .AddData<&Poop::ReviveTimer>("ReviveTimer", true)
        .AddData<&Poop::StateAnimation>("StateAnimation", true)
        .AddData<&Poop::UnderPlayer>("UnderPlayer", true)
        .AddData<&Poop::ReducedSpawnRate>("ReducedSpawnRate", true);
    using Pit = GridEntity_Pit;
    global.DeriveClass<Pit, GridEntity>("GridEntityPit")
        .AddFunction<&Pit::MakeBridge>("MakeBridge")
        .AddFunction<&Pit::SetLadder>("SetLadder")
        .AddFunction<&Pit::UpdateCollision>("UpdateCollision")
        .AddData<&Pit::HasLadder>("HasLadder", true);
    using Rock = GridEntity_Rock;
    // GetRubbleAnim and the RubbleAnim property share one getter; the property adds the setter.
    global.DeriveClass<Rock, GridEntity>("GridEntityRock")
        .AddCFunction("GetSprite", &PartView<&RockSprite>, &PartView<&RockSprite>)
        .AddFunction<&Rock::GetRubbleAnim>("GetRubbleAnim")
        .AddFunction<&Rock::SetBigRockFrame>("SetBigRockFrame")
        .AddFunction<&Rock::GetBigRockFrame>("GetBigRockFrame")
        .AddFunction<&Rock::UpdateAnimFrame>("UpdateAnimFrame")
        .AddData<&Rock::Anim>("Anim", true)
        .AddProperty<&Rock::GetRubbleAnim, &Rock::SetRubbleAnim>("RubbleAnim")
        .AddData<&Rock::FrameCnt>("FrameCnt", true);
    global.DeriveClass<GridEntity_TNT, GridEntity>("GridEntityTNT").AddData<&GridEntity_TNT::FrameCnt>("FrameCnt", true);
    using Plate = GridEntity_PressurePlate;
    // The plate owns its animation name, so an assigned text outlives the script's string.
    global.DeriveClass<Plate, GridEntity>("GridEntityPressurePlate")
        .AddFunction<&Plate::Reward>("Reward")
        .AddData<&Plate::TimerPlate>("TimerPlate", true)
        .AddData<&Plate::NextWaveAnimation>("NextWaveAnimation", true)
        .AddData<&Plate::WaveModeRNG>("WaveModeRNG", true);
    global.DeriveClass<GridEntity_Spikes, GridEntity>("GridEntitySpikes")
        .AddData<&GridEntity_Spikes::Timeout>("Timeout", true);
}

} // namespace LuaGridApi
