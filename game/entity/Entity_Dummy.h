#pragma once

#include "entity/Entity.h"

// A plain entity that only moves, slows down and labels itself; served by the dummy pool.
class Entity_Dummy : public Entity
{
public:
    void Update() override;
    bool HandleCollision(Entity* other, bool first) override;
};
