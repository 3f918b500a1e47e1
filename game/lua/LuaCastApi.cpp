/*
 * Gives scripts the functions that narrow a general entity or grid object to a more specific
 * class. The two Add functions bind each script name to a pair of Cast instances, one for writable
 * and one for const objects. A call reads its first argument through ReadSource, raises the error
 * if that fails, and otherwise pushes the narrowed pointer, which is null when the object is of
 * another class.
 */
#include "lua/LuaCastApi.h"

#include <type_traits>

#include "entity/Entity.h"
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
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace LuaCastApi {

namespace {

// Only nil gives a null object; a missing argument is a type error like any other.
template <class Source>
bool ReadSource(lua_State* L, Source*& object, LuaBind::CallError& error)
{
    // Tested apart because the read below is told to accept null, and a call without an argument
    // must not pass as nil.
    if (lua_isnone(L, 1))
        return LuaBind::TypeError(L, 1, LuaBind::InfoOf<std::remove_const_t<Source>>().Name, error);
    return LuaBind::GetObject<Source>(L, 1, object, true, error);
}

// The object's own game class decides, never its Type field or the Lua class it came as.
template <class Source, class Target, bool Const>
int Cast(lua_State* L)
{
    using Read = std::conditional_t<Const, const Source, Source>;
    LuaBind::CallError error;
    Read* object = nullptr;
    if (!ReadSource<Read>(L, object, error))
        return LuaBind::RaiseCallError(L, error);
    // A null object stays null here, and an object of a class derived from Target passes too.
    // Going through const lets one cast serve both instances.
    auto* target = dynamic_cast<const Target*>(static_cast<const Source*>(object));
    // The const_cast only fits the parameter type; the Const flag carries the read-only state on
    // to the script's view.
    LuaBind::PushPointer(L, const_cast<Target*>(target), &LuaBind::InfoOf<Target>(), Const);
    return 1;
}

template <class Target, class Source>
void AddCast(LuaBind::ClassBuilder<Source>& builder, const char* name)
{
    // The order counts: the writable instance comes first, the const one second.
    builder.AddCFunction(name, &Cast<Source, Target, false>, &Cast<Source, Target, true>);
}

} // namespace

void AddEntityCasts(LuaBind::ClassBuilder<Entity>& entity)
{
    AddCast<Entity_Player>(entity, "ToPlayer");
    AddCast<Entity_Effect>(entity, "ToEffect");
    AddCast<Entity_NPC>(entity, "ToNPC");
    AddCast<Entity_Pickup>(entity, "ToPickup");
    AddCast<Entity_Familiar>(entity, "ToFamiliar");
    AddCast<Entity_Bomb>(entity, "ToBomb");
    AddCast<Entity_Knife>(entity, "ToKnife");
    AddCast<Entity_Laser>(entity, "ToLaser");
    AddCast<Entity_Tear>(entity, "ToTear");
    AddCast<Entity_Projectile>(entity, "ToProjectile");
}

void AddGridCasts(LuaBind::ClassBuilder<GridEntity>& grid)
{
    AddCast<GridEntity_Door>(grid, "ToDoor");
    AddCast<GridEntity_Pit>(grid, "ToPit");
    AddCast<GridEntity_Poop>(grid, "ToPoop");
    AddCast<GridEntity_Rock>(grid, "ToRock");
    AddCast<GridEntity_PressurePlate>(grid, "ToPressurePlate");
    AddCast<GridEntity_Spikes>(grid, "ToSpikes");
    AddCast<GridEntity_TNT>(grid, "ToTNT");
}

} // namespace LuaCastApi
