/*
 * Draws the hatches that open over holes in the floor, and the tiles of the item dungeon. A hole
 * is painted twelve times with its hatch further open; the run gives the opening animation, and
 * its first and last pictures also serve as the shut and the open state. The flesh hole has a
 * second sheet in blue, which must be made before the actor that lists it. The dungeon tiles are
 * still pictures, numbered from 1, in one sheet.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "GridCellSprite.h"
#include "Sprites.h"

using GridCellSprite::Frames;
using GridCellSprite::kCell;
using GridCellSprite::OneLayer;
using GridCellSprite::Still;

namespace {

constexpr Rgba kHatch{128, 84, 46, 255};
constexpr Rgba kHole{14, 10, 16, 255};
constexpr Rgba kStep{150, 140, 128, 255};
constexpr Rgba kBrick{132, 84, 60, 255};
constexpr Rgba kDungeonFloor{58, 56, 66, 255};
constexpr int kOpeningFrames = 12;

// A round hole in the floor under a two-leaf hatch; open 0 shut to 1 gone.
Canvas HoleDrawing(Rgba rim, Rgba hatch, float open, bool stairs)
{
    Canvas canvas(kCell, kCell);
    canvas.FillShadedEllipse(16, 17, 13, 11, rim);
    canvas.FillEllipse(16, 17, 10, 8, kHole);
    if (stairs)
    {
        // The steps get shorter and darker downwards: 14, 10 and 6 wide at full, three quarter and
        // half brightness. They are painted before the leaves, so a shut hatch hides them.
        for (int i = 0; i < 3; ++i)
            canvas.FillRect(9 + i * 2, 12 + i * 4, 14 - i * 4, 2, Shade(kStep, 1.0f - i * 0.25f));
    }
    // The leaves shrink towards the seam at x 16. Over the twelve frames the width runs 10, 9.1,
    // 8.2 and so on; at frame 10 it is 0.91, below one pixel, so the last two frames show the hole
    // without hatch or seam.
    const float leaf = 10.0f * (1.0f - open);
    if (leaf >= 1.0f)
    {
        canvas.FillRect(static_cast<int>(16 - leaf), 10, static_cast<int>(leaf), 15, hatch);
        canvas.FillRect(16, 10, static_cast<int>(leaf), 15, Shade(hatch, 0.85f));
        canvas.DrawLine({16, 10}, {16, 24}, Palette::kInk);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// alternative: a sheet of the same cells that the game swaps in, listed so the file names it.
void AddHole(ContentSet& content, const std::string& path, const std::string& sheetPath, Rgba rim, Rgba hatch,
             bool stairs, const Sheet* alternative = nullptr)
{
    Sheet& sheet = content.AddSheet(sheetPath, 224, 64);
    ActorSpec actor = OneLayer(path, sheet, "Closed");
    if (alternative != nullptr)
        actor.sheets.push_back(alternative);
    std::vector<Cell> opening;
    // Dividing by 11 and not 12 makes the last picture exactly 1, fully open; the cast keeps the
    // division from dropping to whole numbers.
    for (int i = 0; i < kOpeningFrames; ++i)
        opening.push_back(sheet.Add(HoleDrawing(rim, hatch, i / static_cast<float>(kOpeningFrames - 1), stairs)));
    actor.animations.push_back(Still("Closed", opening.front()));
    actor.animations.push_back(Frames("Open Animation", opening, false));
    actor.animations.push_back(Still("Opened", opening.back()));
    content.AddActor(std::move(actor));
}

// The flesh hole's blue sheet must match its cells, so it is drawn the same way.
const Sheet& AddFleshHolePale(ContentSet& content)
{
    // Size, number and order of the cells repeat those of AddHole, so a change to the sheet there
    // has to be made here too.
    Sheet& sheet = content.AddSheet("gfx/grid/door_11_fleshhole_blue.png", 224, 64);
    for (int i = 0; i < kOpeningFrames; ++i)
        sheet.Add(HoleDrawing({90, 120, 200, 255}, {60, 80, 170, 255}, i / static_cast<float>(kOpeningFrames - 1),
                              false));
    return sheet;
}

Canvas LadderDrawing(int piece)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(8, 0, 3, kCell, kHatch);
    canvas.FillRect(21, 0, 3, kCell, kHatch);
    // Pieces 1 to 3 have 4 to 6 rungs. Multiplying before dividing spreads them evenly in whole
    // pixels: piece 1 puts them at y 3, 10, 17 and 24.
    for (int rung = 0; rung < 3 + piece; ++rung)
        canvas.FillRect(11, 3 + rung * 28 / (3 + piece), 10, 2, Shade(kHatch, 0.8f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BrickDrawing(int look, bool low)
{
    Canvas canvas(kCell, kCell);
    const int top = low ? 16 : 0;
    canvas.FillRect(0, top, kCell, kCell - top, kBrick);
    for (int row = top; row < kCell; row += 8)
    {
        canvas.FillRect(0, row, kCell, 1, Shade(kBrick, 0.55f));
        // Neighbouring courses are shifted by half a brick. For look 1 the joints of the top
        // course stand at x 8 and 24, those of the next at 0 and 16.
        const int shift = ((row / 8 + look) % 2) * 8;
        for (int x = shift; x < kCell; x += 16)
            canvas.FillRect(x, row, 1, 8, Shade(kBrick, 0.55f));
    }
    return canvas;
}

Canvas DungeonFloorDrawing(int look)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(0, 0, kCell, kCell, kDungeonFloor);
    Scatter scatter(70 + look);
    // The marks are 4 wide, so a start between 0 and 28 keeps them within the 32 pixels.
    for (int i = 0; i < 5; ++i)
        canvas.FillRect(static_cast<int>(scatter.Next(0, 28)), static_cast<int>(scatter.Next(0, 28)), 4, 1,
                        Shade(kDungeonFloor, 1.3f));
    return canvas;
}

void AddItemDungeonTiles(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/tiles_itemdungeon.png", 192, 64);
    ActorSpec actor = OneLayer("gfx/grid/tiles_itemdungeon.anm2", sheet, "Brick1");
    for (int i = 1; i <= 3; ++i)
        actor.animations.push_back(Still("Ladder" + std::to_string(i), sheet.Add(LadderDrawing(i))));
    for (int i = 1; i <= 3; ++i)
        actor.animations.push_back(Still("Brick" + std::to_string(i), sheet.Add(BrickDrawing(i, false))));
    for (int i = 1; i <= 2; ++i)
        actor.animations.push_back(Still("LowBrick" + std::to_string(i), sheet.Add(BrickDrawing(i, true))));
    for (int i = 1; i <= 3; ++i)
        actor.animations.push_back(Still("Floor" + std::to_string(i), sheet.Add(DungeonFloorDrawing(i))));
    content.AddActor(std::move(actor));
}

} // namespace

void AddPassages(ContentSet& content)
{
    AddHole(content, "gfx/grid/door_11_trapdoor.anm2", "gfx/grid/door_11_trapdoor.png", {96, 88, 80, 255}, kHatch,
            false);
    const Sheet& blue = AddFleshHolePale(content);
    AddHole(content, "gfx/grid/door_11_fleshhole.anm2", "gfx/grid/door_11_fleshhole.png", {190, 70, 80, 255},
            {150, 40, 60, 255}, false, &blue);
    AddHole(content, "gfx/grid/voidtrapdoor.anm2", "gfx/grid/voidtrapdoor.png", {70, 40, 110, 255},
            {40, 20, 70, 255}, false);
    AddHole(content, "gfx/grid/door_20_secrettrapdoor.anm2", "gfx/grid/door_20_secrettrapdoor.png",
            {110, 104, 96, 255}, kHatch, true);
    AddItemDungeonTiles(content);
}
