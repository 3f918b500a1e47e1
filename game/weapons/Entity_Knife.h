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
    // Whether the knife is out on a throw. Hides Entity::IsFlying, which asks the grid
    // collision: a knife's flight is its throw. Not built yet: knives are never thrown, so
    // only SetFlying changes the answer.
    bool IsFlying() const { return m_flying; }
    void SetFlying(bool flying) { m_flying = flying; }

private:
    bool m_flying = false;
};
