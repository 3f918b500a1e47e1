#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <cstdio>

#include "BenchResources.h"
#include "FrameFloor.h"
#include "Graphics/PC/DrawTimer.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PassTimer.h"
#include "Graphics/PC/WindowDepth.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// Xlib's macros would clash with the game's names, so its headers come last.
#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

// The game as it runs: started from its build folder with the bundled content and "config.ini"
// (every pass it turns on), on the first floor, in the room the run starts in, and drawn in its
// window through the Manager's whole render by the GL of the X server (llvmpipe under Xvfb).
// Run with LP_NUM_THREADS=2 and a screen of at least 1920 x 1080:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" bench/engine_bench --benchmark_filter=RealFrame
// The CPU column is the whole process's (the raster threads included) per frame; the pass
// counters come from a second series of frames with the pass timer on, whose waits for the GL
// at each pass cost a little of their own. With REALFRAME_PICTURE set to a folder, the window's
// frame before the measure is written there as a PPM picture, so two builds can be compared pixel by
// pixel. With REALFRAME_DRAWS set, a third series times each draw (DrawTimer) and prints, per
// case, a table of the kinds of draw: milliseconds, draws and quads per frame. With
// REALFRAME_LEAVE_OUT set to a part of an image's path, that image's draws are left out: the
// frame's fall shows what they cost without the waits.
// The stage-1 room is measured with the player standing, walking and fighting (keys held through
// the window's key path); the busy room with the player standing.
// Each measured frame is followed, untimed, by a frame of the floor (FrameFloor: the three
// full-screen passes alone, in the same window at the same sizes), so that both meet the same
// moments of a shared machine. Counters "frame_ms" and "floor_ms" are the medians of the process
// CPU of each, and "over_floor" the frame's as a multiple of its floor.
namespace {

using ZIRK::Graphics::g_DrawTimer;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_PassTimer;
using ZIRK::Math::Vector2;

constexpr int32_t kMonsterType = 10;
constexpr int32_t kTearType = EntTear;
constexpr int32_t kEffectType = 1000;
constexpr int32_t kEffectVariant = 7;
constexpr int kSettleFrames = 240;
constexpr int kTimedPassFrames = 60;
constexpr int kTimedDrawFrames = 30;

struct Crowd
{
    int Monsters = 0;
    int Tears = 0;
    int Effects = 0;
};

// The plain stage-1 room, and the busy room: the same crowd twelve times over, which fills the
// update list (the tears stop at their cap of 128).
constexpr Crowd kRoomCrowd = {20, 50, 100};
constexpr Crowd kBusyCrowd = {240, 600, 1200};

// What the player does through the measure: stands still, walks (right, down, left, up, a second
// each, as the play measure does), or walks so and shoots the other way round.
enum class Moves
{
    Standing,
    Walking,
    Fighting,
};

constexpr int kFramesPerKey = 60;
constexpr int kWalkKeys[] = {GLFW_KEY_D, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_W};
constexpr int kShootKeys[] = {GLFW_KEY_LEFT, GLFW_KEY_UP, GLFW_KEY_RIGHT, GLFW_KEY_DOWN};

// Holds down the key of the turn this frame falls in, and lets the one before go.
void HoldKeyOfTurn(const int (&keys)[4], int frame)
{
    const int turn = frame / kFramesPerKey;
    if (frame % kFramesPerKey != 0)
        return;
    ZIRK::Input::g_InputManager.OnKeyEvent(keys[(turn + 3) % 4], GLFW_RELEASE);
    ZIRK::Input::g_InputManager.OnKeyEvent(keys[turn % 4], GLFW_PRESS);
}

// Lets every key of the moves go: a new game may find the keys of the last one still down.
void ReleaseKeys()
{
    for (int i = 0; i < 4; ++i)
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(kWalkKeys[i], GLFW_RELEASE);
        ZIRK::Input::g_InputManager.OnKeyEvent(kShootKeys[i], GLFW_RELEASE);
    }
}

