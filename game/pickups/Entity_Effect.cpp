#include "pickups/Entity_Effect.h"

bool Entity_Effect::HandleCollision(Entity*, bool)
{
    return false;
}

bool Entity_Effect::IsPlayerCreep(int32_t variant)
{
    switch (variant)
    {
    case 32: case 37: case 44: case 45: case 46: case 53: case 54: case 78: case 90: case 92: case 93:
        return true;
    default:
        return false;
    }
}

void Entity_Effect::SetTimeout(int32_t frames)
{
    m_Timeout = frames;
    m_LifeSpan = frames;
}

void Entity_Effect::SetRadii(float minimum, float maximum)
{
    m_MinRadius = minimum;
    m_MaxRadius = maximum;
}
