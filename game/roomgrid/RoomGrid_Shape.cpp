/*
 * Turns a room's shape number into geometry: walkable tiles, corners, centre, door cells, and the
 * wrapping, testing and random choice of positions. Each shape is described by an upper and a
 * lower band of tiles; outside the L shapes the two are the same rectangle, while an L shape needs
 * both because one quarter of its grid is missing. RefreshArea stores the outer corners, and it
 * reads the shape and the grid size, so those must be set first. The position methods work on the
 * bands in world units, after taking margins off each side.
 */
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kHalfCell = 20.0f;
constexpr uint32_t kTileShiftIdx = 3;

// Walkable tiles by shape; a zero row takes the general rule (the grid without its wall
// ring), which shapes 1, 4, 6 and 8 use.
struct ShapeTiles
{
    RoomGrid::LRoomTileDesc Tiles;
    bool General;
};

// Indexed directly by the shape number, so the order of the rows matters. Each row holds the upper
// band's two corners, then the lower band's, as column and row.
constexpr ShapeTiles kShapeTiles[] = {
    {{}, true},
    {{}, true},
    {{{1, 3}, {13, 5}, {1, 3}, {13, 5}}, false},
    {{{5, 1}, {9, 7}, {5, 1}, {9, 7}}, false},
    {{}, true},
    {{{5, 1}, {9, 14}, {5, 1}, {9, 14}}, false},
    {{}, true},
    {{{1, 3}, {26, 5}, {1, 3}, {26, 5}}, false},
    {{}, true},
    {{{14, 1}, {26, 7}, {1, 8}, {26, 14}}, false},
    {{{1, 1}, {13, 7}, {1, 8}, {26, 14}}, false},
    {{{1, 1}, {26, 7}, {14, 8}, {26, 14}}, false},
    {{{1, 1}, {26, 7}, {1, 8}, {13, 14}}, false},
};

// Cells of the L rooms' centres, each in the quarter opposite the missing one.
constexpr int kLCenterCells[] = {328, 315, 132, 119};

// A rectangle in world units, shrunk by margins.
struct Area
{
    float Left, Top, Right, Bottom;

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
};

Area Shrunk(const Vector2& topLeft, const Vector2& bottomRight, float left, float top, float right, float bottom)
{
    return {topLeft.X + left, topLeft.Y + top, bottomRight.X - right, bottomRight.Y - bottom};
}

// The far end is not counted: columns 14 to 26 give 12. TileArea and DrawTile both rely on this,
// so the weight of a band equals the number of tiles that can be drawn from it.
uint32_t TileSpan(int32_t from, int32_t to)
{
    return static_cast<uint32_t>(std::abs(to - from));
}

int32_t DrawTile(RNG& rng, int32_t from, int32_t to)
{
    // RandomInt(to - from) never reaches to: the last walkable column and row stay undrawn.
    return from + static_cast<int32_t>(rng.RandomInt(TileSpan(from, to)));
}

uint32_t TileArea(const RoomGrid::Tile& topLeft, const RoomGrid::Tile& bottomRight)
{
    return TileSpan(topLeft.Column, bottomRight.Column) * TileSpan(topLeft.Row, bottomRight.Row);
}

} // namespace

// Slots 0 to 3 are the left, top, right and bottom doors, and 4 to 7 repeat that order for the
// second door on each side. In the L shapes the two doors that would open on the missing quarter
// move to its inner walls. For shape 9 and a width of 28, slot 0 is column 13, row 4, which gives
// 13 + 4 * 28 = 125.
int RoomGrid::GetDoorGridIndex(int slot, int width, int height, int shape)
{
    struct Cell
    {
        int Column, Row;
    };
    Cell cells[kDoorSlotCount] = {{0, 4},  {7, 0},  {width - 1, 4},  {7, height - 1},
                                  {0, 11}, {20, 0}, {width - 1, 11}, {20, height - 1}};
    switch (shape)
    {
    case 9:
        cells[0] = {13, 4};
        cells[1] = {7, 7};
        break;
    case 10:
        cells[2] = {14, 4};
        cells[5] = {20, 7};
        break;
    case 11:
        cells[3] = {7, 8};
        cells[4] = {13, 11};
        break;
    case 12:
        cells[6] = {14, 11};
        cells[7] = {20, 8};
        break;
    default:
        break;
    }
    // A slot outside the table gets the cell of slot 0, so the result is no sign that the slot
    // exists.
    const Cell& cell = (slot >= 1 && slot < kDoorSlotCount) ? cells[slot] : cells[0];
    return cell.Column + cell.Row * width;
}

