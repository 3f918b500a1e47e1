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

// A boss room of the beating heart at its busiest attack (five shots every fourth frame, held
// there), with a burrowing worm leaping and a necked brute whose neck is laid out every frame.
// Beside the monster room's figure of MonsterStepBench.
class HeartRoom
{
public:
    HeartRoom() : m_headless(5)
    {
        m_heart = Add(78, 0, Vector2(320.0f, 160.0f));
        Add(62, 0, Vector2(160.0f, 300.0f));
        Add(79, 0, Vector2(480.0f, 300.0f));
        // Every boss sets itself up before the timing starts.
        m_headless.Get().Update();
        m_headless.Get().Update();
    }
    HeartRoom(const HeartRoom&) = delete;
    HeartRoom& operator=(const HeartRoom&) = delete;

    // The heart kept in its densest volley.
    void Provoke()
    {
        if (m_heart == nullptr || !m_heart->Exists())
            return;
        m_heart->State = 8;
        m_heart->V1.Y = 7.0f;
        if (m_heart->StateFrame >= 170)
            m_heart->StateFrame = 0;
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    Entity_NPC* Add(int32_t type, int32_t variant, const Vector2& at)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_headless.Get().Spawn(type, variant, at, Vector2(), nullptr, 0, Random()));
        if (npc != nullptr)
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        }
        return npc;
    }

    HeadlessGame m_headless;
    Entity_NPC* m_heart = nullptr;
};

// One logic step of the boss room; the room is built anew every 300 steps, outside the timing.
void BM_HeartRoomStep(benchmark::State& state)
{
    auto room = std::make_unique<HeartRoom>();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<HeartRoom>();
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
BENCHMARK(BM_HeartRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
