#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "AllocationCounter.h"
#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Graphics/PC/Manager.h"
#include "Math/Random.h"
#include "ZIRK.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "room/Room.h"

// A room holding 1000 effects of mixed families: pools of both sides, motes, auras, fires,
// critters, markers and dig spots that stay, and poofs, gibs and sparks that end and are spawned
// again between the measured steps, so the room's effect count stays bounded while each family
// runs its course.
namespace {

using ZIRK::Math::Vector2;

struct EffectMix
{
    int32_t Variant;
    int Count;
    // Whether the effect is kept for good instead of its own timeout.
    bool Lasting;
};

constexpr EffectMix kMix[] = {
    {22, 100, true}, {46, 100, true}, {65, 100, false}, {51, 80, true}, {10, 80, true},
    {15, 100, false}, {5, 80, false}, {66, 80, false},
    // The critters, markers and dig spots.
    {21, 60, true}, {33, 60, true}, {69, 60, true}, {68, 40, true}, {30, 40, true}, {116, 20, true},
};

int CountOf(Room& room, int32_t variant)
{
    int count = 0;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
        count += entity->Type == 1000 && entity->Variant == variant && entity->Exists() ? 1 : 0;
    return count;
}

int CountEffects(Room& room)
{
    int count = 0;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
        count += entity->Type == 1000 && entity->Exists() ? 1 : 0;
    return count;
}

// Brings every family of the mix back to its count.
void Refill(Game& game, uint32_t& seed)
{
    Room* room = game.GetRoom();
    const Vector2 topLeft = room->GetTopLeftPos();
    const Vector2 size = room->GetBottomRightPos() - topLeft;
    for (const EffectMix& mix : kMix)
        for (int i = CountOf(*room, mix.Variant); i < mix.Count; ++i)
        {
            const Vector2 position(topLeft.X + RandomFloat() * size.X, topLeft.Y + RandomFloat() * size.Y);
            Entity* effect = game.Spawn(1000, mix.Variant, position, RandomVector() * 2.0f, nullptr, 0, ++seed);
            if (effect == nullptr)
                continue;
            effect->GetSprite().Scale = Vector2(1.0f, 1.0f);
            if (mix.Lasting)
                effect->SetTimeout(-1);
        }
}

// The logic alone, headless: one room update over the mix.
void BM_EffectStep(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    EntityConfig config;
    config.Load("entities2.xml", false);
    SetEntityConfig(&config);
    auto game = std::make_unique<Game>();
    g_Game = game.get();
    game->Load();
    game->EnterDebugRoom("no such room file");
    SeedRandom(1);
    uint32_t seed = 1;
    // Warm: both sprites of every pool slot have held a file (the stain that bursts leave, then
    // a poof), and every sprite file of the mix has been used once.
    for (int32_t variant : {7, 15})
        for (int i = 0; i < 1024; ++i)
            if (Entity* effect = game->Spawn(1000, variant, Vector2(), Vector2(), nullptr, 0, ++seed))
                effect->Remove();
    for (int i = 0; i < 60; ++i)
    {
        Refill(*game, seed);
        game->GetRoom()->Update();
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Refill(*game, seed);
        state.ResumeTiming();
        AllocationCounter::Start();
        game->GetRoom()->Update();
        allocations += AllocationCounter::Stop();
    }
    if (AllocationCounter::IsAvailable())
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["effects"] = CountEffects(*game->GetRoom());
    state.counters["update list"] = static_cast<double>(game->GetRoom()->GetEntities()->GetUpdateList().Count);
    g_Game = nullptr;
    game.reset();
    g_AnmCache.Shutdown();
    SetEntityConfig(nullptr);
    ZIRK::Filesys::g_FileManager.Clear();
}
BENCHMARK(BM_EffectStep)->Unit(benchmark::kMicrosecond);

// The whole game's frame (logic and drawing) over the same mix in the run's first room, drawn
// by the GL of the X server (llvmpipe under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x720x24" bench/engine_bench --benchmark_filter=EffectFrame
void BM_EffectFrame(benchmark::State& state)
{
    char folder[] = "/tmp/effectframe-XXXXXX";
    char work[4096] = {};
    if (std::getenv("DISPLAY") == nullptr || mkdtemp(folder) == nullptr || getcwd(work, sizeof(work)) == nullptr)
    {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    setenv("HOME", folder, 1);
    // The game finds its content under "resources/" of the folder it runs in.
    const std::string build = BenchResources() + "..";
    bool engine = false;
    bool started = chdir(build.c_str()) == 0;
    if (started)
    {
        InitSaveDataPaths();
        engine = ZIRK::Initialize();
        started = engine && ZIRK::Graphics::g_GraphicsManager.GetWindow() != nullptr;
    }
    const bool inGame = started;
    if (started)
    {
        const char* arguments[] = {"harrowdeep", "--set-stage=1"};
        InitGame(2, arguments);
        SeedRandom(1);
        for (int frame = 0; frame < 120; ++frame)
        {
            g_Manager->Update();
            g_Manager->Render();
        }
        started = g_Game != nullptr && g_Game->GetRoom() != nullptr;
    }
    if (!started)
        state.SkipWithError("the game did not start");
    uint32_t seed = 1;
    for (auto _ : state)
    {
        if (!started)
            break;
        state.PauseTiming();
        Refill(*g_Game, seed);
        state.ResumeTiming();
        g_Manager->Update();
        g_Manager->Render();
    }
    if (started)
        state.counters["effects"] = CountEffects(*g_Game->GetRoom());
    if (inGame)
        ShutdownGame();
    if (engine)
        ZIRK::Shutdown();
    if (chdir(work) == 0)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