RoomGrid::LRoomTileDesc RoomGrid::GetLRoomTileDesc() const
{
    const ShapeTiles& shape = kShapeTiles[m_shape];
    if (!shape.General)
        return shape.Tiles;
    const Tile topLeft{1, 1};
    const Tile bottomRight{m_width - 2, m_height - 2};
    return {topLeft, bottomRight, topLeft, bottomRight};
}

RoomGrid::Tile RoomGrid::TileCorner(bool bottomRight) const
{
    // Neither band of an L room need reach both outer corners, so the corners come from the whole
    // grid inside its wall ring, missing quarter included.
    if (IsLShaped())
        return bottomRight ? Tile{m_width - 2, m_height - 2} : Tile{1, 1};
    const LRoomTileDesc tiles = GetLRoomTileDesc();
    return bottomRight ? tiles.LowerBottomRight : tiles.UpperTopLeft;
}

Vector2 RoomGrid::ComputeCorner(bool bottomRight) const
{
    const Tile tile = TileCorner(bottomRight);
    // Moves from the tile's centre to its outer corner: up and left for the first tile, down and
    // right for the last.
    const Vector2 half(bottomRight ? kHalfCell : -kHalfCell, bottomRight ? kHalfCell : -kHalfCell);
    return GetGridPosition(GetGridIndexAt(tile.Column, tile.Row)) + half;
}

void RoomGrid::RefreshArea()
{
    m_topLeft = ComputeCorner(false);
    m_bottomRight = ComputeCorner(true);
}

RoomGrid::LRoomAreaDesc RoomGrid::GetLRoomAreaDesc() const
{
    if (!IsLShaped())
    {
        const Vector2 topLeft = GetTopLeftPos();
        const Vector2 bottomRight = GetBottomRightPos();
        return {topLeft, bottomRight, topLeft, bottomRight};
    }
    const LRoomTileDesc tiles = GetLRoomTileDesc();
    const Vector2 half(kHalfCell, kHalfCell);
    auto centre = [this](const Tile& tile) { return GetGridPosition(GetGridIndexAt(tile.Column, tile.Row)); };
    return {centre(tiles.UpperTopLeft) - half, centre(tiles.UpperBottomRight) + half, centre(tiles.LowerTopLeft) - half,
            centre(tiles.LowerBottomRight) + half};
}

Vector2 RoomGrid::GetCenterPos() const
{
    // The middle of an L room's bounding box falls on the inner corner of the L, so a fixed cell
    // is used instead. The cells assume 28 columns: 328 is 20 + 11 * 28, column 20 in row 11, for
    // a room without its upper left quarter.
    if (IsLShaped())
        return GetGridPosition(kLCenterCells[m_shape - kFirstLShape]);
    return (GetTopLeftPos() + GetBottomRightPos()) * 0.5f;
}

Vector2 RoomGrid::PushOutOfMissingQuarter(const Vector2& position, float left, float top, float right,
                                          float bottom) const
{
    const LRoomAreaDesc area = GetLRoomAreaDesc();
    // The margins shift the edges of the missing quarter too, so a point is kept that far from the
    // inner walls as well as the outer ones.
    const Area upper = Shrunk(area.UpperTopLeft, area.UpperBottomRight, left, top, right, bottom);
    const Area lower = Shrunk(area.LowerTopLeft, area.LowerBottomRight, left, top, right, bottom);
    // Where the two bands meet: the edge of the narrower one.
    const float band = lower.Width() > upper.Width() ? lower.Top : upper.Bottom;
    Vector2 result = position;
    bool inside = false;
    float edgeX = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    // Each case measures how far the point lies inside the missing quarter along x and y. The
    // comparisons are strict, so a point already on the edge stays put. The default case is the
    // one for a missing lower right quarter.
    switch (m_shape)
    {
    case 9:
        inside = position.X < upper.Left && position.Y < band;
        edgeX = upper.Left;
        dx = upper.Left - position.X;
        dy = band - position.Y;
        break;
    case 10:
        inside = position.X > upper.Right && position.Y < band;
        edgeX = upper.Right;
        dx = position.X - upper.Right;
        dy = band - position.Y;
        break;
    case 11:
        inside = position.X < lower.Left && position.Y > band;
        edgeX = lower.Left;
        dx = lower.Left - position.X;
        dy = position.Y - band;
        break;
    default:
        inside = position.X > lower.Right && position.Y > band;
        edgeX = lower.Right;
        dx = position.X - lower.Right;
        dy = position.Y - band;
        break;
    }
    if (!inside)
        return result;
    // On a tie the point moves in y onto the band's edge.
    if (dy > dx)
        result.X = edgeX;
    else
        result.Y = band;
    return result;
}