void PressKeysFor(Moves moves, int frame)
{
    if (moves != Moves::Standing)
        HoldKeyOfTurn(kWalkKeys, frame);
    if (moves == Moves::Fighting)
        HoldKeyOfTurn(kShootKeys, frame);
}

class RealGame
{
public:
    bool Start(int width, int height)
    {
        char folder[] = "/tmp/realframe-XXXXXX";
        if (mkdtemp(folder) == nullptr || getcwd(m_workFolder, sizeof(m_workFolder)) == nullptr)
            return false;
        m_home = folder;
        setenv("HOME", m_home.c_str(), 1);
        // The game finds its content under "resources/" of the folder it runs in.
        const std::string build = BenchResources() + "..";
        if (chdir(build.c_str()) != 0)
            return false;
        InitSaveDataPaths();
        ZIRK::Graphics::SetWindowDepthWanted(false);
        if (!ZIRK::Initialize() || g_GraphicsManager.GetWindow() == nullptr)
            return false;
        const char* arguments[] = {"harrowdeep", "--set-stage=1"};
        InitGame(2, arguments);
        SeedRandom(1);
        Resize(width, height);
        // A window of the size an earlier run left finds no change to report: the layout is
        // computed here either way.
        g_Manager->ComputeRenderLayout(width, height);
        for (int frame = 0; frame < kSettleFrames; ++frame)
            Frame();
        return g_Manager->GetState() == Manager::STATE_GAME && g_Game != nullptr && g_Game->GetRoom() != nullptr;
    }

