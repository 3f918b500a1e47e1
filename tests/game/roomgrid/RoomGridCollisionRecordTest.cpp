#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Math/Vector2.h"
#include "roomgrid/RoomGrid.h"

namespace {

using ZIRK::Math::Vector2;
using Blocking = RoomGrid::Blocking;

Vector2 Centre(const RoomGrid& grid, int index)
{
    return Vector2(40.0f + 40.0f * static_cast<float>(index % grid.GetWidth()),
                   120.0f + 40.0f * static_cast<float>(index / grid.GetWidth()));
}

// Whether a 10-unit box round the cell's centre finds the cell under each rule.
struct Touches
{
    bool AnyClass;
    bool AnyButPit;
    bool WallLike;
};

void ExpectTouches(const RoomGrid& grid, int index, const Touches& expected, const char* step)
{
    const Vector2 low = Centre(grid, index) - Vector2(5.0f, 5.0f);
    const Vector2 high = Centre(grid, index) + Vector2(5.0f, 5.0f);
    EXPECT_EQ(grid.TouchesCollision(low, high, Blocking::AnyClass), expected.AnyClass) << step;
    EXPECT_EQ(grid.TouchesCollision(low, high, Blocking::AnyButPit), expected.AnyButPit) << step;
    EXPECT_EQ(grid.TouchesCollision(low, high, Blocking::WallLike), expected.WallLike) << step;
}

constexpr int kCell = 33; // column 3, row 2 of a 15-wide grid

struct Change
{
    const char* Step;
    void (*Apply)(RoomGrid&);
    GridCollisionClass Expected;
    Touches ExpectedTouches;
};

// One grid taken through every kind of change in turn: each row sees the result of the
// rows before it, as a room's cells do while rocks break and doors open.
const Change kChanges[] = {
    {"blocking path", [](RoomGrid& g) { g.SetGridPath(kCell, 1000); }, GridCollisionClass::Solid, {true, true, false}},
    {"pit path", [](RoomGrid& g) { g.SetGridPath(kCell, 3000); }, GridCollisionClass::Pit, {true, false, false}},
    {"low path", [](RoomGrid& g) { g.SetGridPath(kCell, 999); }, GridCollisionClass::None, {false, false, false}},
    {"blocking path survives decay", [](RoomGrid& g) { g.SetGridPath(kCell, 1000); g.DecayGridPaths(); }, GridCollisionClass::Solid,
     {true, true, false}},
    {"rock placed", [](RoomGrid& g) { g.SetGridEntity(kCell, GridEntityType::Rock, GridCollisionClass::Solid); },
     GridCollisionClass::Solid, {true, true, false}},
    {"rock broken mid-pass", [](RoomGrid& g) { g.SetGridEntityCollision(kCell, GridCollisionClass::None); },
     GridCollisionClass::None, {false, false, false}},
    {"grid entity removed", [](RoomGrid& g) { g.SetGridEntity(kCell, GridEntityType::Null, GridCollisionClass::None); },
     GridCollisionClass::Solid, {true, true, false}},
    {"wall placed", [](RoomGrid& g) { g.SetGridEntity(kCell, GridEntityType::Wall, GridCollisionClass::Wall); },
     GridCollisionClass::Wall, {true, true, true}},
    {"door opened", [](RoomGrid& g) { g.SetGridEntityCollision(kCell, GridCollisionClass::WallExceptPlayer); },
     GridCollisionClass::WallExceptPlayer, {true, true, true}},
    {"pit entity", [](RoomGrid& g) { g.SetGridEntity(kCell, GridEntityType::Pit, GridCollisionClass::Pit); },
     GridCollisionClass::Pit, {true, false, false}},
    {"shape change keeps the cell", [](RoomGrid& g) { g.SetShape(8, 28, 16); }, GridCollisionClass::Pit,
     {true, false, false}},
    {"cleared", [](RoomGrid& g) { g.Clear(); }, GridCollisionClass::None, {false, false, false}},
    {"path after clear", [](RoomGrid& g) { g.SetGridPath(kCell, 1500); }, GridCollisionClass::Solid, {true, true, false}},
};

TEST(RoomGridCollisionRecordTest, TheRecordFollowsEveryGridChange)
{
    RoomGrid grid;
    ExpectTouches(grid, kCell, {false, false, false}, "new grid");
    for (const Change& change : kChanges)
    {
        change.Apply(grid);
        EXPECT_EQ(grid.GetGridCollision(kCell), change.Expected) << change.Step;
        EXPECT_EQ(grid.GetGridCollisionAtPos(Centre(grid, kCell)), change.Expected) << change.Step;
        ExpectTouches(grid, kCell, change.ExpectedTouches, change.Step);
    }
}

// Marks up to 900 fade by 100 a pass and stop at zero; higher paths (blocking ones among
// them) and empty cells stay as they are.
TEST(RoomGridCollisionRecordTest, DecayLowersOnlyTheMarkedPathsAndStopsAtZero)
{
    const struct
    {
        int Path;
        int AfterOnePass;
    } cases[] = {{901, 901}, {900, 800}, {101, 1}, {100, 0}, {50, 0}, {1, 0}, {0, 0}, {-1, -1}, {1000, 1000}};
    RoomGrid grid;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(grid.SetGridPath(kCell, c.Path));
        grid.DecayGridPaths();
        EXPECT_EQ(grid.GetGridPath(kCell), c.AfterOnePass) << "path " << c.Path;
    }
}

