/*
 * Builds the pictures and animations shown around the player: two crowns, two charge bars and the
 * frame for a lifted item. AddPlayerOverlays makes one sheet that the crowns and bars share, each
 * call adding its own cells to it and handing a finished actor to content; the held item has a
 * sheet of its own. The small drawing functions return canvases, and the Add functions place them
 * by an anchor and an offset, with negative y going up. Track numbers index the actor's layers,
 * and the frame delays in a track are chosen to add up to the length of its animation.
 */
#include <iterator>
#include <string>

#include "Sprites.h"

namespace {

constexpr Rgba kGold{240, 196, 64, 255};
// A purple by its channels; it fills the body of the dark crown.
constexpr Rgba kDarkGold{92, 40, 112, 255};
constexpr Rgba kGlow{255, 240, 170, 110};
// Also fills the held item's placeholder, so a change here shows there too.
constexpr Rgba kBarFrame{40, 34, 52, 255};
// Also the colour of the sparkles round the held item.
constexpr Rgba kBarFill{236, 236, 244, 255};
constexpr Rgba kMawFill{196, 60, 60, 255};
constexpr int kCrownWidth = 20;
constexpr int kCrownHeight = 14;
constexpr int kBarWidth = 6;
constexpr int kBarHeight = 22;
// Where the crown floats above the feet, and the bar beside the head.
constexpr float kCrownY = -36;
constexpr float kBarX = 14;
constexpr float kBarY = -30;
// One more than 100, because both 0 and 100 percent have a frame; the frame index then equals the
// percentage.
constexpr int kChargeSteps = 101;

// A three-pointed crown.
Canvas CrownDrawing(Rgba colour)
{
    Canvas canvas(kCrownWidth, kCrownHeight);
    canvas.FillPolygon({{2, 12}, {2, 4}, {6, 8}, {10, 2}, {14, 8}, {18, 4}, {18, 12}}, colour, true);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas HaloDrawing()
{
    // Four pixels larger than the crown on each side, giving 28 x 22; the ellipse of radii 13 and
    // 10 round (14, 11) leaves a one-pixel margin.
    Canvas canvas(kCrownWidth + 8, kCrownHeight + 8);
    canvas.FillEllipse(14, 11, 13, 10, kGlow);
    return canvas;
}

Canvas BarFrameDrawing()
{
    Canvas canvas(kBarWidth, kBarHeight);
    canvas.FillRect(0, 0, kBarWidth, kBarHeight, kBarFrame);
    return canvas;
}

Canvas BarFillDrawing(Rgba colour)
{
    // Two pixels smaller each way than the frame, which leaves a one-pixel border once
    // AddChargeBar has placed it.
    Canvas canvas(kBarWidth - 2, kBarHeight - 2);
    canvas.FillRect(0, 0, kBarWidth - 2, kBarHeight - 2, colour);
    return canvas;
}

// The crown over the head; with the glow a halo pulses behind it.
void AddCrown(ContentSet& content, Sheet& sheet, const std::string& path, Rgba colour)
{
    const Cell crown = sheet.Add(CrownDrawing(colour));
    const Cell halo = sheet.Add(HaloDrawing());
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"halo", 0}, {"crown", 0}};
    actor.defaultAnimation = "FloatNoGlow";
    // Makes both variants from the same cells. The default is picked by name, so the order of this
    // loop does not affect it.
    for (bool glow : {true, false})
    {
        AnimationSpec floating{glow ? "FloatGlow" : "FloatNoGlow", true, {At(0, 0, 30)}};
        // Anchored at the bottom centre, so kCrownY is the height of the crown's lower edge.
        Frame low = Show(crown, kCrownWidth * 0.5f, kCrownHeight, 15);
        low.y = kCrownY;
        low.interpolated = true;
        Frame high = low;
        // The crown bobs by two pixels; two frames of 15 fill the 30 of the animation.
        high.y = kCrownY - 2;
        floating.layers = {LayerTrack{1, {low, high}}};
        if (glow)
        {
            // The anchor lies 3 below the halo's middle and is set on the middle of the lowered
            // crown, at -36 - 7 = -43. The halo's own middle therefore sits at -46. It keeps this
            // place while the crown bobs, and only its alpha changes.
            Frame dim = Show(halo, halo.width * 0.5f, halo.height * 0.5f + 3, 15);
            dim.y = kCrownY - kCrownHeight * 0.5f;
            dim.tint[3] = 120;
            dim.interpolated = true;
            Frame bright = dim;
            bright.tint[3] = 255;
            // Put in front so that the tracks stand in layer order, the halo's 0 before the
            // crown's 1.
            floating.layers.insert(floating.layers.begin(), LayerTrack{0, {dim, bright}});
        }
        actor.animations.push_back(floating);
    }
    content.AddActor(std::move(actor));
}

