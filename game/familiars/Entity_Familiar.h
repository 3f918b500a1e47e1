#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A familiar: a helper that follows or orbits a player.
class Entity_Familiar : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool IsPlayerSide() const override { return true; }
    // The decoy keeps out of walls when pushed; the rock breaker breaks rocks; the bouncer
    // bounces harder off walls.
    bool StaysOutOfWallsWhenPushed() const override;
    bool BreaksRocksWhileMoving() const override;
    float BounceOffWall(float dot) override;
    bool StaysWithPlayers() const override { return true; }
    bool LeavesGibsOnDeath() const override { return false; }

    // Not built yet: the blue spiders a player's kills release; none is thrown and null is
    // returned.
    static Entity_Familiar* ThrowBlueSpider(Entity* player, const ZIRK::Math::Vector2& position,
                                            const ZIRK::Math::Vector2& target);
};
