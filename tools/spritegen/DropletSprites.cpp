#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr int kCellSize = 16;
constexpr int kSplashFrames = 4;
constexpr int kSpotFrames = 4;

// The drops that fall from the ceiling: water by default, and two other liquids whose sheets
// the game swaps in on the deeper floors. The three sheets share one layout.
struct Liquid
{
    const char* sheetPath;
    Rgba colour;
};

constexpr Liquid kLiquids[] = {
    {"gfx/effects/effect_droplets.png", {150, 196, 232, 230}},
    {"gfx/effects/effect_blooddroplets.png", {168, 20, 30, 240}},
    {"gfx/effects/effect_dankdroplets.png", {58, 62, 44, 240}},
};

struct DropletCells
{
    Cell largeDrop, smallDrop;
    Cell splash[kSplashFrames];
    Cell spotLarge[kSpotFrames];
    Cell spotSmall[kSpotFrames];
};

// A falling drop: a round bottom drawn out to a point above it.
Canvas DropDrawing(float radius, Rgba colour)
{
    Canvas canvas(kCellSize, kCellSize);
    const float cx = kCellSize * 0.5f;
    const float cy = kCellSize - radius - 2.0f;
    canvas.FillPolygon({{cx - radius * 0.7f, cy}, {cx, cy - radius * 2.4f}, {cx + radius * 0.7f, cy}}, colour, true);
    canvas.FillShadedEllipse(cx, cy, radius, radius, colour);
    canvas.Outline(Shade(colour, 0.45f));
    return canvas;
}

// Where a drop lands in water: a flat ring that widens and fades, with a few flecks.
Canvas SplashDrawing(int step, Rgba colour)
{
    Canvas canvas(kCellSize, kCellSize);
    const uint8_t alpha = static_cast<uint8_t>(230 - 50 * step);
    const float radius = 2.0f + 1.6f * step;
    canvas.FillEllipse(8, 10, radius, radius * 0.5f, WithAlpha(colour, alpha));
    canvas.FillEllipse(8, 10, radius - 1.2f, radius * 0.5f - 0.8f, Rgba{});
    for (int i = 0; i < 3; ++i)
    {
        const float angle = std::numbers::pi_v<float> * (1.2f + 0.3f * i);
        const float reach = 2.0f + 1.5f * step;
        canvas.FillEllipse(8 + std::cos(angle) * reach, 9 + std::sin(angle) * reach, 0.9f, 0.9f, WithAlpha(colour, alpha));
    }
    return canvas;
}

// Where a drop lands on dry floor: a spot that spreads a little and dries away.
Canvas SpotDrawing(int step, float size, Rgba colour)
{
    Canvas canvas(kCellSize, kCellSize);
    const uint8_t alpha = static_cast<uint8_t>(220 - 45 * step);
    const float radius = size * (1.0f + 0.15f * step);
    canvas.FillShadedEllipse(8, 9, radius, radius * 0.7f, WithAlpha(colour, alpha));
    canvas.FillEllipse(8 + radius, 9 - 1, 0.9f, 0.9f, WithAlpha(colour, alpha));
    return canvas;
}

DropletCells DrawLiquid(Sheet& sheet, Rgba colour)
{
    DropletCells cells;
    cells.largeDrop = sheet.Add(DropDrawing(2.5f, colour));
    cells.smallDrop = sheet.Add(DropDrawing(1.5f, colour));
    for (int i = 0; i < kSplashFrames; ++i)
        cells.splash[i] = sheet.Add(SplashDrawing(i, colour));
    for (int i = 0; i < kSpotFrames; ++i)
        cells.spotLarge[i] = sheet.Add(SpotDrawing(i, 3.0f, colour));
    for (int i = 0; i < kSpotFrames; ++i)
        cells.spotSmall[i] = sheet.Add(SpotDrawing(i, 1.8f, colour));
    return cells;
}

AnimationSpec Still(const std::string& name, const Cell& cell)
{
    AnimationSpec animation{name, true, {At(0, 0, 4)}};
    animation.layers = {LayerTrack{0, {Show(cell, kCellSize * 0.5f, kCellSize - 2.0f, 4)}}};
    return animation;
}

AnimationSpec Fading(const std::string& name, const Cell* cells, int count, int delay)
{
    AnimationSpec animation{name, false, {At(0, 0, delay * count)}};
    LayerTrack track{0, {}};
    for (int i = 0; i < count; ++i)
        track.frames.push_back(Show(cells[i], kCellSize * 0.5f, kCellSize * 0.5f + 2.0f, delay));
    animation.layers = {track};
    return animation;
}

} // namespace

void AddDroplets(ContentSet& content)
{
    // The file names the water's sheet; the game swaps another liquid's in whole.
    ActorSpec actor;
    DropletCells cells;
    for (const Liquid& liquid : kLiquids)
    {
        Sheet& sheet = content.AddSheet(liquid.sheetPath, 64, 64);
        cells = DrawLiquid(sheet, liquid.colour);
        if (actor.sheets.empty())
            actor.sheets.push_back(&sheet);
    }
    actor.path = "gfx/effects/droplets.anm2";
    actor.layers = {{"drop", 0}};
    actor.defaultAnimation = "LargeDrop";
    actor.animations = {Still("LargeDrop", cells.largeDrop), Still("SmallDrop", cells.smallDrop),
                        Fading("Splash", cells.splash, kSplashFrames, 3), Fading("Spot1", cells.spotLarge, kSpotFrames, 8),
                        Fading("Spot2", cells.spotSmall, kSpotFrames, 8)};
    content.AddActor(std::move(actor));
}