// A solid cell at column 5, row 3: it covers x from 220 up to 260 and y from 220 up to 260.
struct EdgeBox
{
    const char* Name;
    Vector2 Low;
    Vector2 High;
    bool Touches;
};

const EdgeBox kEdgeBoxes[] = {
    {"right edge just short of the cell", {200.0f, 230.0f}, {219.99f, 240.0f}, false},
    {"right edge on the cell's left side", {200.0f, 230.0f}, {220.0f, 240.0f}, true},
    {"left edge on the next cell's side", {260.0f, 230.0f}, {280.0f, 240.0f}, false},
    {"left edge just inside the cell", {259.99f, 230.0f}, {280.0f, 240.0f}, true},
    {"bottom edge just short of the cell", {230.0f, 200.0f}, {240.0f, 219.99f}, false},
    {"bottom edge on the cell's top side", {230.0f, 200.0f}, {240.0f, 220.0f}, true},
    {"top edge on the next row", {230.0f, 260.0f}, {240.0f, 280.0f}, false},
    {"top edge just inside the cell", {230.0f, 259.99f}, {240.0f, 280.0f}, true},
    {"diagonal corner touching", {200.0f, 200.0f}, {220.0f, 220.0f}, true},
    {"diagonal corner short", {200.0f, 200.0f}, {219.99f, 220.0f}, false},
    {"wide box over the cell in its middle", {140.0f, 230.0f}, {340.0f, 240.0f}, true},
    {"tall box over the cell in its middle", {230.0f, 140.0f}, {240.0f, 340.0f}, true},
    {"box beside the cell", {300.0f, 300.0f}, {330.0f, 330.0f}, false},
    {"corner off the grid", {-40.0f, 230.0f}, {10.0f, 240.0f}, true},
};

TEST(RoomGridCollisionRecordTest, BoxesFindTheCellExactlyAtItsEdges)
{
    RoomGrid grid;
    grid.SetGridEntity(5 + 3 * 15, GridEntityType::Rock, GridCollisionClass::Solid);
    for (const EdgeBox& box : kEdgeBoxes)
        EXPECT_EQ(grid.TouchesCollision(box.Low, box.High, Blocking::AnyClass), box.Touches) << box.Name;
}

// Eight probes on the outline of a box, as an entity's collision points lie: whenever one
// of them lands in a cell the rule counts, the box query must say so.
TEST(RoomGridCollisionRecordTest, NoProbeMeetsACountedCellTheBoxMissed)
{
    RoomGrid grid;
    grid.SetGridEntity(4 + 2 * 15, GridEntityType::Rock, GridCollisionClass::Solid);
    grid.SetGridPath(9 + 4 * 15, 3000);
    grid.SetGridEntity(7 + 6 * 15, GridEntityType::Wall, GridCollisionClass::Wall);
    grid.SetGridEntity(11 + 3 * 15, GridEntityType::Door, GridCollisionClass::GroundBlocker);
    const Blocking rules[] = {Blocking::AnyClass, Blocking::AnyButPit, Blocking::WallLike};
    const float half = 7.0f;
    int probesInCountedCells = 0;
    for (float y = 100.0f; y <= 480.0f; y += 2.5f)
    {
        for (float x = 20.0f; x <= 620.0f; x += 2.5f)
        {
            const Vector2 centre(x, y);
            const Vector2 points[] = {{-half, -half}, {0.0f, -half}, {half, -half}, {half, 0.0f},
                                      {half, half},   {0.0f, half},  {-half, half}, {-half, 0.0f}};
            for (const Blocking rule : rules)
            {
                bool probeCounts = false;
                for (const Vector2& point : points)
                {
                    const GridCollisionClass k = grid.GetGridCollisionAtPos(centre + point);
                    const bool counts = rule == Blocking::AnyClass    ? k != GridCollisionClass::None
                                        : rule == Blocking::AnyButPit ? k != GridCollisionClass::None &&
                                                                            k != GridCollisionClass::Pit
                                                                      : k == GridCollisionClass::Wall ||
                                                                            k == GridCollisionClass::GroundBlocker;
                    probeCounts = probeCounts || counts;
                }
                if (!probeCounts)
                    continue;
                ++probesInCountedCells;
                EXPECT_TRUE(grid.TouchesCollision(centre - Vector2(half, half), centre + Vector2(half, half), rule))
                    << "box at " << x << ", " << y << " rule " << static_cast<int>(rule);
            }
        }
    }
    // The sweep must have crossed the counted cells, or it proved nothing.
    EXPECT_GT(probesInCountedCells, 1000);
}

