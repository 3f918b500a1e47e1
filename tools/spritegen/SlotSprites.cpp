/*
 * Builds the machines, beggars, shell game and wardrobe as actors with one shared layer and event
 * layout. AddSlots names each object and its kind; AddSlot draws the symbols and bodies on a new
 * sheet, assembles the animations for that kind and registers the actor. Pose supplies the basic
 * animation of shadow and body, and most animations start from it and then replace frames or add
 * tracks and triggers.
 */
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kWidth = 40, kHeight = 48;
constexpr float kPivotX = 20, kPivotY = 44;
// Shared by the "Prize" pose of a machine and by Reel, which stretches its last symbol to this
// length.
constexpr int kPrizeLength = 20;
constexpr Rgba kInk{30, 20, 28, 255};
constexpr Rgba kGlass{210, 230, 240, 255};
constexpr Rgba kGold{242, 190, 58, 255};
constexpr Rgba kRed{214, 40, 48, 255};
constexpr Rgba kSkin{222, 180, 140, 255};
constexpr Rgba kCloth{120, 96, 70, 255};
constexpr Rgba kSpark{255, 250, 210, 255};

// Layer 0 is the body; layers 1-3 the three reels or counter digits; layer 4 the shadow; layer 5
// the coin a player pushes in.
enum Layer { LAYER_BODY, LAYER_REEL_A, LAYER_REEL_B, LAYER_REEL_C, LAYER_SHADOW, LAYER_COIN };
// Triggers store these values as indexes, so the order must match the events list in AddSlot.
enum Event { EVENT_PRIZE, EVENT_COIN_INSERT, EVENT_SHUFFLE, EVENT_GROUND };

enum class Kind { Machine, Figure, Shells, Wardrobe };

// The seven reel pictures of a machine, or the digits of a counter.
Canvas ReelSymbol(int index)
{
    // The index must be 0 to 9, one per colour. The width comes from index % 3 and the dots from
    // index % 4, a pair that does not repeat below 12, so symbols differ in shape as well as
    // colour. Index 7 has radius 2 and three dots at x 1, 3 and 5.
    Canvas canvas(8, 8);
    const Rgba colours[10] = {{214, 40, 48, 255},  {90, 140, 230, 255}, {242, 190, 58, 255}, {90, 196, 96, 255},
                              {200, 120, 220, 255}, {240, 240, 236, 255}, {48, 40, 56, 255},  {230, 140, 60, 255},
                              {120, 128, 140, 255}, {150, 200, 230, 255}};
    canvas.FillShadedEllipse(4, 4, 1.0f + static_cast<float>(index % 3), 3, colours[index]);
    for (int dot = 0; dot < index % 4; ++dot)
        canvas.FillRect(1 + 2 * dot, 6, 1, 1, kInk);
    canvas.Outline(kInk);
    return canvas;
}

Canvas MachineBody(Rgba colour, bool broken)
{
    Canvas canvas(kWidth, kHeight);
    // A broken machine keeps its outline and is only darkened and cracked, so swapping the two
    // cells does not make it jump.
    canvas.FillRect(6, 8, 28, 36, broken ? Shade(colour, 0.55f) : colour);
    canvas.FillRect(9, 14, 22, 10, broken ? Shade(kGlass, 0.4f) : kGlass);
    canvas.FillRect(17, 30, 6, 2, kInk);
    canvas.FillRect(34, 12, 2, 12, kInk);
    canvas.FillShadedEllipse(35, 11, 2.5f, 2.5f, kRed);
    if (broken)
    {
        canvas.DrawLine({10, 15}, {24, 23}, kInk);
        canvas.DrawLine({20, 14}, {14, 22}, kInk);
    }
    canvas.Outline(kInk);
    return canvas;
}

Canvas FigureBody(Rgba cloth, bool reach)
{
    Canvas canvas(kWidth, kHeight);
    canvas.FillShadedEllipse(20, 34, 11, 10, cloth);
    canvas.FillShadedEllipse(20, 18, 7, 7, kSkin);
    canvas.FillRect(17, 17, 2, 2, kInk);
    canvas.FillRect(22, 17, 2, 2, kInk);
    // The outstretched hand is the only difference between the two figures.
    if (reach)
        canvas.FillShadedEllipse(31, 30, 3, 3, kSkin);
    canvas.Outline(kInk);
    return canvas;
}

