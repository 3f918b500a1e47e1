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

// A boss room of the later walking and wall bosses at their busiest: the head thrower throwing its
// head again and again, the teleporting bomber spitting chasers, and the face on the top wall
// vomiting shots. Beside the monster room's figure of MonsterStepBench.
class LaterBossRoom
{
public:
    LaterBossRoom() : m_headless(7)
    {
        m_thrower = Add(405, 0, 1, Vector2(160.0f, 300.0f));
        m_bomber = Add(404, 0, 0, Vector2(480.0f, 300.0f));
        m_face = Add(266, 0, 0, Vector2(320.0f, 160.0f));
        m_headless.Get().Update();
        m_headless.Get().Update();
    }
    LaterBossRoom(const LaterBossRoom&) = delete;
    LaterBossRoom& operator=(const LaterBossRoom&) = delete;

    // Each boss back in its busiest attack as soon as the last one ends.
    void Provoke()
    {
        Hold(m_thrower, 4, 13);
        Hold(m_bomber, 3, 8);
        if (m_face != nullptr && m_face->Exists() && m_face->State == 3)
        {
            m_face->State = 10;
            m_face->StateFrame = 0;
            m_face->I1 = 0;
            m_face->GetSprite().Play("Puke", true);
        }
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    static void Hold(Entity_NPC* npc, int32_t resting, int32_t busiest)
    {
        if (npc != nullptr && npc->Exists() && npc->State == resting)
        {
            npc->State = busiest;
            npc->StateFrame = 0;
        }
    }

    Entity_NPC* Add(int32_t type, int32_t variant, int32_t subtype, const Vector2& at)
    {
        auto* npc =
            dynamic_cast<Entity_NPC*>(m_headless.Get().Spawn(type, variant, at, Vector2(), nullptr, subtype, Random()));
        if (npc != nullptr)
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        }
        return npc;
    }

    HeadlessGame m_headless;
    Entity_NPC* m_thrower = nullptr;
    Entity_NPC* m_bomber = nullptr;
    Entity_NPC* m_face = nullptr;
};

// One logic step of the boss room; the room is built anew every 300 steps, outside the timing.
void BM_LaterWallBossRoomStep(benchmark::State& state)
{
    auto room = std::make_unique<LaterBossRoom>();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<LaterBossRoom>();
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
BENCHMARK(BM_LaterWallBossRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
