/*
 * Draws the button glyphs for several controller layouts onto one sheet and builds an actor with
 * one animation per layout. The frame number says which glyph is meant, and it means the same in
 * each animation, so a layout can be changed by switching the animation alone. AddButtonGlyphs
 * first draws the pad and stick cells that all layouts share; GlyphAnimation then adds the cells
 * of one layout and puts both kinds into frame order.
 */
#include <array>
#include <string>

#include "PixelText.h"
#include "Sprites.h"

namespace {

constexpr int kCellSize = 16;
constexpr float kCentre = kCellSize * 0.5f;
// One more than BACK, the highest frame; it sizes the cell array and sets the animation's length.
constexpr int kGlyphFrames = 26;

constexpr Rgba kBody{58, 58, 66, 255};
constexpr Rgba kPale{222, 222, 226, 255};
constexpr Rgba kWhite{250, 250, 250, 255};

// The frame each glyph takes in every set's animation.
enum GlyphFrame : int
{
    FACE_TOP = 0,
    FACE_BOTTOM = 1,
    FACE_RIGHT = 2,
    FACE_LEFT = 3,
    // The four pad frames are reached by adding a Direction, so 4 + RIGHT is frame 6; the two
    // stick groups work the same way.
    DPAD_FIRST = 4, // down, up, right, left
    LEFT_STICK_CLICK = 8,
    RIGHT_STICK_CLICK = 9,
    LEFT_BUMPER = 10,
    RIGHT_BUMPER = 11,
    LEFT_TRIGGER = 12,
    RIGHT_TRIGGER = 13,
    LEFT_STICK_FIRST = 16, // down, up, right, left
    RIGHT_STICK_FIRST = 20,
    START = 24,
    BACK = 25,
};

// The order must match the groups in GlyphFrame. DIRECTION_COUNT is also the value that tells
// Stick to draw no arrow.
enum Direction { DOWN, UP, RIGHT, LEFT, DIRECTION_COUNT };

// A small filled triangle pointing in direction, its tip `reach` from (cx, cy).
void Arrow(Canvas& canvas, float cx, float cy, Direction direction, float reach, Rgba colour)
{
    // The back edge lies 0.35 of the reach behind the centre: with a reach of 2.6 the tip is 2.6
    // ahead and the edge 0.91 behind.
    const float base = reach * 0.35f;
    std::vector<Point> points;
    switch (direction)
    {
    case DOWN: points = {{cx - reach, cy - base}, {cx + reach, cy - base}, {cx, cy + reach}}; break;
    case UP: points = {{cx - reach, cy + base}, {cx + reach, cy + base}, {cx, cy - reach}}; break;
    case RIGHT: points = {{cx - base, cy - reach}, {cx - base, cy + reach}, {cx + reach, cy}}; break;
    case LEFT: points = {{cx + base, cy - reach}, {cx + base, cy + reach}, {cx - reach, cy}}; break;
    case DIRECTION_COUNT: break;
    }
    canvas.FillPolygon(points, colour, false);
}

// Leaves out the outline, so each caller must add it once its marks are drawn.
Canvas RoundButton(Rgba body)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillShadedEllipse(kCentre, kCentre, 7, 7, body);
    return canvas;
}