// lifted is the number of the raised shell, and -1 matches none. The shells stand at x 17, 40 and
// 63, and a raised one is drawn 6 pixels higher. This body is twice as wide as the others.
Canvas ShellsBody(int lifted)
{
    Canvas canvas(kWidth * 2, kHeight);
    canvas.FillRect(8, 30, 64, 12, Shade(kCloth, 0.9f));
    for (int shell = 0; shell < 3; ++shell)
    {
        const float x = 17.0f + 23.0f * static_cast<float>(shell);
        canvas.FillShadedEllipse(x, shell == lifted ? 26.0f : 32.0f, 7, 6, kSkin);
    }
    canvas.FillShadedEllipse(40, 14, 7, 7, kSkin);
    canvas.Outline(kInk);
    return canvas;
}

Canvas WardrobeBody(bool open)
{
    Canvas canvas(kWidth, kHeight);
    canvas.FillRect(7, 4, 26, 40, kCloth);
    canvas.FillRect(9, 6, 10, 36, open ? Shade(kCloth, 0.5f) : Shade(kCloth, 1.2f));
    canvas.FillRect(21, 6, 10, 36, Shade(kCloth, 1.2f));
    canvas.FillRect(18, 22, 2, 4, kGold);
    canvas.Outline(kInk);
    return canvas;
}

// The pivot's x comes from the cell and not from a constant, because the shell game is 80 pixels
// wide and the other bodies are 40: they pivot at 40 and 20.
Frame BodyFrame(const Cell& cell, int delay)
{
    return Show(cell, static_cast<float>(cell.width) * 0.5f, kPivotY, delay);
}

// Shows one symbol per tick and holds the last one. Ten symbols give nine single ticks and a last
// delay of 20 - 10 + 1 = 11, which adds up to 20. The list must not be empty, and it must not be
// longer than kPrizeLength or the last delay drops below one.
LayerTrack Reel(int layer, const std::vector<Cell>& symbols, float x)
{
    LayerTrack track{layer, {}};
    for (const Cell& cell : symbols)
    {
        Frame frame = Show(cell, 4, 4, 1);
        frame.x = x;
        // The body's pivot is at y 44, so -25 puts the symbols at y 19, the middle of the
        // machine's window.
        frame.y = -25;
        track.frames.push_back(frame);
    }
    // The last symbol holds to the end of the animation the reels belong to.
    track.frames.back().delay = kPrizeLength - static_cast<int>(symbols.size()) + 1;
    return track;
}

// The shadow track comes first and the body track second. Callers reach the body as layers[1], so
// this order must not change, and further tracks belong after these two.
AnimationSpec Pose(const std::string& name, bool loop, const Cell& body, const Shadows& shadows, int length)
{
    AnimationSpec spec{name, loop, {At(0, 0, length)}};
    const Cell& shadow = shadows.large;
    spec.layers = {LayerTrack{LAYER_SHADOW, {Show(shadow, shadow.width * 0.5f, shadow.height * 0.5f, length)}},
                   LayerTrack{LAYER_BODY, {BodyFrame(body, length)}}};
    return spec;
}

// Takes a Pose and swaps the single body frame for frames of 2 ticks that alternate one pixel left
// and right. The shadow stays still. Use an even length: 6 gives three frames, while an odd one
// would make the body run a tick longer than the rest.
AnimationSpec Shaking(const std::string& name, bool loop, const Cell& body, const Shadows& shadows, int length)
{
    AnimationSpec spec = Pose(name, loop, body, shadows, length);
    spec.layers[1].frames.clear();
    for (int tick = 0; tick < length; tick += 2)
    {
        Frame frame = BodyFrame(body, 2);
        frame.x = (tick / 2) % 2 == 0 ? -1.0f : 1.0f;
        spec.layers[1].frames.push_back(frame);
    }
    return spec;
}

