/*
 * Draws the body and flare pieces of a beam strip and joins them into an actor. Both drawings are
 * computed from a BeamStripLook, and the flare is built on a copy of the body, so the two match
 * where they meet.
 */
#include "BeamStripKit.h"

#include <cmath>

namespace {

// The flare is this much wider than the body on each side.
constexpr int kFlareMargin = 4;

} // namespace

Canvas BeamBodyDrawing(const BeamStripLook& look)
{
    Canvas canvas(look.width, kBeamPieceLength);
    const float half = look.width * 0.5f;
    for (int x = 0; x < look.width; ++x)
    {
        // Distance from the centre line, 0 to 1, taken at pixel centres so both sides match. For
        // width 6, core share 0.3 and glow alpha 220, the columns from the middle outwards are
        // core, alpha 165 and alpha 67.
        const float across = std::fabs((static_cast<float>(x) + 0.5f - half) / half);
        const Rgba colour = across < look.coreShare
                                ? look.core
                                : WithAlpha(look.glow, static_cast<uint8_t>(look.glowAlpha * (1.0f - across * across)));
        canvas.FillRect(x, 0, 1, kBeamPieceLength, colour);
    }
    return canvas;
}

Canvas BeamFlareDrawing(const BeamStripLook& look)
{
    const int width = look.width + 2 * kFlareMargin;
    Canvas canvas(width, kBeamPieceLength);
    BeamBodyDrawing(look).CopyInto(canvas, kFlareMargin, 0);
    const float cx = width * 0.5f;
    const float cy = kBeamPieceLength * 0.5f;
    for (int y = 0; y < kBeamPieceLength; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Scaling by the half sizes makes d = 1 an ellipse touching the cell's edges. Beyond
            // it, in the corners, the copied body stays untouched.
            const float d = std::hypot((static_cast<float>(x) + 0.5f - cx) / cx, (static_cast<float>(y) + 0.5f - cy) / cy);
            if (d < 0.45f)
                canvas.Blend(x, y, look.core);
            else if (d < 1.0f)
                canvas.Blend(x, y, WithAlpha(look.glow, static_cast<uint8_t>(200 * (1.0f - d * d))));
        }
    return canvas;
}

void AddFlaredBeam(ContentSet& content, Sheet& sheet, const char* path, const BeamStripLook& look)
{
    const Cell origin = sheet.Add(BeamFlareDrawing(look));
    const Cell body = sheet.Add(BeamBodyDrawing(look));
    AnimationSpec idle{"Idle", true, {At(0, 0, 4)}};
    // The flare is pivoted at its centre and the body at its top middle, so the body starts from
    // the flare's centre.
    idle.layers = {LayerTrack{0, {Show(origin, origin.width * 0.5f, kBeamPieceLength * 0.5f, 4)}},
                   LayerTrack{1, {Show(body, look.width * 0.5f, 0.0f, 4)}}};
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"origin", 0}, {"beam", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}
