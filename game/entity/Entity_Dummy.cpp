#include "entity/Entity_Dummy.h"

namespace {

constexpr float kDrag = 0.965f;

} // namespace

void Entity_Dummy::Update()
{
    Entity::Update();
    Velocity *= kDrag;
    if (m_Dead)
        Remove();
}

bool Entity_Dummy::HandleCollision(Entity*, bool)
{
    return false;
}
