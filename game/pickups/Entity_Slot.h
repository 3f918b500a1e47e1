#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A slot: a machine or beggar that takes coins.
class Entity_Slot : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
};
