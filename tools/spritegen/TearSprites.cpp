/*
 * Draws seven shot pictures once and turns them into a large set of named animations by scaling,
 * squeezing and turning them. The same set goes into two actors, the second with a glow track
 * added to each animation. Small builders then make the two-frame overlays, the four-frame
 * splashes and the three-frame bits, each following the same path: draw a canvas, add it to a
 * sheet, wrap the cell in a timed frame, and hand the finished actor to the content set. Frame
 * lengths in a track add up to the single root frame's length, so the two must be changed
 * together.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "Sprites.h"

// The shots of every tear variant in one animation file, the overlays drawn over them, and
// the splashes, chips and trails they leave.

namespace {

// The water colours repeat those in TearSprite.cpp; changing them in one file alone makes the two
// tears differ.
constexpr Rgba kWater{120, 172, 255, 235};
constexpr Rgba kWaterInk{30, 52, 112, 255};
constexpr Rgba kBlood{200, 24, 30, 240};
constexpr Rgba kBloodInk{80, 6, 12, 255};
constexpr Rgba kBone{236, 228, 206, 255};
constexpr Rgba kBoneInk{96, 84, 66, 255};
constexpr Rgba kStone{128, 122, 116, 255};
constexpr Rgba kStoneInk{50, 46, 44, 255};
constexpr Rgba kGlow{255, 250, 200, 160};
constexpr Rgba kGold{255, 214, 64, 255};
constexpr Rgba kGoldInk{120, 80, 10, 255};

constexpr int kShotCell = 32;
// Half the cell, and the centre the shot drawings are built around, so scaling and turning leave a
// shot in place.
constexpr float kShotPivot = 16;
// The size steps the tear's code picks from, as the drawings' scale in percent.
constexpr float kSizeSteps[13] = {0.25f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f,
                                  1.375f, 1.625f, 1.875f, 2.125f, 2.5f, 2.75f};
// Drawings are made at the size of step 6 and scaled by the others.
constexpr float kDrawnSize = 1.0f;
// Teeth and stones use every second entry of kSizeSteps, which is why they have six sizes where
// the round shots have thirteen.
constexpr int kHalfSteps = 6;
// Length of each of the two poses in a breathing shot; a whole cycle takes twice this, 8.
constexpr int kWobble = 4;

// The values are positions in the layer lists in AddShots. The plain file has only the first, so
// only the light file may use LAYER_GLOW.
enum ShotLayer { LAYER_SHOT, LAYER_GLOW };

Canvas RoundShot(Rgba fill, Rgba ink)
{
    Canvas canvas(kShotCell, kShotCell);
    canvas.FillShadedEllipse(16, 16, 6.5f, 6.5f, fill);
    // The highlight sits up and to the left of the centre, on top of the body, so it must be drawn
    // after it.
    canvas.FillEllipse(13.5f, 13.5f, 1.6f, 1.3f, Rgba{255, 255, 255, 200});
    canvas.Outline(ink);
    return canvas;
}

Canvas Tooth()
{
    Canvas canvas(kShotCell, kShotCell);
    canvas.FillPolygon({{10, 11}, {22, 11}, {21, 18}, {18, 23}, {16, 18}, {14, 23}, {11, 18}}, kBone, true);
    canvas.Outline(kBoneInk);
    return canvas;
}

Canvas Stone()
{
    Canvas canvas(kShotCell, kShotCell);
    canvas.FillPolygon({{11, 12}, {17, 9}, {22, 13}, {21, 20}, {15, 22}, {10, 18}}, kStone, true);
    canvas.Outline(kStoneInk);
    return canvas;
}

// A long shot drawn lying along +x, for the kinds that fly sideways.
Canvas Streak()
{
    Canvas canvas(kShotCell, kShotCell);
    // This is 22 by 8 pixels before scaling. ShotAnimations shows it at 2.75, which makes it about
    // 60 by 22.
    canvas.FillShadedEllipse(16, 16, 11, 4, kWater);
    canvas.Outline(kWaterInk);
    return canvas;
}

// A flat disc with a notch, for the slowly turning and the spinning kinds.
Canvas Disc(Rgba fill, Rgba ink)
{
    Canvas canvas(kShotCell, kShotCell);
    canvas.FillShadedEllipse(16, 16, 8, 8, fill);
    // The notch is painted in the outline colour and lies off centre, so the turn can be seen on
    // an otherwise round shape.
    canvas.FillPolygon({{16, 8}, {19, 16}, {16, 14}}, ink, false);
    canvas.Outline(ink);
    return canvas;
}

Canvas GlowRing(float radius, uint8_t alpha)
{
    // Twice the shot cell, so frames showing this drawing need a pivot of 32 rather than
    // kShotPivot.
    Canvas canvas(kShotCell * 2, kShotCell * 2);
    // Four discs share the centre, each 3 pixels smaller and with a quarter of the alpha: radius
    // 20 at 160 gives 20, 17, 14 and 11 at 40 each. The radius has to be above 9 for the last disc
    // to have any size.
    for (int i = 0; i < 4; ++i)
        canvas.FillEllipse(32, 32, radius - i * 3.0f, radius - i * 3.0f, WithAlpha(kGlow, alpha / 4));
    return canvas;
}

Frame ShotFrame(const Cell& cell, float size, int delay)
{
    Frame frame = Show(cell, kShotPivot, kShotPivot, delay);
    // Scales are percentages, so a size of 2.5 becomes 250.
    frame.xScale = frame.yScale = 100.0f * size / kDrawnSize;
    return frame;
}

// A looping shot animation: the drawing at a size, breathing slightly.
AnimationSpec Shot(const std::string& name, const Cell& cell, float size)
{
    AnimationSpec spec{name, true, {At(0, 0, 2 * kWobble)}};
    Frame round = ShotFrame(cell, size, kWobble);
    round.interpolated = true;
    Frame squeezed = round;
    // Multiplying keeps the squeeze in proportion at every size: step 13 starts at 275 percent and
    // becomes 297 wide by 253 high.
    squeezed.xScale *= 1.08f;
    squeezed.yScale *= 0.92f;
    spec.layers = {LayerTrack{LAYER_SHOT, {round, squeezed}}};
    return spec;
}

// A turning shot: a full turn over the animation.
AnimationSpec Turning(const std::string& name, const Cell& cell, int length)
{
    AnimationSpec spec{name, true, {At(0, 0, length)}};
    Frame start = ShotFrame(cell, 1.0f, length);
    start.interpolated = true;
    Frame end = start;
    // The turn ends one degree short of the starting pose, since the loop then begins again at 0.
    end.rotation = 359;
    end.delay = 1;
    // The end pose takes the last tick and the start pose the rest, so the total still matches the
    // root. With length 40 the rotation runs over 39 ticks, a little over 9 degrees each; a length
    // below 2 would leave the start pose no time.
    start.delay = length - 1;
    spec.layers = {LayerTrack{LAYER_SHOT, {start, end}}};
    return spec;
}

std::string Numbered(const char* pattern, int n)
{
    // Names longer than 31 characters would be cut short; the longest made here, RegularTear13,
    // has 13. The pattern must hold exactly one %d. Returning a std::string copies the text out of
    // this local buffer.
    char name[32];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

// Every animation a tear variant may play, on one layer.
std::vector<AnimationSpec> ShotAnimations(const Cell (&cells)[7])
{
    // The cells are picked by position: water, blood, tooth, stone, streak, gold disc, bone disc.
    // The order has to match the array filled in AddShots.
    const Cell& water = cells[0];
    std::vector<AnimationSpec> animations;
    for (int i = 1; i <= 13; ++i)
    {
        // Names count from 1 and the table from 0, so RegularTear6 reads entry 5, the unscaled
        // size 1.0.
        animations.push_back(Shot(Numbered("RegularTear%d", i), water, kSizeSteps[i - 1]));
        animations.push_back(Shot(Numbered("BloodTear%d", i), cells[1], kSizeSteps[i - 1]));
    }
    for (int i = 1; i <= kHalfSteps; ++i)
    {
        // The index 2 * i - 1 visits entries 1, 3, 5, 7, 9 and 11, giving 0.5, 0.75, 1.0, 1.375,
        // 1.875 and 2.5. Step 3 is therefore the unscaled one here, not step 6.
        animations.push_back(Shot(Numbered("Tooth%dMove", i), cells[2], kSizeSteps[2 * i - 1]));
        animations.push_back(Shot(Numbered("Stone%dMove", i), cells[3], kSizeSteps[2 * i - 1]));
    }
    animations.push_back(Shot("Idle", water, 1.0f));
    animations.push_back(Shot("MoveHori", cells[4], 2.75f));
    animations.push_back(Turning("RotateSlow", cells[5], 40));
    animations.push_back(Turning("Rotate", cells[6], 8));
    // A single still frame of the same disc that Rotate spins, at the same size, so switching
    // between them changes only the motion.
    AnimationSpec stuck{"Stuck", true, {At(0, 0, 1)}};
    stuck.layers = {LayerTrack{LAYER_SHOT, {ShotFrame(cells[6], 1.0f, 1)}}};
    animations.push_back(stuck);
    return animations;
}

void AddShots(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/droplet.png", 512, 64);
    // Braced initialisers run from left to right, so the drawings reach the sheet in the order
    // written here.
    const Cell cells[7] = {sheet.Add(RoundShot(kWater, kWaterInk)), sheet.Add(RoundShot(kBlood, kBloodInk)),
                           sheet.Add(Tooth()),  sheet.Add(Stone()), sheet.Add(Streak()), sheet.Add(Disc(kGold, kGoldInk)),
                           sheet.Add(Disc(kBone, kBoneInk))};
    const Cell glowCell = sheet.Add(GlowRing(20.0f, 160));

    ActorSpec plain;
    plain.path = "gfx/weapons/droplet.anm2";
    plain.sheets = {&sheet};
    plain.layers = {{"shot", 0}};
    plain.defaultAnimation = "RegularTear6";
    plain.animations = ShotAnimations(cells);
    content.AddActor(std::move(plain));

    // The light kind glows under its shot, on a second layer the game makes additive.
    ActorSpec light;
    light.path = "gfx/weapons/lightdroplet.anm2";
    light.sheets = {&sheet};
    light.layers = {{"shot", 0}, {"glow", 0}};
    light.defaultAnimation = "RegularTear6";
    light.animations = ShotAnimations(cells);
    // The root's only frame holds the animation's full length, so the glow lasts exactly as long
    // as the shot: 8 for the breathing shots, 40 for RotateSlow, 1 for Stuck. It is shown unscaled
    // at every shot size.
    for (AnimationSpec& spec : light.animations)
        spec.layers.push_back(LayerTrack{LAYER_GLOW, {Show(glowCell, 32, 32, spec.root.front().delay)}});
    content.AddActor(std::move(light));
}

// A one-layer overlay that plays "Idle" for ever.
void AddOverlay(ContentSet& content, const char* path, Sheet& sheet, const Canvas& low, const Canvas& high)
{
    // Several overlays may share one sheet, since each call only adds its own two cells.
    const Cell a = sheet.Add(low);
    const Cell b = sheet.Add(high);
    AnimationSpec idle{"Idle", true, {At(0, 0, 8)}};
    // Pivots come from the canvas size, so 32 and 64 pixel drawings are both centred on the tear.
    // Neither frame is interpolated: the picture switches every 4 ticks.
    Frame first = Show(a, low.Width() * 0.5f, low.Height() * 0.5f, 4);
    Frame second = Show(b, high.Width() * 0.5f, high.Height() * 0.5f, 4);
    idle.layers = {LayerTrack{0, {first, second}}};
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"overlay", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    content.AddActor(std::move(actor));
}

Canvas Halo(float radius)
{
    Canvas canvas(64, 64);
    canvas.FillEllipse(32, 32, radius, radius * 0.45f, Rgba{255, 236, 150, 140});
    canvas.FillEllipse(32, 32, radius - 4, radius * 0.45f - 2, Rgba{0, 0, 0, 0});
    return canvas;
}

Canvas Horn(bool grown)
{
    Canvas canvas(32, 32);
    // The base lies on the canvas centre, which is the overlay's pivot, so the horn grows upward
    // from there: 9 pixels tall, or 12 when grown.
    const float tip = grown ? 4.0f : 7.0f;
    canvas.FillPolygon({{12, 16}, {20, 16}, {16, tip}}, Rgba{255, 170, 90, 220}, true);
    return canvas;
}

Canvas Rays(int count, float length)
{
    Canvas canvas(64, 64);
    for (int i = 0; i < count; ++i)
    {
        // The lines are spread evenly from +x, 45 degrees apart for eight and 90 for four. Lengths
        // must stay under 32 to fit the canvas.
        const float a = i * 2.0f * std::numbers::pi_v<float> / count;
        canvas.DrawLine({32, 32}, {32 + std::cos(a) * length, 32 + std::sin(a) * length}, Rgba{255, 255, 210, 200});
    }
    return canvas;
}

// A splash of droplets: a burst of drops that spreads and fades over four frames.
Canvas SplashFrame(int step, Rgba colour, Rgba ink)
{
    Canvas canvas(32, 32);
    const float ring = 3.0f + 3.5f * step;
    const float drop = 2.6f - 0.45f * step;
    // Steps 0 to 3 give 235, 190, 145 and 100. A step of 6 or more would go negative and not fit
    // the byte.
    const uint8_t alpha = static_cast<uint8_t>(235 - 45 * step);
    if (step == 0)
        canvas.FillShadedEllipse(16, 16, 5, 4, WithAlpha(colour, alpha));
    for (int i = 0; i < 6; ++i)
    {
        // The six drops are 60 degrees apart, and each step turns the ring by another 30, so drops
        // move outward on a slant rather than straight.
        const float angle = (i + 0.5f * step) * std::numbers::pi_v<float> / 3;
        canvas.FillShadedEllipse(16 + std::cos(angle) * ring, 16 + std::sin(angle) * ring * 0.8f, drop, drop,
                                 WithAlpha(colour, alpha));
    }
    canvas.Outline(WithAlpha(ink, alpha));
    return canvas;
}

void AddSplash(ContentSet& content, const char* path, const char* sheetPath, Rgba colour, Rgba ink)
{
    // Four 32 pixel cells fill this width exactly; more frames need a wider sheet and a longer
    // root frame.
    Sheet& sheet = content.AddSheet(sheetPath, 128, 32);
    AnimationSpec poof{"Poof", false, {At(0, 0, 8)}};
    LayerTrack track{0, {}};
    for (int i = 0; i < 4; ++i)
        track.frames.push_back(Show(sheet.Add(SplashFrame(i, colour, ink)), 16, 16, 2));
    poof.layers = {track};
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"splash", 0}};
    actor.defaultAnimation = "Poof";
    actor.animations = {poof};
    content.AddActor(std::move(actor));
}

// Three bits, each smaller than the last.
std::vector<Cell> DrawBits(Sheet& sheet, Rgba colour, Rgba ink)
{
    // Cells are added in the same order on each call, so two sheets of equal size filled only by
    // this method get matching layouts and one can stand in for the other.
    std::vector<Cell> cells;
    for (int i = 0; i < 3; ++i)
    {
        Canvas canvas(16, 16);
        // The radii shrink from 3.5 by 3.0 through 2.5 by 2.2 to 1.5 by 1.4; a fifth bit would
        // have no width left.
        canvas.FillShadedEllipse(8, 8, 3.5f - i, 3.0f - i * 0.8f, colour);
        canvas.Outline(ink);
        cells.push_back(sheet.Add(canvas));
    }
    return cells;
}

// Small bits that shrink away: chips of teeth and stone, trail specks.
void AddBits(ContentSet& content, const char* path, const char* sheetPath, Rgba colour, Rgba ink)
{
    Sheet& sheet = content.AddSheet(sheetPath, 64, 16);
    AnimationSpec fade{"Idle", false, {At(0, 0, 12)}};
    LayerTrack track{0, {}};
    for (const Cell& cell : DrawBits(sheet, colour, ink))
        track.frames.push_back(Show(cell, 8, 8, 4));
    fade.layers = {track};
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"bit", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {fade};
    content.AddActor(std::move(actor));
}

} // namespace

void AddTearShots(ContentSet& content)
{
    AddShots(content);
    // One sheet per overlay kind, each drawn in its own place among the tear's layers.
    Sheet& halo = content.AddSheet("gfx/tear_halo.png", 128, 64);
    // The halo sheet is still used after more sheets are added, and actors keep pointers to their
    // sheets, so AddSheet's references must stay valid as the set grows.
    Sheet& effects = content.AddSheet("gfx/tear_effects.png", 512, 64);
    Sheet& deadEye = content.AddSheet("gfx/tear_deadeye.png", 128, 64);
    AddOverlay(content, "gfx/tearhalo.anm2", halo, Halo(22.0f), Halo(24.0f));
    AddOverlay(content, "gfx/tearflag54effect.anm2", effects, Horn(false), Horn(true));
    AddOverlay(content, "gfx/holylightteareffect.anm2", effects, Rays(8, 18.0f), Rays(8, 22.0f));
    AddOverlay(content, "gfx/tearflag53effect.anm2", effects, Rays(4, 14.0f), Rays(4, 20.0f));
    AddOverlay(content, "gfx/deadeyeteareffect.anm2", deadEye, GlowRing(14.0f, 200), GlowRing(17.0f, 200));

    // Only a picture is added here, without an actor; the shard's single cell takes up the whole
    // sheet.
    Sheet& broken = content.AddSheet("gfx/tears_brokenbone.png", 32, 32);
    Canvas shard(32, 32);
    shard.FillPolygon({{12, 12}, {20, 14}, {17, 20}}, kBone, true);
    shard.Outline(kBoneInk);
    broken.Add(shard);

    AddSplash(content, "gfx/effects/tearsplash.anm2", "gfx/effects/tearsplash.png", kWater, kWaterInk);
    AddSplash(content, "gfx/effects/bloodsplash.anm2", "gfx/effects/bloodsplash.png", kBlood, kBloodInk);
    AddBits(content, "gfx/effects/toothchip.anm2", "gfx/effects/toothchip.png", kBone, kBoneInk);
    AddBits(content, "gfx/effects/stonechip.anm2", "gfx/effects/stonechip.png", kStone, kStoneInk);
    AddBits(content, "gfx/effects/tearspeck.anm2", "gfx/effects/tearspeck.png", kGlow, kBloodInk);
    // The purple look of the specks, on a sheet with the same cells.
    DrawBits(content.AddSheet("gfx/effects/effect_088_purpleball.png", 64, 16), Rgba{170, 90, 220, 255}, kBloodInk);
}
