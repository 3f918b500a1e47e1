/*
 * Turns a grid entity type and a cell index into a new object of the class that handles that type.
 * CreateGridEntity checks the range first, lets NewOfKind pick the class, then stamps the type and
 * the cell on the result. Several types share one class, so the stamped type is what still tells
 * them apart afterwards. The object comes from plain new and is returned as a raw pointer that
 * nothing here keeps, so the caller has to hold on to it.
 */
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Fire.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_Decoration.h"
#include "grid/GridEntity_Gravity.h"
#include "grid/GridEntity_Lock.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_Stairs.h"
#include "grid/GridEntity_Statue.h"
#include "grid/GridEntity_TNT.h"
#include "grid/GridEntity_TrapDoor.h"
#include "grid/GridEntity_Web.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Wall.h"

namespace {

GridEntity* NewOfKind(GridEntityType type)
{
    switch (type)
    {
    case GridEntityType::Door:
        return new GridEntity_Door();
    case GridEntityType::Poop:
        return new GridEntity_Poop();
    case GridEntityType::Wall:
        return new GridEntity_Wall();
    // Spikes, TNT, locks, trap doors, stairs, webs, decorations, gravity cells, plates and
    // statues.
    case GridEntityType::Spikes:
    case GridEntityType::SpikesOnOff:
        return new GridEntity_Spikes();
    case GridEntityType::TNT:
        return new GridEntity_TNT();
    case GridEntityType::Lock:
        return new GridEntity_Lock();
    case GridEntityType::TrapDoor:
        return new GridEntity_TrapDoor();
    case GridEntityType::Stairs:
        return new GridEntity_Stairs();
    case GridEntityType::Web:
        return new GridEntity_Web();
    case GridEntityType::Decoration:
        return new GridEntity_Decoration();
    case GridEntityType::Gravity:
        return new GridEntity_Gravity();
    case GridEntityType::PressurePlate:
        return new GridEntity_PressurePlate();
    case GridEntityType::Statue:
        return new GridEntity_Statue();
    case GridEntityType::Rock:
    case GridEntityType::RockBlock:
    case GridEntityType::RockTinted:
    case GridEntityType::RockBomb:
    case GridEntityType::RockAlt:
    case GridEntityType::RockSuperSpecial:
        return new GridEntity_Rock();
    case GridEntityType::Pit:
        return new GridEntity_Pit();
    case GridEntityType::FirePlace:
        return new GridEntity_Fire();
    // A type without a class of its own becomes a plain GridEntity, so the result is never null
    // and CreateGridEntity can write to it unchecked.
    default:
        return new GridEntity();
    }
}

} // namespace

GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex)
{
    const int32_t kind = static_cast<int32_t>(type);
    // The check relies on the creatable types being numbered from Decoration up to
    // RockSuperSpecial. A value outside that span yields null, so callers must test the result.
    if (kind < static_cast<int32_t>(GridEntityType::Decoration) ||
        kind > static_cast<int32_t>(GridEntityType::RockSuperSpecial))
        return nullptr;
    GridEntity* entity = NewOfKind(type);
    entity->m_desc.Type = type;
    entity->m_gridIndex = gridIndex;
    return entity;
}
