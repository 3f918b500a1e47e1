/*
 * Captures a slot's generation and compares it on each read, so a reused slot yields null.
 */
#include "entity/EntityHandle.h"

#include "entity/Entity.h"

EntityHandle::EntityHandle(Entity* entity)
    : m_entity(entity), m_generation(entity != nullptr ? entity->GetGeneration() : 0)
{
}

Entity* EntityHandle::Get() const
{
    if (m_entity == nullptr || m_entity->GetGeneration() != m_generation)
        return nullptr;
    return m_entity;
}
