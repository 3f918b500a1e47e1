#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ParkedTexels.h"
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

namespace {

// A screen picture of doubled pixels from a small palette, as a room frame at 960 x 540 is.
std::vector<uint8_t> DoubledPixelPicture(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; y += 2)
    {
        for (uint32_t x = 0; x < width; x += 2)
        {
            seed = seed * 1103515245u + 12345u;
            // Runs of floor texels broken now and then by another colour.
            const uint32_t colour = (seed >> 16) % 16 < 12 ? (x / 32 + y / 32) % 4 : (seed >> 20) % 24;
            const uint8_t texel[4] = {static_cast<uint8_t>(colour * 10), static_cast<uint8_t>(colour * 7),
                                      static_cast<uint8_t>(colour * 5), 255};
            for (uint32_t dy = 0; dy < 2 && y + dy < height; ++dy)
                for (uint32_t dx = 0; dx < 2 && x + dx < width; ++dx)
                    std::copy(texel, texel + 4, texels.begin() + ((static_cast<size_t>(y + dy) * width + x + dx) * 4));
        }
    }
    return texels;
}

} // namespace

// One frame's share of keeping the hallucination snapshot: a band of 48 rows of a 960 x 540
// picture deflated. Reported per band; "kept" is the whole copy's size against the picture's.
void BM_ParkedTexelsBand(benchmark::State& state)
{
    constexpr uint32_t kWidth = 960;
    constexpr uint32_t kHeight = 540;
    constexpr uint32_t kBand = 48;
    const std::vector<uint8_t> picture = DoubledPixelPicture(kWidth, kHeight);
    ZIRK::Graphics::ParkedTexels parked;
    int64_t bands = 0;
    size_t kept = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!parked.IsStarted() || parked.IsComplete())
        {
            kept = parked.IsComplete() ? parked.GetStoredBytes() : kept;
            parked.Begin(kWidth, kHeight);
        }
        const uint32_t row = parked.GetRowsAdded();
        const uint32_t rows = std::min(kBand, kHeight - row);
        state.ResumeTiming();
        parked.AddRows(picture.data() + static_cast<size_t>(row) * kWidth * 4, rows);
        ++bands;
    }
    state.SetItemsProcessed(bands);
    state.counters["kept"] = static_cast<double>(kept) / static_cast<double>(picture.size());
}
BENCHMARK(BM_ParkedTexelsBand)->Unit(benchmark::kMicrosecond);
