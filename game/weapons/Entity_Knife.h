#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A thrown or swung knife of a player.
class Entity_Knife : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
};
