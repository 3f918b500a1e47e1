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
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

// Eight beams crossing a room of 50 monsters: four thick sampled beams and four light beams
// that fan over the room from its edges, held alive so that every step rebuilds their paths,
// hurts the monsters along them and places their impacts.
namespace {

using ZIRK::Math::Vector2;

constexpr int kMonsters = 50;
constexpr int kBeams = 8;
constexpr int32_t kMonsterType = 11;
// The beams hang from a lasting effect: a parent that is no monster lets them hurt every monster,
// and a long-delayed turn keeps them on their sampled paths.
constexpr int32_t kAnchorEffectType = 1000;
constexpr int32_t kAnchorEffectVariant = 10;
constexpr int32_t kNeverTurns = 1000000;

void FillMonsters(Game& game)
{
    Room& room = *game.GetRoom();
    const Vector2 topLeft = room.GetTopLeftPos();
    const Vector2 size = room.GetBottomRightPos() - topLeft;
    for (int i = 0; i < kMonsters; ++i)
    {
        const Vector2 at(topLeft.X + size.X * static_cast<float>(1 + i % 10) / 11.0f,
                         topLeft.Y + size.Y * static_cast<float>(1 + i / 10) / 6.0f);
        if (Entity* monster = game.Spawn(kMonsterType, 0, at, Vector2(), nullptr, 0, 1u + static_cast<uint32_t>(i)))
            monster->HitPoints = 1.0e9f;
    }
}

// Each beam keeps firing from a corner or an edge's middle, turned across the room.
void FireBeams(Game& game)
{
    Entity* source =
        game.Spawn(kAnchorEffectType, kAnchorEffectVariant, game.GetRoom()->GetTopLeftPos(), Vector2(), nullptr, 0, 99);
    if (source != nullptr)
        source->SetTimeout(-1);
    Room& room = *game.GetRoom();
    const Vector2 a = room.GetTopLeftPos();
    const Vector2 b = room.GetBottomRightPos();
    const Vector2 mid = (a + b) * 0.5f;
    const Vector2 origins[kBeams] = {a, Vector2(b.X, a.Y), b, Vector2(a.X, b.Y),
                                     Vector2(mid.X, a.Y), Vector2(b.X, mid.Y), Vector2(mid.X, b.Y), Vector2(a.X, mid.Y)};
    for (int i = 0; i < kBeams; ++i)
    {
        const float angle = (mid - origins[i]).GetAngleDegrees();
        Entity_Laser* beam =
            Entity_Laser::ShootAngle(i < 4 ? LaserBeam : LaserLight, origins[i], angle, 0, Vector2(), source);
        if (beam == nullptr)
            continue;
        beam->SetCollisionDamage(1.0f);
        beam->DisableFollowParent = true;
        beam->SetActiveRotation(kNeverTurns, 90.0f, 1.0f, false);
        beam->Update();
    }
}

// One logic step of the room with the beams and monsters, headless.
void BM_BeamCrossingStep(benchmark::State& state)
{
    ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
    EntityConfig config;
    config.Load("entities2.xml", false);
    SetEntityConfig(&config);
    auto game = std::make_unique<Game>();
    g_Game = game.get();
    game->GetRoom()->SetGridSize(15, 9);
    SeedRandom(3);
    FillMonsters(*game);
    FireBeams(*game);
    for (int i = 0; i < 10; ++i)
        game->GetRoom()->Update();
    uint64_t allocations = 0;
    if (AllocationCounter::IsAvailable())
    {
        AllocationCounter::Start();
        game->GetRoom()->Update();
        allocations = AllocationCounter::Stop();
    }
    for (auto _ : state)
        game->GetRoom()->Update();
    state.counters["allocations_per_step"] = static_cast<double>(allocations);
    g_Game = nullptr;
    game.reset();
    g_AnmCache.Shutdown();
    SetEntityConfig(nullptr);
    ZIRK::Filesys::g_FileManager.Clear();
}
BENCHMARK(BM_BeamCrossingStep)->Unit(benchmark::kMicrosecond);

// The whole game's frame (logic and drawing) with the same beams and monsters in the run's first
// room, drawn by the GL of the X server (llvmpipe under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x720x24" bench/engine_bench --benchmark_filter=BeamCrossing
void BM_BeamCrossingFrame(benchmark::State& state)
{
    char folder[] = "/tmp/beamframe-XXXXXX";
    char work[4096] = {};
    if (std::getenv("DISPLAY") == nullptr || mkdtemp(folder) == nullptr || getcwd(work, sizeof(work)) == nullptr)
    {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    setenv("HOME", folder, 1);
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
    else
    {
        FillMonsters(*g_Game);
        FireBeams(*g_Game);
    }
    for (auto _ : state)
    {
        if (!started)
            break;
        g_Manager->Update();
        g_Manager->Render();
    }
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
BENCHMARK(BM_BeamCrossingFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
