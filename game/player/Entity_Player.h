#pragma once

#include "entity/Entity.h"

// A player character. Players come from the PlayerManager, never from an entity pool.
class Entity_Player : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;

    bool ControlsEnabled = true;
};
