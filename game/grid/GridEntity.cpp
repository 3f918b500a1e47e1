#include "grid/GridEntity.h"

#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"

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

void GridEntity::Init(uint32_t seed)
{
    m_Desc.SpawnSeed = seed;
    CollisionClass = GridCollisionClass::None;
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
