#include "BackdropPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace {

// Backdrop pictures are cut in tiles of 26 pixels. A main picture holds six blocks of 9 x 6
// tiles (a two-tile wall frame on the top and left around a 7 x 4 floor piece), two across and
// three down, and the L inner corners in tile columns 18 and 19.
constexpr int kTile = 26;
constexpr int kBand = 2 * kTile;
constexpr int kBlockWidth = 9 * kTile;
constexpr int kBlockHeight = 6 * kTile;
constexpr int kMainWidth = 20 * kTile;
constexpr int kMainHeight = 18 * kTile;

enum class Floor { Flagstones, Bricks, Dirt, Planks, Flesh, Ice, Carpet, Sand, Diamonds, Tar, Static };
enum class Wall { Bricks, Rock, Logs, Flesh, Ice };

struct Material
{
    const char* Name;
    Floor FloorKind;
    Rgba FloorColour;
    Wall WallKind;
    Rgba WallColour;
    // Extra pictures for L and narrow rooms.
    bool ShapeFloors;
    // The fixed-piece floor of the crawl space covers tile rows 12..17.
    bool FixedPieces;
};

constexpr Material kMaterials[] = {
    {"01_cellar", Floor::Flagstones, {118, 104, 92, 255}, Wall::Bricks, {96, 84, 76, 255}, true, false},
    {"02_earth", Floor::Dirt, {122, 88, 58, 255}, Wall::Rock, {92, 66, 46, 255}, true, false},
    {"03_flooded", Floor::Flagstones, {84, 98, 112, 255}, Wall::Bricks, {70, 82, 96, 255}, false, false},
    {"04_cave", Floor::Dirt, {70, 66, 70, 255}, Wall::Rock, {54, 50, 56, 255}, false, false},
    {"05_bone", Floor::Flagstones, {176, 166, 140, 255}, Wall::Bricks, {146, 136, 112, 255}, false, false},
    {"06_drowned", Floor::Dirt, {70, 98, 90, 255}, Wall::Rock, {52, 76, 72, 255}, false, false},
    {"07_clay", Floor::Dirt, {150, 84, 56, 255}, Wall::Rock, {118, 62, 42, 255}, false, false},
    {"08_flesh", Floor::Flesh, {176, 92, 96, 255}, Wall::Flesh, {140, 60, 70, 255}, true, false},
    {"09_rot", Floor::Flesh, {104, 112, 70, 255}, Wall::Flesh, {80, 88, 52, 255}, false, false},
    {"10_sinew", Floor::Flesh, {128, 62, 90, 255}, Wall::Flesh, {98, 44, 70, 255}, false, false},
    {"11_veins", Floor::Flesh, {150, 40, 44, 255}, Wall::Flesh, {112, 26, 34, 255}, false, false},
    {"12_blood", Floor::Flesh, {112, 24, 28, 255}, Wall::Flesh, {80, 16, 20, 255}, false, false},
    {"13_marble", Floor::Flagstones, {208, 204, 196, 255}, Wall::Bricks, {170, 166, 160, 255}, false, false},
    {"14_ash", Floor::Flagstones, {54, 48, 48, 255}, Wall::Rock, {38, 32, 34, 255}, false, false},
    {"15_gold", Floor::Diamonds, {214, 196, 140, 255}, Wall::Bricks, {226, 218, 196, 255}, false, false},
    {"16_bricks", Floor::Bricks, {84, 70, 66, 255}, Wall::Bricks, {60, 50, 48, 255}, false, true},
    {"17_ice", Floor::Ice, {176, 210, 228, 255}, Wall::Ice, {130, 170, 200, 255}, true, false},
    {"19_library", Floor::Planks, {134, 96, 60, 255}, Wall::Logs, {96, 66, 40, 255}, false, false},
    {"20_shop", Floor::Planks, {156, 116, 74, 255}, Wall::Logs, {112, 80, 50, 255}, false, false},
    {"21_sand", Floor::Sand, {206, 180, 124, 255}, Wall::Rock, {164, 136, 90, 255}, false, false},
    {"22_barren", Floor::Dirt, {136, 120, 100, 255}, Wall::Rock, {104, 92, 78, 255}, false, false},
    {"23_hollow", Floor::Dirt, {88, 74, 62, 255}, Wall::Rock, {62, 52, 46, 255}, false, false},
    {"24_checker", Floor::Diamonds, {196, 190, 180, 255}, Wall::Bricks, {120, 110, 104, 255}, false, false},
    {"25_carpet", Floor::Carpet, {150, 36, 46, 255}, Wall::Logs, {100, 70, 48, 255}, false, false},
    {"27_frost", Floor::Ice, {150, 184, 214, 255}, Wall::Ice, {104, 140, 180, 255}, false, false},
    {"28_tar", Floor::Tar, {40, 34, 36, 255}, Wall::Rock, {46, 40, 40, 255}, false, false},
    {"29_crawl", Floor::Bricks, {44, 40, 42, 255}, Wall::Bricks, {30, 28, 30, 255}, false, false},
};

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

