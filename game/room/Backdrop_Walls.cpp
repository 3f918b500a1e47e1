/*
 * Paints the wall surface once from tiles of the backdrop image, for RenderWalls to copy from
 * later. GenerateWalls opens the surface, lets ChooseWallSet pick a set of blocks, and runs the
 * painters for corners, top and bottom, sides and inner corner before it closes the surface. Each
 * corner, column and row rolls its own block through ChooseWallBlock. Those rolls share m_rng, so
 * adding, dropping or reordering one changes the walls that a given seed produces. Target cells
 * count from the floor's top-left cell, which puts the outer walls at -2 and at the floor's width
 * or height.
 */
#include "room/Backdrop.h"

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"
#include "core/RoomType.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// Wall blocks are 9 x 6 tiles, two across: a 2 x 2 corner, top columns 2..8 of rows 0..1
// and left rows 2..5 of columns 0..1.
constexpr int kBlockWidth = 9;
constexpr int kBlockHeight = 6;
// The inner corner pieces stand to the right of the two block columns, 2 x 9 tiles in.
constexpr int kInnerCornerColumn = 18;
constexpr float kCellSize = 40.0f;

// One-in-chance odds of a variant by shop level 2..5.
int ShopVariantChance(int32_t shopLevel)
{
    // At level 2 one roll in four may pick a variant, and at level 5 every roll may. The 0 for
    // other levels means no entry, and ChooseWallSet replaces it before it can be used as a
    // divisor.
    switch (shopLevel)
    {
    case 2: return 4;
    case 3: return 3;
    case 4: return 2;
    case 5: return 1;
    default: return 0;
    }
}

} // namespace

void Backdrop::GenerateWalls()
{
    const BackdropConfig& config = GetCurrentConfig();
    if (config.Walls == 0)
        return;
    // From here on EndSurface has to be reached, so an early return must not be added between the
    // two. For type 0 or a full image no pieces are painted in between.
    BeginSurface(m_wallSurface.Get(), "walls");
    if (m_currentType != 0 && !config.FullImage)
    {
        const WallBlocks blocks = ChooseWallSet();
        PaintWallCorners(blocks);
        PaintTopAndBottomWalls(blocks);
        PaintSideWalls(blocks);
        // Comes after the top and side passes because both also paint the 2 x 2 cells where the
        // walls of an L meet; this piece covers them.
        PaintInnerCorner(blocks);
        if (m_room.Stage == StageTen && m_room.StageType == StageTypeSecondLook)
            PaintJoints();
    }
    EndSurface();
}

Backdrop::WallBlocks Backdrop::ChooseWallSet()
{
    const BackdropConfig& config = GetCurrentConfig();
    WallBlocks blocks;
    blocks.Variants = config.WallVariants;
    if (m_currentType == BackdropShop && (m_room.RoomType == ROOM_SHOP || m_room.StageType == StageTypeAlternative))
    {
        blocks.Chance = ShopVariantChance(m_room.ShopLevel);
        if (blocks.Chance == 0)
        {
            // With a single variant per set the block number follows from the set alone, so the
            // chance no longer changes the look. It only has to be other than 0.
            blocks.Chance = 3;
            blocks.Variants = 1;
        }
    }
    // Rolled even when the boss room below overrides the result, so this draw is taken from m_rng
    // in either case.
    blocks.Set = static_cast<int>(m_rng.RandomInt(static_cast<uint32_t>(config.Walls)));
    if (m_currentType == BackdropCellar && m_room.RoomType == ROOM_BOSS)
    {
        // With Variants at 1 the block number becomes WallVariants, the first block after those of
        // set 0. If a set has 3 variants, set 0 owns blocks 0 to 2 and this room uses block 3.
        blocks.Set = config.WallVariants;
        blocks.Variants = 1;
        SpreadBossBlood();
    }
    return blocks;
}

