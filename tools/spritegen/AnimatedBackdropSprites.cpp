#include <string>
#include <vector>

#include "Sprites.h"

namespace {

// The moss arena fills a one-screen floor and half a tile around it: 13 by 7 tiles of 26
// pixels plus 13 on each side.
constexpr int kArenaWidth = 364;
constexpr int kArenaHeight = 208;
constexpr float kArenaPivot = 13;
constexpr int kSwayFrames = 4;
constexpr int kWitherFrames = 4;
// The floor jolts sideways by this many pixels, one way and the other, while the intro runs.
constexpr float kQuakeJolt = 3.0f;
constexpr Rgba kEarth{46, 36, 24, 255};
constexpr Rgba kMoss{62, 110, 48, 255};
constexpr Rgba kBloom{150, 190, 80, 255};
constexpr Rgba kWithered{110, 96, 50, 255};

// The static of a broken room: tiles of 100 pixels repeated over the floor.
constexpr int kStaticSide = 100;
constexpr int kStaticFrames = 4;

// A living carpet of moss over dark earth; the tufts lean with sway (-1..1) and lose their
// green as wither grows (0 alive, 1 dry).
Canvas MossFloor(float sway, float wither)
{
    Canvas canvas(kArenaWidth, kArenaHeight);
    canvas.FillRect(0, 0, kArenaWidth, kArenaHeight, kEarth);
    const auto mix = [wither](Rgba alive) {
        auto channel = [wither](uint8_t from, uint8_t to) {
            return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - from) * wither);
        };
        return Rgba{channel(alive.r, kWithered.r), channel(alive.g, kWithered.g), channel(alive.b, kWithered.b), 255};
    };
    Scatter scatter(1801);
    for (int tuft = 0; tuft < 260; ++tuft)
    {
        const float x = scatter.Next(4, kArenaWidth - 4);
        const float y = scatter.Next(4, kArenaHeight - 4);
        const float size = scatter.Next(5, 12);
        canvas.FillShadedEllipse(x + sway * size * 0.2f, y, size, size * 0.7f, mix(kMoss));
    }
    for (int bloom = 0; bloom < 70; ++bloom)
    {
        const float x = scatter.Next(6, kArenaWidth - 6);
        const float y = scatter.Next(6, kArenaHeight - 6);
        canvas.FillEllipse(x + sway, y, 2, 2, mix(kBloom));
    }
    // The stone lip where the floor meets the walls.
    const Rgba lip = Shade(kEarth, 0.6f);
    canvas.FillRect(0, 0, kArenaWidth, 6, lip);
    canvas.FillRect(0, kArenaHeight - 6, kArenaWidth, 6, lip);
    canvas.FillRect(0, 0, 6, kArenaHeight, lip);
    canvas.FillRect(kArenaWidth - 6, 0, 6, kArenaHeight, lip);
    return canvas;
}

// Grey snow with a brighter band rolling down the picture, as on a screen without signal.
Canvas Static(int frame)
{
    Canvas canvas(kStaticSide, kStaticSide);
    Scatter scatter(2600u + static_cast<uint32_t>(frame));
    const int band = (frame * kStaticSide / kStaticFrames + 10) % kStaticSide;
    for (int y = 0; y < kStaticSide; ++y)
    {
        const float lift = (y >= band && y < band + 12) ? 50.0f : 0.0f;
        const float scanline = (y % 2 == 0) ? 0.0f : -20.0f;
        for (int x = 0; x < kStaticSide; ++x)
        {
            const float grey = scatter.Next(40, 200) + lift + scanline;
            const auto value = static_cast<uint8_t>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
            canvas.Blend(x, y, Rgba{value, value, static_cast<uint8_t>(value < 245 ? value + 10 : 255), 255});
        }
    }
    return canvas;
}

AnimationSpec Strip(const std::string& name, bool loop, const std::vector<Cell>& cells, float pivot, int delay)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Show(cell, pivot, pivot, delay));
    AnimationSpec animation{name, loop, {At(0, 0, delay * static_cast<int>(cells.size()))}};
    animation.layers = {LayerTrack{0, frames}};
    return animation;
}

// Each cell twice, jolted to alternate sides but the last, which settles.
AnimationSpec Quake(const std::string& name, const std::vector<Cell>& cells, float pivot, int delay)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
    {
        for (float side : {1.0f, -1.0f})
        {
            Frame frame = Show(cell, pivot, pivot, delay);
            frame.x = side * kQuakeJolt;
            frames.push_back(frame);
        }
    }
    frames.back().x = 0.0f;
    AnimationSpec animation{name, false, {At(0, 0, delay * static_cast<int>(frames.size()))}};
    animation.layers = {LayerTrack{0, frames}};
    return animation;
}

// The boss arena's floor. "Idle1" sways the living moss once and then holds, so that the
// boss waiting in the wall can tell it has run; "Intro" shakes the floor while the moss
// withers; "Idle2" is the withered floor, whose first frame is also painted into the room's
// floor.
void AddMossArena(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/backdrop/18_moss.png", 2 * kArenaWidth, 4 * kArenaHeight);
    std::vector<Cell> sway;
    const float leaning[kSwayFrames] = {0.0f, 1.0f, 0.0f, -1.0f};
    for (float lean : leaning)
        sway.push_back(sheet.Add(MossFloor(lean, 0.0f)));
    std::vector<Cell> wither;
    for (int step = 1; step <= kWitherFrames; ++step)
        wither.push_back(sheet.Add(MossFloor(0.0f, static_cast<float>(step) / kWitherFrames)));
    std::vector<Cell> swayTwice = sway;
    swayTwice.insert(swayTwice.end(), sway.begin(), sway.end());
    ActorSpec actor;
    actor.path = "gfx/backdrop/18_moss.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"floor", 0}};
    actor.defaultAnimation = "Idle1";
    actor.animations = {Strip("Idle1", false, swayTwice, kArenaPivot, 8), Quake("Intro", wither, kArenaPivot, 6),
                        Strip("Idle2", false, {wither.back()}, kArenaPivot, 10)};
    content.AddActor(std::move(actor));
}

void AddStatic(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/backdrop/26_static.png", 2 * kStaticSide, 2 * kStaticSide);
    std::vector<Cell> cells;
    for (int frame = 0; frame < kStaticFrames; ++frame)
        cells.push_back(sheet.Add(Static(frame)));
    ActorSpec actor;
    actor.path = "gfx/backdrop/26_static.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"static", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {Strip("Idle", true, cells, 0.0f, 2)};
    content.AddActor(std::move(actor));
}

} // namespace

void AddAnimatedBackdrops(ContentSet& content)
{
    AddMossArena(content);
    AddStatic(content);
}
