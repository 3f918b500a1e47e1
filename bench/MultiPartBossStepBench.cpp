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

// A boss room of the multi-part bosses at their busiest: the door-framed boss's four doorway parts
// and its foot, which stomps at every chance, and a chained boss whose head tries a charge every
// frame. Beside the monster room's figure of MonsterStepBench.
class MultiPartBossRoom
{
public:
    MultiPartBossRoom() : m_headless(5)
    {
        const Vector2 doorways[4] = {{80.0f, 280.0f}, {320.0f, 160.0f}, {560.0f, 280.0f}, {320.0f, 400.0f}};
        for (const Vector2& at : doorways)
            Add(45, 0, at);
        Add(45, 0, Vector2(320.0f, 280.0f));
        m_head = Add(28, 0, Vector2(160.0f, 200.0f));
        // Every part sets itself up before the timing starts.
        m_headless.Get().Update();
        m_headless.Get().Update();
        for (Entity* entity : m_headless.Get().GetRoom()->GetEntities()->GetUpdateList())
        {
            auto* npc = dynamic_cast<Entity_NPC*>(entity);
            if (npc != nullptr && npc->Type == 45 && npc->Variant == 10)
                m_foot = npc;
        }
    }
    MultiPartBossRoom(const MultiPartBossRoom&) = delete;
    MultiPartBossRoom& operator=(const MultiPartBossRoom&) = delete;

    // The attacks held at their busiest: no cooldown on the foot, the head past its rest.
    void Provoke()
    {
        if (m_foot != nullptr && m_foot->Exists())
            m_foot->ProjectileCooldown = 0;
        if (m_head != nullptr && m_head->Exists() && m_head->State == 4)
            m_head->StateFrame = 51;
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
    Entity_NPC* m_foot = nullptr;
    Entity_NPC* m_head = nullptr;
};

// One logic step of the boss room; the room is built anew every 300 steps, outside the timing.
void BM_MultiPartBossRoomStep(benchmark::State& state)
{
    auto room = std::make_unique<MultiPartBossRoom>();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<MultiPartBossRoom>();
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
BENCHMARK(BM_MultiPartBossRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