    void Stop()
    {
        ShutdownGame();
        ZIRK::Shutdown();
        if (chdir(m_workFolder) != 0)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // One pass of the main loop without its wait: the player's keys, the logic and the frame.
    void Frame()
    {
        PressKeysFor(m_moves, m_frame++);
        g_PassTimer.Mark("logic");
        const Vector2 before = PlayerPosition();
        g_Manager->Update();
        m_walked += (PlayerPosition() - before).Length();
        g_Manager->Render();
    }

    // How far the player has walked since the moves were set, in world units a frame.
    double WalkedPerFrame() const { return m_frame > 0 ? m_walked / m_frame : 0.0; }

    // Brings each kind back to its count; what the crowd left behind beyond it goes.
    void Refill(const Crowd& crowd)
    {
        SpawnUpTo(kMonsterType, 0, crowd.Monsters, 0.0f);
        SpawnUpTo(kTearType, 0, crowd.Tears, 5.0f);
        SpawnUpTo(kEffectType, kEffectVariant, crowd.Effects, 0.0f);
    }

    int Count(int32_t type) const
    {
        int count = 0;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            count += entity != nullptr && entity->Type == type && entity->Exists() ? 1 : 0;
        return count;
    }

    int UpdateListSize() const { return static_cast<int>(g_Game->GetRoom()->GetEntities()->GetUpdateList().Count); }

    // Takes effect from the next frame on: the keys of the new moves start with their first turn.
    void SetMoves(Moves moves)
    {
        ReleaseKeys();
        m_moves = moves;
        m_frame = 0;
        m_walked = 0.0;
    }

private:
    static void Resize(int width, int height)
    {
        glfwSetWindowSize(g_GraphicsManager.GetWindow(), width, height);
        for (int wait = 0; wait < 100 && g_GraphicsManager.GetWidth() != width; ++wait)
        {
            glfwPollEvents();
            usleep(10000);
        }
    }

    static Vector2 PlayerPosition()
    {
        const Entity_Player* player = g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
        return player != nullptr ? player->Position : Vector2();
    }

    void SpawnUpTo(int32_t type, int32_t variant, int wanted, float speed)
    {
        Room* room = g_Game->GetRoom();
        const Vector2 topLeft = room->GetTopLeftPos();
        const Vector2 size = room->GetBottomRightPos() - topLeft;
        for (int i = Count(type); i < wanted; ++i)
        {
            const Vector2 position(topLeft.X + RandomFloat() * size.X, topLeft.Y + RandomFloat() * size.Y);
            g_Game->Spawn(type, variant, position, RandomVector() * speed, nullptr, 0, ++m_seed);
        }
    }

    std::string m_home;
    char m_workFolder[4096] = {};
    uint32_t m_seed = 1;
    Moves m_moves = Moves::Standing;
    int m_frame = 0;
    double m_walked = 0.0;
};

uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    while ((mask & 1u) == 0)
    {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<uint8_t>((pixel & mask) * 255u / mask);
}

// The frame the window shows, read from the X server, as a binary PPM.
void WriteWindowPicture(const std::string& path)
{
    Display* display = glfwGetX11Display();
    const Window window = glfwGetX11Window(g_GraphicsManager.GetWindow());
    // The X window's own size: with the filter on the manager's sizes are the render size,
    // and asking the server for more than the window holds fails.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return;
    const int width = attributes.width;
    const int height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    FILE* file = image != nullptr ? std::fopen(path.c_str(), "wb") : nullptr;
    if (file != nullptr)
    {
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                const uint8_t rgb[3] = {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                        Channel(pixel, image->blue_mask)};
                std::fwrite(rgb, 1, 3, file);
            }
        std::fclose(file);
    }
    if (image != nullptr)
        XDestroyImage(image);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void ReportPasses(benchmark::State& state, RealGame& game, const Crowd& crowd)
{
    g_PassTimer.Reset();
    g_PassTimer.SetEnabled(true);
    for (int frame = 0; frame < kTimedPassFrames; ++frame)
    {
        game.Refill(crowd);
        game.Frame();
    }
    g_PassTimer.Mark(nullptr);
    g_PassTimer.SetEnabled(false);
    for (int i = 0; i < g_PassTimer.GetPassCount(); ++i)
    {
        const ZIRK::Graphics::PassTimer::Pass& pass = g_PassTimer.GetPass(i);
        state.counters[std::string("ms ") + pass.Name] = pass.CpuSeconds * 1000.0 / kTimedPassFrames;
    }
}

// Each kind of draw of a series of frames, the costliest first, on the standard output.
void PrintDraws(RealGame& game, const Crowd& crowd, const char* label, int width)
{
    g_DrawTimer.Reset();
    g_DrawTimer.SetEnabled(true);
    for (int frame = 0; frame < kTimedDrawFrames; ++frame)
    {
        game.Refill(crowd);
        game.Frame();
    }
    g_DrawTimer.SetEnabled(false);
    std::vector<const ZIRK::Graphics::DrawTimer::Kind*> kinds;
    for (int i = 0; i < g_DrawTimer.GetKindCount(); ++i)
        kinds.push_back(&g_DrawTimer.GetKind(i));
    std::sort(kinds.begin(), kinds.end(), [](const auto* a, const auto* b) { return a->CpuSeconds > b->CpuSeconds; });
    std::printf("draws of %s at %d (per frame): ms, draws, quads, target <- image [blend]\n", label, width);
    for (const ZIRK::Graphics::DrawTimer::Kind* kind : kinds)
        std::printf("%8.3f %6.1f %7.1f  %s\n", kind->CpuSeconds * 1000.0 / kTimedDrawFrames,
                    static_cast<double>(kind->Draws) / kTimedDrawFrames,
                    static_cast<double>(kind->Quads) / kTimedDrawFrames, kind->Name);
}

void MeasureFrames(benchmark::State& state, const Crowd& crowd, Moves moves, const char* label)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    RealGame game;
    g_DrawTimer.SetLeftOut(std::getenv("REALFRAME_LEAVE_OUT"));
    if (std::getenv("DISPLAY") == nullptr || !game.Start(width, height))
    {
        state.SkipWithError("needs an X display of 1920 x 1080 (run under xvfb-run) and the built content");
        game.Stop();
        return;
    }
    game.Refill(crowd);
    game.SetMoves(moves);
    if (const char* folder = std::getenv("REALFRAME_PICTURE"))
    {
        // The crowd just spawned shows from its first logic step on.
        for (int frame = 0; frame < 4; ++frame)
            game.Frame();
        WriteWindowPicture(std::string(folder) + "/" + label + "-" + std::to_string(width) + ".ppm");
    }
    FrameFloor floor;
    if (!floor.Create())
    {
        state.SkipWithError("the floor's surfaces were not made");
        floor.Release();
        game.Stop();
        return;
    }
    std::vector<double> frames;
    std::vector<double> floors;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    floors.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state)
    {
        const double start = ProcessCpuSeconds();
        game.Frame();
        frames.push_back(ProcessCpuSeconds() - start);
        state.PauseTiming();
        floors.push_back(floor.Draw());
        game.Refill(crowd);
        state.ResumeTiming();
    }
    const double frame = Median(frames);
    const double floorFrame = Median(floors);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["floor_ms"] = floorFrame * 1000.0;
    state.counters["over_floor"] = floorFrame > 0.0 ? frame / floorFrame : 0.0;
    state.counters["monsters"] = game.Count(kMonsterType);
    state.counters["tears"] = game.Count(kTearType);
    state.counters["effects"] = game.Count(kEffectType);
    state.counters["update list"] = game.UpdateListSize();
    state.counters["in room"] = g_Manager->GetState() == Manager::STATE_GAME ? 1 : 0;
    state.counters["walked"] = game.WalkedPerFrame();
    ReportPasses(state, game, crowd);
    if (std::getenv("REALFRAME_DRAWS") != nullptr)
        PrintDraws(game, crowd, label, width);
    floor.Release();
    game.Stop();
}

