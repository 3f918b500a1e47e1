#pragma once

#include <cstdint>

#include "FloorWorld.h"
#include "entity/EntityList.h"

// The bundled content and an empty room on the floors' own fixture, with no player in it: the
// entity tests' bare game without the program around it.
class EntityFloorWorld
{
public:
    EntityFloorWorld() : m_floor(FloorWorld::Start::EmptyRoom) {}
    EntityFloorWorld(const EntityFloorWorld&) = delete;
    EntityFloorWorld& operator=(const EntityFloorWorld&) = delete;

    // The run around the room: its spawns, players, clock and debug room.
    FloorWorld& GetFloor() { return m_floor; }
    EntityList& List() { return *m_floor.GetRoom().GetEntities(); }
    EntityConfig& Config() { return m_floor.Config(); }

    Entity* Spawn(int32_t type, int32_t variant = 0, ZIRK::Math::Vector2 position = {}, Entity* spawner = nullptr,
                  int32_t subtype = 0)
    {
        return m_floor.Spawn(type, variant, position, ZIRK::Math::Vector2(), spawner, subtype, ++m_seed);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_floor.Update();
    }

private:
    FloorWorld m_floor;
    uint32_t m_seed = 1000;
};
