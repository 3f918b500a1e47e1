#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/Random.h"
#include "ai/bosses/WallBoss.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// The wall boss's second form at its busiest: one volley pattern (2 to 27) fired again and again,
// its rings filling the room. Beside the monster room's figure of MonsterStepBench.
class WallBossRoom
{
public:
    explicit WallBossRoom(int32_t pattern) : m_headless(7), m_pattern(pattern)
    {
        m_body = dynamic_cast<Entity_NPC*>(
            m_headless.Get().Spawn(275, 0, Vector2(320.0f, 260.0f), Vector2(), nullptr, 0, Random()));
        if (m_body != nullptr)
        {
            m_body->ClearEntityFlags(EntityFlag::Appearing);
            m_body->HitPoints = m_body->MaxHitPoints = 1.0e6f;
        }
        m_headless.Get().Update();
    }
    WallBossRoom(const WallBossRoom&) = delete;
    WallBossRoom& operator=(const WallBossRoom&) = delete;

    // Back into the pattern as soon as the last run of it ends.
    void Provoke()
    {
        if (m_body == nullptr || !m_body->Exists() || m_body->State == 9)
            return;
        m_body->State = 9;
        m_body->StateFrame = 0;
        WallBoss::SetStep(*m_body, m_pattern);
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    int32_t m_pattern;
    Entity_NPC* m_body = nullptr;
};

// One logic step of the room per iteration; the room is built anew every 300 steps, outside the
// timing.
void BM_WallBossVolleyStep(benchmark::State& state)
{
    const auto pattern = static_cast<int32_t>(state.range(0));
    auto room = std::make_unique<WallBossRoom>(pattern);
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<WallBossRoom>(pattern);
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        room->Provoke();
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WallBossVolleyStep)->DenseRange(2, 27)->Unit(benchmark::kMicrosecond);

} // namespace
