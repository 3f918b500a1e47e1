/*
 * Draws the floor-hole tiles for dry and liquid pits, plus the bridges that cross them, and
 * registers them as sheets in a ContentSet. Each look goes through PitTile once per neighbour
 * mask, and the cells are added to that look's sheet in frame order. Only the first sheet of the
 * dry group and of the water group is tied to an actor; the others repeat the same drawing order,
 * so one set of cells describes the whole group. Bridges are single-cell sheets without an actor.
 */
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCell = 32;
constexpr int kFrames = 33;
constexpr int kHighlightFrames = 4;

// A set bit means that the neighbour on that side is a pit too. The four straight sides add up to
// 0..15, so pits above and to the left give 2 + 1 = 3, which is also the frame number.
enum Side : unsigned
{
    kLeft = 1,
    kUp = 2,
    kRight = 4,
    kDown = 8,
    kUpLeft = 16,
    kUpRight = 32,
    kDownLeft = 64,
    kDownRight = 128,
    // The four corner bits together, 16 + 32 + 64 + 128. Clearing one with & ~ turns that corner
    // into floor.
    kDiagonals = 240,
};

// The pits around each of the 33 frames: the frame number is the side mask up to 15 (with
// every diagonal a pit), then the frames whose corner cells are missing. Frame 16 is the
// lone pit's second look.
constexpr unsigned kFrameNeighbours[kFrames] = {
    kDiagonals, 1 | kDiagonals, 2 | kDiagonals, 3 | kDiagonals, 4 | kDiagonals, 5 | kDiagonals,
    6 | kDiagonals, 7 | kDiagonals, 8 | kDiagonals, 9 | kDiagonals, 10 | kDiagonals, 11 | kDiagonals,
    12 | kDiagonals, 13 | kDiagonals, 14 | kDiagonals, 15 | kDiagonals, kDiagonals,
    3 | (kDiagonals & ~kUpLeft), 6 | (kDiagonals & ~kUpRight), 9 | (kDiagonals & ~kDownLeft),
    12 | (kDiagonals & ~kDownRight), 15 | (kDiagonals & ~kUpLeft), 15 | (kDiagonals & ~kUpRight),
    15 | kDownLeft | kDownRight, 15 | kUpLeft | kUpRight, 14 | (kDiagonals & ~kUpRight),
    11 | (kDiagonals & ~kUpLeft), 7 | (kDiagonals & ~kUpRight), 7 | (kDiagonals & ~kUpLeft),
    7 | kDownLeft | kDownRight, 13 | (kDiagonals & ~kDownRight), 13 | (kDiagonals & ~kDownLeft),
    13 | kUpLeft | kUpRight,
};

// One look of pits: the sheet, the depth's colour and the rim's.
struct PitLook
{
    const char* sheet;
    Rgba depth;
    // Used as it is for the lips and corner nubs and darkened for the inner wall, so one colour
    // sets all the edges of the hole.
    Rgba rim;
};

// Order matters for the first row only: AddDryPits gives the actor the sheet and cells of
// whichever look comes first.
const PitLook kDryLooks[] = {
    {"gfx/grid/grid_pit.png", {14, 10, 12, 255}, {112, 84, 60, 255}},
    {"gfx/grid/grid_pit_bone.png", {10, 12, 18, 255}, {104, 108, 120, 255}},
    {"gfx/grid/grid_pit_shale.png", {8, 8, 10, 255}, {84, 82, 88, 255}},
    {"gfx/grid/grid_pit_dust.png", {12, 8, 10, 255}, {100, 88, 80, 255}},
    {"gfx/grid/grid_pit_rot.png", {6, 10, 6, 255}, {70, 84, 62, 255}},
    {"gfx/grid/grid_pit_flesh.png", {40, 6, 10, 255}, {176, 90, 96, 255}},
    {"gfx/grid/grid_pit_marble.png", {20, 20, 30, 255}, {210, 206, 196, 255}},
    {"gfx/grid/grid_pit_darkroom.png", {2, 2, 2, 255}, {50, 40, 40, 255}},
    {"gfx/grid/grid_pit_abyss.png", {30, 4, 4, 255}, {90, 30, 30, 255}},
};

