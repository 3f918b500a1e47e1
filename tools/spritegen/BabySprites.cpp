/*
 * Draws one character sheet for each name in kBabyNames. AddBabySkins walks the ids, LookOf
 * derives a BabyLook from each id by arithmetic alone, and BabyArt wraps the drawing functions so
 * that AddFigureCells can ask for the body, head, glow and top of that look. No state is kept and
 * nothing is random, so the same id gives the same drawing on each run. A baby's position in the
 * name list therefore settles both its file name and its appearance.
 */
#include <cstdio>
#include <iterator>
#include <string>

#include "FigureSheet.h"

namespace {

// The co-op babies' skins, one sheet each, named as "babies.xml" names them.
constexpr const char* kBabyNames[] = {
    "pebble", "sprout", "button", "acorn",   "dewdrop", "fennel",  "ember",  "moss",    "thimble",   "burrow",
    "spark",  "pip",    "clover", "nettle",  "pouch",   "penny",   "ripple", "murmur",  "tumble",    "fuse",
    "flicker", "slumber", "wisp", "lantern", "veil",    "shift",   "bell",   "quiet",   "shade",     "cradle",
    "gleam",  "brawn",  "quick",  "swift",   "arrow",   "charm",   "small",  "tall",    "gilded",    "feather",
    "mirror", "shell",  "mend",   "rune",    "ward",    "patch",   "cardstock", "hum",  "gust",      "tick",
    "halo",   "drift",  "glimmer", "prism",  "rumble",  "buzz",    "knot",   "pale",    "drip",      "plain",
    "cobble", "birch",  "reed",   "flint"};

constexpr Rgba kSkinTones[] = {{242, 206, 178, 255}, {214, 168, 128, 255}, {168, 116, 82, 255}, {112, 76, 56, 255}};
constexpr Rgba kCloths[] = {{214, 84, 72, 255},  {236, 164, 60, 255}, {226, 208, 86, 255}, {112, 178, 82, 255},
                            {64, 156, 148, 255}, {76, 124, 206, 255}, {128, 92, 190, 255}, {206, 104, 170, 255},
                            {148, 148, 156, 255}, {96, 74, 60, 255},  {236, 236, 226, 255}, {52, 52, 64, 255}};
constexpr Rgba kEyes[] = {{32, 22, 44, 255}, {40, 70, 150, 255}, {40, 110, 60, 255}, {130, 40, 40, 255}};
constexpr Rgba kBlush{236, 128, 128, 160};

// What sits on the head, so that each baby shows a mark where the figure wears its bead.
enum TopMark { TOP_TUFT, TOP_BOW, TOP_SPROUT, TOP_NUBS, TOP_RING, TOP_KINDS };

// The complete recipe for one baby. The drawing functions take their variable colours from here,
// while blush, ink, glow, sprout and ring use fixed ones.
struct BabyLook
{
    Rgba skin;
    Rgba cloth;
    Rgba eye;
    Rgba mark;
    TopMark top;
};

// Each baby a different mix; neighbours differ in every part.
BabyLook LookOf(int id)
{
    // The multipliers and divisors make the parts change at different rates. For id 7: skin 21 % 4
    // = 1, cloth 7, eye 2 % 4 = 2, mark 42 % 12 = 6, and top (3 + 7) % 5 = 0, a tuft. The id must
    // not be negative, as the results index arrays.
    BabyLook look;
    look.skin = kSkinTones[(id * 3) % std::size(kSkinTones)];
    look.cloth = kCloths[id % std::size(kCloths)];
    look.eye = kEyes[(id / 3) % std::size(kEyes)];
    // The mark never shares the cloth's index: the two differ by id * 4 + 7, which is odd and so
    // no multiple of the 12 cloths. Changing the factors or the number of cloths can break this.
    look.mark = kCloths[(id * 5 + 7) % std::size(kCloths)];
    // TOP_KINDS must stay last in the enum, since it serves as the count that keeps this cast
    // within the real marks.
    look.top = static_cast<TopMark>((id / 2 + id) % TOP_KINDS);
    return look;
}

// Side views are laid out facing left, and RIGHT mirrors x about the cell's middle, so in a cell
// 32 wide 10 becomes 22. Other directions keep x as it is.
float Facing(FigureDirection direction, float x, int cellSize)
{
    return direction == RIGHT ? cellSize - x : x;
}

Canvas BabyBody(const BabyLook& look, FigureDirection direction, int phase)
{
    Canvas canvas(kFigureBodySize, kFigureBodySize);
    // Phases 0 and 2 are the two opposite strides with the body down; 1 and 3 are the passing
    // poses, with feet level and the body one pixel higher.
    const float lift = phase % 2 == 1 ? -1.0f : 0.0f;
    const float stride = phase == 0 ? -1.0f : (phase == 2 ? 1.0f : 0.0f);
    const bool sideways = direction == LEFT || direction == RIGHT;
    auto fx = [direction](float x) { return Facing(direction, x, kFigureBodySize); };
    if (sideways)
    {
        canvas.FillShadedEllipse(fx(12 - 2 * stride), 20.5f, 2.2f, 1.6f, look.skin);
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 20.5f, 2.2f, 1.6f, look.skin);
    }
    else
    {
        canvas.FillShadedEllipse(9.5f, 20.5f + stride, 2.0f, 1.6f, look.skin);
        canvas.FillShadedEllipse(14.5f, 20.5f - stride, 2.0f, 1.6f, look.skin);
    }
    // A round romper, a little lower than the robe of a grown figure.
    const float half = sideways ? 4.5f : 5.5f;
    // Drawn after the feet, so the romper covers their tops, and before the hands, which lie over
    // it. The feet ignore lift and stay on the ground while the body bobs.
    canvas.FillShadedEllipse(12, 15.5f + lift, half, 4.5f, look.cloth);
    canvas.FillShadedEllipse(12, 12.5f + lift, half - 1.0f, 3.0f, look.cloth);
    if (direction == DOWN)
        canvas.FillEllipse(12, 14 + lift, 1.2f, 1.2f, look.mark);
    if (sideways)
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 14 + lift, 1.6f, 1.6f, look.skin);
    else
    {
        // Each hand moves against the foot on its own side: in phase 0 the left foot is at 19.5
        // while the left hand is at 15.
        canvas.FillShadedEllipse(12 - half, 14 + lift - stride, 1.6f, 1.6f, look.skin);
        canvas.FillShadedEllipse(12 + half, 14 + lift + stride, 1.6f, 1.6f, look.skin);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BabyHead(const BabyLook& look, FigureDirection direction, bool shooting)
{
    Canvas canvas(kFigureHeadSize, kFigureHeadSize);
    auto fx = [direction](float x) { return Facing(direction, x, kFigureHeadSize); };
    const bool sideways = direction == LEFT || direction == RIGHT;
    canvas.FillShadedEllipse(16, 18, 11, 10, look.skin);
    // Shooting narrows the eyes from a half height of 2.4 to 0.96. The view from behind has no
    // face, so there shooting changes nothing.
    const float squint = shooting ? 0.4f : 1.0f;
    if (direction == DOWN)
    {
        canvas.FillEllipse(12, 19, 1.6f, 2.4f * squint, look.eye);
        canvas.FillEllipse(20, 19, 1.6f, 2.4f * squint, look.eye);
        canvas.FillEllipse(10, 23, 2, 1.2f, kBlush);
        canvas.FillEllipse(22, 23, 2, 1.2f, kBlush);
        canvas.FillEllipse(16, 24, shooting ? 2.0f : 1.2f, shooting ? 1.6f : 0.8f, Palette::kInk);
    }
    else if (sideways)
    {
        canvas.FillEllipse(fx(10), 19, 1.5f, 2.4f * squint, look.eye);
        canvas.FillEllipse(fx(9), 23, 1.8f, 1.1f, kBlush);
        canvas.FillShadedEllipse(fx(20), 18, 2.0f, 2.6f, Shade(look.skin, 0.85f));
    }
    else
        canvas.FillShadedEllipse(16, 14, 4, 3, Shade(look.skin, 0.9f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Takes no look, so the babies share one glow: a wide faint ellipse with a smaller, stronger one
// over it.
Canvas BabyGlow()
{
    Canvas canvas(kFigureHeadSize, kFigureBodySize / 2);
    canvas.FillEllipse(16, 6, 15, 5.5f, Rgba{255, 236, 170, 70});
    canvas.FillEllipse(16, 6, 10, 3.5f, Rgba{255, 244, 200, 110});
    return canvas;
}

// The mark on the crown of the head (y = 8 is its top edge).
Canvas BabyTop(const BabyLook& look, FigureDirection direction)
{
    Canvas canvas(kFigureHeadSize, kFigureHeadSize - static_cast<int>(kFigureHeadHeight));
    // In side views the mark shifts one pixel the way the baby faces.
    const float x = direction == LEFT ? 15.0f : (direction == RIGHT ? 17.0f : 16.0f);
    switch (look.top)
    {
    case TOP_TUFT:
        canvas.FillPolygon({{x - 3, 10}, {x + 3, 10}, {x + 1, 4}}, look.mark, true);
        break;
    case TOP_BOW:
        canvas.FillShadedEllipse(x - 3, 8, 3, 2, look.mark);
        canvas.FillShadedEllipse(x + 3, 8, 3, 2, look.mark);
        canvas.FillEllipse(x, 8, 1.3f, 1.3f, Shade(look.mark, 0.7f));
        break;
    case TOP_SPROUT:
        canvas.DrawLine({x, 9}, {x, 4}, Rgba{70, 130, 60, 255});
        canvas.FillShadedEllipse(x + 2.5f, 4, 2.5f, 1.4f, Rgba{112, 178, 82, 255});
        break;
    case TOP_NUBS:
        canvas.FillShadedEllipse(x - 6, 9, 2, 2.5f, look.mark);
        canvas.FillShadedEllipse(x + 6, 9, 2, 2.5f, look.mark);
        break;
    case TOP_RING:
        // A flat band floating over the head: its near and far rims.
        canvas.DrawLine({x - 6, 4}, {x + 6, 4}, Rgba{255, 220, 90, 255});
        canvas.DrawLine({x - 5, 6}, {x + 5, 6}, Rgba{255, 220, 90, 255});
        // These two lines start and end on the same point, so each sets a single spot that closes
        // the band between its rims at y = 4 and y = 6.
        canvas.DrawLine({x - 6, 5}, {x - 6, 5}, Rgba{255, 220, 90, 255});
        canvas.DrawLine({x + 6, 5}, {x + 6, 5}, Rgba{255, 220, 90, 255});
        break;
    default:
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

FigureArt BabyArt(const BabyLook& look)
{
    // The look is captured by value because the parameter refers to a temporary made in
    // AddBabySkins; the copies keep the functions usable for as long as the FigureArt lives.
    return FigureArt{[look](FigureDirection d, int phase) { return BabyBody(look, d, phase); },
                     [look](FigureDirection d, bool shooting) { return BabyHead(look, d, shooting); }, BabyGlow,
                     [look](FigureDirection d) { return BabyTop(look, d); }};
}

} // namespace

void AddBabySkins(ContentSet& content)
{
    for (int id = 0; id < static_cast<int>(std::size(kBabyNames)); ++id)
    {
        char path[96];
        // Id 0 gives gfx/characters/babies/baby_000_pebble.png. Inserting a name in the middle of
        // the list renumbers, and so redraws, the babies after it.
        std::snprintf(path, sizeof(path), "gfx/characters/babies/baby_%03d_%s.png", id, kBabyNames[id]);
        Sheet& sheet = content.AddSheet(path, kFigureSheetWidth, kFigureSheetHeight);
        AddFigureCells(sheet, BabyArt(LookOf(id)));
    }
}
