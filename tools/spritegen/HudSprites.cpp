/*
 * Paints the HUD's pictures in code and hands them to a ContentSet as sheets and animated actors.
 * A builder opens a sheet, draws small Canvas pictures, adds them to the sheet and gets Cells
 * back, then wraps the Cells in the animations of an ActorSpec. Still makes a one-frame animation,
 * Frames plays a list of cells in order, and AddSlideFrames makes the moving banners. The actor
 * keeps a pointer to its sheet, so the sheet has to exist first and stay at its address. The boss
 * bar is the exception: it adds a sheet and no actor.
 */
#include <string>
#include <utility>
#include <vector>

#include "PixelText.h"
#include "Sprites.h"

namespace {

// The odd width gives the heart a middle column, x = 5, which HeartDrawing uses as the first
// column of the empty half.
constexpr int kHeartWidth = 11;
constexpr int kHeartHeight = 10;
constexpr int kIconSize = 16;
constexpr int kBarWidth = 8;
// Taking 3 rows off at the top and bottom leaves 23 rows of glass, the height that AddChargeBar
// divides into charges.
constexpr int kBarHeight = 29;
constexpr int kStreakWidth = 280;
constexpr int kStreakHeight = 44;
constexpr int kPaperWidth = 260;

constexpr Rgba kRed{214, 36, 44, 255};
constexpr Rgba kEmpty{58, 40, 48, 255};
constexpr Rgba kCoin{236, 190, 60, 255};
constexpr Rgba kSoul{80, 130, 230, 255};
constexpr Rgba kBlack{44, 38, 58, 255};
constexpr Rgba kBone{226, 220, 200, 255};
constexpr Rgba kWhite{250, 250, 250, 255};
constexpr Rgba kGold{250, 210, 70, 255};
constexpr Rgba kCurse{120, 60, 150, 255};
constexpr Rgba kSilver{196, 200, 210, 255};
constexpr Rgba kIron{70, 72, 84, 255};
constexpr Rgba kGreen{70, 180, 80, 255};
constexpr Rgba kParchment{232, 216, 172, 255};
// Alpha 235 leaves the banner slightly see-through, unlike the opaque colours above.
constexpr Rgba kBannerInk{62, 46, 42, 235};
// The curse tab stands below the strip's centre by this much, under the black subtitle.
constexpr int kCurseTabWidth = 200;
constexpr int kCurseTabHeight = 24;
constexpr int kCurseTabDrop = 13;

// Chosen by the caller for each heart picture; FILL_NONE also makes HeartDrawing ignore the colour
// it is given.
enum HeartFill
{
    FILL_FULL,
    FILL_HALF,
    FILL_NONE,
};

// The heart outline: two lobes and a point, filled with colour, the right half left empty
// for a half heart.
Canvas HeartDrawing(Rgba colour, HeartFill fill)
{
    Canvas canvas(kHeartWidth, kHeartHeight);
    // An empty heart is drawn wholly in kEmpty, so "EmptyHeart" and "CoinEmpty" come out as the
    // same picture although they are asked for in different colours.
    const Rgba body = fill == FILL_NONE ? kEmpty : colour;
    canvas.FillShadedEllipse(3.0f, 3.0f, 2.7f, 2.7f, body);
    canvas.FillShadedEllipse(7.0f, 3.0f, 2.7f, 2.7f, body);
    canvas.FillPolygon({{0.5f, 3.5f}, {9.5f, 3.5f}, {5.0f, 8.8f}}, body, false);
    // The right half is recoloured before the outline is drawn, so the ink stays whole around both
    // halves. The alpha test keeps the fill inside the heart's shape instead of painting a solid
    // block over the corners.
    if (fill == FILL_HALF)
        for (int y = 0; y < kHeartHeight; ++y)
            for (int x = 5; x < kHeartWidth; ++x)
                if (canvas.Get(x, y).a > 0)
                    canvas.FillRect(x, y, 1, 1, kEmpty);
    // The glint sits at (2, 2) on the left lobe, so a half heart keeps it.
    canvas.FillRect(2, 2, 1, 1, Shade(body, 1.5f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A bone heart: a pale frame around the red it holds.
Canvas BoneHeartDrawing(HeartFill fill)
{
    // The full bone-coloured heart is the base for all three states, and an empty bone heart is
    // just this base.
    Canvas canvas = HeartDrawing(kBone, FILL_FULL);
    if (fill == FILL_NONE)
        return canvas;
    // Used as a mask: the loop below looks at its alpha and paints flat kRed, so the shading of
    // this heart never reaches the result.
    Canvas inner = HeartDrawing(kRed, fill);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < (fill == FILL_HALF ? 5 : 8); ++x)
            canvas.FillRect(x, y, 1, 1, inner.Get(x, y).a > 0 ? kRed : kBone);
    return canvas;
}

// A ring over the heart: the eternal and golden overlays.
Canvas HeartOverlayDrawing(Rgba colour)
{
    // The canvas has the size of a heart, so the same pivot lines both up. The three rectangles
    // join into a solid diamond 5 pixels across, centred on (5, 4); no outline is drawn, which
    // leaves the heart's own edge visible around it.
    Canvas canvas(kHeartWidth, kHeartHeight);
    canvas.FillRect(4, 3, 3, 3, colour);
    canvas.FillRect(5, 2, 1, 5, colour);
    canvas.FillRect(3, 4, 5, 1, colour);
    return canvas;
}

Canvas CurseHeartDrawing()
{
    Canvas canvas = HeartDrawing(kCurse, FILL_FULL);
    // The three strokes and the dot below them form a question mark. They are drawn after
    // HeartDrawing has added its outline, so the ink does not run around the white lines.
    canvas.DrawLine({4.0f, 2.0f}, {6.5f, 2.0f}, kWhite);
    canvas.DrawLine({6.5f, 2.0f}, {6.5f, 4.0f}, kWhite);
    canvas.DrawLine({6.5f, 4.0f}, {5.0f, 5.0f}, kWhite);
    canvas.FillRect(5, 7, 1, 1, kWhite);
    return canvas;
}

// Single-frame animations, one per cell, with the pivot at (xPivot, yPivot).
AnimationSpec Still(const std::string& name, const Cell& cell, float xPivot, float yPivot)
{
    // The root track and the layer track both last one frame; the animation does not loop.
    AnimationSpec animation{name, false, {At(0, 0, 1)}};
    animation.layers = {LayerTrack(0, {Show(cell, xPivot, yPivot, 1)})};
    return animation;
}

// One animation whose frames are the cells, one frame each.
AnimationSpec Frames(const std::string& name, const std::vector<Cell>& cells, float xPivot, float yPivot)
{
    // The root track lasts as many frames as there are cells, matching the layer track built
    // below, where each cell has a delay of 1. A frame number is therefore the index of a cell in
    // the list.
    AnimationSpec animation{name, false, {At(0, 0, static_cast<int>(cells.size()))}};
    LayerTrack track(0, {});
    for (const Cell& cell : cells)
        track.frames.push_back(Show(cell, xPivot, yPivot, 1));
    animation.layers = {track};
    return animation;
}

void AddHearts(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_hearts.png", 64, 64);
    // The first member becomes the animation's name, so renaming an entry renames the animation,
    // and "RedHeartFull" must stay because the actor starts with it.
    const std::pair<const char*, Canvas> drawings[] = {
        {"RedHeartFull", HeartDrawing(kRed, FILL_FULL)},     {"RedHeartHalf", HeartDrawing(kRed, FILL_HALF)},
        {"EmptyHeart", HeartDrawing(kRed, FILL_NONE)},       {"CoinHeartFull", HeartDrawing(kCoin, FILL_FULL)},
        {"CoinHeartHalf", HeartDrawing(kCoin, FILL_HALF)},   {"CoinEmpty", HeartDrawing(kCoin, FILL_NONE)},
        {"BlueHeartFull", HeartDrawing(kSoul, FILL_FULL)},   {"BlueHeartHalf", HeartDrawing(kSoul, FILL_HALF)},
        {"BlackHeartFull", HeartDrawing(kBlack, FILL_FULL)}, {"BlackHeartHalf", HeartDrawing(kBlack, FILL_HALF)},
        {"BoneHeartFull", BoneHeartDrawing(FILL_FULL)},      {"BoneHeartHalf", BoneHeartDrawing(FILL_HALF)},
        {"BoneHeartEmpty", BoneHeartDrawing(FILL_NONE)},     {"WhiteHeartOverlay", HeartOverlayDrawing(kWhite)},
        {"GoldHeartOverlay", HeartOverlayDrawing(kGold)},    {"CurseHeart", CurseHeartDrawing()},
    };
    ActorSpec actor;
    actor.path = "gfx/ui/ui_hearts.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"heart", 0}};
    actor.defaultAnimation = "RedHeartFull";
    // The pivot is the middle of the heart, (5.5, 5). Hearts and overlays share it, so an overlay
    // placed at the same position covers the heart exactly.
    for (const auto& [name, drawing] : drawings)
        actor.animations.push_back(Still(name, sheet.Add(drawing), kHeartWidth * 0.5f, kHeartHeight * 0.5f));
    content.AddActor(std::move(actor));
}

// A coin, key, bomb and the run marks, 16 pixels square.
Canvas PickupIcon(int frame)
{
    // The frame number picks the picture, and AddPickupIcons asks for 0 to 11. Shapes used twice
    // are lambdas that take a colour: the key serves frames 1 and 3, the bomb frames 2 and 6.
    Canvas canvas(kIconSize, kIconSize);
    const auto key = [&canvas](Rgba colour) {
        canvas.FillShadedEllipse(5.0f, 5.0f, 3.5f, 3.5f, colour);
        // The dark square has to follow the ellipse, since it is the hole in the key's round head.
        canvas.FillRect(4, 4, 2, 2, Palette::kInk);
        canvas.FillRect(7, 7, 6, 2, colour);
        canvas.FillRect(11, 9, 2, 3, colour);
    };
    const auto bomb = [&canvas](Rgba colour) {
        canvas.FillShadedEllipse(7.5f, 9.0f, 5.5f, 5.5f, colour);
        // The fuse keeps the coin colour whatever the colour of the bomb.
        canvas.DrawLine({10.0f, 4.0f}, {13.0f, 1.0f}, kCoin);
    };
    switch (frame)
    {
    case 0:
        canvas.FillShadedEllipse(7.5f, 7.5f, 6.0f, 6.0f, kCoin);
        canvas.FillRect(7, 4, 2, 7, Shade(kCoin, 0.7f));
        break;
    case 1:
        key(kSilver);
        break;
    case 2:
        bomb(kIron);
        break;
    case 3:
        key(kGold);
        break;
    // Frames 4 and 11 share one skull; 11 is told apart by the red square added in its top left
    // corner.
    case 4:
    case 11:
        canvas.FillShadedEllipse(7.5f, 6.5f, 5.5f, 5.0f, kBone);
        canvas.FillRect(4, 5, 3, 3, Palette::kInk);
        canvas.FillRect(9, 5, 3, 3, Palette::kInk);
        canvas.FillRect(5, 11, 6, 3, kBone);
        if (frame == 11)
            canvas.FillRect(1, 1, 3, 3, kRed);
        break;
    case 5:
        canvas.FillRect(3, 1, 2, 14, kIron);
        canvas.FillPolygon({{5.0f, 1.0f}, {14.0f, 4.0f}, {5.0f, 8.0f}}, kRed, true);
        break;
    case 6:
        bomb(kGold);
        break;
    case 7:
        canvas.DrawLine({3.0f, 13.0f}, {13.0f, 3.0f}, kSilver);
        canvas.DrawLine({4.0f, 13.0f}, {13.0f, 4.0f}, kSilver);
        canvas.FillRect(2, 10, 5, 2, Shade(kCoin, 0.6f));
        break;
    case 8:
        canvas.FillRect(2, 3, 12, 11, kWhite);
        canvas.FillRect(2, 3, 12, 3, kRed);
        PixelText::Draw(canvas, 6, 8, "1", Palette::kInk, 1);
        break;
    case 9:
        canvas.DrawLine({3.0f, 8.0f}, {6.0f, 12.0f}, kGreen);
        canvas.DrawLine({6.0f, 12.0f}, {13.0f, 3.0f}, kGreen);
        break;
    // Of the frames that AddPickupIcons asks for, only 10 gets here.
    default:
        canvas.FillShadedEllipse(7.5f, 7.5f, 6.0f, 6.0f, kGreen);
        canvas.FillShadedEllipse(7.5f, 7.5f, 3.5f, 3.5f, Shade(kGreen, 0.5f));
        break;
    }
    // The outline comes last so that it follows the finished shape, whichever case drew it.
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The goal marks of a challenge: a small banner with the goal's number of bars.
Canvas GoalIcon(int goal, bool hard)
{
    Canvas canvas(kIconSize, kIconSize);
    canvas.FillRect(2, 2, 12, 12, hard ? kRed : kParchment);
    // Goal counts from 0 and the loop includes it, so goal 0 shows one bar. Bars stand four to a
    // row: goal 6 gives 7 bars, four at y = 4 and three at y = 9. Two rows are what the body can
    // hold, since a third would start at y = 14, below its last row 13.
    for (int bar = 0; bar <= goal; ++bar)
        canvas.FillRect(4 + (bar % 4) * 2, 4 + (bar / 4) * 5, 1, 4, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddPickupIcons(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/hudpickups.png", 128, 64);
    // The order of these cells is the frame order of "Idle", so a new icon belongs at the end if
    // the existing frame numbers are to keep their pictures.
    std::vector<Cell> idle;
    for (int frame = 0; frame < 12; ++frame)
        idle.push_back(sheet.Add(PickupIcon(frame)));
    std::vector<Cell> normal;
    std::vector<Cell> hard;
    for (int goal = 0; goal < 7; ++goal)
    {
        // Normal and hard marks alternate on the sheet but are collected in separate lists, so
        // goal n is frame n in both completion animations.
        normal.push_back(sheet.Add(GoalIcon(goal, false)));
        hard.push_back(sheet.Add(GoalIcon(goal, true)));
    }
    ActorSpec actor;
    actor.path = "gfx/ui/hudpickups.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"icon", 0}};
    actor.defaultAnimation = "Idle";
    // The pivot (0, 0) places these icons by their top left corner, unlike the hearts, which are
    // placed by their middle.
    actor.animations = {Frames("Idle", idle, 0, 0), Frames("completion_normal", normal, 0, 0),
                        Frames("completion_hard", hard, 0, 0)};
    content.AddActor(std::move(actor));
}

// The charge bar: an empty frame, its fill, and overlays with one notch per charge.
void AddChargeBar(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_chargebar.png", 128, 32);
    Canvas empty(kBarWidth, kBarHeight);
    empty.FillRect(0, 0, kBarWidth, kBarHeight, Palette::kInk);
    // The glass starts at (2, 3) and measures 4 by 23 pixels. The full bar and the notches use the
    // same start and width, so the pictures line up when they are stacked.
    empty.FillRect(2, 3, kBarWidth - 4, kBarHeight - 6, Shade(kIron, 0.8f));
    Canvas full(kBarWidth, kBarHeight);
    full.FillRect(2, 3, kBarWidth - 4, kBarHeight - 6, Rgba{120, 220, 90, 255});
    // A brighter column down the left side of the fill gives it a rounded look.
    full.FillRect(2, 3, 1, kBarHeight - 6, Rgba{190, 250, 170, 255});
    ActorSpec actor;
    actor.path = "gfx/ui/ui_chargebar.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"bar", 0}};
    actor.defaultAnimation = "BarEmpty";
    actor.animations = {Still("BarEmpty", sheet.Add(empty), 0, 0), Still("BarFull", sheet.Add(full), 0, 0)};
    // One overlay is made for each count listed here, and the count becomes part of the
    // animation's name, as in "BarOverlay6". A count that is missing from the list has no overlay.
    for (int charges : {1, 2, 3, 4, 6, 12})
    {
        Canvas overlay(kBarWidth, kBarHeight);
        // A glint down the glass, and one notch between charges.
        overlay.FillRect(kBarWidth - 3, 4, 1, kBarHeight - 8, Rgba{255, 255, 255, 120});
        // Multiplying before dividing spreads the rounding over the whole bar. With 4 charges the
        // offsets are 23/4 = 5, 46/4 = 11 and 69/4 = 17, so the notches lie on rows 8, 14 and 20.
        // One charge draws no notch.
        for (int notch = 1; notch < charges; ++notch)
            overlay.FillRect(2, 3 + (kBarHeight - 6) * notch / charges, kBarWidth - 4, 1, Palette::kInk);
        actor.animations.push_back(Still("BarOverlay" + std::to_string(charges), sheet.Add(overlay), 0, 0));
    }
    content.AddActor(std::move(actor));
}

// A paper strip with torn ends.
Canvas StripDrawing(int width, int height, Rgba colour)
{
    Canvas canvas(width, height);
    // The solid middle stops 6 pixels short of the left and right edges, and the loop below fills
    // part of that space with teeth.
    canvas.FillRect(6, 2, width - 12, height - 4, colour);
    for (int y = 2; y < height - 2; y += 4)
    {
        canvas.FillRect(2, y, 4, 2, colour);
        // The right teeth sit two rows lower than the left ones, so the two ends do not look like
        // mirror images.
        canvas.FillRect(width - 6, y + 2, 4, 2, colour);
    }
    canvas.FillRect(6, height - 5, width - 12, 2, Shade(colour, 0.8f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Frames that slide a strip in from the side (or down from above), hold it and slide it out.
struct Slide
{
    // Durations in frames, passed on as the delays of the slide's frames.
    int in = 0, hold = 0, out = 0;
    // The offset from the resting place at which the strip starts. It leaves through the opposite
    // side, at the negated offset.
    float fromX = 0, fromY = 0;
};

void AddSlideFrames(AnimationSpec& animation, int layer, const Cell& cell, const Slide& slide, bool enter, bool leave,
                    float xPivot, float yPivot)
{
    // Adds one layer track to the animation, and a null track with the same positions and delays,
    // so that text attached to the null travels with the paper. It leaves the root track to the
    // caller, who must give it the summed length of the frames.
    LayerTrack track(layer, {});
    NullTrack text(0, {});
    // The factor t scales the starting offset: 1 is the place where the strip comes from, 0 the
    // resting place and -1 the far side.
    const auto add = [&](float t, int delay) {
        Frame frame = Show(cell, xPivot, yPivot, delay);
        frame.x = slide.fromX * t;
        frame.y = slide.fromY * t;
        frame.interpolated = true;
        track.frames.push_back(frame);
        text.frames.push_back(At(frame.x, frame.y, delay));
    };
    if (enter)
        add(1.0f, slide.in);
    add(0.0f, slide.hold);
    if (leave)
    {
        // This extra frame at rest makes a leaving slide one frame longer than in + hold + out,
        // and the callers' lengths have to count it.
        add(0.0f, 1);
        add(-1.0f, slide.out);
    }
    animation.layers.push_back(track);
    // AddStreak calls this twice for one animation, once per layer. The first call supplies the
    // text track, and the check keeps the second from adding another.
    if (animation.nulls.empty())
        animation.nulls.push_back(text);
}

void AddStreak(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_streak.png", 512, 128);
    // The game writes the title and the subtitle in white, so the strip is dark; a curse's name
    // is written in black lower down, on the pale tab shown below the strip.
    const Cell plain = sheet.Add(StripDrawing(kStreakWidth, kStreakHeight, kBannerInk));
    // The tab's canvas has 13 blank rows above the paper. With its pivot at y = 0 the canvas top
    // meets the middle of the main strip, whose lower half is 22 pixels high, so the tab begins 13
    // pixels below the middle and reaches 37, which is 15 pixels past the strip's lower edge.
    Canvas curseTab(kCurseTabWidth, kCurseTabDrop + kCurseTabHeight);
    StripDrawing(kCurseTabWidth, kCurseTabHeight, kParchment).CopyInto(curseTab, 0, kCurseTabDrop);
    const Cell alternate = sheet.Add(curseTab);
    // Starts 480 pixels to the right, rests at 0 and leaves to -480. The hold of 60 is replaced
    // for each kind in the loop below.
    const Slide slide{8, 60, 8, 480.0f, 0.0f};
    ActorSpec actor;
    actor.path = "gfx/ui/ui_streak.anm2";
    actor.sheets = {&sheet};
    // The order matters: AddSlideFrames is given 0 for the paper and 1 for the tab.
    actor.layers = {{"paper", 0}, {"cursed", 0}};
    actor.nulls = {"text"};
    // The still banner: the others start off screen.
    actor.defaultAnimation = "TextStay";
    // "Text" is the whole run, and the other three are its parts for playing separately. The
    // lengths come to 8 + 60 + 1 + 8 = 77 frames for "Text", 9 for "TextIn", 1 for the looping
    // "TextStay" and 10 for "TextOut".
    const struct
    {
        const char* name;
        bool enter, leave, loop;
        int hold;
    } kinds[] = {{"Text", true, true, false, 60}, {"TextIn", true, false, false, 1},
                 {"TextStay", false, false, true, 1}, {"TextOut", false, true, false, 1}};
    for (const auto& kind : kinds)
    {
        Slide timing = slide;
        timing.hold = kind.hold;
        AnimationSpec animation{kind.name, kind.loop, {}};
        AddSlideFrames(animation, 0, plain, timing, kind.enter, kind.leave, kStreakWidth * 0.5f, kStreakHeight * 0.5f);
        AddSlideFrames(animation, 1, alternate, timing, kind.enter, kind.leave, kCurseTabWidth * 0.5f, 0.0f);
        // Summing the delays covers every mix of enter and leave without a formula for each. Layer
        // 0 can stand for both layers because they are built from the same timing.
        int length = 0;
        for (const Frame& frame : animation.layers[0].frames)
            length += frame.delay;
        animation.root = {At(0, 0, length)};
        actor.animations.push_back(animation);
    }
    content.AddActor(std::move(actor));
}

// The values are positions in actor.events, so the order here and the order of the names in
// AddFortunePaper must change together.
enum PaperEvent
{
    EVENT_SLIDE_IN,
    EVENT_SLIDE_OUT,
};

void AddFortunePaper(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_fortunepaper.png", 512, 256);
    ActorSpec actor;
    actor.path = "gfx/ui/ui_fortunepaper.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"paper", 0}};
    actor.nulls = {"text"};
    actor.events = {"SlideIn", "SlideOut"};
    actor.defaultAnimation = "Text";
    // The paper comes from 120 pixels above its resting place and leaves to 120 pixels below it.
    const Slide slide{6, 90, 6, 0.0f, -120.0f};
    for (int lines = 1; lines <= 3; ++lines)
    {
        // Each line of text adds 21 pixels: the papers are 37, 58 and 79 pixels high.
        const int height = 16 + 21 * lines;
        // White lines, so a dark paper.
        const Cell cell = sheet.Add(StripDrawing(kPaperWidth, height, kBannerInk));
        // The number is left out for one line, which gives "Text", "Text2" and "Text3"; the first
        // is the default animation.
        AnimationSpec animation{lines == 1 ? "Text" : "Text" + std::to_string(lines), false, {}};
        // The pivot stays 20 pixels below the top for all three heights, so a taller paper grows
        // downwards and its top edge does not move.
        AddSlideFrames(animation, 0, cell, slide, true, true, kPaperWidth * 0.5f, 20.0f);
        // 6 + 90 + 1 + 6 = 103 frames, where the 1 is the extra resting frame that AddSlideFrames
        // adds before leaving.
        animation.root = {At(0, 0, slide.in + slide.hold + 1 + slide.out)};
        // The second trigger fires at frame 6 + 90 + 1 = 97, where the last frame of the slide
        // begins. Deriving it from the slide keeps it in step when the timing changes.
        animation.triggers = {{EVENT_SLIDE_IN, 0}, {EVENT_SLIDE_OUT, slide.in + slide.hold + 1}};
        actor.animations.push_back(animation);
    }
    content.AddActor(std::move(actor));
}

// Speed, range, tears, shot speed, damage, luck, a spare, the angel and the devil marks.
Canvas StatIcon(int frame)
{
    // The case numbers are the frame numbers of "Icons". There is no case 6, so it falls to the
    // default dot and keeps 7 and 8 in their places.
    Canvas canvas(kIconSize, kIconSize);
    switch (frame)
    {
    case 0:
        canvas.FillPolygon({{2, 4}, {9, 8}, {2, 12}}, kSoul, true);
        canvas.FillPolygon({{7, 4}, {14, 8}, {7, 12}}, kSoul, true);
        break;
    case 1:
        canvas.DrawLine({2, 8}, {13, 8}, kSilver);
        canvas.FillPolygon({{10, 5}, {14, 8}, {10, 11}}, kSilver, false);
        break;
    case 2:
        canvas.FillShadedEllipse(7.5f, 9.5f, 4.0f, 4.5f, kSoul);
        canvas.FillPolygon({{7.5f, 1}, {11, 8}, {4, 8}}, kSoul, false);
        break;
    case 3:
        canvas.FillShadedEllipse(9.5f, 8.0f, 3.5f, 3.5f, kSoul);
        canvas.DrawLine({1, 6}, {6, 6}, kSilver);
        canvas.DrawLine({1, 10}, {6, 10}, kSilver);
        break;
    case 4:
        canvas.FillPolygon({{3, 12}, {11, 2}, {13, 4}, {5, 14}}, kSilver, true);
        canvas.FillRect(2, 11, 4, 4, Shade(kCoin, 0.6f));
        break;
    case 5:
        canvas.FillShadedEllipse(5.0f, 5.0f, 3.0f, 3.0f, kGreen);
        canvas.FillShadedEllipse(11.0f, 5.0f, 3.0f, 3.0f, kGreen);
        canvas.FillShadedEllipse(5.0f, 11.0f, 3.0f, 3.0f, kGreen);
        canvas.FillShadedEllipse(11.0f, 11.0f, 3.0f, 3.0f, kGreen);
        break;
    case 7:
        canvas.FillShadedEllipse(7.5f, 4.0f, 4.0f, 1.5f, kGold);
        canvas.FillPolygon({{7.5f, 6}, {13, 14}, {2, 14}}, kWhite, true);
        break;
    case 8:
        canvas.FillPolygon({{2, 2}, {6, 7}, {9, 7}, {13, 2}, {12, 9}, {7.5f, 14}, {3, 9}}, kRed, true);
        break;
    default:
        // A spare mark: a plain dot.
        canvas.FillShadedEllipse(7.5f, 7.5f, 2.5f, 2.5f, kSilver);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddStatIcons(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/hudstats.png", 64, 64);
    std::vector<Cell> icons;
    // The bound of 9 takes in cases 0 to 8 of StatIcon; a new icon needs both a case there and a
    // higher bound here.
    for (int frame = 0; frame < 9; ++frame)
        icons.push_back(sheet.Add(StatIcon(frame)));
    ActorSpec actor;
    actor.path = "gfx/ui/hudstats.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"icon", 0}};
    actor.defaultAnimation = "Icons";
    actor.animations = {Frames("Icons", icons, 0, 0)};
    content.AddActor(std::move(actor));
}

// The boss bar picture: the fill strip in the top half, the frame with its skull below.
void AddBossBar(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_bosshealthbar.png", 148, 64);
    Canvas fill(148, 32);
    // Columns 20 to 129 and rows 11 to 20 are the same area as the dark recess in the frame
    // picture, so the two fit when one is laid over the other. Rows 11 to 13 are brighter, as a
    // shine along the top.
    for (int y = 11; y < 21; ++y)
        fill.FillRect(20, y, 110, 1, Shade(kWhite, y < 14 ? 1.0f : 0.85f));
    // Added before the frame, because the fill belongs in the top half of the sheet.
    sheet.Add(fill);
    Canvas frame(148, 32);
    // The ink block is 2 pixels larger than the recess on each side, which leaves a border around
    // it.
    frame.FillRect(18, 9, 114, 14, Palette::kInk);
    frame.FillRect(20, 11, 110, 10, Rgba{40, 20, 24, 255});
    frame.FillShadedEllipse(10.0f, 15.5f, 8.0f, 8.0f, kBone);
    frame.FillRect(6, 13, 3, 3, Palette::kInk);
    frame.FillRect(11, 13, 3, 3, Palette::kInk);
    frame.Outline(Palette::kInk);
    sheet.Add(frame);
}

// The co-op join marks: one small face per baby type.
void AddBabySelect(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/babyselect.png", 64, 32);
    std::vector<Cell> faces;
    // The number of tones sets the number of frames in "Idle", and their order is the frame order.
    const Rgba tones[] = {{240, 200, 180, 255}, {200, 160, 130, 255}, {150, 110, 90, 255}, {180, 200, 240, 255}};
    for (const Rgba& tone : tones)
    {
        Canvas face(12, 12);
        face.FillShadedEllipse(5.5f, 5.5f, 5.0f, 5.0f, tone);
        face.FillRect(3, 4, 2, 2, Palette::kInk);
        face.FillRect(7, 4, 2, 2, Palette::kInk);
        face.Outline(Palette::kInk);
        faces.push_back(sheet.Add(face));
    }
    ActorSpec actor;
    actor.path = "gfx/ui/babyselect.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"face", 0}};
    actor.defaultAnimation = "Idle";
    // The pivot (6, 6) is the middle of the 12 by 12 face.
    actor.animations = {Frames("Idle", faces, 6, 6)};
    content.AddActor(std::move(actor));
}

} // namespace

// Runs the builders one after another. None of them reads what another has added; they share
// nothing but the content they fill.
void AddHudSprites(ContentSet& content)
{
    AddHearts(content);
    AddPickupIcons(content);
    AddChargeBar(content);
    AddStreak(content);
    AddFortunePaper(content);
    AddStatIcons(content);
    AddBossBar(content);
    AddBabySelect(content);
}
