/*
 * Times two steps on one prepared room: setting up its backdrop again, and drawing a frame of it
 * into an image of screen size. Both benchmarks go through one helper, which builds the scene,
 * runs the chosen step once unmeasured, times it in a loop while counting allocations, and tears
 * the scene down. The scene has to be started before either step, as both work on the level's
 * current room.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "BenchResources.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "core/WindowLayout.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using namespace ZIRK::Graphics;

// A two-by-two room of the first floor with the bundled backdrops, drawn by the GL of the
// X server the benchmark runs under (llvmpipe under Xvfb).
class RoomScene
{
public:
    bool Start()
    {
        // The checks stop at the first failure, so without a display no graphics call is made, and
        // the image manager starts only once the graphics manager is up.
        if (std::getenv("DISPLAY") == nullptr || !g_GraphicsManager.Init() || !g_ImageManager.Init())
            return false;
        InitializeShaders();
        g_ShapeRenderer.Init();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(BenchResources().c_str());
        m_layout.Shape = 8;
        m_layout.Type = 1;
        m_descriptor.Data = &m_layout;
        m_descriptor.DecorationSeed = 99;
        m_level.SetStage(1, 0);
        Room* room = new Room();
        m_level.SetCurrentRoom(room);
        // The 28 by 16 cells are the 26 by 14 interior that RoomBench gives shape 8, plus one
        // border cell on each side: 448 in all. The size is passed here because m_layout gets no
        // width or height.
        room->SetGridSize(28, 16);
        room->SetDescriptor(&m_descriptor);
        // Both shockwave slots get an age equal to their life span, so each holds a wave already
        // at its end.
        ShockwaveParams finished;
        finished.Age = finished.LifeSpan;
        room->SetShockwaveParam(0, finished);
        room->SetShockwaveParam(1, finished);
        room->View().InitBackdrop(m_level, false, false);
        m_frame = g_ImageManager.CreateProceduralImage(static_cast<uint32_t>(ScreenWidth),
                                                       static_cast<uint32_t>(ScreenHeight), "Bench Frame",
                                                       Color(1, 1, 1, 1));
        return true;
    }
    void Stop()
    {
        // Teardown runs largely in the reverse order of Start. The frame handle goes first, while
        // the image manager it came from is still up, and the graphics manager outlasts the
        // shaders and images.
        m_frame = ProceduralImageHandle();
        m_level.SetCurrentRoom(nullptr);
        g_ShapeRenderer.Release();
        ReleaseShaders();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
    }

    // Start makes this same call once and Measure makes it once more before the clock runs, so the
    // first timed pass is the third on this room.
    void Paint() { m_level.GetCurrentRoom()->View().InitBackdrop(m_level, false, false); }

    void RenderFrame()
    {
        Room* room = m_level.GetCurrentRoom();
        // Keeps the current target for PopRenderTarget to bring back. The two calls must stay
        // paired, or each iteration would leave another saved target behind.
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        room->View().RenderShadowAndLightSurfaces();
        // Set explicitly so that the room pass does not depend on the blend mode the surface pass
        // ended with.
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        room->Render();
        g_GraphicsManager.Present();
        PopRenderTarget();
        // The window's present lets the image batches start empty again, as every frame does.
        g_GraphicsManager.Present();
    }

private:
    Level m_level;
    // The descriptor points at this layout and the room is given the descriptor's address, so both
    // must stay in place while the room is current.
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
    ProceduralImageHandle m_frame;
};

void Measure(benchmark::State& state, void (RoomScene::*step)())
{
    RoomScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    (scene.*step)();
    AllocationCounter::Start();
    for (auto _ : state)
        (scene.*step)();
    const uint64_t allocations = AllocationCounter::Stop();
    // The mean for one step: 30 allocations over 10 iterations show as 3. Without a working
    // counter the figure is left out rather than shown as zero.
    if (AllocationCounter::IsAvailable())
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    scene.Stop();
}

// Choosing, loading and painting the backdrop of a room on entry.
void BM_PaintBackdrop(benchmark::State& state)
{
    Measure(state, &RoomScene::Paint);
}
BENCHMARK(BM_PaintBackdrop)->Unit(benchmark::kMillisecond);

// One frame of both room passes of a full room.
void BM_RenderRoomFrame(benchmark::State& state)
{
    Measure(state, &RoomScene::RenderFrame);
}
BENCHMARK(BM_RenderRoomFrame)->Unit(benchmark::kMillisecond);

} // namespace
