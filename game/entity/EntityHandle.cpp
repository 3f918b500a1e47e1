#include "entity/EntityHandle.h"

#include "entity/Entity.h"

EntityHandle::EntityHandle(Entity* entity)
    : m_Entity(entity), m_Generation(entity != nullptr ? entity->GetGeneration() : 0)
{
}

Entity* EntityHandle::Get() const
{
    if (m_Entity == nullptr || m_Entity->GetGeneration() != m_Generation)
        return nullptr;
    return m_Entity;
}