// Goes over every grid cell and drops a splat on about half of those whose centre lies at least
// half a cell inside the room. It draws from m_rng before the walls are painted, so the number of
// splats also shifts the wall rolls that follow.
void Backdrop::SpreadBossBlood()
{
    const int width = m_room.GridWidth;
    const int cells = width * m_room.GridHeight;
    const float half = kCellSize * 0.5f;
    for (int k = 0; k < cells; ++k)
    {
        const bool splat = (m_rng.Next() & 1) != 0;
        // Cell 0 is centred at 40, 120. In a grid 15 wide, k = 17 is column 2 of row 1, centred at
        // 120, 160.
        const Vector2 centre(kCellSize + kCellSize * static_cast<float>(k % width),
                             120.0f + kCellSize * static_cast<float>(k / width));
        if (!splat || centre.X < m_room.TopLeftPos.X + half || centre.X > m_room.BottomRightPos.X - half ||
            centre.Y < m_room.TopLeftPos.Y + half || centre.Y > m_room.BottomRightPos.Y - half)
            continue;
        // Rolled only for cells that get a splat; a roll of 0.4 gives a scale of 1.5.
        const float scale = m_rng.RandomFloat() * 2.5f + 0.5f;
        RoomDrawLog::Write("blood splat at %d scale %.3f", k, scale);
        Entity* effect = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, centre, Vector2(), nullptr, 0, Random());
        if (effect == nullptr)
            continue;
        effect->GetSprite().Scale = Vector2(scale, scale);
        effect->Update();
    }
}

// Chance must not be 0, since it divides the roll. When the roll fails, the set's first block is
// used; when it succeeds, RandomInt may still pick that one. Set 1 with 3 variants and variant 2
// gives block 1 * 3 + 2 = 5.
int Backdrop::ChooseWallBlock(const WallBlocks& blocks)
{
    int variant = 0;
    if (m_rng.Next() % static_cast<uint32_t>(blocks.Chance) == 0)
        variant = static_cast<int>(m_rng.RandomInt(static_cast<uint32_t>(blocks.Variants)));
    return blocks.Set * blocks.Variants + variant;
}

// Turns a block number and a position within the block into image tiles. Block 5 is in the second
// column of the third row, so it starts at tile 9, 12.
void Backdrop::DrawWallPiece(int block, int column, int row, int w, int h, int mirror, int destX, int destY)
{
    const int blockX = kBlockWidth * (block % 2);
    const int blockY = kBlockHeight * (block / 2);
    DrawPiece(m_image.Get(), "wall", {blockX + column, blockY + row, w, h}, mirror, {destX, destY, w, h});
}

void Backdrop::PaintWallCorners(const WallBlocks& blocks)
{
    const int wi = FloorWidth();
    const int hi = FloorHeight();
    const CellRects cells = GetCellRects();
    // Where each corner goes, top-left, top-right, bottom-left, bottom-right; an L draws the
    // corner at its cut quarter twice with one block.
    int places[4][2] = {{-2, -2}, {wi, -2}, {-2, hi}, {wi, hi}};
    int second[4][2] = {};
    bool twice[4] = {};
    if (IsNarrow())
    {
        const int narrow[4][2] = {{cells.X1 - 3, cells.Y1 - 3}, {cells.X2, cells.Y1 - 3}, {cells.X1 - 3, cells.Y2},
                                  {cells.X2, cells.Y2}};
        for (int i = 0; i < 4; ++i)
        {
            places[i][0] = narrow[i][0];
            places[i][1] = narrow[i][1];
        }
    }
    else if (IsLShape())
    {
        // Relies on the L shape ids being consecutive in the same order as the corners in places.
        const int corner = m_room.Shape - ROOM_SHAPE_L_NO_TOP_LEFT;
        const int first[4][2] = {{11, -2}, {13, -2}, {11, hi}, {13, hi}};
        const int then[4][2] = {{-2, 5}, {wi, 5}, {-2, 7}, {wi, 7}};
        places[corner][0] = first[corner][0];
        places[corner][1] = first[corner][1];
        second[corner][0] = then[corner][0];
        second[corner][1] = then[corner][1];
        twice[corner] = true;
    }
    const int mirrors[4] = {MIRROR_NONE, MIRROR_X, MIRROR_Y, MIRROR_XY};
    for (int i = 0; i < 4; ++i)
    {
        // One roll per corner, also for the one drawn twice, so both copies match.
        const int block = ChooseWallBlock(blocks);
        DrawWallPiece(block, 0, 0, 2, 2, mirrors[i], places[i][0], places[i][1]);
        if (twice[i])
            DrawWallPiece(block, 0, 0, 2, 2, mirrors[i], second[i][0], second[i][1]);
    }
}

