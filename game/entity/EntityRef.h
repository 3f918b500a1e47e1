#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityHandle.h"

class Entity;

// A snapshot of an entity: the source of a hit or a status effect. The entity is not
// tracked: it reads null once its slot is reused, but a removed entity still reads.
struct EntityRef
{
    static EntityRef FromEntity(const Entity* entity);

    // The entity of the snapshot, or null once its slot was handed out again.
    Entity* GetEntity() const { return m_entity.Get(); }
    // Points the snapshot at another entity, or at none; the other fields stay.
    void SetEntity(const Entity* entity) { m_entity = EntityHandle(const_cast<Entity*>(entity)); }

    int32_t Type = 0;
    int32_t Variant = 0;
    int32_t SpawnerType = 0;
    int32_t SpawnerVariant = 0;
    ZIRK::Math::Vector2 Position;
    ZIRK::Math::Vector2 Velocity;
    bool IsCharmed = false;
    bool IsFriendly = false;

private:
    EntityHandle m_entity;
};
