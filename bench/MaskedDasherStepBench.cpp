#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// The masked dasher's boss room at its busiest: two masks that look down their row for a clear way
// on every check (their target held in line, the longest walk), and their hearts bursting again
// and again. Beside the monster room's figure of MonsterStepBench.
class MaskedDasherRoom
{
public:
    MaskedDasherRoom() : m_headless(5)
    {
        m_hearts[0] = Add(98, 0, Vector2(520.0f, 200.0f));
        m_hearts[1] = Add(98, 1, Vector2(520.0f, 360.0f));
        m_masks[0] = Add(97, 0, Vector2(120.0f, 280.0f));
        m_masks[1] = Add(97, 0, Vector2(320.0f, 160.0f));
        m_headless.Get().Update();
    }
    MaskedDasherRoom(const MaskedDasherRoom&) = delete;
    MaskedDasherRoom& operator=(const MaskedDasherRoom&) = delete;

    // The target 190 along the first mask's row; the masks wandering, so each check walks the way.
    void Provoke()
    {
        if (Entity_Player* player = m_headless.Get().GetPlayer(0))
        {
            if (m_masks[0] != nullptr && m_masks[0]->Exists())
                player->Position = m_masks[0]->Position + Vector2(190.0f, 0.0f);
            player->Velocity = Vector2();
        }
        for (Entity_NPC* mask : m_masks)
        {
            if (mask != nullptr && mask->Exists())
                mask->I1 = 0;
        }
        for (Entity_NPC* heart : m_hearts)
        {
            if (heart != nullptr && heart->Exists() && heart->State == 4)
            {
                heart->State = 8;
                heart->StateFrame = 0;
            }
        }
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    Entity_NPC* Add(int32_t type, int32_t subtype, const Vector2& at)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_headless.Get().Spawn(type, 0, at, Vector2(), nullptr, subtype, Random()));
        if (npc != nullptr)
        {
            npc->ClearEntityFlags(EntityFlag::Appearing);
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
        }
        return npc;
    }

    HeadlessGame m_headless;
    Entity_NPC* m_masks[2] = {};
    Entity_NPC* m_hearts[2] = {};
};

// One logic step of the boss room; the room is built anew every 300 steps, outside the timing.
void BM_MaskedDasherRoomStep(benchmark::State& state)
{
    auto room = std::make_unique<MaskedDasherRoom>();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<MaskedDasherRoom>();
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
BENCHMARK(BM_MaskedDasherRoomStep)->Unit(benchmark::kMicrosecond);

} // namespace