Rgba Scaled(Rgba colour, float factor)
{
    return Rgba{ToByte(colour.r * factor), ToByte(colour.g * factor), ToByte(colour.b * factor), colour.a};
}

Rgba Mixed(Rgba a, Rgba b, float t)
{
    return Rgba{ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t),
                ToByte(a.a + (b.a - a.a) * t)};
}

// A small hash, so that every tile of a picture gets its own steady variation.
float Hash(int x, int y, int salt)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float y, float scale, int salt)
{
    return stb_perlin_noise3(x / scale, y / scale, static_cast<float>(salt) * 7.31f, 0, 0, 0);
}

// Distance from the nearest edge of the tile, 0 at the edge, 13 at the centre; symmetric, so
// that mirrored pieces meet seamlessly at tile edges.
float EdgeDistance(int x, int y, int period)
{
    const int px = ((x % period) + period) % period;
    const int py = ((y % period) + period) % period;
    const float dx = std::min(px + 0.5f, period - px - 0.5f);
    const float dy = std::min(py + 0.5f, period - py - 0.5f);
    return std::min(dx, dy);
}

// Noise that repeats every tile along the wall (tileUnits noise cells a tile, a power of two)
// and is the same for every block.
float SharedFleshNoise(float along, float depth, float scale, int tileUnits)
{
    return stb_perlin_noise3(along / scale, depth / scale, 0.5f, tileUnits, 0, 0);
}

