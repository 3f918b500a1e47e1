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
    m_Grid = grid;
    if (m_Grid != nullptr)
        m_Grid->SetGridEntity(m_GridIndex, m_Desc.Type, m_CollisionClass);
}

void GridEntity::SetCollisionClass(GridCollisionClass collision)
{
    m_CollisionClass = collision;
    if (m_Grid != nullptr)
        m_Grid->SetGridEntityCollision(m_GridIndex, collision);
}

void GridEntity::Init(uint32_t seed)
{
    m_Desc.SpawnSeed = seed;
    SetCollisionClass(GridCollisionClass::None);
    ++m_Desc.SpawnCount;
    m_Desc.Initialized = true;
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
    entity->m_Desc.Type = type;
    entity->m_GridIndex = gridIndex;
    return entity;
}
