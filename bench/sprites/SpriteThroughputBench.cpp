// Sprite throughput of the engine's renderer next to SDL2's 2-D renderer: the
// same scene of N textured 32-pixel quads from 50 images, drawn and presented
// each frame in a 960 x 540 window with vertical sync off. Run under a display
// (xvfb-run -a for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"

namespace {

using namespace ZIRK::Graphics;
using Clock = std::chrono::steady_clock;

constexpr int kImageCount = 50;
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 540;
constexpr int kSide = 32; // window pixels

std::map<long, double> g_sdlSeconds;
std::map<long, double> g_oursSeconds;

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

template <typename Frame> double SecondsPerFrame(benchmark::State& state, Frame frame)
{
    frame();
    frame();
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0.0;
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
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        textures.push_back(texture);
    }
    const int quads = static_cast<int>(state.range(0));
    const double seconds = SecondsPerFrame(state, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < quads; ++i)
        {
            SDL_Rect dest = {0, 0, kSide, kSide};
            QuadOrigin(i, dest.x, dest.y);
            SDL_RenderCopy(renderer, textures[i % kImageCount], nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
    });
    g_sdlSeconds[state.range(0)] = seconds;
    state.SetItemsProcessed(state.iterations() * quads);
    if (g_oursSeconds.count(state.range(0)) != 0 && seconds > 0.0)
        state.counters["ours_over_sdl2"] = g_oursSeconds[state.range(0)] / seconds;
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
    std::vector<ProceduralImageHandle> images;
    for (int i = 0; i < kImageCount; ++i)
    {
        uint8_t rgba[4];
        ImageColour(i, rgba);
        images.push_back(g_ImageManager.CreateProceduralImage(
            kSide, kSide, nullptr, Color(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f)));
    }
    // The window shows the 480 x 270 game screen at twice its size.
    const float scale = static_cast<float>(kWindowWidth) / ScreenWidth;
    const float side = kSide / scale;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const int quads = static_cast<int>(state.range(0));
    const double seconds = SecondsPerFrame(state, [&] {
        g_GraphicsManager.BeginFrame();
        for (int i = 0; i < quads; ++i)
        {
            int x = 0;
            int y = 0;
            QuadOrigin(i, x, y);
            const float left = x / scale;
            const float top = y / scale;
            images[i % kImageCount]->RenderDest(Quad(left, top, left + side, top + side), white);
        }
        g_GraphicsManager.Present();
    });
    g_oursSeconds[state.range(0)] = seconds;
    state.SetItemsProcessed(state.iterations() * quads);
    images.clear();
    g_ImageManager.Shutdown();
    g_GraphicsManager.Shutdown();
}

// The engine runs first: its window library keeps the display connection open
// for the whole process, so the display server never resets between the two.
BENCHMARK(BM_SpritesEngine)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSDL2)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSprite throughput, time per frame (ours / SDL2):\n");
    for (const auto& [quads, ours] : g_oursSeconds)
    {
        const auto sdl = g_sdlSeconds.find(quads);
        if (sdl != g_sdlSeconds.end() && sdl->second > 0.0)
            std::printf("  %6ld quads: ours %.3f ms, SDL2 %.3f ms, ratio %.2f\n", quads, ours * 1e3,
                        sdl->second * 1e3, ours / sdl->second);
    }
    return 0;
}