const PitLook kWaterLooks[] = {
    {"gfx/grid/grid_pit_water.png", {40, 80, 120, 255}, {112, 84, 60, 255}},
    {"gfx/grid/grid_pit_water_bone.png", {50, 80, 110, 255}, {104, 108, 120, 255}},
    {"gfx/grid/grid_pit_water_drowned.png", {30, 90, 120, 255}, {96, 128, 140, 255}},
    {"gfx/grid/grid_pit_water_rot.png", {40, 70, 40, 255}, {70, 84, 62, 255}},
    {"gfx/grid/grid_pit_acid_flesh.png", {110, 170, 40, 255}, {176, 90, 96, 255}},
    {"gfx/grid/grid_pit_blood_flesh.png", {150, 16, 20, 255}, {176, 90, 96, 255}},
    {"gfx/grid/grid_pit_blood_scar.png", {110, 10, 14, 255}, {150, 60, 56, 255}},
};

struct BridgeLook
{
    const char* path;
    Rgba wood;
};

const BridgeLook kBridges[] = {
    {"gfx/grid/grid_bridge.png", {150, 100, 60, 255}},
    {"gfx/grid/grid_bridge_bone.png", {120, 110, 100, 255}},
    {"gfx/grid/grid_bridge_shale.png", {96, 90, 86, 255}},
    {"gfx/grid/grid_bridge_dust.png", {110, 96, 84, 255}},
    {"gfx/grid/grid_bridge_rot.png", {90, 96, 70, 255}},
    {"gfx/grid/grid_bridge_flesh.png", {190, 110, 110, 255}},
    {"gfx/grid/grid_bridge_marble.png", {220, 214, 200, 255}},
    {"gfx/grid/grid_bridge_drowned.png", {110, 120, 120, 255}},
    {"gfx/grid/grid_bridge_scar.png", {150, 70, 60, 255}},
};

// The hole seen from above: the far (upper) side shows its inner wall, the other sides a
// thin lip of floor; a missing corner cell leaves a nub of floor in the corner.
Canvas PitTile(unsigned neighbours, const PitLook& look, bool second)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(0, 0, kCell, kCell, look.depth);
    // The mark spans about rows 15 to 21, clear of the wall, which ends at row 10, and of the
    // lower lip, which starts at row 29.
    if (second)
        canvas.FillEllipse(16, 18, 5, 3, Shade(look.depth, 1.8f));
    const Rgba wall = Shade(look.rim, 0.6f);
    // Three stacked bands make the far side look deep: rim on rows 0 to 2, wall on 3 to 8 and a
    // darker foot on 9 and 10.
    if ((neighbours & kUp) == 0)
    {
        canvas.FillRect(0, 0, kCell, 3, look.rim);
        canvas.FillRect(0, 3, kCell, 6, wall);
        canvas.FillRect(0, 9, kCell, 2, Shade(wall, 0.6f));
    }
    // The side lips run the full height and are drawn after the wall, so they cover its outer
    // three columns.
    if ((neighbours & kLeft) == 0)
        canvas.FillRect(0, 0, 3, kCell, look.rim);
    if ((neighbours & kRight) == 0)
        canvas.FillRect(kCell - 3, 0, 3, kCell, look.rim);
    if ((neighbours & kDown) == 0)
        canvas.FillRect(0, kCell - 3, kCell, 3, look.rim);
    const bool up = (neighbours & kUp) != 0, down = (neighbours & kDown) != 0;
    const bool left = (neighbours & kLeft) != 0, right = (neighbours & kRight) != 0;
    // A nub is needed only where both adjoining sides are open, since a closed side already has an
    // edge running through that corner. Frame 17 has the mask 3 + 224 = 227: up and left are pits
    // but up-left is not, so a 4 by 4 nub goes at (0, 0), while the right and lower sides get
    // lips.
    if (up && left && (neighbours & kUpLeft) == 0)
        canvas.FillRect(0, 0, 4, 4, look.rim);
    if (up && right && (neighbours & kUpRight) == 0)
        canvas.FillRect(kCell - 4, 0, 4, 4, look.rim);
    if (down && left && (neighbours & kDownLeft) == 0)
        canvas.FillRect(0, kCell - 4, 4, 4, look.rim);
    if (down && right && (neighbours & kDownRight) == 0)
        canvas.FillRect(kCell - 4, kCell - 4, 4, 4, look.rim);
    return canvas;
}

// Glints moving over water.
Canvas Highlight(int step)
{
    Canvas canvas(kCell, kCell);
    const Rgba glint{255, 255, 255, 110};
    // The two glints drift in opposite directions: over steps 0 to 3 the upper one starts at x =
    // 6, 9, 12, 15 and the lower one at 20, 18, 16, 14. Both stay inside the cell for that range.
    canvas.FillRect(6 + step * 3, 14, 5, 1, glint);
    canvas.FillRect(20 - step * 2, 22, 4, 1, glint);
    return canvas;
}

