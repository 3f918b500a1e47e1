#pragma once

#include <cstdint>
#include <vector>

#include "Math/Random.h"
#include "PlayWorld.h"
#include "SoundRecordingHost.h"
#include "app/GameRunHost.h"
#include "core/Run.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"

// The routine world's room inside the whole program, for tests that drive the program around it:
// the play world's room of 15 by 9 cells with its one player, the global generator seeded, and a
// record of the sounds the run plays.
class GameRoutineWorld
{
public:
    explicit GameRoutineWorld(uint32_t seed = 1)
    {
        SeedRandom(seed);
        // A room seen before rolls no champions, so that only the routines act.
        m_play.Descriptor.VisitedCount = 2;
        m_recorder.Played = &m_sounds;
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
    Entity_Player& Player() { return m_play.Player; }
    RoomDescriptor& Descriptor() { return m_play.Descriptor; }
    std::vector<PlayedSound>& Sounds() { return m_sounds; }

    // An NPC past its appear sequence, its set-up frame run.
    Entity_NPC* SpawnAwake(int32_t type, int32_t variant, ZIRK::Math::Vector2 position, int32_t subtype = 0)
    {
        Entity_NPC* npc = Entity_NPC::From(
            GetGame().Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, subtype, ++m_spawnSeed));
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

private:
    std::vector<PlayedSound> m_sounds;
    PlayWorld m_play;
    SoundRecordingHost m_recorder;
    uint32_t m_spawnSeed = 5000;
};
