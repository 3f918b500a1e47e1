/*
 * Draws the rocks of every stage look, with their large, marked and broken variants, and registers
 * one sheet per stone colour. DrawStone makes the same series of drawings with the same seeds each
 * time, so only colours differ between sheets. The cells of the first sheet are kept and turned
 * into the named animations of one actor. Large boulders are drawn whole and then cut into grid
 * cells.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCell = 32;
constexpr int kNormalFrames = 3;
constexpr int kRubbleFrames = 3;

// One stage's stone: the sheet it goes to and the colour of its rock.
struct Stone
{
    const char* sheet;
    Rgba rock;
};

// The rock file's own sheet first, then one per stage look, in the same layout.
const Stone kStones[] = {
    {"gfx/grid/rocks_flagstone.png", {136, 124, 112, 255}},
    {"gfx/grid/rocks_earth.png", {112, 92, 72, 255}},
    {"gfx/grid/rocks_cinder.png", {150, 96, 72, 255}},
    {"gfx/grid/rocks_grotto.png", {168, 144, 104, 255}},
    {"gfx/grid/rocks_bone.png", {120, 124, 136, 255}},
    {"gfx/grid/rocks_drowned.png", {96, 128, 140, 255}},
    {"gfx/grid/rocks_shale.png", {92, 90, 96, 255}},
    {"gfx/grid/rocks_flesh.png", {196, 108, 112, 255}},
    {"gfx/grid/rocks_scar.png", {150, 60, 56, 255}},
    {"gfx/grid/rocks_paleflesh.png", {140, 176, 210, 255}},
    {"gfx/grid/rocks_ash.png", {70, 52, 56, 255}},
    {"gfx/grid/rocks_marble.png", {222, 218, 206, 255}},
    {"gfx/grid/rocks_secretroom.png", {176, 160, 110, 255}},
    // The rubble a floor trapdoor throws up on the dark caves and on the brick floors.
    {"gfx/grid/rocks_backdrop04.png", {96, 92, 98, 255}},
    {"gfx/grid/rocks_backdrop14.png", {150, 84, 64, 255}},
};

// Walks once round an ellipse in 11 equal steps and pulls each corner inwards by up to 15 percent.
// No corner lies outside rx and ry, so the caller's radii set the margin left for the ink outline.
std::vector<Point> BoulderOutline(Scatter& scatter, float cx, float cy, float rx, float ry)
{
    std::vector<Point> outline;
    constexpr int corners = 11;
    for (int i = 0; i < corners; ++i)
    {
        const float angle = i * 2 * std::numbers::pi_v<float> / corners;
        const float wobble = scatter.Next(0.85f, 1.0f);
        outline.push_back({cx + std::cos(angle) * rx * wobble, cy + std::sin(angle) * ry * wobble});
    }
    return outline;
}

// An irregular boulder of w by h pixels, with flecks and a crack.
Canvas Boulder(int w, int h, Rgba stone, uint32_t seed)
{
    Canvas canvas(w, h);
    Scatter scatter(seed);
    // For a 32 by 32 canvas the centre is (16, 16.96) and the radii are 14.4 and 13.44, so the
    // shape stays between about 1.6 and 30.4 across and above row 30.4.
    canvas.FillPolygon(BoulderOutline(scatter, w * 0.5f, h * 0.53f, w * 0.45f, h * 0.42f), stone, true);
    // The number of flecks grows with the area, rounded down: 7 for a single cell, 14 for a double
    // one and 29 for two by two.
    for (int i = 0; i < w * h / 140; ++i)
        canvas.FillEllipse(scatter.Next(w * 0.25f, w * 0.75f), scatter.Next(h * 0.3f, h * 0.75f), 0.8f, 0.8f,
                           Shade(stone, 0.7f));
    // The crack takes its numbers after the outline and the flecks, so changing either of those
    // also moves the crack for the same seed.
    const Point crack{scatter.Next(w * 0.35f, w * 0.6f), scatter.Next(h * 0.25f, h * 0.4f)};
    canvas.DrawLine(crack, {crack.x + scatter.Next(-4, 4), crack.y + h * 0.2f}, Shade(stone, 0.5f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The 32-pixel cell at (x, y) of a larger drawing.
Canvas Piece(const Canvas& whole, int x, int y)
{
    Canvas piece(kCell, kCell);
    for (int py = 0; py < kCell; ++py)
    {
        // The drawing was outlined before it was cut and the piece gets no outline of its own,
        // which leaves the joins between neighbouring cells unmarked. The caller must keep x + 31
        // and y + 31 inside the larger drawing.
        for (int px = 0; px < kCell; ++px)
            piece.Blend(px, py, whole.Get(x + px, y + py));
    }
    return piece;
}

// The unbreakable block: a bevelled slab of dark metal.
Canvas Block()
{
    Canvas canvas(kCell, kCell);
    const Rgba metal{64, 66, 76, 255};
    canvas.FillRect(3, 5, 26, 24, metal);
    canvas.FillRect(3, 5, 26, 3, Shade(metal, 1.5f));
    // Drawn after the light top edge, so the corner where they meet takes the shadow colour.
    canvas.FillRect(26, 5, 3, 24, Shade(metal, 0.6f));
    canvas.FillEllipse(8, 12, 1.2f, 1.2f, Shade(metal, 1.8f));
    canvas.FillEllipse(23, 23, 1.2f, 1.2f, Shade(metal, 1.8f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A boulder with a mark: tinted rocks glow blue, bomb rocks carry a red fuse band.
Canvas MarkedBoulder(Rgba stone, Rgba mark, uint32_t seed, bool fuse)
{
    Canvas canvas = Boulder(kCell, kCell, stone, seed);
    // The fuse variant uses fixed colours and ignores mark, which is why DrawStone can pass an
    // empty colour for it. Both marks sit at fixed positions meant for a single cell.
    if (fuse)
    {
        canvas.FillShadedEllipse(16, 18, 6, 6, Rgba{200, 40, 36, 255});
        canvas.DrawLine({19, 13}, {23, 6}, Rgba{80, 60, 40, 255});
        canvas.FillEllipse(23, 6, 1.5f, 1.5f, Rgba{255, 220, 90, 255});
    }
    else
    {
        canvas.FillPolygon({{9, 14}, {22, 11}, {23, 15}, {10, 18}}, mark, false);
    }
    return canvas;
}

// A stage's other rock: a lidded urn.
Canvas Urn(Rgba stone)
{
    Canvas canvas(kCell, kCell);
    const Rgba clay = Shade(stone, 1.15f);
    canvas.FillShadedEllipse(16, 19, 9, 9, clay);
    canvas.FillRect(11, 7, 10, 5, Shade(clay, 0.85f));
    // The lid is wider than the neck, 14 pixels against 10, and is drawn later so that it overlaps
    // the neck's top row.
    canvas.FillRect(9, 6, 14, 2, Shade(clay, 0.7f));
    canvas.DrawLine({9, 19}, {23, 19}, Shade(clay, 0.6f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The rare rock with a golden vein; cracked once hit.
Canvas SpecialBoulder(Rgba stone, bool cracked)
{
    // The fixed seed gives the whole and the cracked rock the same outline, so a hit changes
    // nothing but the added cracks.
    Canvas canvas = Boulder(kCell, kCell, stone, 977);
    const Rgba gold{240, 200, 70, 255};
    canvas.DrawLine({8, 20}, {16, 12}, gold);
    canvas.DrawLine({16, 12}, {24, 17}, gold);
    canvas.FillEllipse(16, 12, 1.5f, 1.5f, Rgba{255, 250, 200, 255});
    if (cracked)
    {
        canvas.DrawLine({12, 6}, {17, 16}, Palette::kInk);
        canvas.DrawLine({17, 16}, {14, 27}, Palette::kInk);
    }
    return canvas;
}

// A few pebbles; shards for the urn.
Canvas Rubble(Rgba stone, uint32_t seed, bool shards)
{
    Canvas canvas(kCell, kCell);
    Scatter scatter(seed);
    for (int i = 0; i < 5; ++i)
    {
        // A shard uses up two random numbers and a pebble four, as pebbles also vary in size. The
        // two kinds would therefore be laid out differently even with equal seeds.
        const float x = scatter.Next(8, 24), y = scatter.Next(12, 24);
        if (shards)
            canvas.FillPolygon({{x - 2, y}, {x + 2, y - 2}, {x + 1, y + 2}}, Shade(stone, 1.1f), true);
        else
            canvas.FillShadedEllipse(x, y, scatter.Next(1.5f, 3.0f), scatter.Next(1.0f, 2.0f), Shade(stone, 0.9f));
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Frame Tile(const Cell& cell)
{
    return Show(cell, kCell * 0.5f, kCell * 0.5f + 4, 1);
}

AnimationSpec Frames(const std::string& name, const std::vector<Cell>& cells)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Tile(cell));
    // Each tile has a delay of 1, so the length equals the number of cells: 8 for the big rocks, 1
    // for a single look.
    AnimationSpec animation{name, false, {At(0, 0, static_cast<int>(cells.size()))}};
    animation.layers = {LayerTrack{0, frames}};
    return animation;
}

// Every look of one stone in one sheet; the cells land in the same place on every sheet.
struct RockCells
{
    std::vector<Cell> normal, big, rubble, rubbleAlt;
    Cell block, tinted, bomb, alt, special, specialCracked;
};

// The order of the Add calls is the sheet layout, so it must not depend on the stone. A new
// drawing belongs at the end if existing cells are to keep their places.
RockCells DrawStone(Sheet& sheet, Rgba stone)
{
    RockCells cells;
    for (int i = 0; i < kNormalFrames; ++i)
        cells.normal.push_back(sheet.Add(Boulder(kCell, kCell, stone, 101 + 37 * i)));
    const Canvas wide = Boulder(2 * kCell, kCell, stone, 211);
    const Canvas tall = Boulder(kCell, 2 * kCell, stone, 223);
    const Canvas large = Boulder(2 * kCell, 2 * kCell, stone, 227);
    // Frames 0 and 1 are the wide rock from left to right, 2 and 3 the tall one from top to
    // bottom, and 4 to 7 the large one row by row. A braced list is evaluated from left to right,
    // so the cells are also added in this order.
    cells.big = {sheet.Add(Piece(wide, 0, 0)),        sheet.Add(Piece(wide, kCell, 0)),
                 sheet.Add(Piece(tall, 0, 0)),        sheet.Add(Piece(tall, 0, kCell)),
                 sheet.Add(Piece(large, 0, 0)),       sheet.Add(Piece(large, kCell, 0)),
                 sheet.Add(Piece(large, 0, kCell)),   sheet.Add(Piece(large, kCell, kCell))};
    // The block takes no stone colour and looks the same on every sheet.
    cells.block = sheet.Add(Block());
    cells.tinted = sheet.Add(MarkedBoulder(stone, Rgba{110, 190, 255, 255}, 307, false));
    cells.bomb = sheet.Add(MarkedBoulder(stone, Rgba{}, 311, true));
    cells.alt = sheet.Add(Urn(stone));
    cells.special = sheet.Add(SpecialBoulder(stone, false));
    cells.specialCracked = sheet.Add(SpecialBoulder(stone, true));
    for (int i = 0; i < kRubbleFrames; ++i)
    {
        cells.rubble.push_back(sheet.Add(Rubble(stone, 401 + i, false)));
        cells.rubbleAlt.push_back(sheet.Add(Rubble(stone, 411 + i, true)));
    }
    return cells;
}

} // namespace

void AddGridRocks(ContentSet& content)
{
    RockCells cells;
    const Sheet* own = nullptr;
    for (const Stone& stone : kStones)
    {
        // DrawStone adds 3 normal, 8 big, 6 single and 6 rubble cells, 23 in all, within an area
        // of 32.
        Sheet& sheet = content.AddSheet(stone.sheet, 256, 128);
        const RockCells drawn = DrawStone(sheet, stone.rock);
        // Later stones are drawn only for their sheets; the actor is built from the first one's
        // cells alone.
        if (own == nullptr)
        {
            own = &sheet;
            cells = drawn;
        }
    }
    ActorSpec actor;
    actor.path = "gfx/grid/grid_rock.anm2";
    actor.sheets = {own};
    actor.layers = {{"rock", 0}};
    actor.defaultAnimation = "normal";
    actor.animations = {Frames("normal", cells.normal),       Frames("big", cells.big),
                        Frames("black", {cells.block}),       Frames("tinted", {cells.tinted}),
                        Frames("bombrock", {cells.bomb}),     Frames("alt", {cells.alt}),
                        Frames("superspecial", {cells.special}), Frames("ss_broken", {cells.specialCracked}),
                        Frames("rubble", cells.rubble),       Frames("rubble_alt", cells.rubbleAlt)};
    content.AddActor(std::move(actor));
}
