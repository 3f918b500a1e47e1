/*
 * Measures what a frame costs with many walkers on one partly blocked grid: the NPCs' own path
 * search, a plain breadth-first search as the baseline, and an update of the whole entity list.
 * Each benchmark builds its own world, which sets the global game pointer and entity config, so
 * two worlds must not be alive at once. Fixed random seeds keep the blocked cells and the starting
 * cells the same from one world to the next.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "Math/RNG.h"
#include "app/Game.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kEntities = R"(<entities version="5">
    <entity id="11" collisionRadius="12" friction="0.8" baseHP="10" numGridCollisionPoints="12" />
    <entity id="1000" variant="15" collisionRadius="1" friction="1" gridCollision="none" />
</entities>)";

constexpr int kWidth = 28;
constexpr int kHeight = 16;

// A headless game whose room is a 28 x 16 grid with a fixed scatter of blocked cells.
class NpcBenchWorld
{
public:
    // The entity config is read and installed before the game is created, and the global game
    // pointer is set before the room is filled.
    NpcBenchWorld()
    {
        ContentXmlDocument document;
        document.Parse("npcbench.xml", kEntities, std::strlen(kEntities));
        m_config.Read(document, "npcbench.xml", false);
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        Room& room = *m_game->GetRoom();
        room.SetGridSize(kWidth, kHeight);
        RNG rng;
        rng.SetSeed(77, 35);
        // About 15 cells in 100 get path value 1000, which the plain search below treats as
        // blocked because it is at least 950; the rest get 0.
        for (int i = 0; i < kWidth * kHeight; ++i)
            room.SetGridPath(i, rng.RandomInt(100) < 15 ? 1000 : 0);
        // The scatter may have blocked the target cell, so it is freed afterwards.
        room.SetGridPath(Target(), 0);
    }
    // Undoes the constructor in reverse: the game is destroyed while its entity config is still
    // installed.
    ~NpcBenchWorld()
    {
        g_Game = nullptr;
        m_game.reset();
        SetEntityConfig(nullptr);
    }

    // One cell in from the right and bottom edges: 26 + 14 * 28 = 418, in column 26 and row 14.
    static int Target() { return (kWidth - 2) + (kHeight - 2) * kWidth; }
    Room& GetRoom() { return *m_game->GetRoom(); }
    Game& GetGame() { return *m_game; }

    // NPCs on free cells, appearing done.
    std::vector<Entity_NPC*> SpawnWalkers(int count)
    {
        std::vector<Entity_NPC*> walkers;
        RNG rng;
        rng.SetSeed(99, 35);
        // Draws cells until enough walkers stand, skipping blocked ones. A cell can be drawn
        // twice, so walkers may share one; 500 walkers on 448 cells must. A refused spawn ends the
        // loop, so the result can be shorter than asked.
        while (static_cast<int>(walkers.size()) < count)
        {
            const int cell = static_cast<int>(rng.RandomInt(kWidth * kHeight));
            if (GetRoom().GetGridPath(cell) != 0)
                continue;
            auto* npc = dynamic_cast<Entity_NPC*>(
                m_game->Spawn(11, 0, GetRoom().GetGridPosition(cell), Vector2(), nullptr, 0, ++m_seed));
            if (npc == nullptr)
                break;
            npc->ClearEntityFlags(EntityFlag::Appearing);
            walkers.push_back(npc);
        }
        return walkers;
    }

private:
    EntityConfig m_config;
    std::unique_ptr<Game> m_game;
    uint32_t m_seed = 1;
};

// 50 walkers search their way to one cell every frame; the worst frame is a counter.
void BM_PathFinding50Npcs(benchmark::State& state)
{
    NpcBenchWorld world;
    std::vector<Entity_NPC*> walkers = world.SpawnWalkers(50);
    const Vector2 target = world.GetRoom().GetGridPosition(NpcBenchWorld::Target());
    int32_t frame = 0;
    double worst = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        world.GetGame().SetFrameCount(++frame);
        for (Entity_NPC* npc : walkers)
        {
            npc->Friction = 1.0f;
            npc->Pathfinder.FindGridPath(target, 1.0f, 900, false);
            // The walkers are moved by hand, as the entity list is not updated here, so later
            // searches start from where the earlier ones led.
            npc->Position += npc->Velocity * npc->Friction;
        }
        const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // Keeps the slowest single iteration in microseconds, which the benchmark's average would
        // hide.
        worst = std::max(worst, elapsed);
    }
    state.counters["worst_frame_us"] = worst;
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PathFinding50Npcs)->Unit(benchmark::kMicrosecond);

// The same grid, searched by a plain breadth-first walk from each of the 50 cells per frame.
void BM_PlainBfs50Searches(benchmark::State& state)
{
    NpcBenchWorld world;
    std::vector<Entity_NPC*> walkers = world.SpawnWalkers(50);
    const Room& room = world.GetRoom();
    std::array<int, kWidth * kHeight> distance{};
    std::array<int, kWidth * kHeight> queue{};
    double worst = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (Entity_NPC* npc : walkers)
        {
            // A distance of -1 marks a cell not yet reached. A cell is queued only when its
            // distance is first set, so the queue never outgrows the 448 cells of the grid.
            distance.fill(-1);
            int head = 0;
            int tail = 0;
            const int from = room.GetGridIndex(npc->Position);
            distance[from] = 0;
            queue[tail++] = from;
            // Stops once the target has a distance; if it can't be reached, the queue runs dry and
            // the distance stays -1.
            while (head < tail && distance[NpcBenchWorld::Target()] < 0)
            {
                const int cell = queue[head++];
                const int x = cell % kWidth;
                const int y = cell / kWidth;
                // Neighbours beyond an edge become -1, so a row does not run into the next: cell
                // 27 has no right neighbour, although cell 28 exists.
                const int next[4] = {x > 0 ? cell - 1 : -1, y > 0 ? cell - kWidth : -1,
                                     x + 1 < kWidth ? cell + 1 : -1, y + 1 < kHeight ? cell + kWidth : -1};
                for (int n : next)
                {
                    if (n < 0 || distance[n] >= 0 || room.GetGridPath(n) >= 950)
                        continue;
                    distance[n] = distance[cell] + 1;
                    queue[tail++] = n;
                }
            }
            // Uses the result so that the compiler can't drop the search.
            benchmark::DoNotOptimize(distance[NpcBenchWorld::Target()]);
        }
        const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, elapsed);
    }
    state.counters["worst_frame_us"] = worst;
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PlainBfs50Searches)->Unit(benchmark::kMicrosecond);

// One logic step of 500 walkers with their routine, next to the 500-dummy step.
void BM_EntityListUpdate500Walkers(benchmark::State& state)
{
    NpcBenchWorld world;
    std::vector<Entity_NPC*> walkers = world.SpawnWalkers(500);
    EntityList& list = *world.GetRoom().GetEntities();
    int32_t frame = 0;
    for (auto _ : state)
    {
        world.GetGame().SetFrameCount(++frame);
        list.Update();
    }
    // Counts the walkers really spawned, which may be fewer than 500.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(walkers.size()));
}
BENCHMARK(BM_EntityListUpdate500Walkers)->Unit(benchmark::kMicrosecond);

} // namespace
