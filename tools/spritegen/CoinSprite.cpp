/*
 * Draws a coin's spin and glint into one sheet and builds the coin's actor with its idle, appear
 * and collect animations. AddCoin packs the drawings first, because frames are made from packed
 * cells, and hands the finished spec to the ContentSet last. The shadow cell comes from a sheet
 * the caller supplies. In each animation the layer tracks add up to the same length as the root
 * track, so changing one delay means rebalancing the others.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Sprites.h"

namespace {

constexpr Rgba kGold{242, 190, 58, 255};
constexpr Rgba kGoldInk{96, 58, 18, 255};
constexpr Rgba kSpark{255, 250, 210, 255};
constexpr int kCellSize = 16;
constexpr int kSpinFrames = 6;
constexpr float kPivotX = 8, kPivotY = 14;

// Tracks refer to layers by these numbers, so their order must match actor.layers in AddCoin.
enum Layer { LAYER_SHADOW, LAYER_COIN, LAYER_SPARKLE };
enum Event { EVENT_LAND };

// The coin turned by step/kSpinFrames of a half turn: its face narrows to its rim.
Canvas CoinDrawing(int step)
{
    Canvas canvas(kCellSize, kCellSize);
    const float turn = std::fabs(std::cos(step * std::numbers::pi_v<float> / kSpinFrames));
    // At step 3 the cosine is about 0, and the floor of 1.2 keeps the edge-on coin visible.
    const float halfWidth = std::max(5.5f * turn, 1.2f);
    canvas.FillShadedEllipse(8, 8, halfWidth, 5.5f, kGold);
    // Holds for steps 0, 1 and 5; step 2 gives 5.5 * 0.5 = 2.75, too narrow for an inner face.
    if (halfWidth > 3)
        canvas.FillEllipse(8, 8, halfWidth * 0.55f, 3.0f, Shade(kGold, 0.8f));
    canvas.Outline(kGoldInk);
    return canvas;
}

Canvas SparkleDrawing(float reach)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.DrawLine({8 - reach, 8}, {8 + reach, 8}, kSpark);
    canvas.DrawLine({8, 8 - reach}, {8, 8 + reach}, kSpark);
    canvas.FillRect(7, 7, 2, 2, kSpark);
    return canvas;
}

Frame Spin(const Cell& cell, int delay)
{
    return Show(cell, kPivotX, kPivotY, delay);
}

} // namespace

void AddCoin(ContentSet& content, const Shadows& shadows)
{
    Sheet& sheet = content.AddSheet("gfx/pickups/coin.png", 128, 32);
    Cell spin[kSpinFrames];
    for (int i = 0; i < kSpinFrames; ++i)
        spin[i] = sheet.Add(CoinDrawing(i));
    const Cell sparkSmall = sheet.Add(SparkleDrawing(2));
    const Cell sparkLarge = sheet.Add(SparkleDrawing(4));
    const Cell& shadow = shadows.small;
    auto shadowFrame = [&shadow](int delay) { return Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, delay); };

    // Spins on the spot; a glint shows near the end of each turn.
    constexpr int spinDelay = 4;
    constexpr int idleLength = kSpinFrames * spinDelay;
    AnimationSpec idle{"Idle", true, {At(0, 0, idleLength)}};
    LayerTrack coin{LAYER_COIN, {}};
    for (const Cell& cell : spin)
        coin.frames.push_back(Spin(cell, spinDelay));
    // Hidden for 24 - 8 = 16 ticks, which leaves 8 for the two glints of 4.
    Frame hidden = Show(sparkSmall, 8, 8, idleLength - 8);
    hidden.visible = false;
    LayerTrack sparkle{LAYER_SPARKLE, {hidden, Show(sparkSmall, 8, 8, 4), Show(sparkLarge, 8, 8, 4)}};
    for (Frame& frame : sparkle.frames)
    {
        frame.x = -3;
        frame.y = -9;
    }
    idle.layers = {LayerTrack{LAYER_SHADOW, {shadowFrame(idleLength)}}, coin, sparkle};

    // Drops in, squashes on landing and bounces once.
    constexpr int fall = 6;
    Frame falling = Spin(spin[0], fall);
    falling.y = -30;
    falling.interpolated = true;
    Frame landed = Spin(spin[0], 3);
    landed.xScale = 115;
    landed.yScale = 80;
    landed.interpolated = true;
    Frame bounce = Spin(spin[0], 3);
    bounce.y = -4;
    bounce.interpolated = true;
    Frame farShadow = shadowFrame(fall);
    farShadow.xScale = farShadow.yScale = 40;
    farShadow.interpolated = true;
    // The length is 6 + 8 = 14, matched by the coin's 6 + 3 + 3 + 2.
    AnimationSpec appear{"Appear", false, {At(0, 0, fall + 8)}};
    appear.layers = {LayerTrack{LAYER_SHADOW, {farShadow, shadowFrame(8)}},
                     LayerTrack{LAYER_COIN, {falling, landed, bounce, Spin(spin[0], 2)}}};
    // Fires at tick 6, when the falling frame ends and the squashed one begins.
    appear.triggers = {{EVENT_LAND, fall}};

    // Rises and fades away while spinning fast.
    Frame rising = At(0, 0, 8);
    rising.interpolated = true;
    Frame gone = At(0, -16, 2);
    gone.tint[3] = 0;
    AnimationSpec collect{"Collect", false, {rising, gone}};
    LayerTrack fastSpin{LAYER_COIN, {}};
    // Five frames of 2 ticks fill the root track's 8 + 2.
    for (int i = 0; i < 5; ++i)
        fastSpin.frames.push_back(Spin(spin[i % kSpinFrames], 2));
    collect.layers = {fastSpin};

    ActorSpec actor;
    actor.path = "gfx/pickups/coin.anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The number is an index into actor.sheets: 1 is the shared shadow sheet, 0 the coin's own.
    actor.layers = {{"shadow", 1}, {"coin", 0}, {"sparkle", 0}};
    actor.events = {"Land"};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, appear, collect};
    content.AddActor(std::move(actor));
}