// 0 at a tile's edge along the wall, rising smoothly to 1 a third of a tile in.
float AlongTileMiddle(float along)
{
    const float within = std::fmod(std::fmod(along, static_cast<float>(kTile)) + kTile, static_cast<float>(kTile));
    const float t = std::clamp(std::min(within, kTile - within) / (kTile / 3.0f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// One floor texel at picture position (x, y); variant shifts the look of a piece group.
Rgba FloorTexel(const Material& material, int x, int y, int variant)
{
    const Rgba base = material.FloorColour;
    const int tx = x / kTile;
    const int ty = y / kTile;
    const float grain = Noise(static_cast<float>(x), static_cast<float>(y), 9.0f, variant) * 0.08f;
    const float speckle = (Hash(x, y, 3) - 0.5f) * 0.06f;
    switch (material.FloorKind)
    {
    case Floor::Flagstones:
    {
        const float edge = EdgeDistance(x, y, kTile);
        const float tone = 0.9f + Hash(tx, ty, variant + 11) * 0.2f;
        if (edge < 1.5f)
            return Scaled(base, 0.55f);
        const float bevel = edge < 3.0f ? 1.08f : 1.0f;
        const float crack = std::fabs(Noise(static_cast<float>(x), static_cast<float>(y), 14.0f, variant + 5)) < 0.02f &&
                                    edge > 4.0f
                                ? 0.75f
                                : 1.0f;
        return Scaled(base, tone * bevel * crack * (1.0f + grain + speckle));
    }
    case Floor::Bricks:
    {
        // Two courses of bricks a tile, joints at the tile's edge and its middle.
        const int course = (y / (kTile / 2)) % 2;
        const int along = (x + course * (kTile / 2)) % kTile;
        const bool mortar = (y % (kTile / 2)) < 1 || along < 1 || along == kTile - 1;
        if (mortar)
            return Scaled(base, 0.6f);
        return Scaled(base, (0.92f + Hash(tx * 2 + course, y / 13, variant) * 0.16f) * (1.0f + grain + speckle));
    }
    case Floor::Dirt:
    {
        const float clods = Noise(static_cast<float>(x), static_cast<float>(y), 22.0f, variant) * 0.16f;
        const bool pebble = Hash(x / 3, y / 3, variant + 40) > 0.985f;
        return Scaled(base, (pebble ? 1.25f : 1.0f) + clods + grain + speckle * 1.5f);
    }
    case Floor::Planks:
    {
        // Boards half a tile wide, running across; the grain streaks along them.
        const bool gap = (y % (kTile / 2)) == 0 || (x % kTile == 0 && ((y / 13) % 2 == 0));
        if (gap)
            return Scaled(base, 0.5f);
        const float streak = Noise(static_cast<float>(x) * 0.15f, static_cast<float>(y) * 2.0f, 4.0f, variant) * 0.12f;
        return Scaled(base, 0.94f + Hash(tx, y / 13, variant) * 0.12f + streak + speckle);
    }
    case Floor::Flesh:
    {
        const float folds = Noise(static_cast<float>(x), static_cast<float>(y), 18.0f, variant);
        const float vein = std::fabs(Noise(static_cast<float>(x), static_cast<float>(y), 30.0f, variant + 9));
        Rgba colour = Scaled(base, 1.0f + folds * 0.18f + speckle);
        if (vein < 0.03f)
            colour = Scaled(base, 0.62f);
        else if (folds > 0.35f)
            colour = Mixed(colour, Rgba{240, 180, 180, 255}, 0.25f);
        return colour;
    }
    case Floor::Ice:
    {
        const float edge = EdgeDistance(x, y, kTile);
        const float crack = std::fabs(Noise(static_cast<float>(x), static_cast<float>(y), 16.0f, variant + 3));
        Rgba colour = Scaled(base, 0.95f + Hash(tx, ty, variant) * 0.1f + grain);
        if (edge < 1.0f || (crack < 0.015f && edge > 3.0f))
            colour = Mixed(colour, Rgba{255, 255, 255, 255}, 0.55f);
        else if (((x + y) % 23) == 0 && edge > 5.0f)
            colour = Mixed(colour, Rgba{255, 255, 255, 255}, 0.3f);
        return colour;
    }
    case Floor::Carpet:
    {
        const float edge = EdgeDistance(x, y, kTile);
        if (edge < 2.0f)
            return Scaled(Rgba{200, 160, 70, 255}, 0.9f + speckle);
        const float cx = std::fabs((x % kTile) + 0.5f - kTile / 2.0f);
        const float cy = std::fabs((y % kTile) + 0.5f - kTile / 2.0f);
        if (std::fabs(cx + cy - 7.0f) < 1.0f)
            return Rgba{190, 150, 64, 255};
        return Scaled(base, 1.0f + speckle + grain * 0.5f);
    }
    case Floor::Sand:
    {
        const float ripple = std::sin((static_cast<float>(y) + Noise(static_cast<float>(x), 0.0f, 20.0f, variant) * 12.0f) *
                                      0.6f);
        return Scaled(base, 1.0f + ripple * 0.05f + grain + speckle);
    }
    case Floor::Diamonds:
    {
        const float cx = std::fabs((x % kTile) + 0.5f - kTile / 2.0f);
        const float cy = std::fabs((y % kTile) + 0.5f - kTile / 2.0f);
        const float d = cx + cy;
        if (EdgeDistance(x, y, kTile) < 1.0f)
            return Scaled(base, 0.7f);
        return Scaled(d < 9.0f ? Scaled(base, 0.72f) : base, 1.0f + grain * 0.5f + speckle);
    }
    case Floor::Tar:
    {
        const float gloss = Noise(static_cast<float>(x), static_cast<float>(y), 12.0f, variant);
        return Rgba{ToByte(base.r * (1.0f + gloss * 0.4f)), ToByte(base.g * (1.0f + gloss * 0.4f)),
                    ToByte(base.b * (1.0f + gloss * 0.5f)), 230};
    }
    case Floor::Static:
        return Scaled(base, 0.7f + Hash(x, y, variant) * 0.6f);
    }
    return base;
}

// One wall texel: along runs with the wall, depth from 0 at its outer edge to 52 at the floor.
Rgba WallTexel(const Material& material, float along, float depth, int variant)
{
    // One tone for every block: the walls are laid a tile column at a time from random blocks,
    // and a lighter block would show as a pale band.
    const Rgba base = material.WallColour;
    const int a = static_cast<int>(std::floor(along));
    const int d = static_cast<int>(std::floor(depth));
    const float speckle = (Hash(a, d, variant + 70) - 0.5f) * 0.08f;
    // A lit ledge along the floor and a shadow below it give the wall its height.
    float light = 0.75f + 0.35f * (depth / kBand);
    if (depth > kBand - 4)
        light = 1.25f;
    if (depth > kBand - 1.5f)
        light = 0.45f;
    Rgba colour = base;
    switch (material.WallKind)
    {
    case Wall::Bricks:
    {
        const int course = (d / 13) % 2;
        const int joint = ((a + course * 13) % kTile + kTile) % kTile;
        const bool mortar = d % 13 == 0 || joint == 0;
        colour = mortar ? Scaled(base, 0.55f) : Scaled(base, 0.9f + Hash((a + course * 13) / kTile, d / 13, variant) * 0.2f);
        break;
    }
    case Wall::Rock:
    {
        const float lumps = Noise(along, depth, 11.0f, variant + 20);
        const float seams = std::fabs(Noise(along, depth, 17.0f, variant + 21));
        colour = Scaled(base, 1.0f + lumps * 0.3f);
        if (seams < 0.04f)
            colour = Scaled(base, 0.55f);
        break;
    }
    case Wall::Logs:
    {
        // Logs lie along the wall, four deep.
        const float within = std::fmod(depth, 13.0f);
        const float round = std::sin(within / 13.0f * 3.14159f);
        colour = Scaled(base, 0.65f + round * 0.45f + Noise(along * 0.2f, depth * 3.0f, 3.0f, variant) * 0.08f);
        break;
    }
    case Wall::Flesh:
    {
        // The room's walls are laid one tile column at a time, each from a random block and
        // column, some mirrored: towards a tile's edges the folds fade into ones that repeat
        // every tile and are the same in every block, so any two columns meet without a join.
        const float shared = SharedFleshNoise(along, depth, 13.0f, 2);
        const float sharedVein = SharedFleshNoise(along, depth, 26.0f, 1);
        const float own = AlongTileMiddle(along);
        const float folds = shared + (Noise(along, depth, 10.0f, variant + 30) - shared) * own;
        const float vein = std::fabs(sharedVein + (Noise(along, depth, 20.0f, variant + 31) - sharedVein) * own);
        // The blocks' tints differ too, so they also fade out towards the edges.
        const Rgba tinted = Scaled(material.WallColour, 1.0f + (variant % 3) * 0.05f * own);
        colour = Scaled(tinted, 1.0f + folds * 0.3f);
        if (vein < 0.04f)
            colour = Rgba{ToByte(tinted.r * 1.3f), ToByte(tinted.g * 0.6f), ToByte(tinted.b * 0.7f), 255};
        break;
    }
    case Wall::Ice:
    {
        const int block = (a / kTile + d / 26) % 2;
        colour = Scaled(base, 0.95f + block * 0.1f + Noise(along, depth, 8.0f, variant) * 0.1f);
        if (((a + d) % 17) == 0)
            colour = Mixed(colour, Rgba{240, 250, 255, 255}, 0.5f);
        break;
    }
    }
    return Scaled(colour, light + speckle);
}

void PaintBlock(Canvas& canvas, const Material& material, int block)
{
    const int left = kBlockWidth * (block % 2);
    const int top = kBlockHeight * (block / 2);
    // Variants of a wall set differ by a few stains; the three blocks of a floor group
    // share its look.
    const int wallVariant = block;
    const int floorVariant = block / 3;
    for (int y = 0; y < kBlockHeight; ++y)
    {
        for (int x = 0; x < kBlockWidth; ++x)
        {
            Rgba colour;
            if (x >= kBand && y >= kBand)
                colour = FloorTexel(material, left + x, top + y, floorVariant);
            else if (y < kBand && x >= kBand)
                colour = WallTexel(material, static_cast<float>(x), static_cast<float>(y), wallVariant);
            else if (x < kBand && y >= kBand)
                colour = WallTexel(material, static_cast<float>(y), static_cast<float>(x), wallVariant);
            else
                colour = WallTexel(material, static_cast<float>(x + y), static_cast<float>(std::min(x, y)), wallVariant);
            canvas.Blend(left + x, top + y, colour);
        }
    }
}

// The L inner corner of each wall set: the wall turning round the floor's inner corner.
void PaintInnerCorners(Canvas& canvas, const Material& material)
{
    for (int set = 0; set < 3; ++set)
    {
        const int top = set * kBand;
        for (int y = 0; y < kBand; ++y)
            for (int x = 0; x < kBand; ++x)
                canvas.Blend(18 * kTile + x, top + y,
                             WallTexel(material, static_cast<float>(x + y), static_cast<float>(std::max(x, y)), set));
    }
}

Canvas MainPicture(const Material& material)
{
    Canvas canvas(kMainWidth, kMainHeight);
    for (int block = 0; block < 6; ++block)
        PaintBlock(canvas, material, block);
    PaintInnerCorners(canvas, material);
    if (material.FixedPieces)
    {
        for (int y = 12 * kTile; y < kMainHeight; ++y)
            for (int x = 2 * kTile; x < 18 * kTile; ++x)
                canvas.Blend(x, y, FloorTexel(material, x, y, 1));
    }
    return canvas;
}

Canvas FloorPicture(const Material& material, int tilesWide, int tilesHigh)
{
    Canvas canvas(tilesWide * kTile, tilesHigh * kTile);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.Blend(x, y, FloorTexel(material, x, y, (x / (13 * kTile) + y / (7 * kTile)) % 2));
    return canvas;
}

// Water that repeats in both directions: 64 pixels square, waves along its rows.
Canvas WaterPicture(Rgba deep, Rgba light)
{
    constexpr int kSide = 64;
    Canvas canvas(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const float n = stb_perlin_noise3(x / 16.0f, y / 16.0f, 0.5f, 4, 4, 0);
            const float wave = std::sin((static_cast<float>(y) + n * 10.0f) * 6.2831853f / 16.0f);
            canvas.Blend(x, y, Mixed(deep, light, std::clamp(0.3f + wave * 0.25f + n * 0.3f, 0.0f, 1.0f)));
        }
    }
    return canvas;
}

// Shading darkens the floor towards the walls, lit from above; transparent elsewhere.
struct ShadingShape
{
    const char* Path;
    int TilesWide;
    int TilesHigh;
    // Floor rectangles in tiles of the surface (two for an L).
    int Rects[2][4];
};

constexpr ShadingShape kShadings[] = {
    {"gfx/backdrop/shading.png", 17, 11, {{2, 2, 15, 9}, {2, 2, 15, 9}}},
    {"gfx/backdrop/shading_ih.png", 17, 11, {{2, 4, 15, 7}, {2, 4, 15, 7}}},
    {"gfx/backdrop/shading_iv.png", 17, 11, {{6, 2, 11, 9}, {6, 2, 11, 9}}},
    {"gfx/backdrop/shading_1x2.png", 17, 18, {{2, 2, 15, 16}, {2, 2, 15, 16}}},
    {"gfx/backdrop/shading_iiv.png", 17, 18, {{6, 2, 11, 16}, {6, 2, 11, 16}}},
    {"gfx/backdrop/shading_2x1.png", 30, 11, {{2, 2, 28, 9}, {2, 2, 28, 9}}},
    {"gfx/backdrop/shading_iih.png", 30, 11, {{2, 4, 28, 7}, {2, 4, 28, 7}}},
    {"gfx/backdrop/shading_2x2.png", 30, 18, {{2, 2, 28, 16}, {2, 2, 28, 16}}},
    {"gfx/backdrop/shading_ltl.png", 30, 18, {{15, 2, 28, 9}, {2, 9, 28, 16}}},
    {"gfx/backdrop/shading_ltr.png", 30, 18, {{2, 2, 15, 9}, {2, 9, 28, 16}}},
    {"gfx/backdrop/shading_lbl.png", 30, 18, {{2, 2, 28, 9}, {15, 9, 28, 16}}},
    {"gfx/backdrop/shading_lbr.png", 30, 18, {{2, 2, 28, 9}, {2, 9, 15, 16}}},
    {"gfx/backdrop/shading_membrane.png", 17, 11, {{2, 2, 15, 9}, {2, 2, 15, 9}}},
    {"gfx/backdrop/shading_1x2_membrane.png", 17, 18, {{2, 2, 15, 16}, {2, 2, 15, 16}}},
    {"gfx/backdrop/shading_2x1_membrane.png", 30, 11, {{2, 2, 28, 9}, {2, 2, 28, 9}}},
    {"gfx/backdrop/shading_2x2_membrane.png", 30, 18, {{2, 2, 28, 16}, {2, 2, 28, 16}}},
};

bool InRect(const int* rect, int x, int y)
{
    return x >= rect[0] * kTile && y >= rect[1] * kTile && x < rect[2] * kTile && y < rect[3] * kTile;
}

Canvas ShadingPicture(const ShadingShape& shape, bool reddish)
{
    Canvas canvas(shape.TilesWide * kTile, shape.TilesHigh * kTile);
    constexpr int kReach = 40;
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            auto onFloor = [&](int px, int py) { return InRect(shape.Rects[0], px, py) || InRect(shape.Rects[1], px, py); };
            if (!onFloor(x, y))
                continue;
            // Distance to the wall, searched along the four directions (walls are straight).
            int distance = kReach;
            for (int step = 1; step < kReach && distance == kReach; ++step)
            {
                if (!onFloor(x - step, y) || !onFloor(x, y - step))
                    distance = step;
                else if (!onFloor(x + step, y) || !onFloor(x, y + step))
                    distance = step + 6;
            }
            const float t = 1.0f - static_cast<float>(std::min(distance, kReach)) / kReach;
            const uint8_t alpha = ToByte(t * t * 150.0f);
            canvas.Blend(x, y, reddish ? Rgba{60, 0, 0, alpha} : Rgba{0, 0, 0, alpha});
        }
    }
    return canvas;
}

