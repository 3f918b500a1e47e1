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

// How the boss is held at its busiest: its state and the step of it (I1).
struct Busiest
{
    int32_t Type;
    int32_t Variant;
    int32_t State;
    int32_t Step;
};

// A headless game over the bundled content whose 15 x 9 room holds one boss, kept in its
// busiest attack: the moody blob's spin shots, or the ring burrower's turning rings.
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
        if (m_boss == nullptr || (m_boss->State == m_busiest.State && m_boss->I1 != 0))
            return;
        m_boss->HitPoints = m_boss->MaxHitPoints * 0.3f;
        m_boss->State = m_busiest.State;
        m_boss->I1 = m_busiest.Step;
        m_boss->I2 = 0;
        m_boss->StateFrame = 0;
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

// The moody blob spinning and shooting: its health bands all answered (I1 bytes 0 and 1), at a
// third of its health, wanting the most shots.
void BM_LaterBossRoomStepSpinShots(benchmark::State& state)
{
    StepBossRoom(state, {402, 0, 10, 49 | (9 << 8)});
}
BENCHMARK(BM_LaterBossRoomStepSpinShots)->Unit(benchmark::kMicrosecond);

// The ring burrower's first series of turning rings.
void BM_LaterBossRoomStepRings(benchmark::State& state)
{
    StepBossRoom(state, {401, 0, 9, 1});
}
BENCHMARK(BM_LaterBossRoomStepRings)->Unit(benchmark::kMicrosecond);

} // namespace
