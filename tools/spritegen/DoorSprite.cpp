#include <string>
#include <vector>

#include "Sprites.h"

namespace {

// A door frame seen from above the wall: 48 by 32 pixels, the opening at the bottom middle.
constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr float kPivotX = 24, kPivotY = 22;
constexpr Rgba kStone{112, 104, 96, 255};
constexpr Rgba kDark{18, 12, 16, 255};
constexpr Rgba kBrass{230, 190, 70, 255};
constexpr Rgba kIron{92, 96, 108, 255};

enum Look { LOOK_CLOSED, LOOK_HALF, LOOK_OPEN, LOOK_LOCKED, LOOK_GOLDEN, LOOK_HIDDEN, LOOK_BROKEN, LOOK_COUNT };

// The frame around the opening, in the kind's colour, set in the wall's stone.
void DrawFrame(Canvas& canvas, Rgba trim, Rgba stone)
{
    canvas.FillRect(6, 4, 36, 26, stone);
    canvas.FillRect(9, 6, 30, 3, trim);
    canvas.FillRect(9, 6, 3, 24, trim);
    canvas.FillRect(36, 6, 3, 24, trim);
}

// Two wooden leaves closing the opening; open is how far they slid aside (0 shut, 1 gone).
void DrawLeaves(Canvas& canvas, Rgba wood, float open)
{
    canvas.FillRect(12, 9, 24, 21, kDark);
    const int leaf = static_cast<int>(12 * (1.0f - open));
    if (leaf <= 0)
        return;
    canvas.FillRect(12, 9, leaf, 21, wood);
    canvas.FillRect(36 - leaf, 9, leaf, 21, wood);
    canvas.DrawLine({12.0f + leaf - 1, 10}, {12.0f + leaf - 1, 29}, Shade(wood, 0.6f));
    canvas.DrawLine({36.0f - leaf, 10}, {36.0f - leaf, 29}, Shade(wood, 0.6f));
}

Canvas DoorDrawing(Look look, Rgba trim, Rgba stone)
{
    Canvas canvas(kWidth, kHeight);
    const Rgba wood = Shade(trim, 0.7f);
    if (look == LOOK_HIDDEN)
    {
        // A plain stretch of wall with a hairline crack.
        canvas.FillRect(6, 4, 36, 26, stone);
        canvas.DrawLine({20, 12}, {26, 20}, Shade(stone, 0.5f));
        canvas.DrawLine({26, 20}, {23, 27}, Shade(stone, 0.5f));
        canvas.Outline(Palette::kInk);
        return canvas;
    }
    DrawFrame(canvas, trim, stone);
    switch (look)
    {
    case LOOK_HALF: DrawLeaves(canvas, wood, 0.5f); break;
    case LOOK_OPEN: DrawLeaves(canvas, wood, 1.0f); break;
    case LOOK_BROKEN:
        DrawLeaves(canvas, wood, 1.0f);
        canvas.FillPolygon({{9, 6}, {18, 6}, {12, 14}}, kDark, false);
        break;
    default:
        DrawLeaves(canvas, wood, 0.0f);
        break;
    }
    if (look == LOOK_LOCKED || look == LOOK_GOLDEN)
    {
        const Rgba lock = look == LOOK_GOLDEN ? kBrass : kIron;
        canvas.FillShadedEllipse(24, 19, 4, 4, lock);
        canvas.FillRect(23, 18, 2, 4, kDark);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A small key emblem above the boss door.
Canvas KeyEmblem()
{
    Canvas canvas(kWidth, kHeight);
    canvas.FillShadedEllipse(24, 3, 3, 2.5f, kBrass);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Frame Cell_(const Cell& cell, int delay)
{
    return Show(cell, kPivotX, kPivotY, delay);
}

AnimationSpec Still(const std::string& name, const Cell& cell, const Cell& key, bool loop = false)
{
    AnimationSpec animation{name, loop, {At(0, 0, 1)}};
    animation.layers = {LayerTrack{0, {Cell_(cell, 1)}}, LayerTrack{1, {Cell_(key, 1)}}};
    return animation;
}

AnimationSpec Moving(const std::string& name, const std::vector<Cell>& cells, const Cell& key)
{
    std::vector<Frame> frames;
    for (const Cell& cell : cells)
        frames.push_back(Cell_(cell, 1));
    AnimationSpec animation{name, false, {At(0, 0, static_cast<int>(cells.size()))}};
    animation.layers = {LayerTrack{0, frames}, LayerTrack{1, {Cell_(key, static_cast<int>(cells.size()))}}};
    return animation;
}

struct DoorKind
{
    const char* path;
    const char* sheet;
    Rgba trim;
};

// Every door file the rooms load, each in the colour of the room it leads to.
const DoorKind kDoorKinds[] = {
    {"gfx/grid/door_01_normaldoor.anm2", "gfx/grid/door_01_normaldoor.png", {150, 100, 60, 255}},
    {"gfx/grid/door_02_treasureroomdoor.anm2", "gfx/grid/door_02_treasureroomdoor.png", {236, 196, 64, 255}},
    {"gfx/grid/door_03_ambushroomdoor.anm2", "gfx/grid/door_03_ambushroomdoor.png", {200, 80, 60, 255}},
    {"gfx/grid/door_04_selfsacrificeroomdoor.anm2", "gfx/grid/door_04_selfsacrificeroomdoor.png",
     {120, 20, 30, 255}},
    {"gfx/grid/door_05_arcaderoomdoor.anm2", "gfx/grid/door_05_arcaderoomdoor.png", {70, 120, 220, 255}},
    {"gfx/grid/door_07_devilroomdoor.anm2", "gfx/grid/door_07_devilroomdoor.png", {90, 20, 20, 255}},
    {"gfx/grid/door_07_holyroomdoor.anm2", "gfx/grid/door_07_holyroomdoor.png", {240, 240, 230, 255}},
    {"gfx/grid/door_08_holeinwall.anm2", "gfx/grid/door_08_holeinwall.png", {112, 104, 96, 255}},
    {"gfx/grid/door_08_holeinwall_backdrop16.anm2", "gfx/grid/door_08_holeinwall_backdrop16.png", {60, 56, 60, 255}},
    {"gfx/grid/door_09_bossambushroomdoor.anm2", "gfx/grid/door_09_bossambushroomdoor.png", {160, 40, 40, 255}},
    {"gfx/grid/door_10_bossroomdoor.anm2", "gfx/grid/door_10_bossroomdoor.png", {130, 30, 30, 255}},
    {"gfx/grid/door_15_bossrushdoor.anm2", "gfx/grid/door_15_bossrushdoor.png", {200, 120, 40, 255}},
    {"gfx/grid/door_24_sealedvaultdoor.anm2", "gfx/grid/door_24_sealedvaultdoor.png", {40, 40, 40, 255}},
    {"gfx/grid/door_29_doortohollow.anm2", "gfx/grid/door_29_doortohollow.png", {80, 140, 200, 255}},
    {"gfx/grid/door_30_sealedbossdoor.anm2", "gfx/grid/door_30_sealedbossdoor.png", {60, 90, 160, 255}},
    {"gfx/grid/door_31_treasureroomdoorwave.anm2", "gfx/grid/door_31_treasureroomdoorwave.png",
     {250, 220, 120, 255}},
    {"gfx/grid/door_32_exitdoor.anm2", "gfx/grid/door_32_exitdoor.png", {100, 170, 90, 255}},
};

// A sheet with the door's looks and the key emblem, always in the same cells, so a sheet of
// another wall can stand in for the one its animation file names.
struct DoorCells
{
    Sheet* sheet;
    Cell looks[LOOK_COUNT];
    Cell key;
};

DoorCells AddDoorSheet(ContentSet& content, const char* path, Rgba trim, Rgba stone)
{
    DoorCells cells{&content.AddSheet(path, 192, 96), {}, {}};
    for (int look = 0; look < LOOK_COUNT; ++look)
        cells.looks[look] = cells.sheet->Add(DoorDrawing(static_cast<Look>(look), trim, stone));
    cells.key = cells.sheet->Add(KeyEmblem());
    return cells;
}

// The sheets that replace a door's own by the backdrop of the room it stands in: the wall's
// stone around a frame in that place's colours.
struct WallDoorSheet
{
    const char* sheet;
    Rgba trim;
    Rgba stone;
};

const WallDoorSheet kWallDoorSheets[] = {
    // Cold cellar: weathered planks in grey-brown brick.
    {"gfx/grid/door_12_backdrop02.png", {120, 96, 70, 255}, {88, 80, 72, 255}},
    // Scorched stone: charred wood with embers in sooty walls.
    {"gfx/grid/door_01_backdrop03.png", {200, 90, 30, 255}, {70, 52, 44, 255}},
    // Wet rock: teal wood in blue-grey stone.
    {"gfx/grid/door_27_backdrop06.png", {60, 140, 150, 255}, {74, 92, 104, 255}},
    // The deep stone halls.
    {"gfx/grid/door_14_backdrop07.png", {110, 110, 120, 255}, {60, 60, 66, 255}},
    // Living flesh: a pink membrane frame in red tissue.
    {"gfx/grid/door_25_backdrop10.png", {220, 120, 130, 255}, {150, 50, 60, 255}},
    // Scarred flesh: darker, bruised.
    {"gfx/grid/door_28_backdrop12.png", {170, 60, 70, 255}, {96, 30, 40, 255}},
    // Black iron in dark red stone.
    {"gfx/grid/door_19_backdrop14.png", {50, 40, 40, 255}, {90, 26, 24, 255}},
    // The pale temple: gold trim in white marble.
    {"gfx/grid/door_22_backdrop15.png", {230, 200, 90, 255}, {210, 208, 200, 255}},
    // The dark hall: dull red in near-black stone.
    {"gfx/grid/door_21_backdrop16.png", {120, 30, 30, 255}, {36, 32, 36, 255}},
    // The treasure vault: gold and polished wood.
    {"gfx/grid/door_23_backdrop17.png", {240, 200, 60, 255}, {130, 90, 40, 255}},
    // The library: varnished wood in panelled walls.
    {"gfx/grid/door_13_backdrop19.png", {140, 80, 40, 255}, {110, 84, 60, 255}},
    // The arcade door of an ordinary room asks for a coin: a brass frame.
    {"gfx/grid/door_26_paytoplaydoor.png", {230, 190, 70, 255}, {70, 110, 200, 255}},
    // The way to the hollow, seen from inside it: all blue.
    {"gfx/grid/door_29_doortohollow_blue.png", {120, 180, 250, 255}, {50, 80, 150, 255}},
    // Holes in the walls of other places, over the plain hole's cells.
    {"gfx/grid/door_08_holeinwall_backdrop15.png", {180, 176, 168, 255}, {210, 208, 200, 255}},
    {"gfx/grid/door_08_holeinwall_backdrop07.png", {80, 80, 88, 255}, {60, 60, 66, 255}},
    {"gfx/grid/door_08_holeinwall_backdrop04.png", {120, 100, 70, 255}, {96, 78, 56, 255}},
    {"gfx/grid/door_08_holeinwall_backdrop10.png", {190, 90, 100, 255}, {150, 50, 60, 255}},
};

void AddDoor(ContentSet& content, const DoorKind& kind)
{
    const DoorCells sheetCells = AddDoorSheet(content, kind.sheet, kind.trim, kStone);
    Sheet& sheet = *sheetCells.sheet;
    const Cell* cells = sheetCells.looks;
    const Cell key = sheetCells.key;
    ActorSpec actor;
    actor.path = kind.path;
    actor.sheets = {&sheet};
    actor.layers = {{"door", 0}, {"Key", 0}};
    actor.events = {"ScreenshakeStart", "ScreenshakeStop"};
    actor.defaultAnimation = "Closed";
    const Cell closed = cells[LOOK_CLOSED], half = cells[LOOK_HALF], open = cells[LOOK_OPEN];
    actor.animations = {
        Still("Closed", closed, key),
        Still("Opened", open, key),
        Still("KeyClosed", cells[LOOK_LOCKED], key),
        Still("Hidden", cells[LOOK_HIDDEN], key),
        Moving("Open", {closed, half, half, open}, key),
        Moving("Close", {open, half, half, closed}, key),
        Moving("KeyOpen", {cells[LOOK_LOCKED], half, half, open}, key),
        Moving("GoldenKeyOpen", {cells[LOOK_GOLDEN], half, half, open}, key),
        Moving("Break", {cells[LOOK_HIDDEN], cells[LOOK_BROKEN], cells[LOOK_BROKEN], open}, key),
        Moving("Opening", {closed, closed, half, half, half, open}, key),
    };
    // The heavy door shakes the room while it grinds open.
    actor.animations.back().triggers = {Trigger{0, 1}, Trigger{1, 5}};
    content.AddActor(std::move(actor));
}

// Chains, cracks and bars drawn over a door.
Canvas OverlayDrawing(int kind, float amount)
{
    Canvas canvas(kWidth, kHeight);
    if (kind == 0)
    {
        // Chains: amount is how many of the two are left (0, 1 or 2).
        for (int chain = 0; chain < static_cast<int>(amount); ++chain)
            canvas.DrawLine({10, 12.0f + chain * 8}, {38, 16.0f + chain * 8}, kIron);
    }
    else if (kind == 1)
    {
        // Cracks: amount is how badly the door is hurt.
        canvas.DrawLine({16, 10}, {22, 18}, kDark);
        if (amount > 0.5f)
            canvas.DrawLine({30, 12}, {24, 24}, kDark);
    }
    else
    {
        // Bars sliding down by amount.
        const int length = static_cast<int>(20 * amount);
        for (int x = 14; x <= 34; x += 5)
            canvas.FillRect(x, 9, 2, length, kIron);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddOverlay(ContentSet& content, const char* path, const char* sheetPath, int kind)
{
    Sheet& sheet = content.AddSheet(sheetPath, 192, 64);
    const Cell none = sheet.Add(Canvas(kWidth, kHeight));
    const Cell one = sheet.Add(OverlayDrawing(kind, 1.0f));
    const Cell two = sheet.Add(OverlayDrawing(kind, 2.0f));
    // Chains come off whole: half way there is still one.
    const Cell half = kind == 0 ? one : sheet.Add(OverlayDrawing(kind, 0.5f));
    const Cell full = kind == 0 ? two : one;
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"overlay", 0}};
    actor.defaultAnimation = "Idle";
    auto still = [](const std::string& name, const Cell& cell) {
        AnimationSpec animation{name, false, {At(0, 0, 1)}};
        animation.layers = {LayerTrack{0, {Cell_(cell, 1)}}};
        return animation;
    };
    auto moving = [none](const std::string& name, const std::vector<Cell>& cells) {
        std::vector<Frame> frames;
        for (const Cell& cell : cells)
        {
            frames.push_back(Cell_(cell, 2));
            // The empty cell only marks the end of a vanishing overlay.
            frames.back().visible = cell.x != none.x || cell.y != none.y;
        }
        AnimationSpec animation{name, false, {At(0, 0, 2 * static_cast<int>(cells.size()))}};
        animation.layers = {LayerTrack{0, frames}};
        return animation;
    };
    actor.animations = {
        still("Idle", full),
        still("Closed", full),
        still("TwoChains", two),
        still("OneChain", one),
        still("Damaged", two),
        moving("Appear", {none, half, full}),
        moving("Vanish", {full, half, none}),
        moving("KeyOpenChain1", {two, one}),
        moving("GoldenKeyOpenChain1", {two, one}),
        moving("KeyOpenChain2", {one, none}),
        moving("GoldenKeyOpenChain2", {one, none}),
    };
    content.AddActor(std::move(actor));
}

} // namespace

void AddDoors(ContentSet& content)
{
    for (const DoorKind& kind : kDoorKinds)
        AddDoor(content, kind);
    for (const WallDoorSheet& wall : kWallDoorSheets)
        AddDoorSheet(content, wall.sheet, wall.trim, wall.stone);
    AddOverlay(content, "gfx/grid/door_16_doublelock.anm2", "gfx/grid/door_16_doublelock.png", 0);
    AddOverlay(content, "gfx/grid/door_18_crackeddoor.anm2", "gfx/grid/door_18_crackeddoor.png", 1);
    AddOverlay(content, "gfx/grid/door_17_bardoor.anm2", "gfx/grid/door_17_bardoor.png", 2);
}
