#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A thrown or swung knife of a player.
class Entity_Knife : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    // The knife a player holds (subtype 0) follows the player.
    bool StaysWithPlayers() const override { return SubType == 0; }
};
