#include "grid/GridEntity.h"

#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "roomgrid/RoomGrid.h"

namespace {

// The damage with which a plain destroy request hurts the entity.
constexpr int32_t kDestroyDamage = 4;

GridEntity* NewOfKind(GridEntityType type)
{
    switch (type)
    {
    case GridEntityType::Door:
        return new GridEntity_Door();
    case GridEntityType::Poop:
        return new GridEntity_Poop();
    default:
        return new GridEntity();
    }
}

} // namespace

void GridEntity::PlaceInGrid(RoomGrid* grid)
{
    m_grid = grid;
    if (m_grid != nullptr)
        m_grid->SetGridEntity(m_gridIndex, m_desc.Type, m_collisionClass);
}

void GridEntity::SetCollisionClass(GridCollisionClass collision)
{
    m_collisionClass = collision;
    if (m_grid != nullptr)
        m_grid->SetGridEntityCollision(m_gridIndex, collision);
}

void GridEntity::Init(uint32_t seed)
{
    m_desc.SpawnSeed = seed;
    SetCollisionClass(GridCollisionClass::None);
    ++m_desc.SpawnCount;
    m_desc.Initialized = true;
}

bool GridEntity::Hurt(int32_t)
{
    return false;
}

bool GridEntity::Destroy(bool)
{
    return Hurt(kDestroyDamage);
}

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
