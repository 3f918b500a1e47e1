#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A pickup: something a player collects or buys.
class Entity_Pickup : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool LeavesBloodSplat() const override { return false; }

    // Non-zero for a shop item.
    int32_t Price = 0;
    // Frames until it disappears; negative for never.
    int32_t Timeout = -1;
};