void AddSlot(ContentSet& content, const Shadows& shadows, const std::string& name, Kind kind, Rgba colour)
{
    // The shell game needs the most room: symbols and spark take 92 pixels, two 80 pixel bodies
    // bring the first row to 252 of 256, and the other two go into a second row.
    Sheet& sheet = content.AddSheet("gfx/slots/" + name + ".png", 256, 160);
    std::vector<Cell> symbols;
    for (int i = 0; i < 10; ++i)
        symbols.push_back(sheet.Add(ReelSymbol(i)));
    const Cell spark = sheet.Add([] {
        Canvas canvas(12, 12);
        canvas.DrawLine({0, 6}, {12, 6}, kSpark);
        canvas.DrawLine({6, 0}, {6, 12}, kSpark);
        return canvas;
    }());

    std::vector<AnimationSpec> animations;
    std::vector<std::string> events = {"Prize", "CoinInsert", "Shuffle", "Ground"};
    if (kind == Kind::Machine)
    {
        const Cell body = sheet.Add(MachineBody(colour, false));
        const Cell broken = sheet.Add(MachineBody(colour, true));
        animations.push_back(Pose("Idle", true, body, shadows, 30));
        AnimationSpec appear = Pose("Appear", false, body, shadows, 10);
        // The body is invisible for the first 5 ticks and then shown for 5, which keeps the track
        // at the 10 ticks of the pose.
        appear.layers[1].frames[0].tint[3] = 0;
        appear.layers[1].frames[0].delay = 5;
        appear.layers[1].frames.push_back(BodyFrame(body, 5));
        animations.push_back(appear);
        animations.push_back(Shaking("Initiate", false, body, shadows, 6));
        animations.push_back(Shaking("Wiggle", false, body, shadows, 10));
        animations.push_back(Pose("WiggleEnd", false, body, shadows, 6));
        AnimationSpec prize = Pose("Prize", false, body, shadows, kPrizeLength);
        // The reels sit 8 pixels apart around the middle of the window, and all three run through
        // the same symbols in step.
        prize.layers.push_back(Reel(LAYER_REEL_A, symbols, -8));
        prize.layers.push_back(Reel(LAYER_REEL_B, symbols, 0));
        prize.layers.push_back(Reel(LAYER_REEL_C, symbols, 8));
        prize.triggers = {{EVENT_PRIZE, 4}};
        animations.push_back(prize);
        AnimationSpec death = Pose("Death", false, broken, shadows, 8);
        death.layers.push_back(LayerTrack{LAYER_COIN, {Show(spark, 6, 6, 8)}});
        animations.push_back(death);
        animations.push_back(Pose("Broken", true, broken, shadows, 30));
        for (const char* jam : {"CoinJam", "CoinJam2", "CoinJam3", "CoinJam4"})
            animations.push_back(Pose(jam, true, broken, shadows, 30));
        for (const char* insert : {"CoinInsert", "CoinInsert2", "CoinInsert3"})
        {
            // The names are ten characters long without their number, so insert[10] is the digit
            // or the closing zero. The lengths are 8, 6 and 4 ticks for the plain name, 2 and 3.
            const int length = insert[10] == '3' ? 4 : insert[10] == '2' ? 6 : 8;
            AnimationSpec coin{insert, false, {At(0, 0, length)}};
            Frame falling = Show(symbols[2], 4, 4, length);
            falling.x = 0;
            falling.y = -40;
            falling.interpolated = true;
            // This replaces no Pose: the animation has just the coin track, without body or
            // shadow.
            coin.layers = {LayerTrack{LAYER_COIN, {falling}}};
            // The event falls on the last tick, 7 for the plain "CoinInsert".
            coin.triggers = {{EVENT_COIN_INSERT, length - 1}};
            animations.push_back(coin);
        }
    }
    else if (kind == Kind::Figure)
    {
        const Cell body = sheet.Add(FigureBody(colour, false));
        const Cell reach = sheet.Add(FigureBody(colour, true));
        animations.push_back(Pose("Idle", true, body, shadows, 30));
        animations.push_back(Pose("Appear", false, body, shadows, 6));
        animations.push_back(Shaking("PayNothing", false, body, shadows, 12));
        animations.push_back(Pose("PayPrize", false, reach, shadows, 12));
        AnimationSpec prize = Pose("Prize", false, reach, shadows, 16);
        prize.triggers = {{EVENT_PRIZE, 6}};
        animations.push_back(prize);
        AnimationSpec teleport = Pose("Teleport", false, body, shadows, 12);
        // The pose's frame is cut to 6 ticks to make room for a second one of 6. That one is
        // stretched to three times the height, a fifth of the width and alpha zero.
        teleport.layers[1].frames[0].delay = 6;
        Frame gone = BodyFrame(body, 6);
        gone.yScale = 300;
        gone.xScale = 20;
        gone.tint[3] = 0;
        teleport.layers[1].frames.push_back(gone);
        animations.push_back(teleport);
    }
    else if (kind == Kind::Shells)
    {
        const Cell rest = sheet.Add(ShellsBody(-1));
        animations.push_back(Pose("Idle", true, rest, shadows, 30));
        animations.push_back(Pose("Appear", false, rest, shadows, 6));
        AnimationSpec shuffle = Shaking("PayShuffle", false, rest, shadows, 24);
        // Three shuffles, 8 ticks apart, inside the 24 ticks of shaking.
        shuffle.triggers = {{EVENT_SHUFFLE, 4}, {EVENT_SHUFFLE, 12}, {EVENT_SHUFFLE, 20}};
        animations.push_back(shuffle);
        for (int shell = 0; shell < 3; ++shell)
        {
            // Names count from 1 while ShellsBody counts from 0, so "Shell1Prize" lifts shell 0.
            AnimationSpec lift = Pose("Shell" + std::to_string(shell + 1) + "Prize", false, sheet.Add(ShellsBody(shell)),
                                      shadows, 16);
            lift.triggers = {{EVENT_PRIZE, 6}};
            animations.push_back(lift);
        }
        AnimationSpec teleport = Pose("Teleport", false, rest, shadows, 10);
        teleport.layers[1].frames[0].tint[3] = 0;
        animations.push_back(teleport);
        // The prize symbols shown over the shells: one layer each for a collectible, a bomb, a
        // heart, a key, a coin and the shells' cloth.
        AnimationSpec prizes{"Prizes", false, {At(0, 0, 24)}};
        for (int layer = 0; layer < 6; ++layer)
        {
            Frame symbol = Show(symbols[static_cast<size_t>(layer)], 4, 4, 24);
            symbol.x = -12.0f + 5.0f * static_cast<float>(layer);
            symbol.y = -40;
            prizes.layers.push_back(LayerTrack{layer, {symbol}});
        }
        animations.push_back(prizes);
    }
    else
    {
        const Cell shut = sheet.Add(WardrobeBody(false));
        const Cell open = sheet.Add(WardrobeBody(true));
        animations.push_back(Pose("Idle", true, shut, shadows, 30));
        AnimationSpec appear = Pose("Appear", false, shut, shadows, 12);
        Frame dropping = BodyFrame(shut, 8);
        dropping.y = -60;
        dropping.interpolated = true;
        // The wardrobe falls from 60 pixels up for 8 ticks, interpolated towards the resting
        // frame, which lasts 4. The "Ground" event at tick 8 matches the landing, so it must move
        // with the first delay.
        appear.layers[1].frames = {dropping, BodyFrame(shut, 4)};
        appear.triggers = {{EVENT_GROUND, 8}};
        animations.push_back(appear);
        AnimationSpec use = Pose("Use", false, open, shadows, 20);
        animations.push_back(use);
        animations.push_back(Pose("Broken", true, open, shadows, 30));
    }

    ActorSpec actor;
    actor.path = "gfx/slots/" + name + ".anm2";
    actor.sheets = {&sheet, shadows.sheet};
    // The order must follow enum Layer, since tracks refer to layers by number. The second value
    // picks the sheet: 1 is the shared shadow sheet, 0 the object's own.
    actor.layers = {{"body", 0}, {"reel1", 0}, {"reel2", 0}, {"reel3", 0}, {"shadow", 1}, {"coin", 0}};
    actor.events = events;
    actor.defaultAnimation = "Idle";
    actor.animations = std::move(animations);
    content.AddActor(std::move(actor));
}

} // namespace

