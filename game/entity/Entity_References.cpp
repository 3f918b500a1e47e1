#include <algorithm>

#include "entity/Entity.h"
#include "entity/NpcTraits.h"

namespace {

// A parent or child chain longer than this is a cycle made by a script; the walk stops.
constexpr int kMaxChainLength = 4096;

} // namespace

// The snapshot reads the entity, so it is made here, beside the entity's references.
EntityRef EntityRef::FromEntity(const Entity* entity)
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
    ref.m_entity = EntityHandle(const_cast<Entity*>(entity));
    return ref;
}

void Entity::SetTracked(EntityHandle& slot, Entity* entity)
{
    ClearTrackedSlot(slot);
    slot = EntityHandle(entity);
    if (entity != nullptr)
        entity->AddBackReference(&slot);
}

void Entity::AddBackReference(EntityHandle* slot)
{
    const auto position = std::lower_bound(m_backReferences.begin(), m_backReferences.end(), slot);
    if (position == m_backReferences.end() || *position != slot)
        m_backReferences.insert(position, slot);
}

void Entity::RemoveBackReference(EntityHandle* slot)
{
    const auto range = std::equal_range(m_backReferences.begin(), m_backReferences.end(), slot);
    m_backReferences.erase(range.first, range.second);
}

// A slot stays registered with the entity it was set to even after that slot was reused, so
// it unregisters from the stored slot, not from what it resolves to.
void Entity::ClearTrackedSlot(EntityHandle& slot)
{
    if (slot.GetSlot() != nullptr)
        slot.GetSlot()->RemoveBackReference(&slot);
    slot = EntityHandle();
}

void Entity::DetachTrackedSlots()
{
    ClearTrackedSlot(m_parent);
    ClearTrackedSlot(m_child);
    ClearTrackedSlot(m_target);
    ClearTrackedSlot(m_spawnerEntity);
    for (EntityHandle* slot : m_backReferences)
        *slot = EntityHandle();
    m_backReferences.clear();
}

void Entity::ClearReferences()
{
    DetachTrackedSlots();
    m_timedColors.clear();
    m_pendingDamage.clear();
    m_gridCollisionPoints.clear();
    if (!KeepsSpriteForReuse())
        m_sprite.Reset();
}

Entity* Entity::GetLastParent()
{
    Entity* last = this;
    for (int steps = 0; last->GetParent() != nullptr && steps < kMaxChainLength; ++steps)
        last = last->GetParent();
    return last;
}

Entity* Entity::GetLastChild()
{
    Entity* last = this;
    for (int steps = 0; last->GetChild() != nullptr && steps < kMaxChainLength; ++steps)
        last = last->GetChild();
    return last;
}

bool Entity::HasCommonParentWithEntity(Entity* other)
{
    if (other == nullptr || other->Type == NpcNeverSameBody)
        return false;
    return GetLastParent() == other->GetLastParent();
}

bool Entity::IsSegmentOfSameBody(Entity* other)
{
    if (!NpcTraits::Has(Type, Variant, NpcTrait::SegmentedBody))
        return false;
    return other == nullptr || HasCommonParentWithEntity(other);
}

bool Entity::IsSegmentedType() const
{
    return NpcTraits::Has(Type, Variant, NpcTrait::ChainedParts);
}
