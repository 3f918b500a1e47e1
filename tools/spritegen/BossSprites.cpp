/*
 * Draws a segmented boss and its dirt mound, packs the drawings into two sheets and builds one
 * actor from them. Sheet::Add returns cells, Show turns a cell into a timed frame, and frames are
 * grouped into layer tracks and then animations. The body has just two drawings, and outside
 * Appear its movement comes from swapping them every 8 ticks. Within each animation the root,
 * shadow and body tracks last equally long.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Sprites.h"

namespace {

constexpr int kBossCell = 64;
constexpr Rgba kBurrowerSkin{176, 120, 92, 255};
constexpr Rgba kDirt{104, 76, 52, 255};

// A great segmented grub reared out of a ring of dirt, seen from above; swell (0 or 1) heaves
// its body.
Canvas BurrowerDrawing(int swell)
{
    Canvas canvas(kBossCell, kBossCell);
    const float heave = swell == 0 ? 0.0f : 1.5f;
    canvas.FillShadedEllipse(32, 50, 24, 9, kDirt);
    // Goes from the top segment down so that each lower, larger one overlaps the one above it.
    for (int segment = 4; segment >= 0; --segment)
    {
        const float radius = 15.0f - segment * 1.6f + heave * 0.5f;
        canvas.FillShadedEllipse(32, 44 - segment * (6.0f + heave), radius, radius * 0.8f,
                                 Shade(kBurrowerSkin, 1.0f - segment * 0.05f));
    }
    // Keeps the head 4 pixels above the centre of segment 4: at rest that centre is 44 - 4 * 6 =
    // 20 and headY is 16, swollen they are 14 and 10. A change to the segment spacing has to be
    // repeated here.
    const float headY = 16 - heave * 4;
    canvas.FillPolygon({{24, headY + 4}, {32, headY + 12}, {40, headY + 4}, {32, headY + 7}}, Palette::kInk, false);
    canvas.FillEllipse(26, headY - 2, 2.5f, 2.0f, Rgba{250, 236, 200, 255});
    canvas.FillEllipse(38, headY - 2, 2.5f, 2.0f, Rgba{250, 236, 200, 255});
    canvas.FillEllipse(26, headY - 1.6f, 1.2f, 1.1f, Palette::kInk);
    canvas.FillEllipse(38, headY - 1.6f, 1.2f, 1.1f, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The mound of turned earth the boss leaves where it dives.
Canvas DirtDrawing()
{
    Canvas canvas(kBossCell, kBossCell / 2);
    Scatter scatter(17);
    canvas.FillShadedEllipse(32, 18, 26, 10, kDirt);
    for (int clod = 0; clod < 9; ++clod)
    {
        const float angle = scatter.Next(0, 2 * std::numbers::pi_v<float>);
        canvas.FillShadedEllipse(32 + std::cos(angle) * scatter.Next(8, 22), 18 + std::sin(angle) * scatter.Next(3, 8),
                                 scatter.Next(2, 4), scatter.Next(1.5f, 3), Shade(kDirt, 1.15f));
    }
    canvas.Outline(Shade(kDirt, 0.45f));
    return canvas;
}

} // namespace

void AddBossSprites(ContentSet& content, const Shadows& shadows)
{
    // This reference is still used after the second AddSheet call below, so a sheet must stay in
    // place once handed out.
    Sheet& sheet = content.AddSheet("gfx/bosses/burrowking.png", 128, 64);
    const Cell rest = sheet.Add(BurrowerDrawing(0));
    const Cell swollen = sheet.Add(BurrowerDrawing(1));
    Sheet& dirt = content.AddSheet("gfx/bosses/burrowking_dirt.png", 64, 32);
    const Cell mound = dirt.Add(DirtDrawing());

    const Cell& shadow = shadows.large;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 16);
    const float pivotX = kBossCell * 0.5f;
    const float pivotY = kBossCell * 0.8f;
    AnimationSpec idle{"Idle", true, {At(0, 0, 16)}};
    idle.layers = {LayerTrack{0, {shadowFrame}},
                   LayerTrack{1, {Show(rest, pivotX, pivotY, 8), Show(swollen, pivotX, pivotY, 8)}}};
    // Rises out of the ground: grows from nothing, then rests.
    AnimationSpec appear{"Appear", false, {At(0, 0, 14)}};
    Frame tiny = Show(rest, pivotX, pivotY, 12);
    tiny.xScale = tiny.yScale = 0;
    // Blends the scale towards the next frame over these 12 ticks; without it the body would stay
    // at zero size and then pop up.
    tiny.interpolated = true;
    Frame shadowLong = shadowFrame;
    shadowLong.delay = 14;
    // The turned earth it breaks out of shows while it rises.
    appear.layers = {LayerTrack{0, {shadowLong}}, LayerTrack{1, {tiny, Show(rest, pivotX, pivotY, 2)}},
                     LayerTrack{2, {Show(mound, kBossCell * 0.5f, kBossCell * 0.25f, 14)}}};

    // The hop, the high jump and the taunt: the body heaves in time with them.
    const auto heaving = [&](const char* name, int ticks, bool loop) {
        AnimationSpec spec{name, loop, {At(0, 0, ticks)}};
        LayerTrack body{1, {}};
        // The last frame is cut to what is left: 12 ticks give 8 + 4, and 74 give nine frames of 8
        // and one of 2.
        for (int tick = 0; tick < ticks; tick += 8)
            body.frames.push_back(Show((tick / 8) % 2 == 0 ? rest : swollen, pivotX, pivotY, std::min(8, ticks - tick)));
        Frame ground = shadowFrame;
        ground.delay = ticks;
        spec.layers = {LayerTrack{0, {ground}}, body};
        return spec;
    };

    ActorSpec actor;
    actor.path = "gfx/bosses/burrowking.anm2";
    actor.sheets = {&sheet, shadows.sheet, &dirt};
    // Each number is a position in sheets, while the entry's own position is the id the tracks
    // use: body is layer 1 on sheet 0.
    actor.layers = {{"shadow", 1}, {"body", 0}, {"dirt", 2}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, appear, heaving("Walk", 48, false), heaving("JumpUp", 12, false),
                        heaving("JumpDown", 74, false), heaving("Taunt", 74, false)};
    content.AddActor(std::move(actor));
}
