#include "core/ids/EffectIds.h"
#include "pickups/Entity_Effect.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Effect::GetCollisionGroups() const
{
    return CollisionGroup::Effects;
}

bool Entity_Effect::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Effect::IsPlayerCreep(int32_t variant)
{
    return IsPlayerCreepEffect(variant);
}

void Entity_Effect::SetTimeout(int32_t frames)
{
    m_timeout = frames;
    m_lifeSpan = frames;
}

void Entity_Effect::SetRadii(float minimum, float maximum)
{
    m_minRadius = minimum;
    m_maxRadius = maximum;
}
