#pragma once

#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "entity/EntityList.h"
#include "weapons/Entity_Tear.h"

// A headless room of 15 by 9 cells with one player, where tears are spawned and stepped one by
// one: the game's frame counter is set by hand, so a tear's age is what the test says.
class TearWorld
{
public:
    TearWorld() { SeedRandom(7); }

    Entity_Tear* SpawnTear(int32_t variant, const ZIRK::Math::Vector2& position,
                           const ZIRK::Math::Vector2& velocity = {}, int32_t subtype = 0)
    {
        Entity* entity = World.Spawn(2, variant, position, velocity, nullptr, subtype, ++m_seed);
        return dynamic_cast<Entity_Tear*>(entity);
    }
    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position)
    {
        return World.Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, 0, ++m_seed);
    }
    // Runs the tear's update at the given age.
    void UpdateAt(Entity_Tear& tear, int32_t age)
    {
        World.SetFrameCount(tear.GetSpawnFrame() + age);
        tear.Update();
    }
    // The living entities of the room of a type and variant (-1 for any variant).
    std::vector<Entity*> Living(int32_t type, int32_t variant = -1)
    {
        std::vector<Entity*> found;
        for (Entity* entity : World.GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Exists() && entity->Type == type && (variant < 0 || entity->Variant == variant))
                found.push_back(entity);
        }
        return found;
    }
    // The collision pass of the room, which also files every entity into the cell spaces that
    // radius queries read.
    void RunCollisionPass() { World.GetRoom().GetEntities()->UpdateCollisions(); }
    void ClearEffects()
    {
        for (Entity* effect : Living(1000))
            effect->Remove();
    }

    FloorWorld World;

private:
    uint32_t m_seed = 500;
};