void Backdrop::PaintTopAndBottomWalls(const WallBlocks& blocks)
{
    const int wi = FloorWidth();
    const int hi = FloorHeight();
    const int shape = m_room.Shape;
    const CellRects cells = GetCellRects();
    const bool vertical = shape == ROOM_SHAPE_SMALL_NARROW_V || shape == ROOM_SHAPE_TALL_NARROW;
    const bool horizontal = shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_WIDE_NARROW;
    for (int c = 0; c < wi; ++c)
    {
        // In a vertical corridor only the columns between the moved side walls are painted, and
        // the skipped ones roll nothing.
        if (vertical && (c < cells.X1 - 1 || c > cells.X2 - 1))
            continue;
        // Seven columns run inwards from each end and the middle repeats the last two. With a
        // floor 26 wide, columns 0 to 6 use 2 to 8, columns 7 to 19 alternate between 8 and 7, and
        // columns 20 to 25 use 7 down to 2, mirrored. With 13 there is no middle: column 7 already
        // uses 7 mirrored.
        int k = c + 2;
        int mirror = MIRROR_NONE;
        if (c >= 7 && c <= wi - 7)
            k = c % 2 == 0 ? 7 : 8;
        else if (c >= wi - 6 && c >= 7)
        {
            k = wi + 1 - c;
            mirror = MIRROR_X;
        }
        const int topBlock = ChooseWallBlock(blocks);
        const int bottomBlock = ChooseWallBlock(blocks);
        int top = horizontal ? 0 : -2;
        int bottom = horizontal ? hi - 2 : hi;
        // Over the cut-away half of an L the wall moves to the room's middle: rows 5 and 6 when
        // the upper part is missing, 7 and 8 when the lower one is.
        if ((shape == ROOM_SHAPE_L_NO_TOP_LEFT && c <= 12) || (shape == ROOM_SHAPE_L_NO_TOP_RIGHT && c >= 13))
            top = 5;
        if ((shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT && c <= 12) || (shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT && c >= 13))
            bottom = 7;
        DrawWallPiece(topBlock, k, 0, 1, 2, mirror, c, top);
        DrawWallPiece(bottomBlock, k, 0, 1, 2, mirror | MIRROR_Y, c, bottom);
    }
}

void Backdrop::PaintSideWalls(const WallBlocks& blocks)
{
    const int wi = FloorWidth();
    const int hi = FloorHeight();
    const int shape = m_room.Shape;
    const CellRects cells = GetCellRects();
    const bool vertical = shape == ROOM_SHAPE_SMALL_NARROW_V || shape == ROOM_SHAPE_TALL_NARROW;
    const bool horizontal = shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_WIDE_NARROW;
    for (int r = 0; r < hi; ++r)
    {
        if (horizontal && (r < cells.Y1 - 1 || r > cells.Y2 - 1))
            continue;
        // The same scheme as for the columns with four rows per end. With a floor 7 high, rows 0
        // to 3 use 2 to 5 and rows 4 to 6 use 4 down to 2, mirrored. With 14, rows 4 to 10
        // alternate between 4 and 5.
        int k = r + 2;
        int mirror = MIRROR_NONE;
        if (r >= 4 && r <= hi - 4)
            k = r % 2 == 0 ? 4 : 5;
        else if (r >= hi - 3 && r >= 4)
        {
            k = hi + 1 - r;
            mirror = MIRROR_Y;
        }
        const int leftBlock = ChooseWallBlock(blocks);
        const int rightBlock = ChooseWallBlock(blocks);
        // A vertical corridor moves both side walls four cells inwards, from -2 to 2 and from wi
        // to wi - 4.
        int left = vertical ? 2 : -2;
        int right = vertical ? wi - 4 : wi;
        if ((shape == ROOM_SHAPE_L_NO_TOP_LEFT && r <= 6) || (shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT && r >= 7))
            left = 11;
        if ((shape == ROOM_SHAPE_L_NO_TOP_RIGHT && r <= 6) || (shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT && r >= 7))
            right = 13;
        DrawWallPiece(leftBlock, 0, k, 2, 1, mirror, left, r);
        DrawWallPiece(rightBlock, 0, k, 2, 1, mirror | MIRROR_X, right, r);
    }
}