// Carries a position that left the room over to the opposite side by adding or subtracting the
// room's inner span. A point 5 units past the left limit lands 5 units short of the right limit.
// Only one axis changes per call, so a point outside on both axes is still outside on the other
// one.
Vector2 RoomGrid::WrapPosition(const Vector2& position, float left, float top, float right, float bottom) const
{
    const Vector2 clamped = ClampPosition(position, left, top, right, bottom);
    if (clamped == position)
        return position;
    const float dx = clamped.X - position.X;
    const float dy = clamped.Y - position.Y;
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 bottomRight = GetBottomRightPos();
    Vector2 result = position;
    // At a corner the axis with the smaller correction wraps.
    if (dy == 0.0f || (dx != 0.0f && std::fabs(dy) > std::fabs(dx)))
    {
        const float span = (bottomRight.X - right) - (topLeft.X + left);
        result.X += clamped.X > position.X ? span : (clamped.X < position.X ? -span : 0.0f);
    }
    else
    {
        const float span = (bottomRight.Y - bottom) - (topLeft.Y + top);
        result.Y += clamped.Y > position.Y ? span : (clamped.Y < position.Y ? -span : 0.0f);
    }
    return result;
}

bool RoomGrid::IsPositionInRoom(const Vector2& position, float margin) const
{
    // The bounding box would accept points in the missing quarter, so here a point counts as
    // inside if clamping leaves it unchanged.
    if (IsLShaped())
        return ClampPosition(position, margin, margin, margin, margin) == position;
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 bottomRight = GetBottomRightPos();
    return position.X >= topLeft.X + margin && position.X <= bottomRight.X - margin &&
           position.Y >= topLeft.Y + margin && position.Y <= bottomRight.Y - margin;
}

// The same seed and shape give the same tile, as long as the draws keep their order: the band
// first in L rooms, then the column, then the row.
int RoomGrid::GetRandomTileIndex(uint32_t seed) const
{
    RNG rng;
    rng.SetSeed(seed, kTileShiftIdx);
    const LRoomTileDesc tiles = GetLRoomTileDesc();
    Tile from = tiles.UpperTopLeft;
    Tile to = tiles.UpperBottomRight;
    if (IsLShaped())
    {
        // Weighting by tile count keeps the smaller band from being favoured. For shape 9 the
        // upper band has 12 * 6 = 72 tiles and the lower 25 * 6 = 150, so a draw below 72 out of
        // 222 picks the upper one.
        const uint32_t upper = TileArea(tiles.UpperTopLeft, tiles.UpperBottomRight);
        const uint32_t both = upper + TileArea(tiles.LowerTopLeft, tiles.LowerBottomRight);
        if (rng.RandomInt(both) >= upper)
        {
            from = tiles.LowerTopLeft;
            to = tiles.LowerBottomRight;
        }
    }
    const int32_t column = DrawTile(rng, from.Column, to.Column);
    const int32_t row = DrawTile(rng, from.Row, to.Row);
    return GetGridIndexAt(column, row);
}

Vector2 RoomGrid::GetRandomPosition(float margin) const
{
    if (!IsLShaped())
    {
        const Vector2 topLeft = GetTopLeftPos();
        const Vector2 size = GetBottomRightPos() - topLeft;
        // Separate statements fix which draw goes to X and which to Y; C++ leaves the evaluation
        // order of function arguments open.
        const float u1 = RandomFloat();
        const float u2 = RandomFloat();
        // The draw covers the whole room and is clamped afterwards, so points that fall within the
        // margin collect on its edge. The L branch shrinks the bands before drawing instead.
        return ClampPosition(topLeft + Vector2(u1 * size.X, u2 * size.Y), margin, margin, margin, margin);
    }
    const LRoomAreaDesc area = GetLRoomAreaDesc();
    Area upper = Shrunk(area.UpperTopLeft, area.UpperBottomRight, margin, margin, margin, margin);
    Area lower = Shrunk(area.LowerTopLeft, area.LowerBottomRight, margin, margin, margin, margin);
    // The two bands meet without a gap at the narrower one's edge.
    if (lower.Width() > upper.Width())
        upper.Bottom = lower.Top;
    else
        lower.Top = upper.Bottom;
    const float upperArea = std::fabs(upper.Width() * upper.Height());
    const float lowerArea = std::fabs(lower.Width() * lower.Height());
    const float u1 = RandomFloat();
    // For shape 9 without margins the bands cover 91 and 182 cells, so the upper one is chosen
    // when the draw is below one third.
    const Area& chosen = u1 >= upperArea / (lowerArea + upperArea) ? lower : upper;
    const float u2 = RandomFloat();
    const float u3 = RandomFloat();
    return Vector2(chosen.Left + u2 * chosen.Width(), chosen.Top + u3 * chosen.Height());
}