// The colour affects machines and figures only. The shell game and the wardrobe are painted with
// kCloth, so changing the value passed for them has no effect.
void AddSlots(ContentSet& content, const Shadows& shadows)
{
    AddSlot(content, shadows, "reelmachine", Kind::Machine, Rgba{180, 60, 60, 255});
    AddSlot(content, shadows, "bloodmachine", Kind::Machine, Rgba{120, 30, 40, 255});
    AddSlot(content, shadows, "fortunemachine", Kind::Machine, Rgba{90, 70, 150, 255});
    AddSlot(content, shadows, "beggar", Kind::Figure, Rgba{120, 96, 70, 255});
    AddSlot(content, shadows, "devilbeggar", Kind::Figure, Rgba{60, 30, 40, 255});
    AddSlot(content, shadows, "shellgame", Kind::Shells, Rgba{120, 96, 70, 255});
    AddSlot(content, shadows, "keybeggar", Kind::Figure, Rgba{150, 150, 160, 255});
    AddSlot(content, shadows, "donationmachine", Kind::Machine, Rgba{70, 110, 170, 255});
    AddSlot(content, shadows, "bombbeggar", Kind::Figure, Rgba{60, 60, 60, 255});
    AddSlot(content, shadows, "restockmachine", Kind::Machine, Rgba{70, 150, 90, 255});
    AddSlot(content, shadows, "wavedonationmachine", Kind::Machine, Rgba{170, 130, 60, 255});
    AddSlot(content, shadows, "wardrobe", Kind::Wardrobe, Rgba{120, 96, 70, 255});
}
