#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"

// Counts heap allocations while switched on, to show that drawing a frame
// allocates nothing once the batch buffers have grown. Sanitizer builds bring
// their own allocator and are left alone.
#if !defined(__SANITIZE_ADDRESS__)
#define GRAPHICS_BENCH_COUNTS_ALLOCATIONS 1
namespace {
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
void NoteAllocation()
{
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* malloc(size_t size)
{
    NoteAllocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    NoteAllocation();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size)
{
    NoteAllocation();
    return __libc_realloc(pointer, size);
}
#endif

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
#if GRAPHICS_BENCH_COUNTS_ALLOCATIONS
    g_allocations = 0;
    g_countAllocations = true;
#endif
    for (auto _ : state)
        frame();
#if GRAPHICS_BENCH_COUNTS_ALLOCATIONS
    g_countAllocations = false;
    state.counters["allocations"] = static_cast<double>(g_allocations.load());
#endif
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
