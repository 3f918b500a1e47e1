/*
 * Draws the frames of the room effects in code and registers each effect as an actor with its
 * sheet and named animations. The drawing functions return one canvas per step, DrawSteps puts
 * those on a sheet and collects the cells, Centred or CellAnimation times them, and AddActorOf
 * hands the result to the content set. AddRoomEffects runs the helpers one after another, and none
 * of them reads what another has added. Recoloured sheets repeat the same drawings in the same
 * order, because the animations keep the cells of the first sheet. Scattered shapes use fixed
 * seeds: a constant seed keeps a shape steady across steps, a seed built from the step makes a new
 * one.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "EffectSpriteKit.h"
#include "Sprites.h"

// The effects rooms, fights and items leave about: flames, clouds, rings, marks, sparkles and
// the fireworks, each file holding the animations its effect plays.
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kFlame{255, 150, 40, 255};
constexpr Rgba kFlameCore{255, 236, 140, 255};
constexpr Rgba kGas{150, 170, 70, 255};
constexpr Rgba kRedGas{200, 70, 60, 255};
constexpr Rgba kDung{110, 74, 40, 255};
constexpr Rgba kBlood{160, 22, 30, 255};
constexpr Rgba kGlow{235, 240, 255, 255};
constexpr Rgba kFlesh{170, 40, 52, 255};
constexpr Rgba kCloud{236, 236, 240, 255};
constexpr Rgba kSoot{52, 48, 56, 255};
constexpr Rgba kHaze{200, 196, 186, 255};
constexpr Rgba kWater{170, 200, 255, 255};
constexpr Rgba kGold{255, 226, 110, 255};
constexpr Rgba kPoison{120, 210, 90, 255};
constexpr Rgba kMark{240, 60, 60, 255};
constexpr Rgba kPulse{255, 90, 90, 255};
constexpr Rgba kEyeWhite{240, 236, 230, 255};
constexpr Rgba kIris{70, 110, 190, 255};
constexpr Rgba kLight{255, 250, 215, 255};
constexpr Rgba kRock{120, 112, 104, 255};

using Drawing = std::function<Canvas(int step)>;

// Divides by steps + 1 so that the last step is still visible: with six steps the alpha runs from
// 255 at step 0 to 255 - 1275 / 7 = 73 at step 5. Step has to stay within 0 to steps + 1, or the
// value leaves the range of a byte.
uint8_t Fade(int step, int steps, int from = 255)
{
    return static_cast<uint8_t>(from - from * step / (steps + 1));
}

// The cells of a drawing's steps, added to the sheet in order.
std::vector<Cell> DrawSteps(Sheet& sheet, int steps, const Drawing& drawing)
{
    std::vector<Cell> cells;
    // Steps count from 0, and the cell at index i shows step i; callers that split the list into
    // several animations rely on that.
    for (int step = 0; step < steps; ++step)
        cells.push_back(sheet.Add(drawing(step)));
    return cells;
}

// Takes the pivot from the first cell alone, so the list must not be empty and its cells should
// share one size.
AnimationSpec Centred(const std::string& name, const std::vector<Cell>& cells, bool loop, int delay,
                      float scale = 100.0f)
{
    return CellAnimation(name, cells, loop, delay, cells.front().width * 0.5f, cells.front().height * 0.5f, scale);
}

// Works on its own copy, so the caller can still play the same cells forwards, as the flesh ring
// does.
std::vector<Cell> Reversed(std::vector<Cell> cells)
{
    return {cells.rbegin(), cells.rend()};
}

// Builds an actor with one sheet and one layer. The first animation becomes the default, so the
// list must not be empty and its order matters.
void AddActorOf(ContentSet& content, const std::string& path, const Sheet& sheet, std::vector<AnimationSpec> animations)
{
    ActorSpec actor;
    actor.path = path;
    // Stores the sheet's address, not a copy, so the sheet has to stay where it is for as long as
    // the actor is used.
    actor.sheets = {&sheet};
    actor.layers = {{"effect", 0}};
    // Must come before the move on the next line, which can leave the vector with no front
    // element.
    actor.defaultAnimation = animations.front().name;
    actor.animations = std::move(animations);
    content.AddActor(std::move(actor));
}

// A tongue of flame; the lower stages burn smaller, each step flickers.
Canvas FlameDrawing(int stage, int step)
{
    Canvas canvas(32, 40);
    // Stages 0 to 3 give sizes of 1, 0.82, 0.64 and 0.46.
    const float size = 1.0f - 0.18f * stage;
    const float sway = (step % 2 == 0 ? 1.5f : -1.5f) * size;
    // The tip bobs on a cycle of three while the sway alternates on a cycle of two, so the four
    // steps all differ. At stage 0 the tip stands at 8, 7, 6 and 8, while the base stays at 36.
    const float top = 38 - 30 * size - (step % 3);
    canvas.FillPolygon({{16 - 10 * size, 36}, {16 + sway, top}, {16 + 10 * size, 36}}, kFlame, true);
    canvas.FillShadedEllipse(16, 32, 10 * size, 6 * size, kFlame);
    canvas.FillEllipse(16 + sway * 0.5f, 32 - 4 * size, 4 * size, 6 * size, kFlameCore);
    return canvas;
}

void AddFlames(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/flame.png", 256, 128);
    std::vector<AnimationSpec> animations;
    for (int stage = 0; stage < 4; ++stage)
    {
        const std::vector<Cell> cells = DrawSteps(sheet, 4, [stage](int step) { return FlameDrawing(stage, step); });
        // The pivot is near the foot of the flame rather than the middle of the cell, so smaller
        // stages burn on the same spot instead of shrinking towards the centre.
        AnimationSpec spec = CellAnimation("FireStage0" + std::to_string(stage), cells, true, 3, 16, 34);
        animations.push_back(spec);
    }
    AddActorOf(content, "gfx/effects/flame.anm2", sheet, std::move(animations));
}

// A swelling cloud of gas that thins away.
Canvas GasDrawing(int step, Rgba colour)
{
    Canvas canvas(64, 64);
    const uint8_t alpha = Fade(step, 8, 230);
    // The seed is the same at each step, so the seven puffs keep their directions and only drift
    // out and swell. A seed that changed with the step would make the cloud jump between frames.
    Scatter scatter(41);
    for (int puff = 0; puff < 7; ++puff)
    {
        const float angle = scatter.Next(0, 2 * kPi);
        // The scattered distance is multiplied by 0.6 at step 0 and by 2.35 at step 7, while the
        // puff size below grows only from 0.7 to 1.4, so the cloud loosens as it spreads.
        const float reach = scatter.Next(4, 10) * (0.6f + step * 0.25f);
        const float r = scatter.Next(6, 10) * (0.7f + step * 0.1f);
        canvas.FillShadedEllipse(32 + std::cos(angle) * reach, 34 + std::sin(angle) * reach * 0.7f, r, r * 0.85f,
                                 WithAlpha(colour, alpha));
    }
    return canvas;
}

void AddGasCloud(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/effect_fart.png", 256, 128);
    const std::vector<Cell> cells = DrawSteps(sheet, 8, [](int step) { return GasDrawing(step, kGas); });
    // The red look is the same layout in another colour, so the crops fit either sheet.
    Sheet& red = content.AddSheet("gfx/effects/effect_fart_red.png", 256, 128);
    // The cells are not kept, and the actor below lists only the first sheet.
    DrawSteps(red, 8, [](int step) { return GasDrawing(step, kRedGas); });
    AddActorOf(content, "gfx/effects/fart.anm2", sheet, {Centred("Fart", cells, false, 3)});
}

// A knot of matter hanging on its parent: it swells in, then throbs.
Canvas KnotDrawing(int step, Rgba colour, bool starting)
{
    Canvas canvas(24, 24);
    // Swelling gives radii of 3, 5.5 and 8, and throbbing alternates 8 and 9. The loop therefore
    // starts at the size where the swelling ended, with no jump between the two animations.
    const float r = starting ? 3.0f + 2.5f * step : 8.0f + (step % 2 == 0 ? 0.0f : 1.0f);
    canvas.FillShadedEllipse(12, 12, r, r * 0.9f, colour);
    canvas.Outline(WithAlpha(Shade(colour, 0.45f), 200));
    return canvas;
}

// Three steps swelling in, then two that throb.
std::vector<Cell> DrawKnot(Sheet& sheet, Rgba colour)
{
    std::vector<Cell> cells = DrawSteps(sheet, 3, [colour](int step) { return KnotDrawing(step, colour, true); });
    for (const Cell& cell : DrawSteps(sheet, 2, [colour](int step) { return KnotDrawing(step, colour, false); }))
        cells.push_back(cell);
    return cells;
}

// The name forms both paths, so "bloodknot" yields gfx/effects/bloodknot.png and
// gfx/effects/bloodknot.anm2. The split after three cells has to match the number of swelling
// steps in DrawKnot.
void AddAttachedLoop(ContentSet& content, const std::string& name, Rgba colour)
{
    Sheet& sheet = content.AddSheet("gfx/effects/" + name + ".png", 128, 32);
    const std::vector<Cell> cells = DrawKnot(sheet, colour);
    AddActorOf(content, "gfx/effects/" + name + ".anm2", sheet,
               {Centred("Start", {cells.begin(), cells.begin() + 3}, false, 2),
                Centred("Loop", {cells.begin() + 3, cells.end()}, true, 4)});
}

// A rug laid in the middle of the room, whole or torn.
Canvas RugDrawing(Rgba weave, bool torn)
{
    Canvas canvas(96, 64);
    canvas.FillRect(8, 8, 80, 48, weave);
    // Each rectangle is set in by 6 pixels from the one before, which leaves a darker band between
    // the border and the middle.
    canvas.FillRect(14, 14, 68, 36, Shade(weave, 0.75f));
    canvas.FillRect(20, 20, 56, 24, weave);
    if (torn)
        canvas.FillPolygon({{48, 8}, {60, 30}, {44, 40}, {52, 56}, {40, 56}, {34, 36}, {44, 24}, {38, 8}},
                           Rgba{0, 0, 0, 0}, false);
    return canvas;
}

void AddRug(ContentSet& content)
{
    // Two cells of 96 by 64 fill the sheet exactly.
    Sheet& sheet = content.AddSheet("gfx/effects/carpet.png", 192, 64);
    const Cell whole = sheet.Add(RugDrawing(Rgba{150, 40, 48, 255}, false));
    const Cell torn = sheet.Add(RugDrawing(Rgba{150, 40, 48, 255}, true));
    // The barren room's rug is faded and frayed, on a sheet with the same cells.
    Sheet& barren = content.AddSheet("gfx/effects/carpet_barren.png", 192, 64);
    barren.Add(RugDrawing(Rgba{140, 124, 100, 255}, false));
    barren.Add(RugDrawing(Rgba{140, 124, 100, 255}, true));
    AddActorOf(content, "gfx/effects/carpet.anm2", sheet,
               {Centred("Idle", {whole}, true, 1), Centred("Broken", {torn}, true, 1)});
}

// A golden heart that cracks and falls to dust.
Canvas GoldHeartDrawing(int step)
{
    Canvas canvas(32, 32);
    const uint8_t alpha = Fade(step, 6);
    // The halves part and sink while the point falls faster. At step 2 the lobes sit at x 9 and 23
    // and y 16, the point is at y 31, and the alpha is 255 - 510 / 7 = 183.
    const float drop = step * 2.0f;
    const float gap = step * 1.5f;
    canvas.FillShadedEllipse(12 - gap, 12 + drop, 5, 5, WithAlpha(kGold, alpha));
    canvas.FillShadedEllipse(20 + gap, 12 + drop, 5, 5, WithAlpha(kGold, alpha));
    canvas.FillPolygon({{7 - gap, 14 + drop}, {16, 25 + drop * 1.5f}, {25 + gap, 14 + drop}}, WithAlpha(kGold, alpha),
                       true);
    return canvas;
}

void AddGoldHeartBreak(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/effects/goldheartbreak.png", 256, 32);
    const std::vector<Cell> cells = DrawSteps(sheet, 6, GoldHeartDrawing);
    // The actor's path has no relation to the sheet's; the sheet is found through the pointer in
    // the actor, not through a matching name.
    AddActorOf(content, "gfx/293.000_wavebosscoins.anm2", sheet, {Centred("CrumbleNoDebris", cells, false, 3)});
}

// A burst pile of dung: lumps thrown outwards that settle as a smear.
Canvas DungBurstDrawing(int step)
{
    Canvas canvas(48, 48);
    Scatter scatter(17);
    // Growth stops at step 6 with a spread of 15. With the constant seed above, steps 6 to 9 come
    // out identical, so the smear lies still whichever of them it stops on.
    const float spread = 3.0f + 2.0f * std::min(step, 6);
    canvas.FillShadedEllipse(24, 26, 6 + std::min(step, 6) * 1.2f, 4 + std::min(step, 6) * 0.8f, kDung);
    for (int lump = 0; lump < 6; ++lump)
    {
        const float angle = scatter.Next(0, 2 * kPi);
        const float r = scatter.Next(1.5f, 3.0f);
        canvas.FillShadedEllipse(24 + std::cos(angle) * spread, 26 + std::sin(angle) * spread * 0.7f, r, r, kDung);
    }
    canvas.Outline(WithAlpha(Palette::kInk, 180));
    return canvas;
}

// A ring of flesh that rises out of the floor, or sinks back.
Canvas FleshRingDrawing(int step)
{
    Canvas canvas(64, 40);
    // Runs from 1/8 at step 0 to full size at step 7, so the divisor has to follow the number of
    // steps AddMarksAndRings asks for.
    const float grow = (step + 1) / 8.0f;
    canvas.FillShadedEllipse(32, 20, 28 * grow, 16 * grow, kFlesh);
    canvas.FillEllipse(32, 20, 18 * grow, 10 * grow, Shade(kFlesh, 0.4f));
    for (int spike = 0; spike < 6; ++spike)
    {
        const float angle = spike * kPi / 3;
        // The spikes stand 60 degrees apart in the middle of the band: 23 lies halfway between the
        // radii 28 and 18, and 13 halfway between 16 and 10.
        const float x = 32 + std::cos(angle) * 23 * grow;
        const float y = 20 + std::sin(angle) * 13 * grow;
        canvas.FillPolygon({{x - 3, y}, {x, y - 7 * grow}, {x + 3, y}}, Shade(kFlesh, 1.2f), true);
    }
    canvas.Outline(WithAlpha(Palette::kInk, 200));
    return canvas;
}

// A faint ring that pulses around its wearer.
Canvas RingDrawing(int step, Rgba colour)
{
    Canvas canvas(48, 48);
    // Radii run from 14 to 21.5 over the four steps, which keeps the widest ring inside the
    // 48-pixel canvas. The alpha falls with them: 170, 136, 102 and 68.
    const float r = 14 + step * 2.5f;
    canvas.FillEllipse(24, 24, r, r * 0.75f, WithAlpha(colour, Fade(step, 4, 170)));
    canvas.FillEllipse(24, 24, r - 3, r * 0.75f - 3, Rgba{0, 0, 0, 0});
    // The ring is made by copying only the pixels on or beyond the inner ellipse to a second
    // canvas, which leaves the middle empty.
    Canvas ring(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
        {
            // Adding 0.5 measures from the pixel's centre, and dividing by the inner radius puts
            // that ellipse at distance 1. At step 0 the inner width is 11, so x 36 on the middle
            // row gives 12.5 / 11, about 1.14, and is kept, while x 30 gives 0.59 and is dropped.
            const float dx = (x + 0.5f - 24) / (r - 3);
            const float dy = (y + 0.5f - 24) / (r * 0.75f - 3);
            if (dx * dx + dy * dy >= 1.0f)
                ring.Blend(x, y, canvas.Get(x, y));
        }
    return ring;
}

// One puff of a cloud, white or black; each frame is another shape.
Canvas PuffDrawing(int step, Rgba colour)
{
    Canvas canvas(48, 48);
    // Seeds 100, 113, 126 and 139 give four separate shapes. The colour plays no part in the seed,
    // so the white and the black clouds share their outlines.
    Scatter scatter(100u + static_cast<uint32_t>(step) * 13u);
    for (int lobe = 0; lobe < 5; ++lobe)
    {
        const float r = scatter.Next(7, 12);
        canvas.FillShadedEllipse(24 + scatter.Next(-9, 9), 24 + scatter.Next(-7, 7), r, r * 0.9f, WithAlpha(colour, 210));
    }
    return canvas;
}

// A smear of settled dust on the floor.
Canvas HazeDrawing(int step)
{
    Canvas canvas(64, 48);
    // As with the puffs, the step goes into the seed, so the four frames are four different smears
    // and not stages of one movement.
    Scatter scatter(200u + static_cast<uint32_t>(step) * 7u);
    for (int blot = 0; blot < 6; ++blot)
    {
        const float r = scatter.Next(6, 14);
        canvas.FillEllipse(32 + scatter.Next(-14, 14), 24 + scatter.Next(-9, 9), r, r * 0.6f, WithAlpha(kHaze, 160));
    }
    return canvas;
}

// A five-pointed star in a double circle, burnt into the floor.
Canvas StarCircleDrawing()
{
    Canvas canvas(256, 256);
    const Rgba line = WithAlpha(kFlesh, 220);
    for (float radius : {120.0f, 110.0f})
        for (int i = 0; i < 240; ++i)
        {
            // Each circle is drawn as 240 short chords of 1.5 degrees.
            const float a = i * 2 * kPi / 240;
            const float b = (i + 1) * 2 * kPi / 240;
            canvas.DrawLine({128 + std::cos(a) * radius, 128 + std::sin(a) * radius},
                            {128 + std::cos(b) * radius, 128 + std::sin(b) * radius}, line);
        }
    for (int point = 0; point < 5; ++point)
    {
        // Starts at the top, since y grows downwards, and advances 144 degrees a time. Joining
        // every second of the five points this way draws the star in five strokes and ends where
        // it began. The radius of 110 makes the tips touch the inner circle.
        const float a = -kPi / 2 + point * 4 * kPi / 5;
        const float b = -kPi / 2 + (point + 1) * 4 * kPi / 5;
        // Three copies shifted sideways by one pixel thicken the stroke.
        for (float width : {-1.0f, 0.0f, 1.0f})
            canvas.DrawLine({128 + std::cos(a) * 110 + width, 128 + std::sin(a) * 110},
                            {128 + std::cos(b) * 110 + width, 128 + std::sin(b) * 110}, line);
    }
    return canvas;
}

// A ring of water spreading, or a drop thrown up.
Canvas SplashRingDrawing(int step)
{
    return RingDrawing(step, kWater);
}

Canvas DropDrawing(int step)
{
    Canvas canvas(12, 12);
    canvas.FillShadedEllipse(6, 6, 2.5f - step * 0.4f, 3.0f - step * 0.4f, WithAlpha(kWater, 230));
    return canvas;
}

// A glint: a four-pointed star that flashes and fades; each look turns and sizes it its own way.
Canvas GlintDrawing(int look, int step)
{
    Canvas canvas(32, 32);
    // The multiplier runs 1, 2, 2, 1 over the four steps, so look 0 has sizes of 3.2, 6.4, 6.4 and
    // 3.2. The arms reach twice that from the centre, and the formula suits exactly four steps.
    const float size = (4 + look) * (step < 2 ? step + 1 : 4 - step) * 0.8f;
    const float turn = look * 0.3f;
    const uint8_t alpha = Fade(step, 4);
    for (int arm = 0; arm < 4; ++arm)
    {
        const float a = turn + arm * kPi / 2;
        // Each arm is a thin triangle: two corners 2 pixels from the centre, half a radian either
        // side of the arm's direction, and a tip far out.
        canvas.FillPolygon({{16 + std::cos(a + 0.5f) * 2, 16 + std::sin(a + 0.5f) * 2},
                            {16 + std::cos(a) * size * 2, 16 + std::sin(a) * size * 2},
                            {16 + std::cos(a - 0.5f) * 2, 16 + std::sin(a - 0.5f) * 2}},
                           WithAlpha(kGold, alpha), false);
    }
    canvas.FillEllipse(16, 16, 2.5f, 2.5f, WithAlpha(kLight, alpha));
    return canvas;
}

Canvas SparkDrawing(int look)
{
    Canvas canvas(12, 12);
    canvas.FillEllipse(6, 6, 1.5f + look * 0.5f, 1.5f + look * 0.5f, kLight);
    return canvas;
}

Canvas RocketDrawing(int step)
{
    Canvas canvas(12, 24);
    canvas.FillEllipse(6, 8, 3, 6, kLight);
    // Only the exhaust moves, by one pixel between the two steps, which makes it flicker when
    // looped.
    canvas.FillEllipse(6, 16 + step, 2, 3, WithAlpha(kFlame, 200));
    return canvas;
}

Canvas StarBurstDrawing(int step)
{
    Canvas canvas(64, 64);
    // Reach grows from 6 to 31 over six steps, just inside the 32 pixels from centre to edge. The
    // rays begin at 0.4 of it, so a gap opens around the core as the burst spreads.
    const float reach = 6 + step * 5.0f;
    const uint8_t alpha = Fade(step, 6);
    for (int ray = 0; ray < 12; ++ray)
    {
        const float a = ray * kPi / 6;
        canvas.DrawLine({32 + std::cos(a) * reach * 0.4f, 32 + std::sin(a) * reach * 0.4f},
                        {32 + std::cos(a) * reach, 32 + std::sin(a) * reach}, WithAlpha(kLight, alpha));
    }
    canvas.FillEllipse(32, 32, 5 - step * 0.6f, 5 - step * 0.6f, WithAlpha(kLight, alpha));
    return canvas;
}

// An eye that floats beside its owner, looking one way or shooting.
Canvas EyeDrawing(int direction, bool shooting)
{
    Canvas canvas(24, 24);
    canvas.FillShadedEllipse(12, 12, 9, shooting ? 6 : 8, kEyeWhite);
    // Direction 0 looks up, 1 down and 2 to the side, the order of kDirections in AddFollowers;
    // the two must change together. The side view is drawn towards positive x only.
    const float dx = direction == 2 ? 3.5f : 0.0f;
    const float dy = direction == 0 ? -3.0f : (direction == 1 ? 3.0f : 0.0f);
    canvas.FillEllipse(12 + dx, 12 + dy, 4, 4, kIris);
    canvas.FillEllipse(12 + dx, 12 + dy, 2, 2, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A crosshair that snaps shut on its target.
Canvas CrosshairDrawing(float size, uint8_t alpha)
{
    Canvas canvas(32, 32);
    const Rgba colour = WithAlpha(kMark, alpha);
    for (int corner = 0; corner < 4; ++corner)
    {
        // The bits of the corner index choose the signs: 0 is upper left, 1 upper right, 2 lower
        // left and 3 lower right. With size 14, corner 0 sits at (2, 2) and its two strokes run 4
        // pixels inwards, to (6, 2) and (2, 6).
        const float sx = corner % 2 == 0 ? -1.0f : 1.0f;
        const float sy = corner < 2 ? -1.0f : 1.0f;
        const float x = 16 + sx * size;
        const float y = 16 + sy * size;
        canvas.DrawLine({x, y}, {x - sx * 4, y}, colour);
        canvas.DrawLine({x, y}, {x, y - sy * 4}, colour);
    }
    canvas.FillEllipse(16, 16, 1.5f, 1.5f, colour);
    return canvas;
}

// A shaft of pale light from above, and the stone that falls through it.
Canvas ShaftDrawing(int step)
{
    Canvas canvas(32, 64);
    // The alpha is 60, 80 and 100 over the three steps, so the shaft glimmers while its shape
    // stays put.
    canvas.FillPolygon({{10, 0}, {22, 0}, {26, 60}, {6, 60}}, WithAlpha(kLight, static_cast<uint8_t>(60 + 20 * step)),
                       false);
    canvas.FillEllipse(16, 58, 10, 3, WithAlpha(kLight, 120));
    return canvas;
}

Canvas FallingStoneDrawing(int step)
{
    Canvas canvas(32, 64);
    // The stone's centre drops 12 pixels a step, from y 8 to y 44, while its shadow at y 58 widens
    // from 4 to 7.
    canvas.FillShadedEllipse(16, 8 + step * 12.0f, 6, 5, kRock);
    canvas.FillEllipse(16, 58, 4 + step, 2, WithAlpha(Palette::kInk, 90));
    return canvas;
}

void AddMarksAndRings(ContentSet& content)
{
    {
        Sheet& sheet = content.AddSheet("gfx/effects/dungburst.png", 256, 128);
        // Ten frames, so a burst that freezes as a decal at frame 6, 7 or 8 still has them.
        const std::vector<Cell> cells = DrawSteps(sheet, 10, DungBurstDrawing);
        AddActorOf(content, "gfx/effects/dungburst.anm2", sheet, {Centred("Poof", cells, false, 2)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/fleshcircle.png", 256, 128);
        const std::vector<Cell> cells = DrawSteps(sheet, 8, FleshRingDrawing);
        // Both animations share the same eight cells; sinking is the rise played backwards, so it
        // needs no space of its own on the sheet.
        AddActorOf(content, "gfx/effects/fleshcircle.anm2", sheet,
                   {Centred("SummonFlesh", cells, false, 3), Centred("UnsummonFlesh", Reversed(cells), false, 3)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/pullring.png", 256, 64);
        const std::vector<Cell> cells = DrawSteps(sheet, 4, [](int step) { return RingDrawing(step, kGlow); });
        AddActorOf(content, "gfx/effects/pullring.anm2", sheet, {Centred("Effect", cells, true, 4)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/clouds.png", 256, 128);
        const std::vector<Cell> white = DrawSteps(sheet, 4, [](int step) { return PuffDrawing(step, kCloud); });
        const std::vector<Cell> black = DrawSteps(sheet, 4, [](int step) { return PuffDrawing(step, kSoot); });
        // Each cloud keeps the shape it was given: the frames only hold.
        AddActorOf(content, "gfx/effects/clouds.anm2", sheet,
                   {Centred("Clouds", white, true, 1000), Centred("BlackClouds", black, true, 1000)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/haze.png", 256, 64);
        const std::vector<Cell> cells = DrawSteps(sheet, 4, HazeDrawing);
        AddActorOf(content, "gfx/effects/haze.anm2", sheet, {Centred("Haze", cells, false, 1)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/starcircle.png", 256, 256);
        const Cell cell = sheet.Add(StarCircleDrawing());
        // Drawn at twice its size, so the burn's radius is the scale the effect gives it.
        AddActorOf(content, "gfx/effects/starcircle.anm2", sheet, {Centred("Pentagram", {cell}, true, 1, 200.0f)});
    }
}

void AddSparkles(ContentSet& content)
{
    {
        Sheet& sheet = content.AddSheet("gfx/effects/waterripple.png", 256, 64);
        const std::vector<Cell> ripple = DrawSteps(sheet, 4, SplashRingDrawing);
        const std::vector<Cell> drop = DrawSteps(sheet, 3, DropDrawing);
        AddActorOf(content, "gfx/effects/waterripple.anm2", sheet,
                   {Centred("Splash", ripple, false, 3), Centred("Particle", drop, false, 4)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/glint.png", 256, 128);
        std::vector<AnimationSpec> animations;
        // Five looks of four steps become Bling1 to Bling5. The look picks the size and angle
        // inside the drawing, and the name counts from 1 while the index counts from 0.
        for (int look = 0; look < 5; ++look)
            animations.push_back(Centred("Bling" + std::to_string(look + 1),
                                         DrawSteps(sheet, 4, [look](int step) { return GlintDrawing(look, step); }),
                                         false, 2));
        AddActorOf(content, "gfx/effects/glint.anm2", sheet, std::move(animations));
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/fireworks.png", 256, 128);
        std::vector<AnimationSpec> animations;
        // Four single-frame sparks with radii from 1.5 to 3 become Particle1 to Particle4. Being
        // first in the list, Particle1 is also the actor's default animation.
        for (int look = 0; look < 4; ++look)
            animations.push_back(Centred("Particle" + std::to_string(look + 1), {sheet.Add(SparkDrawing(look))}, true, 1));
        animations.push_back(Centred("Projectile", DrawSteps(sheet, 2, RocketDrawing), true, 2));
        animations.push_back(Centred("Explode", DrawSteps(sheet, 6, StarBurstDrawing), false, 2));
        AddActorOf(content, "gfx/effects/fireworks.anm2", sheet, std::move(animations));
    }
}

void AddFollowers(ContentSet& content)
{
    {
        Sheet& sheet = content.AddSheet("gfx/effects/eyedecoy.png", 128, 64);
        static const char* const kDirections[] = {"Up", "Down", "Side"};
        std::vector<AnimationSpec> animations;
        for (int direction = 0; direction < 3; ++direction)
        {
            const std::string way = kDirections[direction];
            animations.push_back(Centred("Idle" + way, {sheet.Add(EyeDrawing(direction, false))}, true, 4));
            animations.push_back(Centred("Shoot" + way, {sheet.Add(EyeDrawing(direction, true))}, false, 4));
        }
        AddActorOf(content, "gfx/effects/eyedecoy.anm2", sheet, std::move(animations));
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/poisoncloud.png", 256, 256);
        const std::vector<Cell> cells = DrawSteps(sheet, 8, [](int step) { return GasDrawing(step, kPoison); });
        // One run of eight gas steps is cut in three: steps 0 to 2 appear, 3 and 4 loop, and 5 to
        // 7 thin away. Since the parts follow on from each other, the cloud keeps its shape from
        // one animation to the next.
        const std::vector<Cell> appear(cells.begin(), cells.begin() + 3);
        const std::vector<Cell> loop(cells.begin() + 3, cells.begin() + 5);
        const std::vector<Cell> gone(cells.begin() + 5, cells.end());
        AddActorOf(content, "gfx/effects/poisoncloud.anm2", sheet,
                   {Centred("Appear", appear, false, 3), Centred("Loop", loop, true, 5),
                    Centred("Dissappear", gone, false, 3)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/targetmark.png", 256, 64);
        std::vector<Cell> closing;
        for (int step = 0; step < 4; ++step)
            closing.push_back(sheet.Add(CrosshairDrawing(14.0f - step * 2.0f, 255)));
        // Idle begins at the size 8 where closing ended, then breathes to 9 with a lower alpha.
        std::vector<Cell> idle = {sheet.Add(CrosshairDrawing(8.0f, 255)), sheet.Add(CrosshairDrawing(9.0f, 200))};
        std::vector<Cell> dying;
        // Dying opens the brackets again through 8, 11 and 14 while the alpha goes 255, 192 and
        // 128.
        for (int step = 0; step < 3; ++step)
            dying.push_back(sheet.Add(CrosshairDrawing(8.0f + step * 3.0f, Fade(step, 3))));
        AddActorOf(content, "gfx/effects/targetmark.anm2", sheet,
                   {Centred("Appear", closing, false, 2), Centred("Idle", idle, true, 6), Centred("Die", dying, false, 2)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/redpulse.png", 256, 64);
        const std::vector<Cell> cells = DrawSteps(sheet, 4, [](int step) { return RingDrawing(step, kPulse); });
        AddActorOf(content, "gfx/effects/redpulse.anm2", sheet, {Centred("Pulse", cells, true, 3)});
    }
    {
        Sheet& sheet = content.AddSheet("gfx/effects/lightshaft.png", 256, 64);
        const std::vector<Cell> idle = DrawSteps(sheet, 3, ShaftDrawing);
        const std::vector<Cell> fall = DrawSteps(sheet, 4, FallingStoneDrawing);
        // Both animations pivot on (16, 58), the middle of the light pool and of the stone's
        // shadow, so the effect's position is the spot on the floor and the two line up.
        AnimationSpec idleSpec = CellAnimation("Idle", idle, true, 6, 16, 58);
        AnimationSpec fallSpec = CellAnimation("Fall", fall, false, 3, 16, 58);
        AddActorOf(content, "gfx/effects/lightshaft.anm2", sheet, {idleSpec, fallSpec});
    }
}

} // namespace

void AddRoomEffects(ContentSet& content)
{
    AddFlames(content);
    AddGasCloud(content);
    AddAttachedLoop(content, "bloodknot", kBlood);
    AddAttachedLoop(content, "impactglow", kGlow);
    // The linked boss's beams end in a green glow, the impact's cells on a sheet of their own.
    DrawKnot(content.AddSheet("gfx/effects/effect_018_type265lasereffects.png", 128, 32), Rgba{120, 255, 120, 255});
    AddRug(content);
    AddGoldHeartBreak(content);
    AddMarksAndRings(content);
    AddSparkles(content);
    AddFollowers(content);
}