void BM_RealFrameStageOneRoom(benchmark::State& state, Moves moves, const char* label)
{
    MeasureFrames(state, kRoomCrowd, moves, label);
}
BENCHMARK_CAPTURE(BM_RealFrameStageOneRoom, standing, Moves::Standing, "room")
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);
BENCHMARK_CAPTURE(BM_RealFrameStageOneRoom, walking, Moves::Walking, "walking")
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);
BENCHMARK_CAPTURE(BM_RealFrameStageOneRoom, fighting, Moves::Fighting, "fighting")
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);

void BM_RealFrameBusyRoom(benchmark::State& state)
{
    MeasureFrames(state, kBusyCrowd, Moves::Standing, "busy");
}
BENCHMARK(BM_RealFrameBusyRoom)
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);

// The floor's last pass through the colour correction and, in turn, as the game's plain copy:
// "colour_ms" and "copy_ms" are the medians of their process CPU, the swap included in both,
// and "colour_over_copy" the one as a multiple of the other.
void ReportWindowPasses(benchmark::State& state, FrameFloor& floor)
{
    std::vector<double> colour;
    std::vector<double> copy;
    for (int frame = 0; frame < kTimedPassFrames; ++frame)
    {
        colour.push_back(floor.DrawWindowPass(true));
        copy.push_back(floor.DrawWindowPass(false));
    }
    const double colourPass = Median(colour);
    const double copyPass = Median(copy);
    if (copyPass <= 0.0)
        return;
    state.counters["colour_ms"] = colourPass * 1000.0;
    state.counters["copy_ms"] = copyPass * 1000.0;
    state.counters["colour_over_copy"] = colourPass / copyPass;
}

// The floor alone, in the game's window after the game has settled in its room: its process CPU
// per frame, the driver's raster threads included.
// Then the window pass alone, corrected and copied (ReportWindowPasses).
void BM_RealFrameFloor(benchmark::State& state)
{
    RealGame game;
    FrameFloor floor;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (std::getenv("DISPLAY") == nullptr || !game.Start(width, height) || !floor.Create())
    {
        state.SkipWithError("needs an X display of 1920 x 1080 (run under xvfb-run) and the built content");
        floor.Release();
        game.Stop();
        return;
    }
    for (auto _ : state)
        floor.Draw();
    ReportWindowPasses(state, floor);
    floor.Release();
    game.Stop();
}
BENCHMARK(BM_RealFrameFloor)
    ->Args({960, 540})
    ->Args({1920, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);

} // namespace
