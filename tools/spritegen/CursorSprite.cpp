#include "Sprites.h"

namespace {

constexpr Rgba kPointer{246, 244, 236, 255};
constexpr int kCellSize = 16;
// The arrow's tip: the pixel that sits on the mouse position.
constexpr float kTipX = 1, kTipY = 1;

// An arrow pointing to the upper left; a pressed arrow is darker and a pixel smaller.
Canvas ArrowDrawing(bool pressed)
{
    Canvas canvas(kCellSize, kCellSize);
    const float s = pressed ? 0.9f : 1.0f;
    const auto at = [s](float x, float y) { return Point{kTipX + x * s, kTipY + y * s}; };
    const std::vector<Point> arrow = {at(0, 0),       at(0, 12.5f),   at(3, 9.5f), at(5.5f, 13.5f),
                                      at(7.5f, 12.5f), at(5.2f, 8.8f), at(9.5f, 8.8f)};
    canvas.FillPolygon(arrow, pressed ? Shade(kPointer, 0.78f) : kPointer, false);
    canvas.Outline(Palette::kInk);
    return canvas;
}

AnimationSpec Still(const char* name, const Cell& cell)
{
    AnimationSpec still{name, true, {At(0, 0, 1)}};
    still.layers = {LayerTrack{0, {Show(cell, kTipX, kTipY, 1)}}};
    return still;
}

} // namespace

void AddCursor(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/cursor.png", 32, 16);
    const Cell idle = sheet.Add(ArrowDrawing(false));
    const Cell clicked = sheet.Add(ArrowDrawing(true));

    ActorSpec actor;
    actor.path = "gfx/ui/cursor.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"pointer", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {Still("Idle", idle), Still("Clicked", clicked)};
    content.AddActor(std::move(actor));
}
