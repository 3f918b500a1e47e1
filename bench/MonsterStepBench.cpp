#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Kinds of the first monster families that stay in the room on their own (no invulnerable
// turrets, no orbiters without a parent).
constexpr int32_t kKinds[][2] = {
    {10, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {18, 0}, {22, 0}, {24, 0}, {25, 0},
    {26, 0}, {27, 0}, {30, 0}, {32, 0}, {40, 0}, {41, 0}, {61, 0}, {77, 0}, {80, 0}, {210, 0},
};
// The cell hoppers (the fallen shade hopper waits for a parent, so it is left out).
constexpr int32_t kHopperKinds[][2] = {
    {29, 0}, {29, 1}, {34, 0}, {54, 0}, {86, 0}, {246, 0}, {305, 0},
};
// The last walkers, swingers, hoverers, fly swarms, weavers and layered blobs, with the
// splitting wanderers and bouncing floaters.
constexpr int32_t kLateKinds[][2] = {
    {57, 0},  {90, 0},  {99, 0},  {223, 0}, {91, 0},  {229, 0}, {230, 0}, {253, 0}, {231, 1}, {232, 0},
    {234, 0}, {226, 0}, {226, 2}, {227, 0}, {277, 0}, {222, 0}, {256, 0}, {281, 0}, {308, 0}, {310, 0},
};
// The walkers that jump and the lobbing walkers.
constexpr int32_t kJumperKinds[][2] = {
    {85, 0}, {94, 0}, {215, 0}, {250, 0}, {87, 0}, {88, 0}, {88, 1}, {88, 2},
};
// The axis movers, chargers, axis laser shooters and wall-bound monsters.
constexpr int32_t kAxisAndWallKinds[][2] = {
    {21, 0}, {23, 0}, {31, 0}, {55, 0}, {237, 0}, {243, 0}, {224, 0}, {225, 0}, {39, 0}, {39, 1},
    {39, 2}, {39, 3}, {49, 0}, {49, 1}, {53, 0}, {44, 0}, {240, 0}, {241, 0}, {242, 0}, {304, 0},
};
// The burrowers, teleporting chasers, burrowing shooters, tethered walkers, pit lurkers (they
// find no pit in this room and leave, as they do in any pitless room), monster spawners (their
// monsters join the room), mark teleporters and creep spreaders.
constexpr int32_t kDiggerKinds[][2] = {
    {56, 0},  {58, 0},  {58, 1},  {59, 0},  {38, 0},  {38, 1},  {38, 2},  {259, 0}, {244, 0}, {244, 1},
    {255, 0}, {276, 0}, {289, 0}, {228, 0}, {251, 0}, {311, 0}, {306, 0}, {307, 0}, {309, 0},
};
// The leapers and layers, the ceiling droppers and darting blobs, the sliders and pop-ups (the
// corded walker's body brings its head and cord along).
constexpr int32_t kDropperKinds[][2] = {
    {206, 0}, {206, 1}, {207, 0}, {207, 1}, {209, 0}, {221, 0}, {213, 0}, {287, 0}, {217, 0}, {217, 1},
    {217, 2}, {220, 0}, {220, 1}, {216, 0}, {219, 0}, {285, 0},
};
// The poop heaps, the slot prizes, the wall turret and its walkers.
constexpr int32_t kSlotFamilyKinds[][2] = {
    {245, 0}, {245, 1}, {293, 0}, {293, 1}, {293, 2}, {293, 3}, {294, 0}, {299, 0}, {299, 0}, {299, 0},
};
// The stationary heads and turning eyes, the winged laser floaters, the shelled head shooters and
// drifters, the dodger, cougher and guarded shooter, the bleeding sprayer and the axis hopper.
constexpr int32_t kShooterAndHeadKinds[][2] = {
    {42, 0},  {203, 0}, {235, 0}, {60, 0},  {60, 1},  {271, 0}, {272, 0}, {204, 0}, {247, 0},
    {212, 1}, {286, 0}, {258, 0}, {288, 0}, {300, 0}, {290, 0}, {303, 0},
};
constexpr int kMonsters = 100;

struct KindList
{
    const int32_t (*Kinds)[2];
    size_t Count;
};

// A headless game over the bundled content whose 15 x 9 room holds 100 monsters of those kinds.
class MonsterRoom
{
public:
    explicit MonsterRoom(KindList list) : m_headless(5)
    {
        RNG rng;
        rng.SetSeed(31, 35);
        for (int i = 0; i < kMonsters; ++i)
        {
            const int32_t* kind = list.Kinds[static_cast<size_t>(i) % list.Count];
            const Vector2 at(80.0f + static_cast<float>(rng.RandomInt(480)), 160.0f + static_cast<float>(rng.RandomInt(240)));
            if (Entity* npc = m_headless.Get().Spawn(kind[0], kind[1], at, Vector2(), nullptr, 0, rng.Next()))
                npc->ClearEntityFlags(EntityFlag::Appearing);
        }
    }
    MonsterRoom(const MonsterRoom&) = delete;
    MonsterRoom& operator=(const MonsterRoom&) = delete;

    Game& GetGame() { return m_headless.Get(); }
    // The slot-machine boss in the room, full of coins; null when refused.
    Entity_NPC* AddSlotMachineBoss()
    {
        auto* boss = dynamic_cast<Entity_NPC*>(m_headless.Get().Spawn(406, 0, Vector2(320.0f, 280.0f), Vector2(), nullptr, 0, 77));
        if (boss != nullptr)
            boss->I2 = 25;
        return boss;
    }

private:
    HeadlessGame m_headless;
};

// One logic step of the room, reported per monster; the room is refilled whenever the
// monsters thin out, outside the timing.
void StepMonsterRoom(benchmark::State& state, KindList list)
{
    auto room = std::make_unique<MonsterRoom>(list);
    room->GetGame().Update();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<MonsterRoom>(list);
            room->GetGame().Update();
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        AllocationCounter::Start();
        room->GetGame().Update();
        allocations += AllocationCounter::Stop();
    }
    state.SetItemsProcessed(state.iterations() * kMonsters);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
void BM_MonsterStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kKinds, sizeof(kKinds) / sizeof(kKinds[0])});
}
BENCHMARK(BM_MonsterStep)->Unit(benchmark::kMicrosecond);

