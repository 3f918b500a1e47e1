/*
 * Draws the spikes, explosive barrels, locks and webs of the grid, with one sheet and one actor
 * for each kind. Every drawing function takes its stage as a parameter, such as rise, damage,
 * crumble or sway, and returns a finished canvas. The matching Add function renders the stages it
 * needs, adds them to the sheet and names animations from the cells. Cells are reused wherever a
 * still image is also a step of a movement.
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

constexpr Rgba kSteel{196, 200, 210, 255};
constexpr Rgba kFlesh{200, 96, 110, 255};
constexpr Rgba kFloorPlate{70, 62, 58, 255};
constexpr Rgba kWood{150, 96, 52, 255};
constexpr Rgba kDanger{210, 40, 36, 255};
constexpr Rgba kSoot{48, 40, 38, 255};
constexpr Rgba kLockStone{120, 124, 136, 255};
constexpr Rgba kBrass{220, 180, 70, 255};

// A field of cones: count spikes of height scaled by rise (0 sunk, 1 up).
Canvas SpikesDrawing(int look, Rgba metal, float rise)
{
    Canvas canvas(kCell, kCell);
    canvas.FillRect(3, 6, 26, 22, Shade(kFloorPlate, 0.9f));
    // Looks 1 to 4 give 3, 2, 3 and 2 spikes per row in 2, 2, 3 and 3 rows, so 6, 4, 9 and 6
    // spikes.
    const int perRow = 2 + (look % 2);
    const int rows = 2 + (look / 3);
    for (int row = 0; row < rows; ++row)
    {
        for (int i = 0; i < perRow; ++i)
        {
            // Spikes are spread evenly over 20 pixels, with odd rows moved right by 2. Look 1 has
            // its first row at about x = 9.3, 16 and 22.7.
            const float x = 6 + (i + 0.5f) * 20.0f / perRow + (row % 2) * 2;
            const float y = 11 + row * 15.0f / rows + 3;
            canvas.FillEllipse(x, y + 1, 3, 1.2f, kSoot);
            const float height = 9.0f * rise;
            // The hole is already drawn at this point, so a fully sunk spike still shows its dark
            // socket.
            if (height < 0.5f)
                continue;
            canvas.FillPolygon({{x - 3, y}, {x + 3, y}, {x, y - height}}, metal, true);
        }
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddSpikes(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/grid_spikes.png", 256, 96);
    ActorSpec actor = OneLayer("gfx/grid/grid_spikes.anm2", sheet, "Spikes01");
    const char* summon[] = {"Summon", "SummonFlesh"};
    const char* unsummon[] = {"Unsummon", "UnsummonFlesh"};
    const char* rest[] = {"Spikes%02d", "FleshSpikes%02d"};
    const Rgba metals[] = {kSteel, kFlesh};
    // The pass number picks the metal and all three name tables together, so their entries must
    // stay in the same order: steel first, then flesh.
    for (int flesh = 0; flesh < 2; ++flesh)
    {
        for (int look = 1; look <= 4; ++look)
        {
            char name[24];
            std::snprintf(name, sizeof(name), rest[flesh], look);
            actor.animations.push_back(Still(name, sheet.Add(SpikesDrawing(look, metals[flesh], 1.0f))));
        }
        std::vector<Cell> rising;
        // Five steps raise look 1 through 0, 0.25, 0.5, 0.75 and 1, so the movement ends on the
        // same picture as the first resting look.
        for (int step = 0; step <= 4; ++step)
            rising.push_back(sheet.Add(SpikesDrawing(1, metals[flesh], step / 4.0f)));
        actor.animations.push_back(Frames(summon[flesh], rising, false));
        // Sinking plays the same cells backwards through reverse iterators, so it needs no further
        // drawings.
        actor.animations.push_back(Frames(unsummon[flesh], {rising.rbegin(), rising.rend()}, false));
    }
    content.AddActor(std::move(actor));
}

// A wooden barrel of explosives with a red band; damage cracks it.
Canvas TntDrawing(int damage, bool flash)
{
    Canvas canvas(kCell, kCell);
    const Rgba body = flash ? Rgba{240, 200, 120, 255} : kWood;
    canvas.FillShadedEllipse(16, 17, 10, 11, body);
    canvas.FillRect(6, 14, 20, 6, flash ? Rgba{255, 90, 60, 255} : kDanger);
    canvas.FillRect(8, 7, 16, 1, Shade(body, 0.6f));
    canvas.FillRect(8, 26, 16, 1, Shade(body, 0.6f));
    // Cracks start at x = 10, 15 and 20 and run down to row 14, where the band begins. The sum
    // starts from a float because braces do not accept an int variable where a float is wanted.
    for (int i = 0; i < damage; ++i)
        canvas.DrawLine({10.0f + 5 * i, 8}, {13.0f + 5 * i, 14}, kSoot);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas BlownDrawing()
{
    Canvas canvas(kCell, kCell);
    canvas.FillEllipse(16, 20, 12, 7, kSoot);
    // The fixed seed gives the same scatter of splinters on every run.
    Scatter scatter(12);
    for (int i = 0; i < 6; ++i)
        canvas.FillRect(static_cast<int>(scatter.Next(6, 24)), static_cast<int>(scatter.Next(14, 24)), 3, 2, kWood);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddTnt(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/grid_tnt.png", 192, 32);
    ActorSpec actor = OneLayer("gfx/grid/grid_tnt.anm2", sheet, "Idle");
    actor.animations.push_back(Still("Idle", sheet.Add(TntDrawing(0, false))));
    actor.animations.push_back(Still("IdleMedium", sheet.Add(TntDrawing(2, false))));
    // These two share the same three cracks and differ only in colour, so switching between them
    // reads as a flash.
    const Cell ready = sheet.Add(TntDrawing(3, false));
    const Cell flash = sheet.Add(TntDrawing(3, true));
    actor.animations.push_back(Frames("ReadyToExplode", {ready, flash}, true, 3));
    actor.animations.push_back(Still("Blown", sheet.Add(BlownDrawing()), false));
    content.AddActor(std::move(actor));
}

// A stone block with a brass keyhole; crumble 0 whole to 3 rubble.
Canvas LockDrawing(int crumble)
{
    Canvas canvas(kCell, kCell);
    if (crumble < 3)
    {
        // Each stage lowers the top of the block by 4: it lies at row 5, 9 and then 13. Stage 3
        // skips the block and leaves only stones.
        const int sink = crumble * 4;
        canvas.FillPolygon({{3.0f, 5.0f + sink}, {29, 5.0f + sink}, {29, 29}, {3, 29}}, kLockStone, true);
        if (crumble == 0)
        {
            canvas.FillShadedEllipse(16, 14, 5, 5, kBrass);
            canvas.FillRect(15, 12, 2, 7, kSoot);
        }
        for (int i = 0; i < crumble; ++i)
            canvas.DrawLine({8.0f + 7 * i, 6.0f + sink}, {12.0f + 7 * i, 27}, kSoot);
    }
    Scatter scatter(40 + crumble);
    // Loose stones increase from 2 to 4, 6 and 8 as the block shrinks. The seed changes with the
    // stage, so they are placed anew each time.
    for (int i = 0; i < 2 + 2 * crumble; ++i)
        canvas.FillShadedEllipse(scatter.Next(6, 26), scatter.Next(22, 28), 2.5f, 1.6f, Shade(kLockStone, 0.8f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddLocks(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/grid_locks.png", 128, 32);
    ActorSpec actor = OneLayer("gfx/grid/grid_locks.anm2", sheet, "Idle");
    std::vector<Cell> cells;
    for (int crumble = 0; crumble <= 3; ++crumble)
        cells.push_back(sheet.Add(LockDrawing(crumble)));
    // The still images use the first and last cells of the breaking sequence, so the picture does
    // not jump when it starts or ends.
    actor.animations.push_back(Still("Idle", cells[0]));
    actor.animations.push_back(Frames("Breaking", cells, false, 2));
    actor.animations.push_back(Still("Broken", cells[3]));
    content.AddActor(std::move(actor));
}

// A web of radial threads and rings; sway shifts the rings, torn keeps a few threads.
Canvas WebDrawing(float sway, bool torn)
{
    Canvas canvas(kCell, kCell);
    const Rgba thread{235, 235, 240, 200};
    const float pi = std::numbers::pi_v<float>;
    const int spokes = torn ? 3 : 8;
    for (int i = 0; i < spokes; ++i)
    {
        // Steps are always an eighth of a turn, so a torn web keeps three neighbouring threads at
        // 0, 45 and 90 degrees instead of spreading them out. Sway turns the threads by at most
        // 0.1 radian for the values used here.
        const float angle = i * 2 * pi / 8 + sway * 0.1f;
        canvas.DrawLine({16, 16}, {16 + std::cos(angle) * 14, 16 + std::sin(angle) * 14}, thread);
    }
    if (!torn)
    {
        for (int ring = 1; ring <= 3; ++ring)
        {
            // With sway between -1 and 1 the outer ring has a radius of 11 to 13, inside the
            // threads' length of 14.
            const float radius = ring * 4.0f + sway;
            for (int i = 0; i < 8; ++i)
            {
                // Eight straight pieces make up a ring; the last one ends at a full turn and so
                // closes on the first.
                const float a = i * 2 * pi / 8, b = (i + 1) * 2 * pi / 8;
                canvas.DrawLine({16 + std::cos(a) * radius, 16 + std::sin(a) * radius},
                                {16 + std::cos(b) * radius, 16 + std::sin(b) * radius}, thread);
            }
        }
    }
    return canvas;
}

void AddWeb(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/grid/grid_web.png", 160, 64);
    ActorSpec actor = OneLayer("gfx/grid/grid_web.anm2", sheet, "Swaying");
    std::vector<Cell> sway;
    // Eight steps of an eighth turn cover one full sine wave: 0, 0.71, 1, 0.71, 0 and then the
    // same below zero. The step after the last would be 0 again, so the sequence can repeat
    // without a jump.
    for (int i = 0; i < 8; ++i)
        sway.push_back(sheet.Add(WebDrawing(std::sin(i * std::numbers::pi_v<float> / 4), false)));
    actor.animations.push_back(Frames("Swaying", sway, true, 3));
    actor.animations.push_back(Still("Bombed", sheet.Add(WebDrawing(0, true))));
    content.AddActor(std::move(actor));
}

} // namespace

void AddGridHazards(ContentSet& content)
{
    AddSpikes(content);
    AddTnt(content);
    AddLocks(content);
    AddWeb(content);
}
