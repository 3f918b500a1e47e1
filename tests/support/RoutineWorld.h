#pragma once

#include <cstdint>
#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "entity/EntityList.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"

// The centre of a cell of the routine world's room of 15 by 9 cells.
inline ZIRK::Math::Vector2 CellCentre(int column, int row)
{
    return ZIRK::Math::Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}

// A headless room for the monster routines: the floor world's room of 15 by 9 cells with its one
// player (moved where a test wants it), the global generator seeded, and a record of the sounds
// the run plays. Spawned entities are read back from the room's list.
class RoutineWorld
{
public:
    using PlayedSound = ::PlayedSound;

    explicit RoutineWorld(uint32_t seed = 1)
    {
        SeedRandom(seed);
        // A room seen before rolls no champions, so that only the routines act.
        m_floor.Descriptor.VisitedCount = 2;
        m_floor.Played = &Sounds;
    }
    RoutineWorld(const RoutineWorld&) = delete;
    RoutineWorld& operator=(const RoutineWorld&) = delete;

    // The run around the room: its spawns, difficulty, challenge, floor and transitions.
    FloorWorld& GetFloor() { return m_floor; }
    Room& GetRoom() { return m_floor.GetRoom(); }
    const RoomGrid& Grid() { return GetRoom().GetGrid(); }
    EntityList& List() { return *GetRoom().GetEntities(); }
    Entity_Player& Player() { return m_floor.Player; }
    RoomDescriptor& Descriptor() { return m_floor.Descriptor; }

    Entity_NPC* SpawnNpc(int32_t type, int32_t variant, ZIRK::Math::Vector2 position, int32_t subtype = 0,
                         Entity* spawner = nullptr)
    {
        return Entity_NPC::From(
            m_floor.Spawn(type, variant, position, ZIRK::Math::Vector2(), spawner, subtype, ++m_spawnSeed));
    }
    // An NPC past its appear sequence, its set-up frame run.
    Entity_NPC* SpawnAwake(int32_t type, int32_t variant, ZIRK::Math::Vector2 position, int32_t subtype = 0)
    {
        Entity_NPC* npc = SpawnNpc(type, variant, position, subtype);
        if (npc != nullptr)
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->Update();
        }
        return npc;
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_floor.Update();
    }
    // The live entities of a type (and variant, -1 any) in the room.
    std::vector<Entity*> Living(int32_t type, int32_t variant = -1)
    {
        std::vector<Entity*> found;
        for (Entity* entity : List().GetRoomList())
        {
            if (entity->Exists() && !entity->IsDead() && entity->Type == type &&
                (variant < 0 || entity->Variant == variant))
                found.push_back(entity);
        }
        return found;
    }
    size_t CountSounds(int32_t id) const
    {
        size_t count = 0;
        for (const PlayedSound& sound : Sounds)
            count += sound.Id == id ? 1u : 0u;
        return count;
    }

    std::vector<PlayedSound> Sounds;

private:
    FloorWorld m_floor;
    uint32_t m_spawnSeed = 5000;
};