// Moving light laid over the walls of wet rooms: a bright net, repeating in both directions.
Canvas CausticsPicture()
{
    constexpr int kSide = 128;
    Canvas canvas(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            // Wrapping every 8 noise cells makes the picture repeat at its edges.
            const float wrapped = std::fabs(stb_perlin_noise3(x * 8.0f / kSide, y * 8.0f / kSide, 1.7f, 8, 8, 0));
            const float line = std::clamp(1.0f - wrapped * 9.0f, 0.0f, 1.0f);
            canvas.Blend(x, y, Rgba{220, 240, 255, ToByte(line * 200.0f)});
        }
    }
    return canvas;
}

// A key cap with an arrow, for the controls picture.
void KeyCap(Canvas& canvas, int x, int y, int direction, Rgba ink)
{
    canvas.FillRect(x, y, 22, 22, Rgba{0, 0, 0, 90});
    canvas.FillRect(x + 2, y + 2, 18, 18, WithAlpha(ink, 60));
    const float cx = x + 11.0f;
    const float cy = y + 11.0f;
    const float dx[4] = {-1, 0, 1, 0};
    const float dy[4] = {0, -1, 0, 1};
    const float px = -dy[direction];
    const float py = dx[direction];
    canvas.FillPolygon({{cx + dx[direction] * 6, cy + dy[direction] * 6},
                        {cx - dx[direction] * 4 + px * 5, cy - dy[direction] * 4 + py * 5},
                        {cx - dx[direction] * 4 - px * 5, cy - dy[direction] * 4 - py * 5}},
                       ink, false);
}

