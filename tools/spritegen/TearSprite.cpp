/*
 * Draws a round water tear and the four frames of its splash onto one sheet, then describes an
 * actor with two animations made from them. The looping one holds the tear above the shared tiny
 * shadow while it flattens slightly; the other plays the splash once on the tear's layer, without
 * a shadow. Drawings go onto the sheet first, because the frames are built from the cells it hands
 * back.
 */
#include <cmath>
#include <numbers>

#include "Sprites.h"

namespace {

constexpr Rgba kWater{120, 172, 255, 235};
constexpr Rgba kWaterInk{30, 52, 112, 255};
constexpr int kSplashFrames = 4;
constexpr int kSplashSize = 32;
// Tears fly above their shadow.
constexpr float kHeight = -8;

// The values are positions in actor.layers, so both lists must keep the same order.
enum Layer { LAYER_SHADOW, LAYER_TEAR };

Canvas TearDrawing()
{
    Canvas canvas(16, 16);
    canvas.FillShadedEllipse(8, 8, 4.5f, 4.5f, kWater);
    canvas.Outline(kWaterInk);
    return canvas;
}

// A ring of droplets that widens and fades.
Canvas SplashDrawing(int step)
{
    Canvas canvas(kSplashSize, kSplashSize);
    const float centre = kSplashSize * 0.5f;
    // Steps 0 to 3 give rings of 3, 6.5, 10 and 13.5 pixels with drops shrinking from 2.6 to 1.25,
    // so the widest reach is 14.75, inside the cell's half size of 16.
    const float ring = 3.0f + 3.5f * step;
    const float drop = 2.6f - 0.45f * step;
    const uint8_t alpha = static_cast<uint8_t>(235 - 40 * step);
    if (step == 0)
        canvas.FillShadedEllipse(centre, centre, 5, 4, WithAlpha(kWater, alpha));
    for (int i = 0; i < 6; ++i)
    {
        const float angle = (i + 0.5f * step) * std::numbers::pi_v<float> / 3;
        canvas.FillShadedEllipse(centre + std::cos(angle) * ring, centre + std::sin(angle) * ring * 0.8f, drop, drop,
                                 WithAlpha(kWater, alpha));
    }
    canvas.Outline(WithAlpha(kWaterInk, alpha));
    return canvas;
}

} // namespace

void AddTear(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/tears/tear.png", 128, 64);
    const Cell tear = sheet.Add(TearDrawing());
    Cell splash[kSplashFrames];
    for (int i = 0; i < kSplashFrames; ++i)
        splash[i] = sheet.Add(SplashDrawing(i));

    constexpr int wobble = 4;
    AnimationSpec idle{"Idle", true, {At(0, 0, 2 * wobble)}};
    Frame round = Show(tear, 8, 8, wobble);
    // Set before the stretched frame is copied, so both poses share the height and the
    // interpolation.
    round.y = kHeight;
    round.interpolated = true;
    Frame stretched = round;
    stretched.xScale = 110;
    stretched.yScale = 90;
    const Cell& shadow = shadows.tiny;
    idle.layers = {LayerTrack{LAYER_SHADOW, {Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 2 * wobble)}},
                   LayerTrack{LAYER_TEAR, {round, stretched}}};

    AnimationSpec poof{"Poof", false, {At(0, 0, 2 * kSplashFrames)}};
    LayerTrack splashTrack{LAYER_TEAR, {}};
    for (const Cell& cell : splash)
    {
        Frame frame = Show(cell, kSplashSize * 0.5f, kSplashSize * 0.5f, 2);
        frame.y = kHeight;
        splashTrack.frames.push_back(frame);
    }
    poof.layers = {splashTrack};

    ActorSpec actor;
    actor.path = "gfx/tears/tear.anm2";
    // The number beside each layer name picks from this list: 0 is the tear's own sheet, 1 the
    // shared shadow sheet.
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"tear", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, poof};
    content.AddActor(std::move(actor));
}