void BM_CellHopperStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kHopperKinds, sizeof(kHopperKinds) / sizeof(kHopperKinds[0])});
}
BENCHMARK(BM_CellHopperStep)->Unit(benchmark::kMicrosecond);

void BM_MonsterStepLateFamilies(benchmark::State& state)
{
    StepMonsterRoom(state, {kLateKinds, sizeof(kLateKinds) / sizeof(kLateKinds[0])});
}
BENCHMARK(BM_MonsterStepLateFamilies)->Unit(benchmark::kMicrosecond);

void BM_JumperAndLobberStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kJumperKinds, sizeof(kJumperKinds) / sizeof(kJumperKinds[0])});
}
BENCHMARK(BM_JumperAndLobberStep)->Unit(benchmark::kMicrosecond);

void BM_AxisAndWallMonsterStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kAxisAndWallKinds, sizeof(kAxisAndWallKinds) / sizeof(kAxisAndWallKinds[0])});
}
BENCHMARK(BM_AxisAndWallMonsterStep)->Unit(benchmark::kMicrosecond);

void BM_DiggerStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kDiggerKinds, sizeof(kDiggerKinds) / sizeof(kDiggerKinds[0])});
}
BENCHMARK(BM_DiggerStep)->Unit(benchmark::kMicrosecond);

void BM_LeaperDropperAndPopUpStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kDropperKinds, sizeof(kDropperKinds) / sizeof(kDropperKinds[0])});
}
BENCHMARK(BM_LeaperDropperAndPopUpStep)->Unit(benchmark::kMicrosecond);
void BM_SlotFamilyStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kSlotFamilyKinds, sizeof(kSlotFamilyKinds) / sizeof(kSlotFamilyKinds[0])});
}
BENCHMARK(BM_SlotFamilyStep)->Unit(benchmark::kMicrosecond);

// The slot family's room with the boss kept in its long spin, firing its spiral and flinging the
// player, among the 100 monsters; reported per monster like the others.
void BM_SlotMachineBossSpinningStep(benchmark::State& state)
{
    const KindList list{kSlotFamilyKinds, sizeof(kSlotFamilyKinds) / sizeof(kSlotFamilyKinds[0])};
    auto room = std::make_unique<MonsterRoom>(list);
    Entity_NPC* boss = room->AddSlotMachineBoss();
    room->GetGame().Update();
    int stepsInRoom = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300 || boss == nullptr)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<MonsterRoom>(list);
            boss = room->AddSlotMachineBoss();
            room->GetGame().Update();
            stepsInRoom = 0;
            state.ResumeTiming();
        }
        if (boss != nullptr && boss->State != 0)
        {
            boss->State = 510;
            boss->I1 = 1;
        }
        room->GetGame().Update();
    }
    state.SetItemsProcessed(state.iterations() * (kMonsters + 1));
}
BENCHMARK(BM_SlotMachineBossSpinningStep)->Unit(benchmark::kMicrosecond);
void BM_ShooterAndHeadStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kShooterAndHeadKinds, sizeof(kShooterAndHeadKinds) / sizeof(kShooterAndHeadKinds[0])});
}
BENCHMARK(BM_ShooterAndHeadStep)->Unit(benchmark::kMicrosecond);
// The roaming hearts and the bodies bound to them, half of each.
constexpr int32_t kBoundHeartKinds[][2] = {{92, 0}, {93, 0}};
void BM_BoundHeartStep(benchmark::State& state)
{
    StepMonsterRoom(state, {kBoundHeartKinds, sizeof(kBoundHeartKinds) / sizeof(kBoundHeartKinds[0])});
}
BENCHMARK(BM_BoundHeartStep)->Unit(benchmark::kMicrosecond);

} // namespace
