#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "entity/EntityConfig.h"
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
// Kinds of the burrowers, teleporting chasers, burrowing shooters, tethered walkers and pit
// lurkers (the lurkers find no pit in this room and leave, as they do in any pitless room).
constexpr int32_t kDiggerKinds[][2] = {
    {56, 0},  {58, 0},  {58, 1},  {59, 0},  {38, 0},  {38, 1},  {38, 2},  {259, 0}, {244, 0},
    {244, 1}, {255, 0}, {276, 0}, {289, 0}, {228, 0}, {251, 0}, {311, 0},
};
constexpr int kMonsters = 100;

struct KindList
{
    const int32_t (*Kinds)[2];
    size_t Count;
};
constexpr KindList kFirstFamilies{kKinds, sizeof(kKinds) / sizeof(kKinds[0])};
constexpr KindList kDiggers{kDiggerKinds, sizeof(kDiggerKinds) / sizeof(kDiggerKinds[0])};

// A headless game over the bundled content whose 15 x 9 room holds 100 monsters of those kinds.
class MonsterRoom
{
public:
    explicit MonsterRoom(const KindList& kinds)
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        m_game->Load();
        g_Game = m_game.get();
        m_game->GetRoom()->SetGridSize(15, 9);
        SeedRandom(5);
        RNG rng;
        rng.SetSeed(31, 35);
        for (int i = 0; i < kMonsters; ++i)
        {
            const int32_t* kind = kinds.Kinds[static_cast<size_t>(i) % kinds.Count];
            const Vector2 at(80.0f + static_cast<float>(rng.RandomInt(480)), 160.0f + static_cast<float>(rng.RandomInt(240)));
            if (Entity* npc = m_game->Spawn(kind[0], kind[1], at, Vector2(), nullptr, 0, rng.Next()))
                npc->ClearEntityFlags(EntityFlag::Appearing);
        }
    }
    ~MonsterRoom()
    {
        g_Game = nullptr;
        m_game.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    MonsterRoom(const MonsterRoom&) = delete;
    MonsterRoom& operator=(const MonsterRoom&) = delete;

    Game& GetGame() { return *m_game; }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
};

// One logic step of the room, reported per monster; the room is refilled whenever the
// monsters thin out, outside the timing.
void StepMonsterRoom(benchmark::State& state, const KindList& kinds)
{
    auto room = std::make_unique<MonsterRoom>(kinds);
    room->GetGame().Update();
    int stepsInRoom = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++stepsInRoom > 300)
        {
            state.PauseTiming();
            room.reset();
            room = std::make_unique<MonsterRoom>(kinds);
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
    StepMonsterRoom(state, kFirstFamilies);
}
BENCHMARK(BM_MonsterStep)->Unit(benchmark::kMicrosecond);

void BM_DiggerStep(benchmark::State& state)
{
    StepMonsterRoom(state, kDiggers);
}
BENCHMARK(BM_DiggerStep)->Unit(benchmark::kMicrosecond);

} // namespace
