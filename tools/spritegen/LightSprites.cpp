/*
 * Computes the game's light pictures pixel by pixel: a round glow, a cone and a ring that spreads
 * over eight frames. The drawing functions turn a pixel's distance from a shape into an alpha
 * value through Byte and leave the colour constant. AddLights puts the glow and the cone on a
 * sheet each, with a looping one-frame actor, then calls AddRings for the animated one.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Sprites.h"

namespace {

constexpr int kGlowSize = 128;
constexpr int kConeWidth = 96;
constexpr int kConeLength = 160;
constexpr int kRingCell = 64;
constexpr int kRingFrames = 8;

uint8_t Byte(float value)
{
    // Clamping first keeps the conversion within 0 to 255, and adding 0.5 rounds to nearest: 0.5
    // becomes 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// White light fading smoothly to nothing at the rim: the light map adds it up, so the
// picture holds no hard edge to show.
Canvas GlowDrawing()
{
    Canvas canvas(kGlowSize, kGlowSize);
    const float centre = kGlowSize * 0.5f;
    for (int y = 0; y < kGlowSize; ++y)
    {
        for (int x = 0; x < kGlowSize; ++x)
        {
            // The added 0.5 measures from the middle of the pixel, which keeps the glow symmetric.
            // Dividing by centre makes the rim 1.
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;
            // Without the limit, the corners, which lie beyond 1, would give a negative falloff
            // that squaring turns back into light.
            const float falloff = 1.0f - std::min(distance, 1.0f);
            canvas.Blend(x, y, Rgba{255, 255, 255, Byte(falloff * falloff)});
        }
    }
    return canvas;
}

// A cone of light widening downwards from its apex at the top middle.
Canvas ConeDrawing()
{
    Canvas canvas(kConeWidth, kConeLength);
    const float middle = kConeWidth * 0.5f;
    for (int y = 0; y < kConeLength; ++y)
    {
        const float along = (y + 0.5f) / kConeLength;
        const float halfWidth = middle * along;
        for (int x = 0; x < kConeWidth; ++x)
        {
            // The lower limit of 0.5 keeps the divisor from getting tiny at the apex. There the
            // nearest pixel middles are 0.5 away, which gives exactly 1, so the first two rows
            // stay blank.
            const float across = std::abs(x + 0.5f - middle) / std::max(halfWidth, 0.5f);
            if (across >= 1.0f)
                continue;
            // Light fades towards the sides and also downwards, to about 30 percent at the bottom.
            canvas.Blend(x, y, Rgba{255, 250, 225, Byte((1.0f - across) * (1.0f - along * 0.7f))});
        }
    }
    return canvas;
}

// A ring of the shockwave widening and thinning out.
Canvas RingDrawing(int step, Rgba colour)
{
    Canvas canvas(kRingCell, kRingCell);
    const float centre = kRingCell * 0.5f;
    // From step 0 to 7 the radius grows from 6 to 29.1 while the band's reach on either side
    // shrinks from 5 to 2.2. The last ring ends at 31.3, just inside the half cell of 32, so more
    // frames would need new factors here.
    const float radius = 6.0f + 3.3f * step;
    const float width = 5.0f - 0.4f * step;
    const float strength = 1.0f - static_cast<float>(step) / kRingFrames;
    for (int y = 0; y < kRingCell; ++y)
    {
        for (int x = 0; x < kRingCell; ++x)
        {
            const float off = std::abs(std::hypot(x + 0.5f - centre, y + 0.5f - centre) - radius) / width;
            if (off < 1.0f)
                canvas.Blend(x, y, WithAlpha(colour, Byte((1.0f - off) * strength)));
        }
    }
    return canvas;
}

AnimationSpec Still(const std::string& name, const Cell& cell, float xPivot, float yPivot)
{
    AnimationSpec animation{name, true, {At(0, 0, 1)}};
    animation.layers = {LayerTrack{0, {Show(cell, xPivot, yPivot, 1)}}};
    return animation;
}

void AddRings(ContentSet& content)
{
    // This reference is still used after the next AddSheet call, so adding a sheet must not move
    // the earlier ones.
    Sheet& sheet = content.AddSheet("gfx/effect_radial_ring.png", kRingCell * kRingFrames, kRingCell);
    // The second sheet holds the same cells in another colour: a room swaps it in whole.
    Sheet& alternative = content.AddSheet("gfx/effect_radial_ring_alt.png", kRingCell * kRingFrames, kRingCell);
    LayerTrack track{0, {}};
    for (int i = 0; i < kRingFrames; ++i)
    {
        const Cell cell = sheet.Add(RingDrawing(i, Rgba{255, 236, 200, 255}));
        // Added in the same order as the first sheet, so that the cells of both lie in the same
        // places; the actor's frames refer to the first.
        alternative.Add(RingDrawing(i, Rgba{255, 214, 90, 255}));
        track.frames.push_back(Show(cell, kRingCell * 0.5f, kRingCell * 0.5f, 1));
    }
    AnimationSpec idle{"Idle", false, {At(0, 0, kRingFrames)}};
    idle.layers = {track};
    ActorSpec actor;
    actor.path = "gfx/effect_radial_ring.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"ring", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

} // namespace

void AddLights(ContentSet& content)
{
    Sheet& glowSheet = content.AddSheet("gfx/lightgradient.png", kGlowSize, kGlowSize);
    const Cell glow = glowSheet.Add(GlowDrawing());
    ActorSpec gradient;
    // Looked up in lower case, as every resource path is.
    gradient.path = "gfx/lightgradient.anm2";
    gradient.sheets = {&glowSheet};
    gradient.layers = {{"light", 0}};
    gradient.defaultAnimation = "Idle";
    // The glow turns about its middle, while the cone below has its pivot at the apex, (48, 0), so
    // it is placed by the point the light comes from.
    gradient.animations = {Still("Idle", glow, kGlowSize * 0.5f, kGlowSize * 0.5f)};
    content.AddActor(std::move(gradient));

    Sheet& coneSheet = content.AddSheet("gfx/spotlight.png", kConeWidth, kConeLength);
    const Cell cone = coneSheet.Add(ConeDrawing());
    ActorSpec spot;
    spot.path = "gfx/spotlight.anm2";
    spot.sheets = {&coneSheet};
    spot.layers = {{"light", 0}};
    spot.defaultAnimation = "Idle";
    spot.animations = {Still("Idle", cone, kConeWidth * 0.5f, 0.0f)};
    content.AddActor(std::move(spot));

    AddRings(content);
}
