/*
 * Draws two short bursts, a smoke puff and a blood splat, into one sheet and offers them as the
 * animations of a single actor. AddEffects adds all cells first, then OneShot wraps a run of them
 * as an animation that plays once. The sized puffs reuse the same six cells and differ in scale,
 * so they take no extra room on the sheet.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EffectSpriteKit.h"
#include "Sprites.h"

namespace {

constexpr Rgba kSmoke{222, 222, 228, 255};
constexpr Rgba kBlood{172, 22, 34, 255};
constexpr int kCellSize = 32;
constexpr int kPoofFrames = 6;
constexpr int kBloodFrames = 5;

// A cluster of puffs that swells and thins out.
Canvas PoofDrawing(int step)
{
    Canvas canvas(kCellSize, kCellSize);
    const float spread = 2.0f + 1.6f * step;
    const float radius = 3.5f + 0.9f * step;
    // Runs from 240 down to 90 at step 5. It reaches 0 at step 8, so a longer burst needs a
    // smaller decrement or the byte wraps round.
    const uint8_t alpha = static_cast<uint8_t>(240 - 30 * step);
    for (int i = 0; i < 5; ++i)
    {
        // Five puffs stand 72 degrees apart, and each step turns the ring by 0.3 * 36 = 10.8
        // degrees, so it twists as it spreads.
        const float angle = (i * 2 + step * 0.3f) * std::numbers::pi_v<float> / 5;
        canvas.FillShadedEllipse(16 + std::cos(angle) * spread, 16 + std::sin(angle) * spread, radius, radius * 0.9f,
                                 WithAlpha(kSmoke, alpha));
    }
    canvas.Outline(WithAlpha(Shade(kSmoke, 0.45f), alpha));
    return canvas;
}

// A splat with droplets thrown outwards.
Canvas BloodDrawing(int step)
{
    Canvas canvas(kCellSize, kCellSize);
    // The fixed seed gives each droplet the same angle and size at every step, so it flies out
    // along one line.
    Scatter scatter(29);
    const uint8_t alpha = static_cast<uint8_t>(255 - 35 * step);
    canvas.FillShadedEllipse(16, 17, 5.0f - 0.6f * step, 4.0f - 0.5f * step, WithAlpha(kBlood, alpha));
    for (int i = 0; i < 7; ++i)
    {
        const float angle = scatter.Next(0, 2 * std::numbers::pi_v<float>);
        // The factor grows from 1 to 2.8 at step 4, which puts the furthest droplet at 4.5 * 2.8 =
        // 12.6 pixels, still inside the half cell of 16.
        const float distance = scatter.Next(3, 4.5f) * (1 + step * 0.45f);
        const float size = scatter.Next(1.0f, 2.0f);
        canvas.FillShadedEllipse(16 + std::cos(angle) * distance, 17 + std::sin(angle) * distance * 0.8f, size, size,
                                 WithAlpha(kBlood, alpha));
    }
    canvas.Outline(WithAlpha(Shade(kBlood, 0.4f), alpha));
    return canvas;
}

// cells must point to at least count cells. They are copied into a vector and shown for two frames
// each, so the six puffs last 12 frames.
AnimationSpec OneShot(const std::string& name, const Cell* cells, int count, float scale = 100.0f)
{
    return CellAnimation(name, std::vector<Cell>(cells, cells + count), false, 2, kCellSize * 0.5f, kCellSize * 0.5f,
                         scale);
}

} // namespace

void AddEffects(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/poof.png", 256, 64);
    Cell poof[kPoofFrames];
    for (int i = 0; i < kPoofFrames; ++i)
        poof[i] = sheet.Add(PoofDrawing(i));
    Cell blood[kBloodFrames];
    for (int i = 0; i < kBloodFrames; ++i)
        blood[i] = sheet.Add(BloodDrawing(i));

    ActorSpec actor;
    actor.path = "gfx/effects/poof.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"effect", 0}};
    actor.defaultAnimation = "Poof";
    // The sized puffs of the poof variants, by the subtype or the scale their spawner gives.
    actor.animations = {OneShot("Poof", poof, kPoofFrames),
                        OneShot("Blood", blood, kBloodFrames),
                        OneShot("Poof_Tiny", poof, kPoofFrames, 40.0f),
                        OneShot("Poof_Small", poof, kPoofFrames, 65.0f),
                        OneShot("Poof_Large", poof, kPoofFrames, 150.0f),
                        OneShot("Poof_Large1", poof, kPoofFrames, 150.0f),
                        OneShot("Poof_Large2", poof, kPoofFrames, 200.0f)};
    content.AddActor(std::move(actor));
}
