#include "pickups/Entity_Effect.h"

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

Entity_Effect::Entity_Effect() = default;

// The carried copy goes before the base, as it was built after it.
Entity_Effect::~Entity_Effect() = default;

uint32_t Entity_Effect::GetCollisionGroups() const
{
    return CollisionGroup::Effects;
}

// Effects never push or get pushed; the variants that touch others look for them themselves.
bool Entity_Effect::HandleCollision(Entity*, bool)
{
    return true;
}

bool Entity_Effect::IsPlayerCreep(int32_t variant)
{
    return IsPlayerCreepEffect(variant);
}

void Entity_Effect::TieBetween(Entity* child, Entity* target, float scale)
{
    SetChild(child);
    SetTarget(target);
    Scale = scale;
    Update();
}

void Entity_Effect::SetTimeout(int32_t frames)
{
    m_timeout = frames;
    m_lifeSpan = frames;
}

void Entity_Effect::FollowParent(Entity* parent)
{
    if (parent == nullptr)
        return;
    SetParent(parent);
    ParentOffset = Position - parent->Position;
    IsFollowing = true;
}

void Entity_Effect::SetRadii(float minimum, float maximum)
{
    m_minRadius = minimum;
    m_maxRadius = maximum;
}

bool Entity_Effect::IsSavedWithRoom(bool roomClear) const
{
    // Debris a monster left behind does not come back, unless the room was cleared.
    return IsAlwaysKeptEffect(Variant) || (IsKeptDebrisEffect(Variant) && (roomClear || SpawnerType == 0));
}

bool Entity_Effect::WriteSavedFields(SavedEntity& record)
{
    if (Variant != EffectLink)
        return true;
    record.ExtraValue = LinkValue;
    // The rest of the chain lets go of its head, which leaves with the room.
    if (auto* child = Entity_Effect::From(GetChild()))
    {
        child->LinkValue = -1;
        child->Update();
    }
    return true;
}

void Entity_Effect::RestoreSavedFields(const SavedEntity& record, const Vector2& roomTopLeft, const Vector2& roomSize)
{
    if (IsScatteredDebrisEffect(record.Variant))
    {
        const float u1 = RandomFloat();
        const float u2 = RandomFloat();
        Position = Vector2(roomTopLeft.X + u2 * roomSize.X, roomTopLeft.Y + u1 * roomSize.Y);
    }
    else if (record.Variant == EffectSettlingDust)
        Update();
    else if (record.Variant == EffectLink)
        LinkValue = record.ExtraValue;
}
