/*
 * Draws a fireplace as three separate actors: the logs, the flame above them and the sparks. Each
 * Add function creates its own sheet, draws every cell onto it and wraps the cells in animations
 * whose names carry the look or the stage. The pivots are chosen so that logs and flame meet when
 * both are placed at the same point.
 */
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCell = 32;
// Also the length of the two name arrays in AddLogs, so another look needs a name in each and more
// room on the sheet.
constexpr int kLooks = 3;
constexpr int kStages = 4;
constexpr int kEmberFrames = 5;

// Crossed logs; look turns them, burnt chars them.
Canvas Logs(int look, bool burnt)
{
    Canvas canvas(kCell, kCell);
    const Rgba wood = burnt ? Rgba{58, 44, 38, 255} : Rgba{120, 78, 44, 255};
    // Looks 0, 1 and 2 give -2, 0 and 2. Only the first log tilts; the second keeps its place.
    const float tilt = static_cast<float>(look - 1) * 2.0f;
    canvas.FillPolygon({{5, 22 + tilt}, {25, 27 - tilt}, {27, 24 - tilt}, {7, 19 + tilt}}, wood, true);
    canvas.FillPolygon({{27, 22}, {7, 27}, {5, 24}, {25, 19}}, Shade(wood, 0.85f), true);
    canvas.FillEllipse(16, 24, 4, 2, burnt ? Rgba{90, 90, 90, 255} : Rgba{255, 150, 60, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A flame that shrinks with each stage and sways with lean.
Canvas Flame(int stage, float lean)
{
    Canvas canvas(kCell, 2 * kCell);
    // Stages 0 to 3 give heights of 1, 0.78, 0.56 and 0.34, which put the tip at y 16, 24.8, 33.6
    // and 42.4 over a base fixed at 56. From stage 5 on the height would be negative and the flame
    // would point down.
    const float height = 1.0f - 0.22f * stage;
    const float top = 56 - 40 * height;
    const float half = 9 * (1.0f - 0.15f * stage);
    canvas.FillPolygon({{16 - half, 56}, {16 + lean, top}, {16 + half, 56}}, Rgba{240, 120, 30, 230}, false);
    canvas.FillPolygon({{16 - half * 0.55f, 56}, {16 + lean * 0.6f, top + 10 * height}, {16 + half * 0.55f, 56}},
                       Rgba{255, 220, 90, 240}, false);
    return canvas;
}

// A spark that dims as it ages.
Canvas Ember(int age)
{
    Canvas canvas(8, 8);
    // Ages 0 to 4 give 255, 210, 165, 120 and 75. From age 6 the value would drop below zero and
    // wrap round to a bright spark.
    const auto alpha = static_cast<uint8_t>(255 - age * 45);
    canvas.FillEllipse(4, 4, 1.6f - age * 0.2f, 1.6f - age * 0.2f, Rgba{255, 190, 80, alpha});
    return canvas;
}

AnimationSpec Still(const std::string& name, const Cell& cell, bool loop)
{
    AnimationSpec still{name, loop, {At(0, 0, 1)}};
    // The pivot is 8 pixels below the middle of the cell, at y 24, where Logs paints the glow at
    // the crossing.
    still.layers = {LayerTrack{0, {Show(cell, kCell * 0.5f, kCell * 0.5f + 8, 1)}}};
    return still;
}

void AddLogs(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/grid_fireplace.png", 192, 32);
    ActorSpec actor;
    actor.path = "gfx/grid/grid_fireplace.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"logs", 0}};
    actor.defaultAnimation = "Flickering";
    const char* burning[kLooks] = {"Flickering", "Flickering2", "Flickering3"};
    const char* out[kLooks] = {"NoFire", "NoFire2", "NoFire3"};
    for (int look = 0; look < kLooks; ++look)
    {
        // Burning and burnt cells alternate, two per look, and the six of them fill the 192-pixel
        // width.
        actor.animations.push_back(Still(burning[look], sheet.Add(Logs(look, false)), true));
        actor.animations.push_back(Still(out[look], sheet.Add(Logs(look, true)), false));
    }
    content.AddActor(std::move(actor));
}

void AddFlames(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/effect_005_fire.png", 256, 64);
    ActorSpec actor;
    actor.path = "gfx/grid/effect_005_fire.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"flame", 0}};
    actor.defaultAnimation = "FireStage00";
    for (int stage = 0; stage < kStages; ++stage)
    {
        const Cell left = sheet.Add(Flame(stage, -2));
        const Cell right = sheet.Add(Flame(stage, 2));
        // The leading zero is part of the text, so the two-digit form holds for stages up to 9.
        AnimationSpec flicker{"FireStage0" + std::to_string(stage), true, {At(0, 0, 8)}};
        // The pivot at y 56 is the base of the flame, so each stage stands on the same spot
        // however low it burns. Leaning left and right for 4 ticks each makes up the 8 of the
        // loop.
        flicker.layers = {LayerTrack{0, {Show(left, kCell * 0.5f, 2 * kCell - 8, 4),
                                         Show(right, kCell * 0.5f, 2 * kCell - 8, 4)}}};
        actor.animations.push_back(flicker);
    }
    content.AddActor(std::move(actor));
}

void AddEmbers(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/effect_ember.png", 64, 8);
    ActorSpec actor;
    actor.path = "gfx/grid/effect_ember.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"ember", 0}};
    actor.defaultAnimation = "Idle";
    std::vector<Frame> ages;
    for (int age = 0; age < kEmberFrames; ++age)
        ages.push_back(Show(sheet.Add(Ember(age)), 4, 4, 1));
    // Plays once, one tick per age, so the length must equal the number of frames in ages.
    AnimationSpec idle{"Idle", false, {At(0, 0, kEmberFrames)}};
    idle.layers = {LayerTrack{0, ages}};
    actor.animations.push_back(idle);
    content.AddActor(std::move(actor));
}

} // namespace

void AddGridFirePlaces(ContentSet& content)
{
    AddLogs(content);
    AddFlames(content);
    AddEmbers(content);
}
