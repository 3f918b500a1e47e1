#include <cmath>

#include "Sprites.h"

namespace {

// A beam of two layers: the origin piece that flares where the beam leaves its shooter, and the
// body, a strip 16 pixels long that the game repeats along the beam. Both hang down from their
// pivots, the way the game turns them along the beam.
constexpr int kPieceLength = 16;
// The flare is this much wider than the body on each side.
constexpr int kFlareMargin = 4;

struct LayeredBeamLook
{
    const char* path;
    int width;
    Rgba glow;
    Rgba core;
};

// Bright in its middle, fading to its edges, the same along its length so that repeated pieces
// join without a seam.
Canvas BodyDrawing(const LayeredBeamLook& look)
{
    Canvas canvas(look.width, kPieceLength);
    const float half = look.width * 0.5f;
    for (int x = 0; x < look.width; ++x)
    {
        const float across = std::fabs((static_cast<float>(x) + 0.5f - half) / half);
        const Rgba colour =
            across < 0.35f ? look.core : WithAlpha(look.glow, static_cast<uint8_t>(230 * (1.0f - across * across)));
        canvas.FillRect(x, 0, 1, kPieceLength, colour);
    }
    return canvas;
}

// A round glow about the piece's middle, its lower half running into the body's width so that
// the body carries on from it.
Canvas OriginDrawing(const LayeredBeamLook& look)
{
    const int width = look.width + 2 * kFlareMargin;
    Canvas canvas(width, kPieceLength);
    BodyDrawing(look).CopyInto(canvas, kFlareMargin, kPieceLength / 2);
    const float cx = width * 0.5f;
    const float cy = kPieceLength * 0.5f;
    const float radius = width * 0.5f;
    for (int y = 0; y < kPieceLength; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float d = std::hypot((static_cast<float>(x) + 0.5f - cx) / radius,
                                       (static_cast<float>(y) + 0.5f - cy) / (kPieceLength * 0.5f));
            if (d < 0.45f)
                canvas.Blend(x, y, look.core);
            else if (d < 1.0f)
                canvas.Blend(x, y, WithAlpha(look.glow, static_cast<uint8_t>(200 * (1.0f - d * d))));
        }
    return canvas;
}

void AddLayeredBeam(ContentSet& content, Sheet& sheet, const LayeredBeamLook& look)
{
    const Cell origin = sheet.Add(OriginDrawing(look));
    const Cell body = sheet.Add(BodyDrawing(look));
    AnimationSpec idle{"Idle", true, {At(0, 0, 4)}};
    idle.layers = {LayerTrack{0, {Show(origin, origin.width * 0.5f, kPieceLength * 0.5f, 4)}},
                   LayerTrack{1, {Show(body, look.width * 0.5f, 0.0f, 4)}}};
    ActorSpec actor;
    actor.path = look.path;
    actor.sheets = {&sheet};
    actor.layers = {{"origin", 0}, {"beam", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

} // namespace

void AddLayeredBeams(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/layeredbeams.png", 128, 16);
    AddLayeredBeam(content, sheet,
                   {"gfx/weapons/thickbeam.anm2", 20, Rgba{200, 30, 40, 255}, Rgba{255, 210, 200, 255}});
    AddLayeredBeam(content, sheet,
                   {"gfx/weapons/burstbeam.anm2", 16, Rgba{220, 120, 40, 255}, Rgba{255, 240, 200, 255}});
    AddLayeredBeam(content, sheet,
                   {"gfx/weapons/palebeam.anm2", 14, Rgba{235, 150, 160, 255}, Rgba{255, 245, 245, 255}});
}