// A vertical bar beside the head that fills as a shot charges: "Charging" holds one frame
// per percent.
void AddChargeBar(ContentSet& content, Sheet& sheet, const std::string& path, Rgba fillColour)
{
    const Cell frame = sheet.Add(BarFrameDrawing());
    const Cell fill = sheet.Add(BarFillDrawing(fillColour));
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"frame", 0}, {"fill", 0}};
    actor.defaultAnimation = "Charging";
    // Anchored at the bottom centre, so the frame reaches from kBarY up to -52.
    auto bar = [&](int delay) {
        Frame shown = Show(frame, kBarWidth * 0.5f, static_cast<float>(kBarHeight), delay);
        shown.x = kBarX;
        shown.y = kBarY;
        return shown;
    };
    // Anchored on its lower edge, so scaling makes the fill grow upwards from one pixel above the
    // frame's bottom. At 50 percent the 20-pixel fill is 10 high and reaches from -31 to -41; at
    // 100 it ends at -51, one pixel below the frame's top.
    auto level = [&](float percent, int delay) {
        Frame shown = Show(fill, (kBarWidth - 2) * 0.5f, static_cast<float>(kBarHeight - 2), delay);
        shown.x = kBarX;
        shown.y = kBarY - 1;
        shown.yScale = percent;
        return shown;
    };
    AnimationSpec charging{"Charging", false, {At(0, 0, kChargeSteps)}};
    LayerTrack levels{1, {}};
    for (int percent = 0; percent < kChargeSteps; ++percent)
        levels.frames.push_back(level(static_cast<float>(percent), 1));
    // A single frame entry lasts as long as all 101 one-step fill levels together.
    charging.layers = {LayerTrack{0, {bar(kChargeSteps)}}, levels};
    AnimationSpec start{"StartCharged", false, {At(0, 0, 6)}};
    Frame flash = level(100, 6);
    // Adds 200 to red, green and blue alike, which pushes the full bar towards white for the
    // flash.
    flash.offset[0] = flash.offset[1] = flash.offset[2] = 200;
    flash.interpolated = true;
    start.layers = {LayerTrack{0, {bar(6)}}, LayerTrack{1, {flash}}};
    AnimationSpec charged{"Charged", true, {At(0, 0, 8)}};
    Frame pulse = level(100, 4);
    // Copied from pulse, delay included, so the two make up the 8 of the loop; only the alpha
    // differs.
    Frame pale = pulse;
    pale.tint[3] = 170;
    charged.layers = {LayerTrack{0, {bar(8)}}, LayerTrack{1, {pulse, pale}}};
    AnimationSpec disappear{"Disappear", false, {At(0, 0, 7)}};
    Frame fading = bar(6);
    fading.interpolated = true;
    // The interpolated frame before it lasts 6 and blends towards this one's zero alpha, so the
    // bar fades instead of vanishing at once. There is no fill track here: the fill is gone from
    // the first frame on.
    Frame gone = bar(1);
    gone.tint[3] = 0;
    disappear.layers = {LayerTrack{0, {fading, gone}}};
    actor.animations = {charging, start, charged, disappear};
    content.AddActor(std::move(actor));
}