// Two key crosses drawn on the start room's floor: moving on the left, shooting on the right
// (a tear drop beside it).
Canvas ControlsPicture(Rgba ink)
{
    Canvas canvas(220, 80);
    for (int side = 0; side < 2; ++side)
    {
        const int left = side == 0 ? 10 : 130;
        KeyCap(canvas, left + 24, 8, 1, ink);
        KeyCap(canvas, left, 32, 0, ink);
        KeyCap(canvas, left + 24, 32, 3, ink);
        KeyCap(canvas, left + 48, 32, 2, ink);
    }
    canvas.FillEllipse(108, 44, 7, 8, WithAlpha(ink, 170));
    canvas.FillPolygon({{108, 28}, {102, 40}, {114, 40}}, WithAlpha(ink, 170), false);
    // Little feet under the moving keys.
    canvas.FillEllipse(40, 66, 5, 3, WithAlpha(ink, 150));
    canvas.FillEllipse(54, 70, 5, 3, WithAlpha(ink, 150));
    return canvas;
}

} // namespace

std::vector<GeneratedPicture> BackdropPictures()
{
    std::vector<GeneratedPicture> pictures;
    for (const Material& material : kMaterials)
    {
        const std::string stem = std::string("gfx/backdrop/") + material.Name;
        pictures.push_back({stem + ".png", [&material] { return MainPicture(material); }});
        if (material.ShapeFloors)
        {
            pictures.push_back({stem + "_lfloor.png", [&material] { return FloorPicture(material, 39, 14); }});
            pictures.push_back({stem + "_nfloor.png", [&material] { return FloorPicture(material, 13, 13); }});
        }
    }
    pictures.push_back({"gfx/backdrop/water_clear.png", [] { return WaterPicture({40, 70, 120, 255}, {120, 170, 220, 255}); }});
    pictures.push_back({"gfx/backdrop/water_dark.png", [] { return WaterPicture({20, 30, 50, 255}, {70, 90, 120, 255}); }});
    pictures.push_back({"gfx/backdrop/water_green.png", [] { return WaterPicture({30, 70, 50, 255}, {100, 150, 90, 255}); }});
    pictures.push_back({"gfx/backdrop/water_blood.png", [] { return WaterPicture({110, 10, 16, 255}, {200, 60, 60, 255}); }});
    for (const ShadingShape& shape : kShadings)
    {
        const bool reddish = std::string(shape.Path).find("membrane") != std::string::npos;
        pictures.push_back({shape.Path, [&shape, reddish] { return ShadingPicture(shape, reddish); }});
    }
    pictures.push_back({"gfx/backdrop/caustics.png", CausticsPicture});
    pictures.push_back({"gfx/backdrop/controls.png", [] { return ControlsPicture({236, 230, 220, 255}); }});
    pictures.push_back({"gfx/backdrop/controls_player16.png", [] { return ControlsPicture({150, 150, 160, 255}); }});
    return pictures;
}
