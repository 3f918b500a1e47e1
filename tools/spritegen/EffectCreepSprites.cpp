/*
 * Draws flat puddles once in neutral grey and builds three creep actors over those same cells,
 * which differ in file path and tint. DrawPools fills the sheet and returns its cells by size,
 * shape and step; AddCreepActor then turns each size and shape into a looping animation of three
 * swelling steps. Dried stains take a separate path, with their own sheet, colour and actor. The
 * pools have to be drawn before the actors, since the frames are built from the returned cells.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr int kPoolShapes = 6;
constexpr int kPoolFrames = 3;
constexpr int kStainFrames = 4;
constexpr int kStainSizes = 6;
// Almost white, so that the tint set on the frames in AddCreepActor decides the liquid's colour.
constexpr Rgba kPoolGrey{236, 236, 236, 255};
constexpr Rgba kStainRed{150, 16, 26, 255};

// A pool size: its animation prefix and the half extents of its blob in pixels. Pools lie flat,
// so they are wider than tall.
struct PoolSize
{
    const char* prefix;
    float radius;
};

// The position here is the first index of PoolCells. The count is written as a literal 4 in
// PoolCells, DrawPools and AddCreepActor, so a new size means changing all three.
constexpr PoolSize kPoolSizes[] = {
    {"SmallBlood", 9.0f},
    {"Blood", 14.0f},
    {"BigBlood", 22.0f},
    {"BiggestBlood", 32.0f},
};

// Cell size that holds a blob of the radius with its splashes.
int CellWidth(float radius)
{
    // Radius 9 gives ceil(21.6) + 2 = 24. The half width, 1.2 radii plus 1, covers the furthest
    // loose drop in PoolDrawing: 1.05 radii of reach plus a drop of 0.12 radii + 0.6.
    return static_cast<int>(std::ceil(radius * 2.4f)) + 2;
}

int CellHeight(float radius)
{
    return static_cast<int>(std::ceil(radius * 1.6f)) + 2;
}

// A puddle: a few overlapping lobes and loose drops around them, transparent everywhere else,
// so that only the wet part of the cell counts as liquid. step swells it a little.
Canvas PoolDrawing(float radius, int shape, int step, Rgba colour)
{
    const int width = CellWidth(radius);
    const int height = CellHeight(radius);
    Canvas canvas(width, height);
    // The seed leaves step out, so the three steps of a pool repeat the same lobes and drops and
    // differ by swell alone; with step in it the puddle would jump about as it plays. The radii
    // lie less than 31 apart, so no two pairs of size and shape share a seed.
    Scatter scatter(1000u + static_cast<uint32_t>(shape) * 31u + static_cast<uint32_t>(radius));
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    const float swell = 1.0f + 0.04f * step;
    canvas.FillShadedEllipse(cx, cy, radius * 0.7f * swell, radius * 0.45f * swell, colour);
    for (int i = 0; i < 5; ++i)
    {
        const float angle = scatter.Next(0, 2 * std::numbers::pi_v<float>);
        const float reach = scatter.Next(0.25f, 0.5f) * radius;
        const float lobe = scatter.Next(0.3f, 0.45f) * radius * swell;
        canvas.FillShadedEllipse(cx + std::cos(angle) * reach, cy + std::sin(angle) * reach * 0.6f, lobe, lobe * 0.65f,
                                 colour);
    }
    for (int i = 0; i < 4; ++i)
    {
        const float angle = scatter.Next(0, 2 * std::numbers::pi_v<float>);
        const float reach = scatter.Next(0.85f, 1.05f) * radius;
        const float drop = scatter.Next(0.06f, 0.12f) * radius + 0.6f;
        canvas.FillEllipse(cx + std::cos(angle) * reach, cy + std::sin(angle) * reach * 0.6f, drop, drop * 0.7f,
                           WithAlpha(colour, 220));
    }
    canvas.Outline(WithAlpha(Shade(colour, 0.7f), 200));
    return canvas;
}

// A dried splat of blood: a dark core with thrown drops.
Canvas StainDrawing(int size, int variant)
{
    const float radius = 4.0f + size * 4.0f;
    const int extent = static_cast<int>(radius * 2.6f) + 2;
    Canvas canvas(extent, extent);
    // A size takes 13 seeds and uses four, so no two stains are scattered alike.
    Scatter scatter(77u + static_cast<uint32_t>(size * 13 + variant));
    const float c = extent * 0.5f;
    canvas.FillShadedEllipse(c, c, radius * 0.6f, radius * 0.5f, kStainRed);
    for (int i = 0; i < 6 + size; ++i)
    {
        const float angle = scatter.Next(0, 2 * std::numbers::pi_v<float>);
        const float reach = scatter.Next(0.5f, 1.2f) * radius;
        const float drop = scatter.Next(0.08f, 0.22f) * radius + 0.5f;
        canvas.FillShadedEllipse(c + std::cos(angle) * reach, c + std::sin(angle) * reach * 0.8f, drop, drop,
                                 kStainRed);
    }
    canvas.Outline(WithAlpha(Shade(kStainRed, 0.6f), 230));
    return canvas;
}

struct PoolCells
{
    Cell cells[4][kPoolShapes][kPoolFrames];
};

// Adds 4 * 6 * 3 = 72 cells, one for each size, shape and step.
PoolCells DrawPools(Sheet& sheet)
{
    PoolCells pools;
    for (int size = 0; size < 4; ++size)
        for (int shape = 0; shape < kPoolShapes; ++shape)
            for (int step = 0; step < kPoolFrames; ++step)
                pools.cells[size][shape][step] =
                    sheet.Add(PoolDrawing(kPoolSizes[size].radius, shape, step, kPoolGrey));
    return pools;
}

// One creep file over the shared pool sheet, tinted to its liquid.
void AddCreepActor(ContentSet& content, const Sheet& sheet, const PoolCells& pools, const std::string& path,
                   Rgba tint)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"pool", 0}};
    actor.defaultAnimation = "Blood01";
    for (int size = 0; size < 4; ++size)
        for (int shape = 0; shape < kPoolShapes; ++shape)
        {
            char name[32];
            // Shapes are numbered from 1 with two digits, so size 1 and shape 0 become "Blood01",
            // the default animation named above.
            std::snprintf(name, sizeof(name), "%s%02d", kPoolSizes[size].prefix, shape + 1);
            // The length, 8 * 3 = 24, equals the sum of the frame delays below; change the 8 in
            // both places.
            AnimationSpec animation{name, true, {At(0, 0, 8 * kPoolFrames)}};
            LayerTrack track{0, {}};
            for (int step = 0; step < kPoolFrames; ++step)
            {
                const Cell& cell = pools.cells[size][shape][step];
                // Cells differ in size, so the pivot is taken from the cell itself to keep the
                // puddle centred on its actor.
                Frame frame = Show(cell, cell.width * 0.5f, cell.height * 0.5f, 8);
                // Red, green and blue are taken over; the tint's alpha is not used.
                frame.tint[0] = tint.r;
                frame.tint[1] = tint.g;
                frame.tint[2] = tint.b;
                track.frames.push_back(frame);
            }
            animation.layers = {track};
            actor.animations.push_back(std::move(animation));
        }
    content.AddActor(std::move(actor));
}

// The four frames of a size are four different splats, not steps of a motion, each one frame long
// in an animation that does not loop.
void AddStains(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/bloodpool.png", 512, 256);
    ActorSpec actor;
    actor.path = "gfx/effects/bloodpool.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"stain", 0}};
    actor.defaultAnimation = "Size1BloodStains";
    for (int size = 0; size < kStainSizes; ++size)
    {
        const std::string name = "Size" + std::to_string(size + 1) + "BloodStains";
        AnimationSpec animation{name, false, {At(0, 0, kStainFrames)}};
        LayerTrack track{0, {}};
        for (int variant = 0; variant < kStainFrames; ++variant)
        {
            const Cell cell = sheet.Add(StainDrawing(size, variant));
            track.frames.push_back(Show(cell, cell.width * 0.5f, cell.height * 0.5f, 1));
        }
        animation.layers = {track};
        actor.animations.push_back(std::move(animation));
    }
    content.AddActor(std::move(actor));
}

} // namespace

void AddCreepSprites(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/creep.png", 1024, 192);
    const PoolCells pools = DrawPools(sheet);
    AddCreepActor(content, sheet, pools, "gfx/effects/acidcreep.anm2", Rgba{120, 200, 60, 255});
    AddCreepActor(content, sheet, pools, "gfx/effects/clearcreep.anm2", Rgba{200, 220, 255, 255});
    AddCreepActor(content, sheet, pools, "gfx/effects/redcreep.anm2", Rgba{200, 30, 40, 255});
    AddStains(content);
}
