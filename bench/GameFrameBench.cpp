/*
 * Measures a crowded room twice: as a logic step without a window, and as a frame rendered
 * off-screen. Both benchmarks stand on BusyRun, which builds the game, installs it in the global
 * pointers and fills the room; its destructor undoes this, so only one run may be alive at a time.
 * The logic benchmark refills the crowd after each step with the clock paused, while the render
 * benchmark draws the same unstepped crowd again and again. Warm-up passes come before the
 * measured loop in both.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/WindowLayout.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;
using namespace ZIRK::Graphics;

constexpr int32_t kNpcType = 10;
constexpr int32_t kTearType = 2;
constexpr int32_t kEffectType = 1000;
constexpr int32_t kEffectVariant = 7;
constexpr int kNpcs = 500;
constexpr int kTears = 128;
constexpr int kEffects = 256;
constexpr int kShapeBig = 8;

// A run in the largest room, crowded with monsters, tears and effects, over the bundled
// entity records. What dies in a step is spawned again outside the measured part.
class BusyRun
{
public:
    BusyRun()
    {
        // Seeded before anything is spawned, so that the crowd's places and directions repeat from
        // run to run.
        SeedRandom(1);
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        m_manager = std::make_unique<::Manager>();
        g_Manager = m_manager.get();
        // Set again once the manager is constructed, so that these records are in force when the
        // game loads, whatever the manager set up.
        SetEntityConfig(&m_config);
        m_manager->EnterGameState();
        m_game = std::make_unique<Game>();
        g_Game = m_game.get();
        m_game->Load();
        m_layout.Type = 1;
        m_layout.Shape = kShapeBig;
        m_layout.Width = 26;
        m_layout.Height = 14;
        m_descriptor.Data = &m_layout;
        m_descriptor.SpawnSeed = 11;
        m_descriptor.DecorationSeed = 12;
        m_game->GetRoom()->Init(&m_layout, &m_descriptor);
        Refill();
    }
    ~BusyRun()
    {
        // Takedown runs against the order of construction: the game goes before the manager, and
        // each global is cleared before its object is destroyed, so no pointer to a dead object is
        // left behind.
        g_Game = nullptr;
        m_game.reset();
        g_Manager = nullptr;
        m_manager.reset();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;

    Game& GetGame() { return *m_game; }

    // Brings each kind back to its count; the effects the monsters make count too.
    void Refill()
    {
        SpawnUpTo(kNpcType, 0, kNpcs, 0.0f);
        SpawnUpTo(kTearType, 0, kTears, 6.0f);
        SpawnUpTo(kEffectType, kEffectVariant, kEffects, 0.0f);
        // SpawnUpTo only fills a shortage. With 300 effects alive it adds none, and this call
        // removes the last 44; monsters and tears above their count are left alone.
        RemoveBeyond(kEffectType, kEffects);
    }
    int Count(int32_t type) const
    {
        int count = 0;
        // The list may hold null entries and entities already removed; neither counts.
        for (Entity* entity : m_game->GetRoom()->GetEntities()->GetUpdateList())
            count += entity != nullptr && entity->Type == type && entity->Exists() ? 1 : 0;
        return count;
    }

private:
    // The shortage is worked out once, by type alone: with 490 of 500 monsters alive, ten are
    // spawned. The variant matters only for what is newly made.
    void SpawnUpTo(int32_t type, int32_t variant, int wanted, float speed)
    {
        for (int i = Count(type); i < wanted; ++i)
        {
            // The remainders keep x below 1000 and y below 600. A speed of 0 makes the entity
            // start at rest, and the pre-incremented seed gives each spawn its own.
            const Vector2 position(100.0f + static_cast<float>(Random() % 900), 160.0f + static_cast<float>(Random() % 440));
            m_game->Spawn(type, variant, position, RandomVector() * speed, nullptr, 0, ++m_seed);
        }
    }

    void RemoveBeyond(int32_t type, int wanted)
    {
        int seen = 0;
        // The increment stands last in the condition, so only live entities of the type advance
        // it; the first ones in list order stay and the later ones go.
        for (Entity* entity : m_game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity != nullptr && entity->Type == type && entity->Exists() && ++seen > wanted)
                entity->Remove();
    }

    EntityConfig m_config;
    std::unique_ptr<::Manager> m_manager;
    std::unique_ptr<Game> m_game;
    // The room is given the addresses of the layout and the descriptor. They are declared after
    // the game and would be destroyed before it, but the destructor's body resets the game while
    // they still stand.
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
    uint32_t m_seed = 1;
};

void ReportCounts(benchmark::State& state, BusyRun& run, uint64_t allocations)
{
    state.counters["npcs"] = run.Count(kNpcType);
    state.counters["tears"] = run.Count(kTearType);
    state.counters["effects"] = run.Count(kEffectType);
    if (AllocationCounter::IsAvailable())
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// One logic step of the run: the positions put back, then the step.
void BM_GameLogicStepBusyRoom(benchmark::State& state)
{
    BusyRun run;
    for (int warm = 0; warm < 30; ++warm)
    {
        run.GetGame().RestorePositions();
        run.GetGame().Update();
        run.Refill();
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // The counter brackets the step alone and is summed over the iterations, so the
        // allocations of Refill stay out of the figure just as its time does.
        AllocationCounter::Start();
        run.GetGame().RestorePositions();
        run.GetGame().Update();
        allocations += AllocationCounter::Stop();
        state.PauseTiming();
        run.Refill();
        state.ResumeTiming();
    }
    ReportCounts(state, run, allocations);
}
BENCHMARK(BM_GameLogicStepBusyRoom)->Unit(benchmark::kMicrosecond);

// One frame of the same run drawn through the game's render into an off-screen frame by the
// GL of the X server (llvmpipe under Xvfb).
void BM_GameRenderFrameBusyRoom(benchmark::State& state)
{
    // The display is tested first, so that without one no graphics start-up is attempted.
    if (std::getenv("DISPLAY") == nullptr || !g_GraphicsManager.Init() || !g_ImageManager.Init())
    {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    InitializeShaders();
    g_ShapeRenderer.Init();
    {
        // The inner scope destroys the frame image and the run before the image and graphics
        // managers are shut down below.
        BusyRun run;
        ProceduralImageHandle frame = g_ImageManager.CreateProceduralImage(
            static_cast<uint32_t>(ScreenWidth), static_cast<uint32_t>(ScreenHeight), "Bench Frame", Color(1, 1, 1, 1));
        auto draw = [&] {
            PushRenderTarget();
            g_GraphicsManager.SetRenderTarget(frame.Get(), true);
            g_GraphicsManager.BeginFrame();
            run.GetGame().Render();
            // Draws the batches while the off-screen frame is still bound; the pop must come after
            // it.
            g_GraphicsManager.Present();
            PopRenderTarget();
            // The window's present lets the image batches start empty again, as every frame does.
            g_GraphicsManager.Present();
        };
        for (int warm = 0; warm < 3; ++warm)
            draw();
        uint64_t allocations = 0;
        for (auto _ : state)
        {
            AllocationCounter::Start();
            draw();
            allocations += AllocationCounter::Stop();
        }
        ReportCounts(state, run, allocations);
    }
    g_ShapeRenderer.Release();
    ReleaseShaders();
    g_ImageManager.Shutdown();
    g_GraphicsManager.Shutdown();
}
BENCHMARK(BM_GameRenderFrameBusyRoom)->Unit(benchmark::kMillisecond);

} // namespace
