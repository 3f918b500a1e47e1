/*
 * Measures the CPU time, draw calls and allocations of a HUD frame at its fullest. HudScene::Start
 * brings up graphics, then the game, then the players and the floor that the HUD and minimap read
 * through MakeHudFrame; Frame updates and draws the HUD off-screen, and Stop takes everything
 * down. Frame and Stop need a Start that answered true, because they use the game it creates.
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
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityConfig.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

using namespace ZIRK::Graphics;

constexpr int kPlayers = 4;
constexpr int kFloorCells = 13;

// A run of four players with full hearts and pockets on a floor whose every cell holds a room
// shown with its icons and pickups, drawn by the GL of the X server the benchmark runs under
// (llvmpipe under Xvfb).
class HudScene
{
public:
    bool Start()
    {
        // Leaves before the game is made, so the caller must not go on to Stop, which dereferences
        // it.
        if (std::getenv("DISPLAY") == nullptr || !g_GraphicsManager.Init() || !g_ImageManager.Init())
            return false;
        InitializeShaders();
        g_ShapeRenderer.Init();
        SeedRandom(1);
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_config.Load("entities2.xml", false);
        m_manager = std::make_unique<::Manager>();
        g_Manager = m_manager.get();
        m_manager->EnterGameState();
        SetEntityConfig(&m_config);
        m_game = std::make_unique<Game>();
        m_game->Load();
        g_Game = m_game.get();
        m_manager->GetOptions().ShowRecentItems = 1;
        m_manager->GetOptions().FoundHUD = 1;
        // Players and rooms have to be in place before the minimap's Refresh below, which is
        // handed a frame made from the game at that moment.
        AddPlayers();
        BuildFloor();
        m_game->GetHUD().ShowBossHealth(0.6f);
        // Both map sizes are set fully opaque, so neither is left faded out of the measured frame.
        m_game->GetMinimap().SmallAlpha = 1.0f;
        m_game->GetMinimap().LargeAlpha = 1.0f;
        m_game->GetMinimap().Refresh(m_game->MakeHudFrame());
        m_frame = g_ImageManager.CreateProceduralImage(static_cast<uint32_t>(ScreenWidth),
                                                       static_cast<uint32_t>(ScreenHeight), "Bench Frame",
                                                       Color(1, 1, 1, 1));
        return true;
    }
    void Stop()
    {
        // The image handle is let go before the image manager shuts down, and the players leave
        // the player manager before the game is destroyed, since they belong to this scene.
        m_frame = ProceduralImageHandle();
        m_game->GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        m_game.reset();
        g_Manager = nullptr;
        m_manager.reset();
        SetEntityConfig(nullptr);
        g_AnmCache.Shutdown();
        g_ShapeRenderer.Release();
        ReleaseShaders();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
    }

    // One logic step and one drawn frame of the HUD; answers the frame's draw calls.
    uint32_t Frame()
    {
        HUD& hud = m_game->GetHUD();
        hud.Update(m_game->MakeHudFrame());
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        hud.Render(m_game->MakeHudFrame());
        g_GraphicsManager.Present();
        PopRenderTarget();
        // Read between the two presents, so it holds the HUD's own drawing and the closing present
        // cannot change it.
        const uint32_t calls = g_GraphicsManager.GetDrawCallCount();
        // The window's present lets the image batches start empty again, as every frame does.
        g_GraphicsManager.Present();
        return calls;
    }

private:
    void AddPlayers()
    {
        for (int i = 0; i < kPlayers; ++i)
        {
            Entity_Player& player = m_players[i];
            // Init comes first, so that the health written below is what the HUD finds. The last
            // argument runs from 1 to 4 and differs for each player.
            player.Init(1, 0, 0, 1 + i);
            PlayerHealth& health = player.Health;
            health.MaxHearts = 12;
            health.Hearts = 11;
            health.SoulHearts = 6;
            health.BlackHearts = 0b10;
            health.EternalHearts = 1;
            health.GoldenHearts = 2;
            player.AddCoins(42);
            player.AddBombs(7);
            player.AddKeys(3);
            m_game->GetPlayerManager().AddPlayer(&player);
        }
    }
    void BuildFloor()
    {
        Level& level = m_game->GetLevel();
        const int types[] = {ROOM_DEFAULT, ROOM_SHOP, ROOM_TREASURE, ROOM_BOSS, ROOM_SECRET, ROOM_ARCADE};
        // Cells run row by row over 13 x 13 = 169. Cell 30 becomes X 4, Y 2, and 30 % 6 = 0 makes
        // it a default room.
        for (int cell = 0; cell < kFloorCells * kFloorCells; ++cell)
        {
            // Each cell has a layout of its own in the member array, because PlaceRoom takes its
            // address; a local one would be gone after the iteration.
            RoomConfig::Room& layout = m_layouts[cell];
            layout.Type = types[cell % 6];
            layout.Shape = 1;
            LevelGenerator::Room room;
            room.X = cell % kFloorCells;
            room.Y = cell / kFloorCells;
            // A refused room has no record to fill, so its cell stays empty. The seed starts at 1
            // and is never 0.
            if (!level.PlaceRoom(room, &layout, 1u + static_cast<uint32_t>(cell)))
                continue;
            // The record is reached through the slot that the grid holds for this cell, which need
            // not equal the cell number.
            RoomDescriptor* record = level.GetRoomInSlot(level.GetGridSlot(cell));
            record->ListIndex = level.GetGridSlot(cell);
            record->DisplayFlags = 7;
            // With an odd row width, alternating by cell number gives a checkerboard: cell 0 is
            // clear, while 1 beside it and 13 below it are not.
            record->SetClear(cell % 2 == 0);
            SavedEntity heart;
            heart.Type = EntPickup;
            heart.Variant = PickupHeart;
            heart.SubType = 3;
            // Copied from the heart, so the coin keeps its type and its subtype of 3; only the
            // variant differs.
            SavedEntity coin = heart;
            coin.Variant = PickupCoin;
            record->SavedEntities = {heart, coin};
        }
        // Cell 84, which is X 6, Y 6, the middle of the floor.
        level.SetCurrentRoomIndex(6 * kFloorCells + 6);
    }

    EntityConfig m_config;
    std::unique_ptr<::Manager> m_manager;
    std::unique_ptr<Game> m_game;
    // The game holds pointers into these two arrays, so Stop must destroy the game while the scene
    // is still alive.
    Entity_Player m_players[kPlayers];
    RoomConfig::Room m_layouts[kFloorCells * kFloorCells];
    ProceduralImageHandle m_frame;
};

// One HUD frame with four players and a full minimap: CPU time per frame and draw calls.
void BM_HudFrame(benchmark::State& state)
{
    HudScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    // One unmeasured frame, so that what is set up on first drawing falls outside the time and the
    // allocation count.
    scene.Frame();
    uint32_t calls = 0;
    // Counts across the whole loop, and the sum is divided by the iterations afterwards; the draw
    // calls are those of the last frame alone.
    AllocationCounter::Start();
    for (auto _ : state)
        calls = scene.Frame();
    const uint64_t allocations = AllocationCounter::Stop();
    state.counters["draw_calls"] = static_cast<double>(calls);
    if (AllocationCounter::IsAvailable())
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    scene.Stop();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

} // namespace
