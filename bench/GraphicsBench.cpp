#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"


namespace {

using namespace ZIRK::Graphics;

constexpr int kImageCount = 50;

// Submits quads of 50 images without a GL context, so the figure is the CPU
// cost of the submission and of the batch bookkeeping at Present.
void RunSubmitQuad(benchmark::State& state, const Color& colour, int blendMode)
{
    g_GraphicsManager.InitHeadless();
    g_ImageManager.Init();
    std::vector<ProceduralImageHandle> images;
    for (int i = 0; i < kImageCount; ++i)
        images.push_back(g_ImageManager.CreateProceduralImage(32, 32, nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f)));
    const int quads = static_cast<int>(state.range(0));
    auto frame = [&] {
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(blendMode);
        for (int i = 0; i < quads; ++i)
        {
            const float x = static_cast<float>((i * 7) % 448);
            const float y = static_cast<float>((i * 13) % 238);
            images[i % kImageCount]->RenderDest(Quad(x, y, x + 32.0f, y + 32.0f), colour);
        }
        g_GraphicsManager.Present();
    };
    frame();
    frame();
    AllocationCounter::Start();
    for (auto _ : state)
        frame();
    const uint64_t allocations = AllocationCounter::Stop();
    if (AllocationCounter::IsAvailable())
        state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * quads);
    images.clear();
    g_ImageManager.Shutdown();
    g_GraphicsManager.Shutdown();
}

void BM_SubmitQuadOpaque(benchmark::State& state)
{
    RunSubmitQuad(state, Color(1.0f, 1.0f, 1.0f, 1.0f), BlendMode::MODE_OPAQUE);
}
BENCHMARK(BM_SubmitQuadOpaque)->Arg(1000)->Arg(10000);

// Translucent quads keep their order: a new batch each time the image changes.
void BM_SubmitQuadTranslucent(benchmark::State& state)
{
    RunSubmitQuad(state, Color(1.0f, 1.0f, 1.0f, 0.5f), BlendMode::MODE_ALPHA);
}
BENCHMARK(BM_SubmitQuadTranslucent)->Arg(1000)->Arg(10000);

} // namespace
