#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"

// A boss held in its busiest attack: the state it is put back into whenever it leaves it, the
// frame of that state it starts from, and the phase (I1) it is held in; without a phase its
// attack counter (I2) starts again instead.
struct BusyBoss
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    int32_t State;
    int32_t StateFrame;
    const char* Animation;
    int32_t Step = -1;
    // Where the state alone does not hold the boss in its attack: called every step instead of the
    // hold above, it puts the boss back its own way once it has left.
    void (*Rearm)(Entity_NPC& boss, const BusyBoss& kind) = nullptr;
};

// A boss that lives through any benchmark: out of its appear sequence, its health out of reach.
inline Entity_NPC* AddSturdyBoss(Game& game, int32_t type, int32_t variant, int32_t subtype, const ZIRK::Math::Vector2& at)
{
    auto* npc = dynamic_cast<Entity_NPC*>(game.Spawn(type, variant, at, ZIRK::Math::Vector2(), nullptr, subtype, Random()));
    if (npc != nullptr)
    {
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
    return npc;
}

// A headless game over the bundled content whose 15 x 9 room holds the boss alone.
class BusyBossRoom
{
public:
    explicit BusyBossRoom(const BusyBoss& kind) : m_headless(7), m_kind(kind)
    {
        m_boss = dynamic_cast<Entity_NPC*>(m_headless.Get().Spawn(kind.Type, kind.Variant, ZIRK::Math::Vector2(320.0f, 200.0f),
                                                                  ZIRK::Math::Vector2(), nullptr, kind.SubType, 77));
        if (m_boss != nullptr)
            m_boss->ClearEntityFlags(EntityFlag::Appearing);
        m_headless.Get().Update();
    }
    BusyBossRoom(const BusyBossRoom&) = delete;
    BusyBossRoom& operator=(const BusyBossRoom&) = delete;

    // Puts the boss back into its attack once it has left it.
    void KeepBusy()
    {
        if (m_boss == nullptr || !m_boss->Exists())
            return;
        if (m_kind.Rearm != nullptr)
        {
            m_kind.Rearm(*m_boss, m_kind);
            return;
        }
        if (m_boss->State == m_kind.State)
            return;
        m_boss->State = m_kind.State;
        m_boss->StateFrame = m_kind.StateFrame;
        if (m_kind.Step >= 0)
            m_boss->I1 = m_kind.Step;
        else
            m_boss->I2 = 0;
        m_boss->GetSprite().Play(m_kind.Animation, true);
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    BusyBoss m_kind;
    Entity_NPC* m_boss = nullptr;
};

// One logic step of a busy room per iteration, what it allocates counted; the room (a Room built
// from args, with KeepBusy and GetGame) is rebuilt every 300 steps, outside the timing, so that
// what its bosses spawned does not pile up.
template <typename Room, typename... Args>
void RunBusyRoomSteps(benchmark::State& state, const Args&... args)
{
    auto room = std::make_unique<Room>(args...);
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<Room>(args...);
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        room->KeepBusy();
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// The room of one boss held in its busiest attack.
inline void RunBusyBossRoomSteps(benchmark::State& state, const BusyBoss& kind)
{
    RunBusyRoomSteps<BusyBossRoom>(state, kind);
    state.SetLabel("type " + std::to_string(kind.Type) + "." + std::to_string(kind.Variant) + "." +
                   std::to_string(kind.SubType));
}
