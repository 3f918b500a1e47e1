/*
 * Draws hearts, coins, chests and other pickups, plus the item pedestal and the price tags. The
 * functions that return a Drawing paint nothing themselves: they capture their options by value
 * and give back a painter, which Draw runs on a fresh canvas. The Add functions store the results
 * as cells, build the timed animations around them and hand the actor over. The enums are indexes
 * into the layer and event lists of the actors, so enum and list have to keep the same order.
 * AddPickups runs the whole set and adds one extra sheet for a bed.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCell = 24;
// Drawings stand at about y 20 of their 24-pixel cell; with the pivot there, squashing and
// stretching work from the ground up.
constexpr float kPivotX = 12, kPivotY = 20;
constexpr Rgba kInk{30, 20, 28, 255};
constexpr Rgba kRed{214, 40, 48, 255};
constexpr Rgba kSoul{90, 140, 230, 255};
constexpr Rgba kWhite{240, 240, 236, 255};
constexpr Rgba kBlack{48, 40, 56, 255};
constexpr Rgba kGold{242, 190, 58, 255};
constexpr Rgba kBone{226, 218, 196, 255};
constexpr Rgba kSilver{196, 204, 214, 255};
constexpr Rgba kSteel{120, 128, 140, 255};
constexpr Rgba kDime{150, 200, 230, 255};
constexpr Rgba kGreen{90, 196, 96, 255};
constexpr Rgba kWood{150, 94, 48, 255};
constexpr Rgba kStone{130, 126, 120, 255};
constexpr Rgba kCrimson{170, 30, 40, 255};
constexpr Rgba kTan{200, 172, 120, 255};
constexpr Rgba kSack{176, 136, 84, 255};
constexpr Rgba kSpark{255, 250, 210, 255};

// Loose pickups draw their body on layer 0, which a trinket's own picture replaces.
enum Layer { LAYER_BODY, LAYER_SHADOW, LAYER_GLINT };
// The pedestal's item picture is layer 1, which each collectible replaces.
enum PedestalLayer { PEDESTAL_SHADOW, PEDESTAL_ITEM, PEDESTAL_ALTAR };

// The digits 0-9 of the price tag, 3 x 5 pixels, one row a string.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

// The digit indexes the table directly, so callers pass 0 to 9. The glyph starts at (1, 1), which
// leaves one pixel around it for the outline.
void DrawDigit(Canvas& canvas, int digit, Rgba colour)
{
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if (kDigits[digit][row][column] == '#')
                canvas.FillRect(1 + column, 1 + row, 1, 1, colour);
    canvas.Outline(kInk);
}
enum Event { EVENT_DROP };

using Drawing = std::function<void(Canvas&)>;

// Two lobes over a triangle, all sized by s around (cx, cy). For a left half the right lobe is
// left out and the triangle's third corner moves from the right side to the centre line, which
// cuts the shape off upright. With centre 12 and s 1.1 the tip lies at y 18.6, just above the
// pivot.
void HeartShape(Canvas& c, float cx, float cy, float s, Rgba colour, bool leftHalfOnly)
{
    c.FillShadedEllipse(cx - 3 * s, cy - 2 * s, 3.4f * s, 3.2f * s, colour);
    if (!leftHalfOnly)
        c.FillShadedEllipse(cx + 3 * s, cy - 2 * s, 3.4f * s, 3.2f * s, colour);
    std::vector<Point> tip{{cx - 6.2f * s, cy - 1.2f * s}, {cx, cy + 6 * s}};
    tip.push_back(leftHalfOnly ? Point{cx, cy - 2 * s} : Point{cx + 6.2f * s, cy - 1.2f * s});
    c.FillPolygon(tip, colour, true);
}

// A twin heart ignores half and split. A split heart is painted in colour first, then its left
// half again in second, so heart_mixed, made with kSoul and kRed, is red on the left and blue on
// the right. The outline waits until both are down.
Drawing Heart(Rgba colour, bool half = false, bool twin = false, Rgba second = kRed, bool split = false)
{
    return [=](Canvas& c) {
        if (twin)
        {
            HeartShape(c, 8, 12, 0.9f, colour, false);
            HeartShape(c, 16, 13, 0.9f, colour, false);
        }
        else
        {
            HeartShape(c, 12, 12, 1.1f, colour, half);
            if (split)
                HeartShape(c, 12, 12, 1.1f, second, true);
        }
        c.Outline(kInk);
    };
}

Drawing ScaredHeart()
{
    return [](Canvas& c) {
        HeartShape(c, 12, 12, 1.1f, kRed, false);
        c.FillRect(8, 9, 2, 3, kWhite);
        c.FillRect(14, 9, 2, 3, kWhite);
        c.Outline(kInk);
    };
}

Drawing Coin(Rgba colour, bool twin = false, Rgba mark = kInk, bool goo = false)
{
    return [=](Canvas& c) {
        if (twin)
            c.FillShadedEllipse(9, 13, 5.5f, 5.5f, colour);
        c.FillShadedEllipse(twin ? 15 : 12, 12, 6, 6, colour);
        c.FillEllipse(twin ? 15 : 12, 12, 3, 3, Shade(colour, 0.8f));
        // The default kInk stands for no mark. Only alpha and red are compared, so a mark colour
        // has to differ from kInk in one of these; the two in use, kSoul and kGreen, have red 90
        // against 30.
        if (mark.a != kInk.a || mark.r != kInk.r)
            c.FillRect(11, 9, 2, 6, mark);
        if (goo)
        {
            c.FillEllipse(12, 18, 7, 2, kGreen);
            c.FillRect(8, 14, 2, 4, kGreen);
        }
        c.Outline(kInk);
    };
}

// With y at 12 the shaft runs from y 10 to 19, ending on the pivot line, and the two teeth stick
// out to the right. The casts are there because the rectangles are placed on whole pixels.
void KeyShape(Canvas& c, float x, float y, Rgba colour)
{
    c.FillShadedEllipse(x, y - 5, 3.5f, 3.5f, colour);
    c.FillEllipse(x, y - 5, 1.5f, 1.5f, Rgba{0, 0, 0, 0});
    c.FillRect(static_cast<int>(x) - 1, static_cast<int>(y) - 2, 3, 10, colour);
    c.FillRect(static_cast<int>(x) + 2, static_cast<int>(y) + 4, 3, 2, colour);
    c.FillRect(static_cast<int>(x) + 2, static_cast<int>(y) + 1, 2, 2, colour);
}

Drawing Key(Rgba colour, bool twin = false, bool charged = false)
{
    return [=](Canvas& c) {
        if (twin)
            KeyShape(c, 8, 12, colour);
        KeyShape(c, twin ? 15 : 12, 12, colour);
        if (charged)
            c.FillPolygon({{18, 4}, {15, 11}, {18, 11}, {15, 18}, {21, 9}, {18, 9}}, kGold, false);
        c.Outline(kInk);
    };
}

Drawing Bomb(Rgba colour, bool twin = false)
{
    return [=](Canvas& c) {
        if (twin)
            c.FillShadedEllipse(8, 14, 5, 5, colour);
        c.FillShadedEllipse(twin ? 15 : 12, 13, 6, 6, colour);
        c.DrawLine({twin ? 17.0f : 14.0f, 7}, {twin ? 19.0f : 16.0f, 4}, kTan);
        c.FillRect(twin ? 19 : 16, 3, 2, 2, kGold);
        c.Outline(kInk);
    };
}

Drawing Chest(Rgba colour, Rgba band, bool open, bool spikes = false, float scale = 1.0f)
{
    return [=](Canvas& c) {
        // The size is cut to whole pixels and the box is measured up from its base line at y 20,
        // so a larger chest grows upwards and to both sides: scale 1 gives 16 by 9 at (4, 11),
        // scale 1.4 gives 22 by 12 at (1, 8).
        const int w = static_cast<int>(16 * scale), h = static_cast<int>(9 * scale);
        const int x = 12 - w / 2, y = 20 - h;
        c.FillRect(x, y, w, h, colour);
        c.FillRect(x, y + h / 2, w, 1, band);
        // Open, the lid is a darker strip with one empty row between it and the box; shut, it is a
        // lighter strip that touches the box and carries the clasp.
        if (open)
            c.FillRect(x, y - 5, w, 4, Shade(colour, 0.7f));
        else
        {
            c.FillRect(x, y - 4, w, 4, Shade(colour, 1.15f));
            c.FillRect(11, y - 1, 3, 3, band);
        }
        if (spikes)
            for (int i = 0; i < 4; ++i)
                c.FillPolygon({{x + 1.0f + 4 * i, y - 4.0f}, {x + 3.0f + 4 * i, y - 8.0f}, {x + 5.0f + 4 * i, y - 4.0f}},
                              kSteel, false);
        c.Outline(kInk);
    };
}

Drawing Sack()
{
    return [](Canvas& c) {
        c.FillShadedEllipse(12, 14, 6.5f, 6, kSack);
        c.FillPolygon({{9, 9}, {12, 4}, {15, 9}}, kSack, true);
        c.FillRect(9, 8, 6, 1, kWood);
        c.Outline(kInk);
    };
}

Drawing Pill()
{
    return [](Canvas& c) {
        c.FillShadedEllipse(9, 12, 4, 3.5f, kWhite);
        c.FillShadedEllipse(15, 12, 4, 3.5f, kSoul);
        c.FillRect(9, 9, 6, 7, kWhite);
        c.FillRect(12, 9, 3, 7, kSoul);
        c.Outline(kInk);
    };
}

Drawing Battery()
{
    return [](Canvas& c) {
        c.FillRect(8, 7, 8, 12, kSteel);
        c.FillRect(10, 5, 4, 2, kSilver);
        c.FillPolygon({{13, 8}, {10, 13}, {12, 13}, {11, 17}, {14, 12}, {12, 12}}, kGold, false);
        c.Outline(kInk);
    };
}

Drawing Card()
{
    return [](Canvas& c) {
        c.FillRect(8, 5, 9, 13, kWhite);
        c.FillRect(10, 7, 5, 9, kCrimson);
        c.Outline(kInk);
    };
}

Drawing Trinket()
{
    return [](Canvas& c) {
        c.FillShadedEllipse(12, 13, 4.5f, 4.5f, kDime);
        c.DrawLine({12, 8}, {12, 4}, kSilver);
        c.Outline(kInk);
    };
}

Drawing Trophy()
{
    return [](Canvas& c) {
        c.FillShadedEllipse(12, 8, 6, 5, kGold);
        c.FillRect(11, 12, 3, 5, kGold);
        c.FillRect(8, 17, 9, 3, kGold);
        c.Outline(kInk);
    };
}

Drawing Bed()
{
    return [](Canvas& c) {
        c.FillRect(3, 10, 18, 8, kWood);
        c.FillRect(4, 8, 16, 5, kSoul);
        c.FillRect(4, 8, 5, 4, kWhite);
        c.Outline(kInk);
    };
}

// The bed of a barren room: the bare frame under a thin grey sheet.
Drawing BareBed()
{
    return [](Canvas& c) {
        c.FillRect(3, 10, 18, 8, kWood);
        c.FillRect(4, 9, 16, 4, kStone);
        c.Outline(kInk);
    };
}

Drawing Sparkle(float reach)
{
    return [=](Canvas& c) {
        c.DrawLine({12 - reach, 12}, {12 + reach, 12}, kSpark);
        c.DrawLine({12, 12 - reach}, {12, 12 + reach}, kSpark);
    };
}

Canvas Draw(const Drawing& drawing)
{
    Canvas canvas(kCell, kCell);
    drawing(canvas);
    return canvas;
}

Frame Body(const Cell& cell, int delay)
{
    return Show(cell, kPivotX, kPivotY, delay);
}

Frame ShadowFrame(const Shadows& shadows, int delay)
{
    const Cell& shadow = shadows.small;
    return Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, delay);
}

// Drops in from above and lands with the drop sound, then stands; collected, it rises and fades.
void AddLoosePickup(ContentSet& content, const Shadows& shadows, const std::string& name, const Drawing& drawing,
                    bool sticky = false)
{
    // The body has to be the first cell and the glint the second: a sheet swapped in for this one,
    // such as the bare bed's, relies on these places.
    Sheet& sheet = content.AddSheet("gfx/pickups/" + name + ".png", 64, 32);
    const Cell body = sheet.Add(Draw(drawing));
    const Cell glint = sheet.Add(Draw(Sparkle(3)));

    // Appear lasts 12 ticks: 6 falling from 30 pixels up, 3 squashed on landing and 3 at rest. The
    // fall comes from interpolation between y -30 and the squash frame, which sets no height, and
    // the sound trigger sits at tick 6, where the fall ends.
    constexpr int fall = 6, settle = 6;
    Frame falling = Body(body, fall);
    falling.y = -30;
    falling.interpolated = true;
    Frame squash = Body(body, 3);
    // A fifth wider and a fifth flatter; being interpolated, it eases back into the plain body
    // over its 3 ticks.
    squash.xScale = 120;
    squash.yScale = 80;
    squash.interpolated = true;
    AnimationSpec appear{"Appear", false, {At(0, 0, fall + settle)}};
    appear.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, fall + settle)}},
                     LayerTrack{LAYER_BODY, {falling, squash, Body(body, settle - 3)}}};
    appear.triggers = {{EVENT_DROP, fall}};
    AnimationSpec fast = appear;
    fast.name = "AppearFast";
    // These indexes are places in the list of tracks, not layer ids: layers[1] is the body, though
    // LAYER_BODY is 0, and layers[0] is the shadow. The fall shrinks from 6 ticks to 2, so root,
    // shadow and trigger have to follow, for a length of 8.
    fast.layers[1].frames[0].delay = 2;
    fast.root[0].delay = 2 + settle;
    fast.layers[0].frames[0].delay = 2 + settle;
    fast.triggers = {{EVENT_DROP, 2}};

    constexpr int idleLength = 40;
    // The glint stays hidden for 34 of the 40 ticks and shows in the last 6; the hidden frame is
    // what holds it back.
    Frame hiddenGlint = Show(glint, 12, 12, idleLength - 6);
    hiddenGlint.visible = false;
    AnimationSpec idle{"Idle", true, {At(0, 0, idleLength)}};
    idle.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, idleLength)}},
                   LayerTrack{LAYER_BODY, {Body(body, idleLength)}},
                   LayerTrack{LAYER_GLINT, {hiddenGlint, Show(glint, 12 + 4, 12 - 12, 6)}}};

    Frame rising = Body(body, 8);
    rising.interpolated = true;
    Frame gone = Body(body, 2);
    // The body climbs to 16 pixels up and fades to alpha 0 in the 8 ticks of the frame before,
    // then stays unseen for 2. Without a shadow track the shadow goes at once.
    gone.y = -16;
    gone.tint[3] = 0;
    AnimationSpec collect{"Collect", false, {At(0, 0, 10)}};
    collect.layers = {LayerTrack{LAYER_BODY, {rising, gone}}};

    ActorSpec actor;
    actor.path = "gfx/pickups/" + name + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // Listed in the order of the Layer enum. The second number picks the sheet, so the glint comes
    // from the pickup's own sheet like the body.
    actor.layers = {{"body", 0}, {"shadow", 1}, {"glint", 0}};
    actor.events = {"DropSound"};
    actor.defaultAnimation = "Idle";
    actor.animations = {appear, fast, idle, collect};
    if (sticky)
    {
        // Touched exists for sticky pickups alone, which here means coin_sticky: 4 ticks pressed
        // flat, then 4 at rest. The other pickups have no animation of that name to play.
        Frame wobble = Body(body, 4);
        wobble.xScale = 115;
        wobble.yScale = 88;
        AnimationSpec touched{"Touched", false, {At(0, 0, 8)}};
        touched.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, 8)}}, LayerTrack{LAYER_BODY, {wobble, Body(body, 4)}}};
        actor.animations.push_back(touched);
    }
    content.AddActor(std::move(actor));
}

// A chest: it drops in closed, opens with its lid thrown back and may close again.
void AddChest(ContentSet& content, const Shadows& shadows, const std::string& name, const Drawing& closed,
              const Drawing& open)
{
    Sheet& sheet = content.AddSheet("gfx/pickups/" + name + ".png", 64, 32);
    const Cell shut = sheet.Add(Draw(closed));
    const Cell opened = sheet.Add(Draw(open));
    const auto pose = [&](const Cell& cell, int delay) {
        return std::vector<LayerTrack>{LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, delay)}},
                                       LayerTrack{LAYER_BODY, {Body(cell, delay)}}};
    };
    constexpr int fall = 6;
    Frame falling = Body(shut, fall);
    falling.y = -30;
    falling.interpolated = true;
    AnimationSpec appear{"Appear", false, {At(0, 0, fall + 6)}};
    appear.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, fall + 6)}},
                     LayerTrack{LAYER_BODY, {falling, Body(shut, 6)}}};
    appear.triggers = {{EVENT_DROP, fall}};
    AnimationSpec idle{"Idle", true, {At(0, 0, 30)}};
    idle.layers = pose(shut, 30);
    AnimationSpec openAnimation{"Open", false, {At(0, 0, 8)}};
    // The swap from the shut to the open picture is immediate; the stretch to 110 percent for 3
    // ticks, upwards from the ground, gives the lid its jerk. With the 5 ticks after it the
    // opening lasts 8, as closing does.
    Frame jolt = Body(opened, 3);
    jolt.yScale = 110;
    openAnimation.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, 8)}}, LayerTrack{LAYER_BODY, {jolt, Body(opened, 5)}}};
    AnimationSpec openedAnimation{"Opened", true, {At(0, 0, 30)}};
    openedAnimation.layers = pose(opened, 30);
    AnimationSpec close{"Close", false, {At(0, 0, 8)}};
    close.layers = {LayerTrack{LAYER_SHADOW, {ShadowFrame(shadows, 8)}}, LayerTrack{LAYER_BODY, {Body(opened, 3), Body(shut, 5)}}};

    ActorSpec actor;
    actor.path = "gfx/pickups/" + name + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    actor.layers = {{"body", 0}, {"shadow", 1}};
    actor.events = {"DropSound"};
    actor.defaultAnimation = "Idle";
    actor.animations = {appear, idle, openAnimation, openedAnimation, close};
    content.AddActor(std::move(actor));
}

// The pedestal: an altar (with ten alternate stones for the overlay), the item's picture on its
// own sheet so that each collectible swaps it, and the shop and taken looks.
void AddPedestal(ContentSet& content, const Shadows& shadows)
{
    Sheet& altarSheet = content.AddSheet("gfx/pickups/pedestal.png", 256, 64);
    std::vector<Cell> altars;
    for (int i = 0; i < 10; ++i)
    {
        // Brightness runs from 0.8 for the first stone to 1.25 for the tenth, with the plain stone
        // colour at index 4. Cell 0, the darkest, is the altar of the ordinary animations.
        const Rgba stone = Shade(kStone, 0.8f + 0.05f * static_cast<float>(i));
        altars.push_back(altarSheet.Add(Draw([stone](Canvas& c) {
            c.FillRect(5, 14, 14, 8, stone);
            c.FillRect(3, 12, 18, 3, Shade(stone, 1.15f));
            c.Outline(kInk);
        })));
    }
    // The pedestal's own picture sheet, and the same picture where the curse of hidden items looks.
    Sheet& itemSheet = content.AddSheet("gfx/pickups/pedestal_item.png", 32, 32);
    Sheet& cursedSheet = content.AddSheet("gfx/items/collectibles/questionmark.png", 32, 32);
    // The size and place of every item picture, so that a collectible's own picture fits the crop.
    Canvas question(32, 32);
    question.FillShadedEllipse(16, 16, 10, 10, kSilver);
    question.FillRect(13, 9, 6, 2, kInk);
    question.FillRect(17, 11, 2, 4, kInk);
    question.FillRect(15, 15, 2, 4, kInk);
    question.FillRect(15, 21, 2, 2, kInk);
    question.Outline(kInk);
    const Cell mark = itemSheet.Add(question);
    // Painted first into a sheet of the same size, the picture takes the same place as in
    // itemSheet, so one can replace the other without new frames.
    cursedSheet.Add(question);
    // The item floats between 14 and 12 pixels above the pivot in two frames of 20 ticks, which
    // match the 40 of the shadow and the altar.
    Frame hover = Show(mark, 16, 16, 20);
    hover.y = -14;
    hover.interpolated = true;
    Frame hoverLow = hover;
    hoverLow.y = -12;
    const LayerTrack shadow{PEDESTAL_SHADOW, {ShadowFrame(shadows, 40)}};
    const LayerTrack altar{PEDESTAL_ALTAR, {Show(altars[0], kPivotX, kPivotY, 40)}};
    AnimationSpec idle{"Idle", true, {At(0, 0, 40)}};
    idle.layers = {shadow, altar, LayerTrack{PEDESTAL_ITEM, {hover, hoverLow}}};
    AnimationSpec shopIdle{"ShopIdle", true, {At(0, 0, 40)}};
    Frame still = Show(mark, 16, 16, 40);
    still.y = -6;
    shopIdle.layers = {shadow, LayerTrack{PEDESTAL_ITEM, {still}}};
    AnimationSpec empty{"Empty", true, {At(0, 0, 40)}};
    empty.layers = {shadow, altar};
    AnimationSpec sparkle{"PlayerPickupSparkle", false, {At(0, 0, 8)}};
    Frame flash = Show(altarSheet.Add(Draw(Sparkle(6))), 12, 12, 8);
    flash.y = -14;
    // Uses the altar layer because that layer reads altarSheet, where the flash was stored; on the
    // item layer the crop would be taken from the item's picture. Its height of -14 is the top of
    // the item's hover.
    sparkle.layers = {LayerTrack{PEDESTAL_ALTAR, {flash}}};
    AnimationSpec alternates{"Alternates", false, {At(0, 0, 10)}};
    LayerTrack stones{PEDESTAL_ALTAR, {}};
    // One stone a tick, so that the frame number and the stone's index are the same and a single
    // frame picks one stone.
    for (const Cell& cell : altars)
        stones.frames.push_back(Show(cell, kPivotX, kPivotY, 1));
    alternates.layers = {stones};

    ActorSpec actor;
    actor.path = "gfx/pickups/collectible.anm2";
    actor.sheets = {&altarSheet, &itemSheet, shadows.sheet};
    actor.layers = {{"shadow", 2}, {"item", 1}, {"altar", 0}};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, shopIdle, empty, sparkle, alternates};
    content.AddActor(std::move(actor));
}

// The price tag: two digits and the coin sign, in white or red, or the heart symbols of a deal.
void AddPriceTag(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/pickups/pricetag.png", 128, 64);
    const auto digitCells = [&](Rgba colour) {
        std::vector<Cell> cells;
        // The cells go in order of value and the coin sign follows as number 10, so a digit is
        // also its frame number.
        for (int digit = 0; digit <= 9; ++digit)
        {
            Canvas canvas(6, 8);
            DrawDigit(canvas, digit, colour);
            cells.push_back(sheet.Add(canvas));
        }
        Canvas sign(6, 8);
        sign.FillEllipse(3, 4, 2.5f, 3, kGold);
        cells.push_back(sheet.Add(sign));
        return cells;
    };
    const auto track = [](int layer, const std::vector<Cell>& cells, float x) {
        LayerTrack result{layer, {}};
        for (const Cell& cell : cells)
        {
            Frame frame = Show(cell, 3, 0, 1);
            frame.x = x;
            frame.y = 4;
            result.frames.push_back(frame);
        }
        return result;
    };
    const std::vector<Cell> white = digitCells(kWhite);
    const std::vector<Cell> red = digitCells(kRed);
    AnimationSpec numbersWhite{"NumbersWhite", false, {At(0, 0, 11)}};
    // All three layers hold all eleven cells, set 6 pixels apart, the width of a cell. The layers
    // need frames of their own: a price of 15 is frame 1 in tens, 5 in ones and 10 in coin. Played
    // straight through, the three would show the same sign.
    numbersWhite.layers = {track(0, white, -7), track(1, white, -1), track(2, white, 5)};
    AnimationSpec numbersRed{"NumbersRed", false, {At(0, 0, 11)}};
    numbersRed.layers = {track(0, red, -7), track(1, red, -1), track(2, red, 5)};
    std::vector<Cell> hearts;
    // Frame 0 is one red heart, frame 1 two red ones and frame 2 three blue ones, set 8 pixels
    // apart.
    for (int count = 1; count <= 3; ++count)
    {
        Canvas canvas(24, 10);
        const Rgba colour = count == 3 ? kSoul : kRed;
        for (int i = 0; i < (count == 3 ? 3 : count); ++i)
            HeartShape(canvas, 4.0f + 8 * i, 4, 0.5f, colour, false);
        hearts.push_back(sheet.Add(canvas));
    }
    AnimationSpec heartsAnimation{"Hearts", false, {At(0, 0, 3)}};
    LayerTrack heartTrack{0, {}};
    for (const Cell& cell : hearts)
    {
        Frame frame = Show(cell, 12, 0, 1);
        frame.y = 4;
        heartTrack.frames.push_back(frame);
    }
    heartsAnimation.layers = {heartTrack};

    ActorSpec actor;
    actor.path = "gfx/pickups/pricetag.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"tens", 0}, {"ones", 0}, {"coin", 0}};
    actor.defaultAnimation = "NumbersWhite";
    actor.animations = {numbersWhite, numbersRed, heartsAnimation};
    content.AddActor(std::move(actor));
}

} // namespace

// The name given becomes the file name of both the sheet and the animation file, so two pickups
// must not share one.
void AddPickups(ContentSet& content, const Shadows& shadows)
{
    AddLoosePickup(content, shadows, "heartdrop", Heart(kRed));
    AddLoosePickup(content, shadows, "heart_half", Heart(kRed, true));
    AddLoosePickup(content, shadows, "heart_soul", Heart(kSoul));
    AddLoosePickup(content, shadows, "heart_eternal", Heart(kWhite));
    AddLoosePickup(content, shadows, "heart_double", Heart(kRed, false, true));
    AddLoosePickup(content, shadows, "heart_black", Heart(kBlack));
    AddLoosePickup(content, shadows, "heart_golden", Heart(kGold));
    AddLoosePickup(content, shadows, "heart_halfsoul", Heart(kSoul, true));
    AddLoosePickup(content, shadows, "heart_scared", ScaredHeart());
    AddLoosePickup(content, shadows, "heart_mixed", Heart(kSoul, false, false, kRed, true));
    AddLoosePickup(content, shadows, "heart_bone", Heart(kBone));
    AddLoosePickup(content, shadows, "coin_nickel", Coin(kSilver));
    AddLoosePickup(content, shadows, "coin_dime", Coin(kDime, false, kSoul));
    AddLoosePickup(content, shadows, "coin_double", Coin(kGold, true));
    AddLoosePickup(content, shadows, "coin_lucky", Coin(kGold, false, kGreen));
    AddLoosePickup(content, shadows, "coin_sticky", Coin(kSilver, false, kInk, true), true);
    AddLoosePickup(content, shadows, "key", Key(kSilver));
    AddLoosePickup(content, shadows, "key_golden", Key(kGold));
    AddLoosePickup(content, shadows, "key_double", Key(kSilver, true));
    AddLoosePickup(content, shadows, "key_charged", Key(kSilver, false, true));
    AddLoosePickup(content, shadows, "bomb", Bomb(kBlack));
    AddLoosePickup(content, shadows, "bomb_double", Bomb(kBlack, true));
    AddLoosePickup(content, shadows, "bomb_golden", Bomb(kGold));
    AddLoosePickup(content, shadows, "sack", Sack());
    AddLoosePickup(content, shadows, "pill", Pill());
    AddLoosePickup(content, shadows, "battery", Battery());
    AddLoosePickup(content, shadows, "card", Card());
    AddLoosePickup(content, shadows, "trinket", Trinket());
    AddLoosePickup(content, shadows, "trophy", Trophy());
    AddLoosePickup(content, shadows, "bed", Bed());
    // The barren room's bed swaps in a sheet with the same cells.
    Sheet& bareBed = content.AddSheet("gfx/items/pick ups/vemorbed_barren.png", 64, 32);
    bareBed.Add(Draw(BareBed()));
    bareBed.Add(Draw(Sparkle(3)));
    // A pair of chest drawings has to agree in everything but the open flag, or the box itself
    // would change when it opens. That is why the spikes of chest_spiked and the 1.4 scale of
    // chest_big are given twice.
    AddChest(content, shadows, "chest", Chest(kWood, kGold, false), Chest(kWood, kGold, true));
    AddChest(content, shadows, "chest_stone", Chest(kStone, kSteel, false), Chest(kStone, kSteel, true));
    AddChest(content, shadows, "chest_spiked", Chest(kCrimson, kSteel, false, true), Chest(kCrimson, kSteel, true, true));
    AddChest(content, shadows, "chest_locked", Chest(kGold, kSteel, false), Chest(kGold, kSteel, true));
    AddChest(content, shadows, "chest_hidden", Chest(kTan, kTan, false), Chest(kTan, kTan, true));
    AddChest(content, shadows, "chest_red", Chest(kRed, kBlack, false), Chest(kRed, kBlack, true));
    AddChest(content, shadows, "chest_big", Chest(kGold, kCrimson, false, false, 1.4f),
             Chest(kGold, kCrimson, true, false, 1.4f));
    AddPedestal(content, shadows);
    AddPriceTag(content);
}
