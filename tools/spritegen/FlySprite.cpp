#include "Sprites.h"

namespace {

constexpr Rgba kBody{74, 62, 86, 255};
constexpr Rgba kEye{230, 40, 50, 255};
constexpr Rgba kWing{206, 226, 255, 170};
constexpr Rgba kWingInk{96, 112, 150, 200};
constexpr int kCellSize = 32;
constexpr float kPivot = 16;
// Flies hover above their shadow and bob by a pixel.
constexpr float kHover = -9;

enum Layer { LAYER_SHADOW, LAYER_BODY, LAYER_WINGS };

Canvas BodyDrawing()
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillShadedEllipse(16, 17, 6, 5.5f, kBody);
    canvas.FillEllipse(13.5f, 16.5f, 1.4f, 1.6f, kEye);
    canvas.FillEllipse(18.5f, 16.5f, 1.4f, 1.6f, kEye);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas WingsDrawing(bool raised)
{
    Canvas canvas(kCellSize, kCellSize);
    const float y = raised ? 10.5f : 15.5f;
    const float height = raised ? 3.2f : 2.4f;
    canvas.FillEllipse(9, y, 5.5f, height, kWing);
    canvas.FillEllipse(23, y, 5.5f, height, kWing);
    canvas.Outline(kWingInk);
    return canvas;
}

Frame Hovering(const Cell& cell, float bob, int delay)
{
    Frame frame = Show(cell, kPivot, kPivot, delay);
    frame.y = kHover + bob;
    return frame;
}

} // namespace

void AddFly(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/monsters/fly.png", 128, 32);
    const Cell body = sheet.Add(BodyDrawing());
    const Cell wingsUp = sheet.Add(WingsDrawing(true));
    const Cell wingsDown = sheet.Add(WingsDrawing(false));
    const Cell& shadow = shadows.small;
    const Frame shadowFrame = Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, 1);

    // The flap: wings up and down every two ticks, the body bobbing smoothly.
    AnimationSpec fly{"Fly", true, {At(0, 0, 4)}};
    Frame low = Hovering(body, 0, 2);
    low.interpolated = true;
    Frame high = Hovering(body, -1, 2);
    high.interpolated = true;
    Frame shadowOfFly = shadowFrame;
    shadowOfFly.delay = 4;
    fly.layers = {LayerTrack{LAYER_SHADOW, {shadowOfFly}}, LayerTrack{LAYER_BODY, {low, high}},
                  LayerTrack{LAYER_WINGS, {Hovering(wingsUp, 0, 2), Hovering(wingsDown, -1, 2)}}};

    // Grows and fades in from nothing while flapping. The growth is on the layers, not the
    // root: a root scale would move the layers' positions when read from an anm2 file but
    // not when read from the bundle.
    constexpr int appearLength = 12;
    Frame unseen = At(0, 0, appearLength - 2);
    unseen.tint[3] = 0;
    unseen.interpolated = true;
    AnimationSpec appear{"Appear", false, {unseen, At(0, 0, 2)}};
    Frame tiny = Hovering(body, 0, appearLength - 2);
    tiny.xScale = tiny.yScale = 0;
    tiny.interpolated = true;
    LayerTrack wings{LAYER_WINGS, {}};
    constexpr int flaps = appearLength / 2;
    for (int i = 0; i < flaps; ++i)
    {
        Frame flap = Hovering(i % 2 == 0 ? wingsUp : wingsDown, 0, 2);
        flap.xScale = flap.yScale = 100.0f * i / (flaps - 1);
        wings.frames.push_back(flap);
    }
    Frame shadowOfAppear = shadowFrame;
    shadowOfAppear.delay = appearLength;
    appear.layers = {LayerTrack{LAYER_SHADOW, {shadowOfAppear}}, LayerTrack{LAYER_BODY, {tiny, Hovering(body, 0, 2)}},
                     wings};

    ActorSpec actor;
    actor.path = "gfx/monsters/fly.anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"shadow", 1}, {"body", 0}, {"wings", 0}};
    actor.defaultAnimation = "Fly";
    actor.animations = {fly, appear};
    content.AddActor(std::move(actor));
}
