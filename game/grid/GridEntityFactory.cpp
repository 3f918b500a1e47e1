#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Fire.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Wall.h"

namespace {

// Not built yet: spikes, webs, locks, TNT, trap doors, stairs, gravity cells, plates, statues
// and decorations; the base serves them meanwhile with the collision class of their kind.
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
    default:
        return new GridEntity();
    }
}

} // namespace

GridEntity* CreateGridEntity(GridEntityType type, int32_t gridIndex)
{
    const int32_t kind = static_cast<int32_t>(type);
    if (kind < static_cast<int32_t>(GridEntityType::Decoration) ||
        kind > static_cast<int32_t>(GridEntityType::RockSuperSpecial))
        return nullptr;
    GridEntity* entity = NewOfKind(type);
    entity->m_desc.Type = type;
    entity->m_gridIndex = gridIndex;
    return entity;
}
