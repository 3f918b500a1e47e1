#pragma once

#include "entity/Entity.h"

// A plain entity that only moves, slows down and labels itself; served by the dummy pool.
class Entity_Dummy : public Entity
{
public:
    void Update() override;
    // Draws the entity, then labels it with its type and variant.
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool HandleCollision(Entity* other, bool first) override;
};
