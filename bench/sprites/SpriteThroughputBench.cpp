// Sprite throughput of the engine's renderer next to SDL2's 2-D renderer: the
// same scene of N textured 32-pixel quads, drawn and presented each frame in a
// 960 x 540 window with vertical sync off. Three scenes: opaque quads over 50
// images, half-transparent quads over 50 interleaved images (their order must be
// kept), and half-transparent quads all from one image. Run under a display
// (xvfb-run -a for Mesa's software renderer). With --benchmark_repetitions the
// summary keeps the fastest repetition of each (on a shared machine the least
// disturbed one).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"

namespace {

using namespace ZIRK::Graphics;
using Clock = std::chrono::steady_clock;

constexpr int kImageCount = 50;
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 540;
constexpr int kSide = 32; // window pixels

enum Scene : long
{
    OpaqueImages = 0,
    BlendedImages = 1,
    BlendedOneImage = 2,
};

const char* const kSceneNames[] = {"opaque, 50 images", "blended, 50 interleaved images", "blended, one image"};

using SceneKey = std::pair<long, long>; // scene, quads

// Wall time and the process's CPU time (every thread, the rasteriser's too, not the
// display server's) per frame: on a shared machine the CPU time varies less.
struct FrameCost
{
    double Seconds = 0.0;
    double CpuSeconds = 0.0;
};
std::map<SceneKey, FrameCost> g_sdlCost;
std::map<SceneKey, FrameCost> g_oursCost;

SceneKey KeyOf(const benchmark::State& state)
{
    return {state.range(0), state.range(1)};
}

bool IsBlended(long scene)
{
    return scene != OpaqueImages;
}

int ImageOf(long scene, int quad)
{
    return scene == BlendedOneImage ? 0 : quad % kImageCount;
}

// The colour of image i and where quad i goes, identical for both renderers.
void ImageColour(int image, uint8_t* rgba)
{
    rgba[0] = static_cast<uint8_t>(40 + image * 4);
    rgba[1] = static_cast<uint8_t>(255 - image * 3);
    rgba[2] = static_cast<uint8_t>((image * 37) & 255);
    rgba[3] = 255;
}

void QuadOrigin(int quad, int& x, int& y)
{
    x = (quad * 14) % (kWindowWidth - kSide);
    y = (quad * 26) % (kWindowHeight - kSide);
}

bool HasDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY") != nullptr)
        return true;
    state.SkipWithError("no X display (run under xvfb-run -a)");
    return false;
}

double ProcessCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Frame> FrameCost CostPerFrame(benchmark::State& state, Frame frame)
{
    frame();
    frame();
    const double cpuStart = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double cpu = ProcessCpuSeconds() - cpuStart;
    if (state.iterations() == 0)
        return {};
    const double frames = static_cast<double>(state.iterations());
    return {elapsed.count() / frames, cpu / frames};
}

// The fastest of the repetitions so far, wall and CPU time each.
void KeepFastest(std::map<SceneKey, FrameCost>& costs, const SceneKey& key, const FrameCost& cost)
{
    const auto known = costs.find(key);
    if (known == costs.end())
    {
        costs[key] = cost;
        return;
    }
    known->second.Seconds = std::min(known->second.Seconds, cost.Seconds);
    known->second.CpuSeconds = std::min(known->second.CpuSeconds, cost.CpuSeconds);
}

void ReportRatios(benchmark::State& state, const FrameCost& ours, const FrameCost& sdl)
{
    if (sdl.Seconds > 0.0)
        state.counters["ours_over_sdl2"] = ours.Seconds / sdl.Seconds;
    if (sdl.CpuSeconds > 0.0)
        state.counters["cpu_ours_over_sdl2"] = ours.CpuSeconds / sdl.CpuSeconds;
}

