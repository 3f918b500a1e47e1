#pragma once

#include <cstdint>
#include <vector>

#include "Math/Random.h"
#include "PlayWorld.h"
#include "SoundRecordingHost.h"
#include "app/GameRunHost.h"
#include "core/Run.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"

// The routine world's room inside the whole program, for tests that drive the program around it:
// the play world's room of 15 by 9 cells with its one player, the global generator seeded, and a
// record of the sounds the run plays.
class GameRoutineWorld
{
public:
    using PlayedSound = ::PlayedSound;

    explicit GameRoutineWorld(uint32_t seed = 1)
    {
        SeedRandom(seed);
        // A room seen before rolls no champions, so that only the routines act.
        m_play.Descriptor.VisitedCount = 2;
        m_recorder.Played = &Sounds;
        Run::Install(&m_recorder);
    }
    // The game's own host again, which outlives every world.
    ~GameRoutineWorld()
    {
        static GameRunHost gameHost;
        Run::Install(&gameHost);
    }
    GameRoutineWorld(const GameRoutineWorld&) = delete;
    GameRoutineWorld& operator=(const GameRoutineWorld&) = delete;

    Game& GetGame() { return m_play.GetGame(); }
    Room& GetRoom() { return m_play.GetRoom(); }
    const RoomGrid& Grid() { return GetRoom().GetGrid(); }
    EntityList& List() { return *GetRoom().GetEntities(); }
    Entity_Player& Player() { return m_play.Player; }
    RoomDescriptor& Descriptor() { return m_play.Descriptor; }

    Entity_NPC* SpawnNpc(int32_t type, int32_t variant, ZIRK::Math::Vector2 position, int32_t subtype = 0,
                         Entity* spawner = nullptr)
    {
        return dynamic_cast<Entity_NPC*>(
            GetGame().Spawn(type, variant, position, ZIRK::Math::Vector2(), spawner, subtype, ++m_spawnSeed));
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
            GetGame().Update();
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
    PlayWorld m_play;
    SoundRecordingHost m_recorder;
    uint32_t m_spawnSeed = 5000;
};
