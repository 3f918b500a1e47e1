#include <cmath>

#include "Sprites.h"

namespace {

// A beam piece is a strip 16 pixels long, hanging down from its pivot; the game stretches it
// along each stretch of a beam.
constexpr int kPieceLength = 16;

struct BeamLook
{
    const char* path;
    int width;
    Rgba glow;
    Rgba core;
};

// A strip bright in its middle and fading to its edges, the same along its length so that
// stretched pieces join without a seam.
Canvas BeamDrawing(const BeamLook& look)
{
    Canvas canvas(look.width, kPieceLength);
    const float half = look.width * 0.5f;
    for (int x = 0; x < look.width; ++x)
    {
        const float across = std::fabs((static_cast<float>(x) + 0.5f - half) / half);
        const Rgba colour = across < 0.35f ? look.core : WithAlpha(look.glow, static_cast<uint8_t>(230 * (1.0f - across * across)));
        canvas.FillRect(x, 0, 1, kPieceLength, colour);
    }
    return canvas;
}

void AddBeam(ContentSet& content, Sheet& sheet, const BeamLook& look)
{
    const Cell cell = sheet.Add(BeamDrawing(look));
    AnimationSpec idle{"Idle", true, {At(0, 0, 4)}};
    idle.layers = {LayerTrack{0, {Show(cell, look.width * 0.5f, 0.0f, 4)}}};
    ActorSpec actor;
    actor.path = look.path;
    actor.sheets = {&sheet};
    actor.layers = {{"beam", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

} // namespace

void AddWeaponBeams(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/beams.png", 64, 16);
    AddBeam(content, sheet, {"gfx/weapons/thinbeam.anm2", 8, Rgba{230, 60, 60, 255}, Rgba{255, 235, 225, 255}});
    // The thick kinds start from a flare of their own.
    AddLayeredBeams(content);
}
