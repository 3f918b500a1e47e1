#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A player's shot.
class Entity_Tear : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;

    float Height = 0.0f;
    float FallingSpeed = 0.0f;
};
