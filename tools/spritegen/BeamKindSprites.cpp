/*
 * Draws the pictures for several kinds of beam and the effects that go with them, and registers an
 * actor for each. AddBeamKinds creates the shared sheets and hands them to helpers, which draw
 * their cells, add them to the sheet and build animations around the cells they get back. Strip
 * beams rely on the drawings of the beam strip kit, while the cone, swirl and orb are drawn here
 * pixel by pixel or from ellipses. BeamActor gives the local actors their common start, and each
 * helper then fills in layers and animations before passing the actor on.
 */
#include <cmath>

#include "BeamStripKit.h"
#include "EffectSpriteKit.h"
#include "Sprites.h"

namespace {

constexpr float kPi = 3.14159265f;
// The strips of these beams: a narrower core and a fainter glow than the layered beams.
constexpr float kStripCore = 0.3f;
constexpr int kStripGlowAlpha = 220;

// The actor keeps a pointer to the sheet, not a copy, so the sheet must stay at its address until
// the actor has been written. Layers and animations are still empty on return.
ActorSpec BeamActor(const char* path, Sheet& sheet)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.defaultAnimation = "Idle";
    return actor;
}

// The strip alone, hanging down from its pivot.
void AddPlainStrip(ContentSet& content, Sheet& sheet, const char* path, const BeamStripLook& look)
{
    const Cell body = sheet.Add(BeamBodyDrawing(look));
    AnimationSpec idle{"Idle", true, {At(0, 0, 4)}};
    idle.layers = {LayerTrack{0, {Show(body, look.width * 0.5f, 0.0f, 4)}}};
    ActorSpec actor = BeamActor(path, sheet);
    actor.layers = {{"beam", 0}};
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

// The cone is drawn whole, pointing along +x from its tip: 300 units of reach, widening by a
// tenth of the distance on each side.
constexpr int kConeLength = 196;
constexpr int kConeHeight = 44;

Canvas ConeDrawing(float shimmer)
{
    Canvas canvas(kConeLength, kConeHeight);
    const float middle = kConeHeight * 0.5f;
    for (int x = 0; x < kConeLength; ++x)
    {
        // Sampling at pixel centres keeps along strictly between 0 and 1. The half width grows
        // from about 1 at the tip to nearly 21 at the far end, just inside the 22 available.
        const float along = (static_cast<float>(x) + 0.5f) / kConeLength;
        const float half = 1.0f + along * (middle - 2.0f);
        const float fade = 1.0f - along * along;
        for (int y = 0; y < kConeHeight; ++y)
        {
            const float across = std::fabs(static_cast<float>(y) + 0.5f - middle) / half;
            // Besides shaping the cone, this skip keeps the alpha below from going negative, which
            // could not be converted to uint8_t.
            if (across >= 1.0f)
                continue;
            // Ripple swings between 0.7 and 1. The two frames differ in shimmer by half a period,
            // so the bright bands of one fall on the dim bands of the other.
            const float ripple = 0.85f + 0.15f * std::sin(along * 40.0f + shimmer);
            const auto alpha = static_cast<uint8_t>(170 * fade * ripple * (1.0f - across * across));
            canvas.Blend(x, y, WithAlpha(across < 0.3f ? Rgba{255, 250, 220, 255} : Rgba{250, 220, 120, 255}, alpha));
        }
    }
    return canvas;
}

void AddCone(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/conebeam.png", 200, 96);
    const std::vector<Cell> cells = {sheet.Add(ConeDrawing(0.0f)), sheet.Add(ConeDrawing(kPi))};
    ActorSpec actor = BeamActor("gfx/weapons/conebeam.anm2", sheet);
    actor.layers = {{"cone", 0}};
    // The last two numbers are the left edge and middle height of the cell, which is where the
    // cone's tip is drawn.
    actor.animations = {CellAnimation("Idle", cells, true, 3, 0.0f, kConeHeight * 0.5f)};
    content.AddActor(std::move(actor));
}

// The swirl that turns into beams: three arms of red light curling about a bright eye.
Canvas SwirlDrawing(float turn)
{
    constexpr int size = 48;
    Canvas canvas(size, size);
    const float c = size * 0.5f;
    for (int arm = 0; arm < 3; ++arm)
        for (int step = 0; step < 60; ++step)
        {
            // Along an arm t runs from 0 to just under 1, while the angle sweeps 1.2 turns, the
            // radius grows from 3 to nearly 22 and the blobs shrink from 3.2 to about 1.2. The
            // outermost blob thus ends about 23 from the centre, inside the half size of 24.
            const float t = static_cast<float>(step) / 60.0f;
            const float angle = turn + arm * 2.0f * kPi / 3.0f + t * 2.4f * kPi;
            const float radius = 3.0f + t * 19.0f;
            const float blob = 3.2f - t * 2.0f;
            canvas.FillEllipse(c + std::cos(angle) * radius, c + std::sin(angle) * radius, blob, blob,
                               WithAlpha(Rgba{210, 30, 40, 255}, static_cast<uint8_t>(230 * (1.0f - t * 0.7f))));
        }
    // The eye goes on last so that it covers the crowded inner ends of the arms.
    canvas.FillEllipse(c, c, 6.0f, 6.0f, Rgba{255, 120, 110, 255});
    canvas.FillEllipse(c, c, 3.0f, 3.0f, Rgba{255, 235, 225, 255});
    return canvas;
}

void AddSwirl(ContentSet& content, Sheet& sheet)
{
    std::vector<Cell> cells;
    // The frames turn by 40 degrees each. A fourth would stand at 120 degrees, where three equal
    // arms look the same as in the first, so the loop closes without a jump.
    for (int i = 0; i < 3; ++i)
        cells.push_back(sheet.Add(SwirlDrawing(static_cast<float>(i) * 2.0f * kPi / 9.0f)));
    ActorSpec actor = BeamActor("gfx/effects/beamswirl.anm2", sheet);
    actor.layers = {{"swirl", 0}};
    actor.animations = {CellAnimation("Idle", cells, true, 2, 24.0f, 24.0f)};
    content.AddActor(std::move(actor));
}

// A glassy ball of the player's tear colour with a highlight, for the orb.
Canvas OrbDrawing(float radius, uint8_t alpha)
{
    constexpr int size = 32;
    Canvas canvas(size, size);
    const float c = size * 0.5f;
    if (radius <= 0.0f)
        return canvas;
    // The halo reaches 2 pixels past the ball at a third of its alpha, 85 for a solid orb. With
    // the largest radius used, 12, it ends at 14 of the 16 pixels available.
    canvas.FillEllipse(c, c, radius + 2.0f, radius + 2.0f, WithAlpha(Rgba{150, 200, 255, 255}, alpha / 3));
    canvas.FillShadedEllipse(c, c, radius, radius, WithAlpha(Rgba{120, 170, 240, 255}, alpha));
    canvas.FillEllipse(c - radius * 0.35f, c - radius * 0.4f, radius * 0.3f, radius * 0.22f,
                       WithAlpha(Rgba{245, 250, 255, 255}, alpha));
    return canvas;
}

void AddOrb(ContentSet& content, Sheet& sheet)
{
    ActorSpec actor = BeamActor("gfx/effects/tearorb.anm2", sheet);
    // Replaces the Idle default set by BeamActor, so the orb starts by growing.
    actor.defaultAnimation = "Appear";
    actor.layers = {{"orb", 0}};
    const std::vector<Cell> growing = {sheet.Add(OrbDrawing(4.0f, 255)), sheet.Add(OrbDrawing(8.0f, 255)),
                                       sheet.Add(OrbDrawing(11.0f, 255))};
    const std::vector<Cell> pulsing = {sheet.Add(OrbDrawing(12.0f, 255)), sheet.Add(OrbDrawing(11.0f, 255))};
    const std::vector<Cell> fading = {sheet.Add(OrbDrawing(12.0f, 170)), sheet.Add(OrbDrawing(9.0f, 110)),
                                      sheet.Add(OrbDrawing(5.0f, 60))};
    // The sizes join up: Appear ends at radius 11, Idle pulses between 12 and 11, and Disappear
    // starts from 12, already fainter.
    actor.animations = {CellAnimation("Appear", growing, false, 2, 16.0f, 16.0f),
                        CellAnimation("Idle", pulsing, true, 4, 16.0f, 16.0f),
                        CellAnimation("Disappear", fading, false, 2, 16.0f, 16.0f)};
    content.AddActor(std::move(actor));
}

} // namespace

