#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace peeling_rolling_bench {

using ZIRK::Math::Vector2;

// A boss held in its busiest attack: the state it is put back into whenever it leaves it, and
// the frame of that state it starts from.
struct BusyBoss
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    int32_t State;
    int32_t StateFrame;
    const char* Animation;
};

constexpr BusyBoss kBusyBosses[] = {
    // The skinned warden's zig-zag stream with its guards circling; the rolling lump's lobbed fan;
    // the swarm mother's stream of rings.
    {260, 0, 2, 8, 0, "SpitNoSkin"},
    {265, 0, 0, 9, 0, "Puking"},
    {273, 0, 0, 10, 0, "Swarm2Loop"},
};

// A headless game over the bundled content whose 15 x 9 room holds the boss alone.
class BossRoom
{
public:
    explicit BossRoom(const BusyBoss& kind) : m_headless(7), m_kind(kind)
    {
        m_boss = dynamic_cast<Entity_NPC*>(
            m_headless.Get().Spawn(kind.Type, kind.Variant, Vector2(320.0f, 200.0f), Vector2(), nullptr, kind.SubType, 77));
        if (m_boss != nullptr)
            m_boss->ClearEntityFlags(EntityFlag::Appearing);
        m_headless.Get().Update();
    }
    BossRoom(const BossRoom&) = delete;
    BossRoom& operator=(const BossRoom&) = delete;

    // Puts the boss back into its attack once it has left it.
    void KeepBusy()
    {
        if (m_boss == nullptr || !m_boss->Exists() || m_boss->State == m_kind.State)
            return;
        m_boss->State = m_kind.State;
        m_boss->StateFrame = m_kind.StateFrame;
        m_boss->I2 = 0;
        m_boss->GetSprite().Play(m_kind.Animation, true);
    }
    Game& GetGame() { return m_headless.Get(); }

private:
    HeadlessGame m_headless;
    BusyBoss m_kind;
    Entity_NPC* m_boss = nullptr;
};

// One logic step of the boss room; the room is rebuilt every 300 steps, outside the timing, so
// that what the boss spawned does not pile up.
void BM_PeelingRollingBossRoomStep(benchmark::State& state)
{
    const BusyBoss& kind = kBusyBosses[state.range(0)];
    auto room = std::make_unique<BossRoom>(kind);
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<BossRoom>(kind);
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        room->KeepBusy();
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.SetLabel("type " + std::to_string(kind.Type) + "." + std::to_string(kind.Variant));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PeelingRollingBossRoomStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace peeling_rolling_bench
