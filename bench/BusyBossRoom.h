#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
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
};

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
        if (m_boss == nullptr || !m_boss->Exists() || m_boss->State == m_kind.State)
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

// One logic step of the boss's room per iteration; the room is rebuilt every 300 steps, outside
// the timing, so that what the boss spawned does not pile up.
inline void RunBusyBossRoomSteps(benchmark::State& state, const BusyBoss& kind)
{
    auto room = std::make_unique<BusyBossRoom>(kind);
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<BusyBossRoom>(kind);
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        room->KeepBusy();
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.SetLabel("type " + std::to_string(kind.Type) + "." + std::to_string(kind.Variant) + "." +
                   std::to_string(kind.SubType));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
