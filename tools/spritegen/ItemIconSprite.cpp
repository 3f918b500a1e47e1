/*
 * Draws the 32 by 32 icons of collectibles and trinkets from a few simple shapes and a table of
 * tints, so that an id alone decides the picture. CollectibleIcon and TrinketIcon pick a shape and
 * a tint from the id by remainders, draw, and outline the result last. AddItemIcons stores each
 * icon on a sheet of its own under a path built from the id. It also adds three sheets with
 * several cells, whose pictures show the state of a jar or a box. Nothing here adds an actor.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "ItemIconArt.h"
#include "Sprites.h"

namespace {

constexpr int kIconSize = 32;
// Ids run from 1 up to and including this number, and the same holds for kTrinkets.
constexpr int kCollectibles = 552;
constexpr int kTrinkets = 128;

// Besides being picked by id, entries are used by position: 0 fills the heart jar, 2 is the gold
// of the ring and the book's star, and 10 is the bottle's neck. Reordering the table changes those
// too.
constexpr Rgba kTints[] = {
    {214, 64, 58, 255},  {236, 146, 48, 255}, {232, 206, 72, 255}, {120, 186, 72, 255},
    {64, 168, 132, 255}, {72, 160, 214, 255}, {84, 104, 200, 255}, {150, 92, 196, 255},
    {212, 96, 170, 255}, {176, 132, 96, 255}, {200, 200, 208, 255}, {96, 96, 112, 255},
};
constexpr Rgba kHighlight{255, 255, 255, 200};
constexpr Rgba kPaper{236, 226, 200, 255};

Rgba TintOf(int id)
{
    // The remainder wraps larger numbers round the 12 entries, so callers can pass sums and
    // products of ids.
    return kTints[id % std::size(kTints)];
}

std::vector<Point> Star(float cx, float cy, float outer, float inner, int spikes)
{
    // Outer and inner corners alternate, giving two points per spike; 5 spikes make 10 points, 36
    // degrees apart.
    std::vector<Point> points;
    for (int i = 0; i < spikes * 2; ++i)
    {
        // Starting a quarter turn back puts the first spike straight up, because y grows
        // downwards.
        const float angle = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / spikes;
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius});
    }
    return points;
}

void DrawOrb(Canvas& c, Rgba tint)
{
    c.FillShadedEllipse(16, 16, 10, 10, tint);
    c.FillEllipse(12, 12, 2.5f, 2.0f, kHighlight);
}

void DrawGem(Canvas& c, Rgba tint)
{
    c.FillPolygon({{16, 4}, {27, 13}, {16, 28}, {5, 13}}, tint, true);
    c.DrawLine({5, 13}, {27, 13}, Shade(tint, 0.7f));
    c.FillPolygon({{16, 5}, {21, 12}, {11, 12}}, Shade(tint, 1.3f), false);
}

void DrawBottle(Canvas& c, Rgba tint)
{
    c.FillRect(13, 4, 6, 3, Shade(kPaper, 0.7f));
    c.FillRect(14, 7, 4, 6, kTints[10]);
    // Drawn after the neck, so that the round body covers the place where they meet.
    c.FillShadedEllipse(16, 20, 8, 8, tint);
    c.FillEllipse(13, 17, 1.5f, 2.5f, kHighlight);
}

void DrawStar(Canvas& c, Rgba tint)
{
    c.FillPolygon(Star(16, 17, 12, 5, 5), tint, true);
}

void DrawHeart(Canvas& c, Rgba tint)
{
    c.FillShadedEllipse(11, 12, 6, 6, tint);
    c.FillShadedEllipse(21, 12, 6, 6, tint);
    c.FillPolygon({{5.5f, 14}, {26.5f, 14}, {16, 27}}, tint, true);
    c.FillEllipse(10, 10, 1.8f, 1.8f, kHighlight);
}

void DrawRing(Canvas& c, Rgba tint)
{
    c.FillShadedEllipse(16, 19, 10, 9, kTints[2]);
    // The opening of the ring is a dark ellipse painted over the gold, not a transparent hole. The
    // tint goes to the stone alone.
    c.FillEllipse(16, 19, 6, 5, Shade(kTints[2], 0.35f));
    c.FillShadedEllipse(16, 9, 4.5f, 4.5f, tint);
}

void DrawBook(Canvas& c, Rgba tint)
{
    c.FillPolygon({{6, 7}, {24, 5}, {26, 25}, {8, 27}}, tint, true);
    c.FillPolygon({{9, 26}, {26, 24}, {26, 26}, {9, 28}}, kPaper, false);
    c.DrawLine({10, 7}, {11, 26}, Shade(tint, 0.6f));
    c.FillPolygon(Star(18, 15, 4, 2, 4), kTints[2], false);
}

void DrawKey(Canvas& c, Rgba tint)
{
    c.FillShadedEllipse(10, 10, 6, 6, tint);
    c.FillEllipse(10, 10, 2, 2, Shade(tint, 0.5f));
    c.FillPolygon({{13, 12}, {15, 10}, {27, 22}, {25, 24}}, tint, true);
    c.FillRect(21, 21, 3, 5, tint);
    c.FillRect(24, 24, 3, 4, tint);
}

using Drawing = void (*)(Canvas&, Rgba);
// The position in this list is the remainder of the id, so inserting a shape changes the icons of
// most collectibles.
constexpr Drawing kCollectibleShapes[] = {DrawOrb, DrawGem, DrawBottle, DrawStar, DrawHeart, DrawRing, DrawBook, DrawKey};

} // namespace

// A collectible: one of a few plain objects, its colour cycling separately so neighbours differ.
Canvas CollectibleIcon(int id)
{
    Canvas canvas(kIconSize, kIconSize);
    const int shapes = static_cast<int>(std::size(kCollectibleShapes));
    // Id 1 gives shape 1 with tint 1, and id 9 the same shape with tint 1 + 9 = 10. Going up by 8
    // moves the tint by 9 places, so a picture returns after 32 ids: 33 looks like 1. The id must
    // not be negative, since the remainder is used as an index.
    kCollectibleShapes[id % shapes](canvas, TintOf(id / shapes + id));
    canvas.Outline(Palette::kInk);
    return canvas;
}

namespace {

// A trinket: a small charm hanging from a loop of cord, so it never reads as a collectible.
Canvas TrinketIcon(int id)
{
    Canvas canvas(kIconSize, kIconSize);
    const Rgba cord{150, 120, 80, 255};
    // The three strokes form a triangle whose lower corner, (16, 11), meets the top of the charm.
    canvas.DrawLine({10, 4}, {16, 11}, cord);
    canvas.DrawLine({22, 4}, {16, 11}, cord);
    canvas.DrawLine({10, 4}, {22, 4}, cord);
    // Steps of 5 through 12 tints visit them all before repeating, so neighbouring ids differ in
    // colour as well as shape.
    const Rgba tint = TintOf(id * 5);
    switch (id % 4)
    {
    case 0: canvas.FillShadedEllipse(16, 19, 7, 8, tint); break;
    case 1: canvas.FillPolygon({{16, 11}, {24, 19}, {16, 28}, {8, 19}}, tint, true); break;
    case 2: canvas.FillPolygon(Star(16, 20, 9, 4, 5), tint, true); break;
    default: canvas.FillPolygon({{9, 12}, {23, 12}, {21, 27}, {11, 27}}, tint, true); break;
    }
    canvas.FillEllipse(14, 17, 1.5f, 1.5f, kHighlight);
    canvas.Outline(Palette::kInk);
    return canvas;
}

std::string IconPath(const char* folder, const char* stem, int id)
{
    char name[64];
    // Ids are padded to three digits, so 7 ends in "_007.png". The buffer has to hold the whole
    // path, because snprintf cuts off what does not fit.
    std::snprintf(name, sizeof(name), "gfx/items/%s/%s_%03d.png", folder, stem, id);
    return name;
}

// A glass jar whose contents rise with level (0 empty .. 1 full).
Canvas JarIcon(float level, Rgba contents)
{
    Canvas canvas(kIconSize, kIconSize);
    const Rgba glass{190, 220, 230, 160};
    canvas.FillRect(11, 4, 10, 4, Shade(kPaper, 0.6f));
    canvas.FillPolygon({{8, 9}, {24, 9}, {25, 28}, {7, 28}}, glass, false);
    // Adding 0.5 rounds to the nearest row: a level of 0.5 gives 9 of the 17 rows. The contents
    // grow upwards from row 26.
    const int height = static_cast<int>(17.0f * level + 0.5f);
    if (height > 0)
        canvas.FillRect(9, 27 - height, 15, height, contents);
    // Drawn after the contents, so the reflection stays visible on a full jar.
    canvas.FillRect(10, 11, 2, 12, kHighlight);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A jar holding count flies, one dark speck each.
Canvas FlyJarIcon(int count)
{
    // At level 0 no contents are drawn, so the blank colour passed here is never used.
    Canvas canvas = JarIcon(0.0f, Rgba{});
    for (int fly = 0; fly < count; ++fly)
        canvas.FillEllipse(10.5f + static_cast<float>((fly * 7) % 13), 12.0f + static_cast<float>((fly * 5) % 14),
                           1.2f, 1.0f, Rgba{40, 40, 48, 255});
    return canvas;
}

// A cardboard box, its flaps shut or open.
Canvas BoxIcon(bool open)
{
    Canvas canvas(kIconSize, kIconSize);
    const Rgba card{184, 140, 88, 255};
    canvas.FillPolygon({{5, 12}, {27, 12}, {26, 28}, {6, 28}}, card, true);
    if (open)
    {
        // The two flaps mirror each other about x = 16.
        canvas.FillPolygon({{5, 12}, {1, 5}, {10, 4}, {14, 12}}, Shade(card, 1.15f), false);
        canvas.FillPolygon({{27, 12}, {31, 5}, {22, 4}, {18, 12}}, Shade(card, 1.15f), false);
        canvas.FillRect(7, 12, 18, 3, Shade(card, 0.45f));
    }
    else
        canvas.DrawLine({16, 12}, {16, 28}, Shade(card, 0.6f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The active items whose HUD icon shows how full they are: one cell per state, in reading order.
void AddActiveStateIcons(ContentSet& content)
{
    // Eleven states stand for 0 to 10 steps of filling, and twenty-one for 0 to 20 flies; the
    // empty jar counts as a state in both.
    constexpr int kHeartJarStates = 11;
    constexpr int kFlyJarStates = 21;
    constexpr int kFlyJarColumns = 11;
    Sheet& hearts = content.AddSheet("gfx/characters/costumes/costume_tessary_90_thejar.png",
                                     kIconSize * kHeartJarStates, kIconSize);
    // Dividing by one less than the number of states makes the last cell exactly full.
    for (int state = 0; state < kHeartJarStates; ++state)
        hearts.Add(JarIcon(static_cast<float>(state) / (kHeartJarStates - 1), kTints[0]));
    Sheet& flies = content.AddSheet("gfx/characters/costumes/costume_434_jarofflies.png",
                                    kIconSize * kFlyJarColumns, kIconSize * 2);
    // 21 cells in two rows of 11 leave the last place blank.
    for (int state = 0; state < kFlyJarStates; ++state)
        flies.Add(FlyJarIcon(state));
    Sheet& box = content.AddSheet("gfx/characters/costumes/costume_523_movingbox.png", kIconSize * 2, kIconSize);
    box.Add(BoxIcon(false));
    box.Add(BoxIcon(true));
}

} // namespace

void AddItemIcons(ContentSet& content)
{
    AddActiveStateIcons(content);
    // One sheet per id, exactly the size of its single icon.
    for (int id = 1; id <= kCollectibles; ++id)
        content.AddSheet(IconPath("collectibles", "collectible", id), kIconSize, kIconSize).Add(CollectibleIcon(id));
    for (int id = 1; id <= kTrinkets; ++id)
        content.AddSheet(IconPath("trinkets", "trinket", id), kIconSize, kIconSize).Add(TrinketIcon(id));
}
