#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// How the boss is held at its busiest: its state, the third phase with an attack just begun, and
// its pattern.
struct Busiest
{
    int32_t Type;
    int32_t Variant;
    int32_t State;
    int32_t Pattern;
};

// A headless game over the bundled content whose 15 x 9 room holds one boss, kept in its
// busiest attack: the waves of the phased beam boss, or its sweep of falling beams.
class BossRoom
{
public:
    explicit BossRoom(const Busiest& busiest) : m_headless(5), m_busiest(busiest)
    {
        m_boss = dynamic_cast<Entity_NPC*>(
            m_headless.Get().Spawn(busiest.Type, busiest.Variant, Vector2(320.0f, 240.0f), Vector2(), nullptr, 0, 77));
        if (m_boss != nullptr)
            m_boss->ClearEntityFlags(EntityFlag::Appearing);
        m_headless.Get().Update();
        Rearm();
    }
    BossRoom(const BossRoom&) = delete;
    BossRoom& operator=(const BossRoom&) = delete;

    // Starts the attack again once the boss has left it.
    void Rearm()
    {
        if (m_boss == nullptr || m_boss->State == m_busiest.State)
            return;
        m_boss->HitPoints = m_boss->MaxHitPoints * 0.3f;
        m_boss->State = m_busiest.State;
        m_boss->I1 = m_busiest.Pattern;
        m_boss->I2 = 2;
        m_boss->Visible = true;
    }

    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    Busiest m_busiest;
    Entity_NPC* m_boss = nullptr;
};

// One logic step of the boss room; the room is rebuilt now and then, outside the timing, so
// that the shots it fires do not fill it.
void StepBossRoom(benchmark::State& state, const Busiest& busiest)
{
    auto room = std::make_unique<BossRoom>(busiest);
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<BossRoom>(busiest);
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        room->Rearm();
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Pattern 25: eight waves of two rings of ten curving shots each.
void BM_BossRoomStepRingWaves(benchmark::State& state)
{
    StepBossRoom(state, {102, 0, 8, 25});
}
BENCHMARK(BM_BossRoomStepRingWaves)->Unit(benchmark::kMicrosecond);

// The invisible sweep: a line of up to twenty falling beams every eight steps.
void BM_BossRoomStepBeamSweep(benchmark::State& state)
{
    StepBossRoom(state, {102, 0, 9, 1000});
}
BENCHMARK(BM_BossRoomStepBeamSweep)->Unit(benchmark::kMicrosecond);

} // namespace
