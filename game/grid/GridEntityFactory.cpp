#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_Wall.h"

namespace {

// Not built yet: rocks, pits, spikes, webs, locks, TNT, fire places, trap doors, stairs,
// gravity cells, plates, statues and decorations; the base serves them meanwhile with the
// collision class of their kind.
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