Canvas LetterButton(Rgba body, const char* letter, Rgba colour)
{
    Canvas canvas = RoundButton(body);
    PixelText::DrawCentred(canvas, kCentre, kCentre, letter, colour, 2);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Shape marks on a dark button: triangle, cross, ring, square.
Canvas ShapeButton(int shape)
{
    Canvas canvas = RoundButton(kBody);
    constexpr Rgba kTriangle{72, 204, 176, 255}, kCross{128, 164, 240, 255};
    constexpr Rgba kRing{232, 84, 96, 255}, kSquare{222, 134, 206, 255};
    // The shape is a face frame number, so the square under default is FACE_LEFT.
    switch (shape)
    {
    case FACE_TOP:
        canvas.DrawLine({8, 3.5f}, {12.5f, 11}, kTriangle);
        canvas.DrawLine({8, 3.5f}, {3.5f, 11}, kTriangle);
        canvas.DrawLine({3.5f, 11}, {12.5f, 11}, kTriangle);
        break;
    case FACE_BOTTOM:
        // Each stroke is drawn twice, one pixel apart, to make it thicker.
        for (float shift : {0.0f, 1.0f})
        {
            canvas.DrawLine({4 + shift, 4}, {11 + shift, 11}, kCross);
            canvas.DrawLine({11 + shift, 4}, {4 + shift, 11}, kCross);
        }
        break;
    case FACE_RIGHT:
        canvas.FillEllipse(kCentre, kCentre, 4.5f, 4.5f, kRing);
        // A smaller disc in the button's own colour cuts the middle out and leaves a ring 1.7
        // pixels wide.
        canvas.FillEllipse(kCentre, kCentre, 2.8f, 2.8f, kBody);
        break;
    default:
        canvas.FillRect(4, 4, 8, 2, kSquare);
        canvas.FillRect(4, 10, 8, 2, kSquare);
        canvas.FillRect(4, 6, 2, 4, kSquare);
        canvas.FillRect(10, 6, 2, 4, kSquare);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Dpad(Direction pressed)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillRect(5, 1, 6, 14, kBody);
    canvas.FillRect(1, 5, 14, 6, kBody);
    // Moves the arrow out onto the pressed arm. Its tip ends 4 + 2.6 = 6.6 pixels from the centre,
    // inside the arm's length of 7.
    constexpr float kArm = 4.0f;
    const float dx = pressed == RIGHT ? kArm : (pressed == LEFT ? -kArm : 0);
    const float dy = pressed == DOWN ? kArm : (pressed == UP ? -kArm : 0);
    Arrow(canvas, kCentre + dx, kCentre + dy, pressed, 2.6f, kWhite);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A stick seen from above, its cap labelled; an arrow shows a push in one direction.
Canvas Stick(const char* label, int pushed)
{
    Canvas canvas = RoundButton(kBody);
    canvas.FillShadedEllipse(kCentre, kCentre, 3.6f, 3.6f, Shade(kBody, 1.5f));
    PixelText::DrawCentred(canvas, kCentre, kCentre, label, kWhite, 1);
    if (pushed < DIRECTION_COUNT)
    {
        const Direction direction = static_cast<Direction>(pushed);
        // Far enough out for the arrow to clear the cap: its back edge is about 4.2 pixels from
        // the centre, and the cap's radius is 3.6.
        constexpr float kRim = 5.0f;
        const float dx = direction == RIGHT ? kRim : (direction == LEFT ? -kRim : 0);
        const float dy = direction == DOWN ? kRim : (direction == UP ? -kRim : 0);
        Arrow(canvas, kCentre + dx, kCentre + dy, direction, 2.4f, kWhite);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Bumpers are flat bars, triggers tall paddles.
Canvas Shoulder(const char* label, bool trigger)
{
    Canvas canvas(kCellSize, kCellSize);
    if (trigger)
    {
        // Two overlapping bars cut the corners: only the upper ones here, as both bars end at y
        // 14, but all four on the bumper.
        canvas.FillRect(3, 2, 10, 12, kBody);
        canvas.FillRect(2, 4, 12, 10, kBody);
    }
    else
    {
        canvas.FillRect(2, 4, 12, 8, kBody);
        canvas.FillRect(1, 5, 14, 6, kBody);
    }
    // The wide part of a trigger runs from y 4 to 14, so its middle is one pixel below the cell's.
    PixelText::DrawCentred(canvas, kCentre, trigger ? kCentre + 1 : kCentre, label, kWhite, 1);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A small pill; the menu button shows three bars, the view button two frames.
Canvas Pill(int frame, const char* label)
{
    Canvas canvas(kCellSize, kCellSize);
    canvas.FillRect(4, 4, 8, 8, kBody);
    canvas.FillEllipse(4.5f, kCentre, 3.5f, 4, kBody);
    canvas.FillEllipse(11.5f, kCentre, 3.5f, 4, kBody);
    // A label wins over the icons; the frame matters only when there is none.
    if (label != nullptr)
    {
        PixelText::DrawCentred(canvas, kCentre, kCentre, label, kWhite, 1);
    }
    else if (frame == START)
    {
        for (int y : {5, 7, 9})
            canvas.FillRect(5, y, 6, 1, kWhite);
    }
    else
    {
        // The order makes the depth: each frame is a white block hollowed out by a smaller dark
        // one, and the second pair covers a corner of the first.
        canvas.FillRect(4, 5, 5, 4, kWhite);
        canvas.FillRect(5, 6, 3, 2, kBody);
        canvas.FillRect(7, 7, 5, 4, kWhite);
        canvas.FillRect(8, 8, 3, 2, kBody);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// What differs between the glyph sets; the pad and the sticks are shared.
struct GlyphSet
{
    const char* animation;
    std::array<const char*, 4> shoulders; // left bumper, right bumper, left trigger, right trigger
    // Null here, or in the next field, makes Pill draw its icon.
    const char* startLabel;
    const char* backLabel;
    // Called with the frames FACE_TOP to FACE_LEFT only, which the lettered faces use directly as
    // array indexes.
    Canvas (*face)(int frame);
};

Canvas LetteredFace(int frame)
{
    constexpr Rgba kColours[] = {{236, 196, 52, 255}, {96, 192, 72, 255}, {214, 64, 56, 255}, {64, 120, 220, 255}};
    // In frame order, top, bottom, right, left, and not in reading order; the colours above follow
    // it too.
    constexpr const char* kLetters[] = {"Y", "A", "B", "X"};
    return LetterButton(kBody, kLetters[frame], kColours[frame]);
}

// The lettering of this layout sits one step round from the other: the top button is X.
Canvas RotatedLetterFace(int frame)
{
    constexpr const char* kLetters[] = {"X", "B", "A", "Y"};
    return LetterButton(kPale, kLetters[frame], kBody);
}

// The first set gives the actor its default animation.
const GlyphSet kSets[] = {
    {"XboxOne", {"LB", "RB", "LT", "RT"}, nullptr, nullptr, LetteredFace},
    {"PS4", {"L1", "R1", "L2", "R2"}, nullptr, nullptr, ShapeButton},
    {"WiiU", {"L", "R", "ZL", "ZR"}, "+", "-", RotatedLetterFace},
};

struct SharedCells
{
    Cell dpad[DIRECTION_COUNT];
    Cell stickClick[2];
    Cell leftStick[DIRECTION_COUNT];
    Cell rightStick[DIRECTION_COUNT];
};

// Draws 14 cells once, instead of once per layout: four pad arms, four pushes for each stick and
// the two clicks.
SharedCells AddSharedCells(Sheet& sheet)
{
    SharedCells cells;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        cells.dpad[d] = sheet.Add(Dpad(static_cast<Direction>(d)));
        cells.leftStick[d] = sheet.Add(Stick("L", d));
        cells.rightStick[d] = sheet.Add(Stick("R", d));
    }
    // DIRECTION_COUNT is no direction, so the stick is drawn without an arrow.
    cells.stickClick[0] = sheet.Add(Stick("L3", DIRECTION_COUNT));
    cells.stickClick[1] = sheet.Add(Stick("R3", DIRECTION_COUNT));
    return cells;
}

// One animation of 26 single-tick frames; frames 14 and 15 have no glyph and stay hidden.
AnimationSpec GlyphAnimation(const GlyphSet& set, Sheet& sheet, const SharedCells& shared)
{
    std::array<Cell, kGlyphFrames> cells{};
    for (int face = FACE_TOP; face <= FACE_LEFT; ++face)
        cells[face] = sheet.Add(set.face(face));
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        cells[DPAD_FIRST + d] = shared.dpad[d];
        cells[LEFT_STICK_FIRST + d] = shared.leftStick[d];
        cells[RIGHT_STICK_FIRST + d] = shared.rightStick[d];
    }
    cells[LEFT_STICK_CLICK] = shared.stickClick[0];
    cells[RIGHT_STICK_CLICK] = shared.stickClick[1];
    // The shoulder labels follow the frame order from LEFT_BUMPER on, so the last two are the
    // triggers.
    for (int i = 0; i < 4; ++i)
        cells[LEFT_BUMPER + i] = sheet.Add(Shoulder(set.shoulders[i], i >= 2));
    cells[START] = sheet.Add(Pill(START, set.startLabel));
    cells[BACK] = sheet.Add(Pill(BACK, set.backLabel));

    AnimationSpec animation{set.animation, false, {At(0, 0, kGlyphFrames)}};
    LayerTrack track{0, {}};
    for (int frame = 0; frame < kGlyphFrames; ++frame)
    {
        // Frames 14 and 15 get no cell above. They borrow the top button's and are hidden, so that
        // later glyphs keep their numbers.
        const bool unused = frame == RIGHT_TRIGGER + 1 || frame == RIGHT_TRIGGER + 2;
        Frame shown = Show(unused ? cells[FACE_TOP] : cells[frame], kCentre, kCentre, 1);
        shown.visible = !unused;
        track.frames.push_back(shown);
    }
    animation.layers = {track};
    return animation;
}

} // namespace

void AddButtonGlyphs(ContentSet& content)
{
    // Room for 8 by 6 = 48 cells of 16 pixels. The shared 14 and 10 for each of the three sets
    // make 44, so a fourth set needs a larger sheet.
    Sheet& sheet = content.AddSheet("gfx/ui/buttons.png", 128, 96);
    // The shared cells must be drawn before the loop below, because each animation refers to them.
    const SharedCells shared = AddSharedCells(sheet);

    ActorSpec actor;
    actor.path = "gfx/ui/buttons.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"glyph", 0}};
    actor.defaultAnimation = kSets[0].animation;
    for (const GlyphSet& set : kSets)
        actor.animations.push_back(GlyphAnimation(set, sheet, shared));
    content.AddActor(std::move(actor));
}
