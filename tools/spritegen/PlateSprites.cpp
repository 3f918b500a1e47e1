/*
 * Draws the floor plate pictures and describes the animations that play them. AddPressurePlates
 * builds two sheets in different metals through the same path: AddPlateSheet calls AddMarking for
 * each marking, and that draws the press frames with PlateDrawing. Only the first sheet's call
 * fills the actor's animations; the second adds cells alone. The timer plate is a separate actor
 * with its own sheet and a single still picture.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "GridCellSprite.h"
#include "Sprites.h"

using GridCellSprite::Frames;
using GridCellSprite::kCell;
using GridCellSprite::Still;

namespace {

// Red recolours the button and changes the set of animations in AddMarking; Pentagram and Skull
// only add a drawing on top of the button.
enum class Mark
{
    None,
    Red,
    Pentagram,
    Skull
};

// Must be at least 2, because AddMarking divides by one less than this to reach a press of exactly
// 1 on the last frame.
constexpr int kPressFrames = 4;

// A square floor plate with a round button pressed down by press (0 up, 1 flat).
Canvas PlateDrawing(Rgba metal, Mark mark, float press)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(4, 6, 24, 22, Shade(metal, 0.6f));
    // The button and its marking are raised by this many pixels: the four press frames give 4,
    // 2.67, 1.33 and 0.
    const float lift = 4.0f * (1.0f - press);
    canvas.FillEllipse(16, 18, 9, 7, Shade(metal, 0.45f));
    const Rgba button = mark == Mark::Red ? Rgba{200, 50, 40, 255} : metal;
    // Even at lift 0 the button sits one pixel above the dark ellipse drawn before it, so a rim of
    // that stays visible below.
    canvas.FillShadedEllipse(16, 17 - lift, 9, 7, button);
    const Rgba ink = Palette::kInk;
    if (mark == Mark::Pentagram)
    {
        const float pi = std::numbers::pi_v<float>;
        for (int i = 0; i < 5; ++i)
        {
            // Each line spans 4 * pi / 5, or 144 degrees, and so skips one of the five points;
            // five lines make two full turns and close the star. The start at -pi / 2 puts a point
            // at the top, as y grows downwards.
            const float a = -pi / 2 + i * 4 * pi / 5, b = -pi / 2 + (i + 1) * 4 * pi / 5;
            canvas.DrawLine({16 + std::cos(a) * 6, 17 - lift + std::sin(a) * 5},
                            {16 + std::cos(b) * 6, 17 - lift + std::sin(b) * 5}, ink);
        }
    }
    if (mark == Mark::Skull)
    {
        canvas.FillEllipse(16, 16 - lift, 4, 3.5f, Rgba{235, 230, 215, 255});
        // The eyes are placed on whole pixels, so the lift is truncated: 2.67 moves them up by 2.
        canvas.FillRect(14, 15 - static_cast<int>(lift), 1, 1, ink);
        canvas.FillRect(17, 15 - static_cast<int>(lift), 1, 1, ink);
    }
    canvas.Outline(ink);
    return canvas;
}

// Off, the press and On of one marking, in the same cell order on every sheet.
void AddMarking(Sheet& sheet, ActorSpec* actor, Rgba metal, Mark mark, const std::string& suffix)
{
    // The cells are added before the actor is tested, so that a sheet without an actor still gets
    // the same pictures in the same order.
    std::vector<Cell> press;
    for (int i = 0; i < kPressFrames; ++i)
        press.push_back(sheet.Add(PlateDrawing(metal, mark, i / static_cast<float>(kPressFrames - 1))));
    if (actor == nullptr)
        return;
    actor->animations.push_back(Still("Off" + suffix, press.front()));
    actor->animations.push_back(Frames("Switched" + suffix, press, false, 2));
    // Red gets no "OnRed"; "OffRedStart" takes its place and shows the flat button, then the
    // raised one.
    if (mark != Mark::Red)
        actor->animations.push_back(Still("On" + suffix, press.back()));
    else
        actor->animations.push_back(Frames("OffRedStart", {press.back(), press.front()}, false, 3));
}

// The caller keeps the returned reference and stores its address in the actor while more sheets
// are added, so content must not move its sheets in memory. The order of the four markings decides
// where the cells land and must be the same for both metals.
const Sheet& AddPlateSheet(ContentSet& content, const std::string& path, Rgba metal, ActorSpec* actor)
{
    Sheet& sheet = content.AddSheet(path, 256, 64);
    AddMarking(sheet, actor, metal, Mark::None, "");
    AddMarking(sheet, actor, metal, Mark::Red, "Red");
    AddMarking(sheet, actor, metal, Mark::Pentagram, "Pentagram");
    AddMarking(sheet, actor, metal, Mark::Skull, "Skull");
    return sheet;
}

void AddTimerPlate(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/timerplate.png", 64, 16);
    Canvas canvas(40, 12);
    canvas.FillRect(1, 1, 38, 10, Rgba{30, 30, 36, 255});
    canvas.Outline(Palette::kInk);
    ActorSpec actor;
    actor.path = "gfx/grid/timerplate.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"timer", 0}};
    actor.defaultAnimation = "Idle";
    AnimationSpec idle{"Idle", true, {At(0, 0, 1)}};
    // The anchor (20, 6) is the middle of the 40 x 12 canvas.
    idle.layers = {LayerTrack{0, {Show(sheet.Add(canvas), 20, 6, 1)}}};
    actor.animations.push_back(idle);
    content.AddActor(std::move(actor));
}

} // namespace

void AddPressurePlates(ContentSet& content)
{
    ActorSpec actor;
    actor.path = "gfx/grid/grid_pressureplate.anm2";
    actor.layers = {{"plate", 0}};
    actor.defaultAnimation = "Off";
    // The plain plate swaps in the silver sheet, whose cells lie where the golden sheet's do;
    // the file lists both, the one its layer shows first.
    const Sheet& golden = AddPlateSheet(content, "gfx/grid/grid_pressureplate.png", Rgba{176, 140, 70, 255}, &actor);
    // The null actor stops each animation from being added a second time.
    const Sheet& silver = AddPlateSheet(content, "gfx/grid/grid_pressureplate_silver.png", Rgba{180, 186, 196, 255},
                                        nullptr);
    actor.sheets = {&golden, &silver};
    content.AddActor(std::move(actor));
    AddTimerPlate(content);
}