// The picture of a held item: an empty frame the game replaces by the item's icon, which
// is drawn at the same size with its bottom centre on the hands.
constexpr int kHeldItemSize = 32;
constexpr int kSparkleSize = 9;
// Must match the glints in AddHeldItem: six spots of 3 + 2 make 30. Adding a spot or changing a
// delay there calls for a new value here.
constexpr int kSparkleFrames = 30;

Canvas HeldItemFrameDrawing()
{
    Canvas canvas(kHeldItemSize, kHeldItemSize);
    canvas.FillRect(4, 4, kHeldItemSize - 8, kHeldItemSize - 8, kBarFrame);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A four-pointed glint; small draws it at half its reach.
Canvas SparkleDrawing(bool small)
{
    Canvas canvas(kSparkleSize, kSparkleSize);
    const float c = kSparkleSize * 0.5f;
    const float reach = small ? 2.0f : 4.0f;
    // Tips at full reach alternate with notches one pixel off the centre, which gives the thin
    // arms. With c at 4.5 the large glint spans 0.5 to 8.5 and the small one 2.5 to 6.5, both
    // inside the 9-pixel canvas.
    canvas.FillPolygon({{c, c - reach}, {c + 1, c - 1}, {c + reach, c}, {c + 1, c + 1}, {c, c + reach},
                        {c - 1, c + 1}, {c - reach, c}, {c - 1, c - 1}},
                       kBarFill, false);
    return canvas;
}

// The item over the head with glints flashing round it while it is lifted.
void AddHeldItem(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/characters/helditem.png", 64, 32);
    const Cell item = sheet.Add(HeldItemFrameDrawing());
    const Cell glint = sheet.Add(SparkleDrawing(false));
    const Cell spark = sheet.Add(SparkleDrawing(true));
    ActorSpec actor;
    actor.path = "gfx/characters/helditem.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"item", 0}, {"sparkle", 0}};
    actor.defaultAnimation = "PlayerPickupSparkle";
    AnimationSpec lift{"PlayerPickupSparkle", false, {At(0, 0, kSparkleFrames)}};
    Frame held = Show(item, kHeldItemSize * 0.5f, static_cast<float>(kHeldItemSize), kSparkleFrames);
    LayerTrack glints{1, {}};
    // Offsets from the item's bottom centre. They stay within its square, which runs from -16 to
    // 16 across and from -32 to 0 in height.
    const float spots[][2] = {{-12, -28}, {11, -20}, {-8, -8}, {13, -31}, {-14, -16}, {6, -4}};
    for (int i = 0; i < static_cast<int>(std::size(spots)); ++i)
    {
        // Even spots take the large glint and odd ones the small. Both cells have the same size,
        // so one anchor centres either.
        Frame shown = Show(i % 2 == 0 ? glint : spark, kSparkleSize * 0.5f, kSparkleSize * 0.5f, 3);
        shown.x = spots[i][0];
        shown.y = spots[i][1];
        // Each spot shows at full strength for 3, then at reduced alpha for 2, before the next one
        // lights up; there is one glint at a time.
        Frame dim = shown;
        dim.delay = 2;
        dim.tint[3] = 90;
        glints.frames.push_back(shown);
        glints.frames.push_back(dim);
    }
    lift.layers = {LayerTrack{0, {held}}, glints};
    actor.animations = {lift};
    content.AddActor(std::move(actor));
}

} // namespace

void AddPlayerOverlays(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/characters/player_overlays.png", 128, 64);
    AddCrown(content, sheet, "gfx/glowcrown.anm2", kGold);
    AddCrown(content, sheet, "gfx/darkcrown.anm2", kDarkGold);
    AddChargeBar(content, sheet, "gfx/chargebar.anm2", kBarFill);
    AddChargeBar(content, sheet, "gfx/chargebar_maw.anm2", kMawFill);
    AddHeldItem(content);
}
