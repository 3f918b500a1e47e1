#include "weapons/Entity_Bomb.h"

#include "entity/CollisionGroup.h"

uint32_t Entity_Bomb::GetCollisionGroups() const
{
    return CollisionGroup::BombsAndNPCs;
}

bool Entity_Bomb::HandleCollision(Entity*, bool)
{
    return false;
}

void Entity_Bomb::SetExplosionCountdown(int32_t frames)
{
    m_explosionCountdown = frames;
    m_explosionCountdownStart = frames;
}

bool Entity_Bomb::PrimeSwallowed()
{
    // The swallower lets it go off after its own delay.
    constexpr int32_t kSwallowedFuseFrames = 35;
    IsFetus = false;
    SetExplosionCountdown(kSwallowedFuseFrames);
    return true;
}