bool RuleCounts(GridCollisionClass k, Blocking rule)
{
    if (rule == Blocking::AnyClass)
        return k != GridCollisionClass::None;
    if (rule == Blocking::AnyButPit)
        return k != GridCollisionClass::None && k != GridCollisionClass::Pit;
    return k == GridCollisionClass::Wall || k == GridCollisionClass::GroundBlocker;
}

// The cells from the low corner's cell to the high corner's, asked one by one.
bool AnyCellUnderCounts(const RoomGrid& grid, const Vector2& low, const Vector2& high, Blocking rule)
{
    const int first = grid.GetGridIndex(low);
    const int last = grid.GetGridIndex(high);
    if (first < 0 || last < 0)
        return true;
    for (int row = first / grid.GetWidth(); row <= last / grid.GetWidth(); ++row)
    {
        for (int column = first % grid.GetWidth(); column <= last % grid.GetWidth(); ++column)
        {
            if (RuleCounts(grid.GetGridCollision(grid.GetGridIndexAt(column, row)), rule))
                return true;
        }
    }
    return false;
}

float Nudged(float value, int steps)
{
    for (; steps > 0; --steps)
        value = std::nextafter(value, 1.0e9f);
    for (; steps < 0; ++steps)
        value = std::nextafter(value, -1.0e9f);
    return value;
}

// A walled room with a rock and a pit inside: boxes whose sides step float by float across
// every cell edge get the answer of the cells under them, on open floor and beside it.
TEST(RoomGridCollisionRecordTest, BoxesAtEveryCellEdgeAnswerAsTheCellsUnderThem)
{
    RoomGrid grid;
    for (int index = 0; index < 15 * 9; ++index)
    {
        const int column = index % 15;
        const int row = index / 15;
        if (column == 0 || row == 0 || column == 14 || row == 8)
            grid.SetGridEntity(index, GridEntityType::Wall, GridCollisionClass::Wall);
    }
    grid.SetGridEntity(6 + 4 * 15, GridEntityType::Rock, GridCollisionClass::Solid);
    grid.SetGridPath(10 + 2 * 15, 3000);
    const Blocking rules[] = {Blocking::AnyClass, Blocking::AnyButPit, Blocking::WallLike};
    int openBoxes = 0;
    for (const Blocking rule : rules)
    {
        for (int edge = 0; edge <= 15; ++edge)
        {
            for (int steps = -3; steps <= 3; ++steps)
            {
                const float x = Nudged(20.0f + 40.0f * static_cast<float>(edge), steps);
                const float y = Nudged(100.0f + 40.0f * static_cast<float>(std::min(edge, 9)), steps);
                for (float across = 150.0f; across < 440.0f; across += 40.0f)
                {
                    const Vector2 boxes[][2] = {
                        {{x, across}, {x + 10.0f, across + 10.0f}},
                        {{x - 10.0f, across}, {x, across + 10.0f}},
                        {{across + 100.0f, y}, {across + 110.0f, y + 10.0f}},
                        {{across + 100.0f, y - 10.0f}, {across + 110.0f, y}},
                    };
                    for (const auto& box : boxes)
                    {
                        const bool expected = AnyCellUnderCounts(grid, box[0], box[1], rule);
                        openBoxes += expected ? 0 : 1;
                        EXPECT_EQ(grid.TouchesCollision(box[0], box[1], rule), expected)
                            << box[0].X << ", " << box[0].Y << " to " << box[1].X << ", " << box[1].Y << " rule "
                            << static_cast<int>(rule);
                    }
                }
            }
        }
    }
    // Both answers must have come up often, or the sweep missed the open floor.
    EXPECT_GT(openBoxes, 1000);
}

} // namespace

