#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A familiar: a helper that follows or orbits a player.
class Entity_Familiar : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    bool LeavesGibsOnDeath() const override { return false; }
};
