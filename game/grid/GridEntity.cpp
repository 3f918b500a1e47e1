#include "grid/GridEntity.h"

#include "grid/GridEntity_Door.h"

namespace {

// The damage with which a plain destroy request hurts the entity.
constexpr int32_t kDestroyDamage = 4;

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
    GridEntity* entity = type == GridEntityType::Door ? new GridEntity_Door() : new GridEntity();
    entity->m_Desc.Type = type;
    entity->m_GridIndex = gridIndex;
    return entity;
}