// The open-area test settles each corner on its own axis and side: a box well inside an
// empty grid is inside under every rule, and moving any one coordinate far out (or making it
// NaN) takes it out, whichever it is.
TEST(RoomGridCollisionRecordTest, TheOpenAreaTestWeighsEachCoordinateOnItsOwnSide)
{
    const float nan = std::nanf("");
    const Vector2 low(100.0f, 200.0f);
    const Vector2 high(150.0f, 250.0f);
    struct Case
    {
        const char* Name;
        Vector2 Low;
        Vector2 High;
        bool Inside;
    };
    const Case cases[] = {
        {"well inside", low, high, true},
        {"shrunk from the left", {120.0f, 200.0f}, high, true},
        {"shrunk from the top", {100.0f, 220.0f}, high, true},
        {"shrunk from the right", low, {130.0f, 250.0f}, true},
        {"shrunk from the bottom", low, {150.0f, 230.0f}, true},
        {"left side far out", {-1000.0f, 200.0f}, high, false},
        {"top side far out", {100.0f, -1000.0f}, high, false},
        {"right side far out", low, {1000.0f, 250.0f}, false},
        {"bottom side far out", low, {150.0f, 1000.0f}, false},
        {"left side NaN", {nan, 200.0f}, high, false},
        {"top side NaN", {100.0f, nan}, high, false},
        {"right side NaN", low, {nan, 250.0f}, false},
        {"bottom side NaN", low, {150.0f, nan}, false},
    };
    RoomGrid grid;
    for (const Case& c : cases)
    {
        for (Blocking rule : {Blocking::AnyClass, Blocking::AnyButPit, Blocking::WallLike})
            EXPECT_EQ(grid.InsideOpenArea(c.Low, c.High, rule), c.Inside)
                << c.Name << ", rule " << static_cast<int>(rule);
    }
}

// The open area ends on the very float where the cell walk meets a ring of blocked cells: float
// by float across each of its four edges, the quick test says inside exactly where the walk
// finds nothing.
TEST(RoomGridCollisionRecordTest, TheOpenAreaEndsOnTheSameFloatAsTheCellWalk)
{
    RoomGrid grid;
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    for (int index = 0; index < width * height; ++index)
    {
        const int column = index % width;
        const int row = index / width;
        if (column == 0 || row == 0 || column == width - 1 || row == height - 1)
        {
            ASSERT_TRUE(grid.SetGridPath(index, 1000));
        }
    }
    const Vector2 centre(300.0f, 300.0f);
    ASSERT_TRUE(grid.InsideOpenArea(centre, centre, Blocking::AnyClass));
    struct Side
    {
        const char* Name;
        Vector2 Step; // away from the centre
        bool MovesLow;
    };
    const Side sides[] = {
        {"left", {-1.0f, 0.0f}, true},
        {"top", {0.0f, -1.0f}, true},
        {"right", {1.0f, 0.0f}, false},
        {"bottom", {0.0f, 1.0f}, false},
    };
    for (const Side& side : sides)
    {
        const bool alongX = side.Step.X != 0.0f;
        const float inward = alongX ? -side.Step.X : -side.Step.Y;
        auto box = [&](float at, Vector2& low, Vector2& high) {
            Vector2 moving = centre;
            (alongX ? moving.X : moving.Y) = at;
            low = side.MovesLow ? moving : centre;
            high = side.MovesLow ? centre : moving;
        };
        auto quick = [&](float at) {
            Vector2 low, high;
            box(at, low, high);
            return grid.InsideOpenArea(low, high, Blocking::AnyClass);
        };
        // Out by whole units until it leaves the area, then back float by float to its last float.
        float edge = alongX ? centre.X : centre.Y;
        while (quick(edge))
            edge -= inward;
        while (!quick(edge))
            edge = std::nextafter(edge, inward * 1e9f);
        for (int ulp = 0; ulp < 40; ++ulp)
            edge = std::nextafter(edge, -inward * 1e9f);
        int inside = 0;
        for (int ulp = 0; ulp < 80; ++ulp, edge = std::nextafter(edge, inward * 1e9f))
        {
            Vector2 low, high;
            box(edge, low, high);
            const bool in = grid.InsideOpenArea(low, high, Blocking::AnyClass);
            inside += in ? 1 : 0;
            EXPECT_EQ(in, !grid.TouchesCollision(low, high, Blocking::AnyClass)) << side.Name << " at " << edge;
        }
        EXPECT_EQ(inside, 40) << side.Name;
    }
}
