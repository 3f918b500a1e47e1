#pragma once

#include <cstdint>

class Entity;

// One life of an entity: its slot and the generation the slot had when the handle was made.
// Once the pool hands the slot out again the handle reads null, never the entity that took
// the slot over. The slot must outlive the handle (pool slots live as long as their pool).
class EntityHandle
{
public:
    EntityHandle() = default;
    explicit EntityHandle(Entity* entity);

    // The entity while its slot still holds the same life; null otherwise.
    Entity* Get() const;
    // The slot as stored, reused or not: what a tracked slot unregisters from.
    Entity* GetSlot() const { return m_entity; }

private:
    Entity* m_entity = nullptr;
    uint32_t m_generation = 0;
};