void BM_SpritesSDL2(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        SDL_Quit();
        return;
    }
    SDL_RendererInfo info = {};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    std::vector<SDL_Texture*> textures;
    std::vector<uint8_t> texels(kSide * kSide * 4);
    for (int i = 0; i < kImageCount; ++i)
    {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        for (int t = 0; t < kSide * kSide; ++t)
            ImageColour(i, &texels[t * 4]);
        SDL_UpdateTexture(texture, nullptr, texels.data(), kSide * 4);
        SDL_SetTextureBlendMode(texture, IsBlended(state.range(0)) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (IsBlended(state.range(0)))
            SDL_SetTextureAlphaMod(texture, 128);
        textures.push_back(texture);
    }
    const long scene = state.range(0);
    const int quads = static_cast<int>(state.range(1));
    const FrameCost cost = CostPerFrame(state, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < quads; ++i)
        {
            SDL_Rect dest = {0, 0, kSide, kSide};
            QuadOrigin(i, dest.x, dest.y);
            SDL_RenderCopy(renderer, textures[ImageOf(scene, i)], nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
    });
    KeepFastest(g_sdlCost, KeyOf(state), cost);
    state.counters["cpu_ms_per_frame"] = cost.CpuSeconds * 1e3;
    state.SetItemsProcessed(state.iterations() * quads);
    if (g_oursCost.count(KeyOf(state)) != 0)
        ReportRatios(state, g_oursCost[KeyOf(state)], cost);
    for (SDL_Texture* texture : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

void BM_SpritesEngine(benchmark::State& state)
{
    if (!HasDisplay(state))
        return;
    if (!g_GraphicsManager.Init() || !g_ImageManager.Init())
    {
        state.SkipWithError("the graphics manager could not open its window");
        return;
    }
    g_GraphicsManager.SetSwapInterval(false);
    g_GraphicsManager.SetPremultipliedAlpha(true);
    // Raw texels in memory load like sprite files, so they may share a texture.
    std::vector<ImageHandle> images;
    std::vector<uint8_t> bytes(4 + kSide * kSide * 4);
    bytes[0] = kSide;
    bytes[2] = kSide;
    for (int i = 0; i < kImageCount; ++i)
    {
        for (int t = 0; t < kSide * kSide; ++t)
            ImageColour(i, &bytes[4 + t * 4]);
        images.push_back(g_ImageManager.CreateImageRGBA(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    // The window shows the 480 x 270 game screen at twice its size.
    const float scale = static_cast<float>(kWindowWidth) / ScreenWidth;
    const float side = kSide / scale;
    const long scene = state.range(0);
    const Color tint(1.0f, 1.0f, 1.0f, IsBlended(scene) ? 128.0f / 255.0f : 1.0f);
    const int quads = static_cast<int>(state.range(1));
    const FrameCost cost = CostPerFrame(state, [&] {
        g_GraphicsManager.BeginFrame();
        for (int i = 0; i < quads; ++i)
        {
            int x = 0;
            int y = 0;
            QuadOrigin(i, x, y);
            const float left = x / scale;
            const float top = y / scale;
            images[ImageOf(scene, i)]->RenderDest(Quad(left, top, left + side, top + side), tint);
        }
        g_GraphicsManager.Present();
    });
    KeepFastest(g_oursCost, KeyOf(state), cost);
    state.counters["cpu_ms_per_frame"] = cost.CpuSeconds * 1e3;
    state.SetItemsProcessed(state.iterations() * quads);
    images.clear();
    g_ImageManager.Shutdown();
    g_GraphicsManager.Shutdown();
}

// The engine runs first: its window library keeps the display connection open
// for the whole process, so the display server never resets between the two.
void SceneArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"scene", "quads"});
    for (long quads : {1000, 5000, 20000})
        bench->Args({OpaqueImages, quads});
    for (long scene : {BlendedImages, BlendedOneImage})
    {
        for (long quads : {1000, 5000})
            bench->Args({scene, quads});
    }
}

BENCHMARK(BM_SpritesEngine)->Apply(SceneArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSDL2)->Apply(SceneArguments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSprite throughput, time per frame (ours / SDL2), then CPU time of all threads per frame:\n");
    for (const auto& [key, ours] : g_oursCost)
    {
        const auto sdl = g_sdlCost.find(key);
        if (sdl == g_sdlCost.end() || sdl->second.Seconds <= 0.0 || sdl->second.CpuSeconds <= 0.0)
            continue;
        std::printf("  %-31s %6ld quads: ours %.3f ms, SDL2 %.3f ms, ratio %.2f; cpu %.3f / %.3f ms, ratio %.2f\n",
                    kSceneNames[key.first], key.second, ours.Seconds * 1e3, sdl->second.Seconds * 1e3,
                    ours.Seconds / sdl->second.Seconds, ours.CpuSeconds * 1e3, sdl->second.CpuSeconds * 1e3,
                    ours.CpuSeconds / sdl->second.CpuSeconds);
    }
    return 0;
}
