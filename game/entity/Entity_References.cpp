#include <algorithm>

#include "entity/Entity.h"

namespace {

// A parent or child chain longer than this is a cycle made by a script; the walk stops.
constexpr int kMaxChainLength = 4096;
constexpr int32_t kTypeNeverSameBody = 222;

bool IsBodyWithSegments(int32_t type)
{
    switch (type)
    {
    case 19: case 28: case 35: case 62: case 89: case 216: case 239:
        return true;
    default:
        return false;
    }
}

} // namespace

Entity::EntityRef Entity::EntityRef::FromEntity(const Entity* entity)
{
    EntityRef ref;
    if (entity == nullptr)
        return ref;
    ref.Type = entity->Type;
    ref.Variant = entity->Variant;
    ref.SpawnerType = entity->SpawnerType;
    ref.SpawnerVariant = entity->SpawnerVariant;
    ref.Position = entity->Position;
    ref.Velocity = entity->Velocity;
    ref.IsCharmed = entity->HasEntityFlags(EntityFlag::Charmed);
    ref.IsFriendly = entity->HasEntityFlags(EntityFlag::Friendly);
    ref.RefEntity = const_cast<Entity*>(entity);
    return ref;
}

void Entity::SetTracked(Entity*& slot, Entity* entity)
{
    if (slot != nullptr)
        slot->RemoveBackReference(&slot);
    slot = entity;
    if (entity != nullptr)
        entity->AddBackReference(&slot);
}

void Entity::AddBackReference(Entity** slot)
{
    const auto position = std::lower_bound(m_BackReferences.begin(), m_BackReferences.end(), slot);
    if (position == m_BackReferences.end() || *position != slot)
        m_BackReferences.insert(position, slot);
}

void Entity::RemoveBackReference(Entity** slot)
{
    const auto range = std::equal_range(m_BackReferences.begin(), m_BackReferences.end(), slot);
    m_BackReferences.erase(range.first, range.second);
}

void Entity::ClearTrackedSlot(Entity*& slot)
{
    if (slot != nullptr)
        slot->RemoveBackReference(&slot);
    slot = nullptr;
}

void Entity::ClearReferences()
{
    ClearTrackedSlot(m_Parent);
    ClearTrackedSlot(m_Child);
    ClearTrackedSlot(m_Target);
    ClearTrackedSlot(m_SpawnerEntity);
    for (Entity** slot : m_BackReferences)
        *slot = nullptr;
    m_BackReferences.clear();
    m_TimedColors.clear();
    m_PendingDamage.clear();
    m_GridCollisionPoints.clear();
    m_Sprite.Reset();
}

Entity* Entity::GetLastParent()
{
    Entity* last = this;
    for (int steps = 0; last->m_Parent != nullptr && steps < kMaxChainLength; ++steps)
        last = last->m_Parent;
    return last;
}

Entity* Entity::GetLastChild()
{
    Entity* last = this;
    for (int steps = 0; last->m_Child != nullptr && steps < kMaxChainLength; ++steps)
        last = last->m_Child;
    return last;
}

bool Entity::HasCommonParentWithEntity(Entity* other)
{
    if (other == nullptr || other->Type == kTypeNeverSameBody)
        return false;
    return GetLastParent() == other->GetLastParent();
}

bool Entity::IsSegmentOfSameBody(Entity* other)
{
    if (!IsBodyWithSegments(Type))
        return false;
    return other == nullptr || HasCommonParentWithEntity(other);
}

bool Entity::IsSegmentedType() const
{
    switch (Type)
    {
    case 19: case 28: case 35: case 62: case 79: case 89: case 92: case 93: case 97: case 98: case 216: case 239:
        return true;
    default:
        return false;
    }
}