void Backdrop::PaintInnerCorner(const WallBlocks& blocks)
{
    if (!IsLShape())
        return;
    struct Corner
    {
        int X;
        int Y;
        int Mirror;
    };
    static constexpr Corner kCorners[] = {{11, 5, MIRROR_NONE}, {13, 5, MIRROR_X}, {11, 7, MIRROR_Y}, {13, 7, MIRROR_XY}};
    const Corner& corner = kCorners[m_room.Shape - ROOM_SHAPE_L_NO_TOP_LEFT];
    DrawPiece(m_image.Get(), "wall", {kInnerCornerColumn, 2 * blocks.Set, 2, 2}, corner.Mirror,
              {corner.X, corner.Y, 2, 2});
}

// Where a shape moves a corner, the wall beside it can start in the middle of the block's pattern,
// because the painters count k from the full floor. These pieces put the pattern's first row or
// column next to such corners. They have to come last, as they cover cells that are already
// painted.
void Backdrop::PaintJoints()
{
    const CellRects c = GetCellRects();
    // From block 0 whatever the set: a side row, a side corner and a top column.
    const Tiles p1{0, 2, 2, 1};
    const Tiles p2{0, 2, 2, 2};
    const Tiles p3{2, 0, 1, 2};
    ZIRK::Graphics::ImageBase* image = m_image.Get();
    auto draw = [&](const Tiles& source, int mirror, int x, int y) {
        DrawPiece(image, "joint", source, mirror, {x, y, source.W, source.H});
    };
    switch (m_room.Shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H:
    case ROOM_SHAPE_SMALL_NARROW_V:
    case ROOM_SHAPE_TALL_NARROW:
    case ROOM_SHAPE_WIDE_NARROW:
        draw(p1, MIRROR_NONE, c.X1 - 3, c.Y1 - 1);
        draw(p2, MIRROR_Y, c.X1 - 3, c.Y2 - 2);
        draw(p1, MIRROR_X, c.X2, c.Y1 - 1);
        draw(p2, MIRROR_XY, c.X2, c.Y2 - 2);
        draw(p3, MIRROR_NONE, c.X1 - 1, c.Y1 - 3);
        draw(p3, MIRROR_Y, c.X1 - 1, c.Y2);
        draw(p3, MIRROR_X, c.X2 - 1, c.Y1 - 3);
        draw(p3, MIRROR_XY, c.X2 - 1, c.Y2);
        break;
    case ROOM_SHAPE_L_NO_TOP_LEFT:
        draw(p3, MIRROR_NONE, c.X1 - 1, c.Y1 - 3);
        draw(p1, MIRROR_NONE, c.X3 - 3, c.Y3 - 1);
        break;
    case ROOM_SHAPE_L_NO_TOP_RIGHT:
        draw(p3, MIRROR_X, c.X2 - 1, c.Y1 - 3);
        draw(p1, MIRROR_X, c.X4, c.Y3 - 1);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT:
        draw(p1, MIRROR_Y, c.X1 - 3, c.Y2 - 1);
        draw(p3, MIRROR_Y, c.X3 - 1, c.Y4);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT:
        draw(p1, MIRROR_XY, c.X2, c.Y2 - 1);
        draw(p3, MIRROR_XY, c.X4 - 1, c.Y4);
        break;
    default: break;
    }
}