void AddBeamKinds(ContentSet& content)
{
    // The cells on this sheet are 18, 10, 26, 18, 32 and 6 pixels wide, 110 of 128 before any
    // gaps. A new or wider strip may need a wider sheet.
    Sheet& strips = content.AddSheet("gfx/weapons/beamkinds.png", 128, 16);
    AddFlaredBeam(content, strips, "gfx/weapons/thinpathbeam.anm2",
                  {10, Rgba{150, 60, 220, 255}, Rgba{235, 210, 255, 255}, kStripCore, kStripGlowAlpha});
    AddFlaredBeam(content, strips, "gfx/weapons/aurabeam.anm2",
                  {18, Rgba{230, 180, 40, 255}, Rgba{255, 250, 215, 255}, kStripCore, kStripGlowAlpha});
    AddPlainStrip(content, strips, "gfx/weapons/widebeam.anm2",
                  {32, Rgba{200, 40, 50, 255}, Rgba{255, 200, 190, 255}, kStripCore, kStripGlowAlpha});
    AddPlainStrip(content, strips, "gfx/weapons/guidebeam.anm2",
                  {6, Rgba{120, 220, 255, 255}, Rgba{235, 250, 255, 255}, kStripCore, kStripGlowAlpha});
    AddCone(content);
    Sheet& effects = content.AddSheet("gfx/effects/beamswirl_orb.png", 160, 128);
    AddSwirl(content, effects);
    AddOrb(content, effects);
}
