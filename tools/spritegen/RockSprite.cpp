/*
 * Draws three boulders and a patch of rubble on one sheet and registers them as the rock actor.
 * AddRocks adds each drawing to the sheet and wraps the returned cell in a one-frame animation
 * through Still. The seeds are constants, so each boulder has its own fixed shape.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr Rgba kStone{136, 124, 112, 255};
constexpr int kCellSize = 32;
constexpr int kVariants = 3;

// An irregular boulder filling most of a grid cell.
Canvas RockDrawing(uint32_t seed)
{
    Canvas canvas(kCellSize, kCellSize);
    Scatter scatter(seed);
    std::vector<Point> outline;
    // Nine corners stand 40 degrees apart, each at its own radius, which makes the edge uneven
    // without letting it cross itself.
    constexpr int corners = 9;
    for (int i = 0; i < corners; ++i)
    {
        const float angle = i * 2 * std::numbers::pi_v<float> / corners;
        const float radius = scatter.Next(10.5f, 13.0f);
        // The height is squashed to 0.85, so the largest radius of 13 reaches about 11 pixels up
        // or down from y 17 and stays inside the cell.
        outline.push_back({16 + std::cos(angle) * radius, 17 + std::sin(angle) * radius * 0.85f});
    }
    canvas.FillPolygon(outline, kStone, true);
    for (int i = 0; i < 7; ++i)
        canvas.FillEllipse(scatter.Next(9, 23), scatter.Next(11, 23), 0.8f, 0.8f, Shade(kStone, 0.7f));
    const Point crackStart{scatter.Next(12, 20), scatter.Next(8, 12)};
    canvas.DrawLine(crackStart, {crackStart.x + scatter.Next(-4, 4), crackStart.y + 6}, Shade(kStone, 0.55f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// What is left of a broken rock: a few flat pebbles.
Canvas RubbleDrawing()
{
    Canvas canvas(kCellSize, kCellSize);
    Scatter scatter(7);
    for (int i = 0; i < 6; ++i)
    {
        const float x = scatter.Next(6, 26), y = scatter.Next(12, 26);
        canvas.FillShadedEllipse(x, y, scatter.Next(1.8f, 3.2f), scatter.Next(1.2f, 2.0f), Shade(kStone, 0.9f));
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The pivot is the cell's middle, 16 and 16, and track 0 belongs to the single layer AddRocks
// declares.
AnimationSpec Still(const std::string& name, const Cell& cell)
{
    AnimationSpec still{name, false, {At(0, 0, 1)}};
    still.layers = {LayerTrack{0, {Show(cell, kCellSize * 0.5f, kCellSize * 0.5f, 1)}}};
    return still;
}

} // namespace

void AddRocks(ContentSet& content)
{
    // Four cells of 32 pixels fill the 128: three variants and the rubble. Raising kVariants needs
    // more room.
    Sheet& sheet = content.AddSheet("gfx/grid/rocks.png", 128, 32);
    ActorSpec actor;
    actor.path = "gfx/grid/rocks.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"rock", 0}};
    actor.defaultAnimation = "Normal1";
    for (int i = 0; i < kVariants; ++i)
        actor.animations.push_back(Still("Normal" + std::to_string(i + 1), sheet.Add(RockDrawing(101 + 37 * i))));
    actor.animations.push_back(Still("Rubble", sheet.Add(RubbleDrawing())));
    content.AddActor(std::move(actor));
}