// Planks across the hole with two ropes.
Canvas Bridge(Rgba wood)
{
    Canvas canvas(kCell, kCell);
    // Planks are 4 wide on a pitch of 5, starting at x = 3, 8, 13, 18 and 23, which leaves a
    // one-pixel gap between them. The ropes come afterwards so that they lie on top.
    for (int plank = 0; plank < 5; ++plank)
        canvas.FillRect(3 + plank * 5, 4, 4, 24, plank % 2 == 0 ? wood : Shade(wood, 0.85f));
    canvas.FillRect(2, 6, 28, 1, Shade(wood, 0.5f));
    canvas.FillRect(2, 25, 28, 1, Shade(wood, 0.5f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

Frame Tile(const Cell& cell)
{
    return Show(cell, kCell * 0.5f, kCell * 0.5f, 1);
}

std::vector<Cell> DrawPits(Sheet& sheet, const PitLook& look)
{
    std::vector<Cell> cells;
    // Pushing in table order makes a cell's index equal its frame number. Frame 16 has the same
    // mask as frame 0, so the flag is all that tells their drawings apart.
    for (int frame = 0; frame < kFrames; ++frame)
        cells.push_back(sheet.Add(PitTile(kFrameNeighbours[frame], look, frame == 16)));
    return cells;
}

AnimationSpec PitAnimation(const std::vector<Cell>& cells, int layer)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Tile(cell));
    // The length of 33 matches 33 tiles with a delay of 1 each. A change to the table size or to
    // the delay in Tile has to be matched here.
    AnimationSpec pit{"pit", false, {At(0, 0, kFrames)}};
    pit.layers = {LayerTrack{layer, frames}};
    return pit;
}

void AddDryPits(ContentSet& content)
{
    std::vector<Cell> cells;
    // Points at the first sheet and is read after the loop, so it relies on references from
    // AddSheet staying valid while more sheets are added.
    const Sheet* own = nullptr;
    for (const PitLook& look : kDryLooks)
    {
        // The area is 8 by 5 cells, room for 40, of which the 33 frames take up all but seven.
        Sheet& sheet = content.AddSheet(look.sheet, 256, 160);
        std::vector<Cell> drawn = DrawPits(sheet, look);
        if (own == nullptr)
        {
            own = &sheet;
            cells = drawn;
        }
    }
    ActorSpec actor;
    actor.path = "gfx/grid/grid_pit.anm2";
    actor.sheets = {own};
    actor.layers = {{"pit", 0}};
    actor.defaultAnimation = "pit";
    actor.animations = {PitAnimation(cells, 0)};
    content.AddActor(std::move(actor));
}

// Water pits keep the tiles and the glints on one sheet, as every layer takes the same one.
void AddWaterPits(ContentSet& content)
{
    std::vector<Cell> cells, glints;
    const Sheet* own = nullptr;
    for (const PitLook& look : kWaterLooks)
    {
        // One row taller than a dry sheet: 33 pit tiles and 4 glints make 37 cells, and the area
        // holds 48.
        Sheet& sheet = content.AddSheet(look.sheet, 256, 192);
        std::vector<Cell> drawn = DrawPits(sheet, look);
        std::vector<Cell> shine;
        // Glints go in after the pit tiles, so the first 33 additions come in the same order as on
        // a dry sheet.
        for (int step = 0; step < kHighlightFrames; ++step)
            shine.push_back(sheet.Add(Highlight(step)));
        if (own == nullptr)
        {
            own = &sheet;
            cells = drawn;
            glints = shine;
        }
    }
    ActorSpec actor;
    actor.path = "gfx/grid/grid_pit_water.anm2";
    actor.sheets = {own};
    // The tracks refer to these layers by position: 0 for the tiles in PitAnimation, 1 for the
    // glints below.
    actor.layers = {{"water", 0}, {"highlights", 0}};
    actor.defaultAnimation = "pit";
    std::vector<Frame> shine;
    for (const Cell& cell : glints)
    {
        Frame frame = Tile(cell);
        // Replaces the delay of 1 from Tile. Four glints at 6 each last 24, the length given to
        // the animation below.
        frame.delay = 6;
        shine.push_back(frame);
    }
    AnimationSpec highlights{"highlights", true, {At(0, 0, 6 * kHighlightFrames)}};
    highlights.layers = {LayerTrack{1, shine}};
    actor.animations = {PitAnimation(cells, 0), highlights};
    content.AddActor(std::move(actor));
}

} // namespace

void AddGridPits(ContentSet& content)
{
    AddDryPits(content);
    AddWaterPits(content);
    for (const BridgeLook& bridge : kBridges)
        content.AddSheet(bridge.path, kCell, kCell).Add(Bridge(bridge.wood));
}
