/*
 * Paints a room's floor into the floor surface from the loaded pictures. GenerateFloor opens the
 * surface, chooses one way of painting by backdrop type, room shape and available pictures, lays
 * the controls picture on top where asked, and closes the surface. Pieces are placed in tiles
 * counted from the floor's top-left corner. The random picks share the member generator, so
 * adding, dropping or reordering a draw changes every later pick from the same seed.
 */
#include "room/Backdrop.h"

#include <cstdint>

#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/ids/RoomIds.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"

using ZIRK::Graphics::Color;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

// Floor pieces of 7 x 4 tiles, by piece number.
constexpr Backdrop::Tiles kFloorPieces[] = {{2, 2, 7, 4}, {11, 2, 7, 4}, {2, 8, 7, 4},
                                            {11, 8, 7, 4}, {2, 14, 7, 4}, {11, 14, 7, 4}};
// Must equal the length of kFloorPieces, since BuildPieceList checks piece numbers against it
// before indexing.
constexpr int kFloorPieceCount = 6;
// The fixed pieces of the bricks backdrop; the last two are its bottom row. Each piece is
// drawn at its own size: squeezed into four tiles, the six-tile bottom pieces would draw their
// brick courses two thirds high across the bottom of the floor.
constexpr Backdrop::Tiles kFixedPieces[] = {{2, 2, 7, 4},  {11, 2, 7, 4}, {2, 8, 7, 4},
                                            {11, 8, 7, 4}, {2, 12, 7, 6}, {11, 12, 7, 6}};
// The gold backdrop fills large rooms with small squares instead of pieces.
constexpr Backdrop::Tiles kTiledSquares[] = {{11, 14, 2, 2}, {13, 14, 2, 2}, {13, 16, 2, 2}, {11, 16, 2, 2}};
// Drawn in all four corners, mirrored to face each one.
constexpr Backdrop::Tiles kTiledCorner = {15, 14, 1, 1};
// Pieces are doubled up to this many before the shuffle; a room takes at most 16.
constexpr int kMinPieceEntries = 32;
// Doubling goes on only below 32 entries, so the count can't pass 62 and always fits.
constexpr int kMaxPieceEntries = 64;
// One screen's floor, on which the controls picture is centred.
constexpr int kScreenFloorWidth = 338;
// Seven tiles of 26 pixels, as the width is thirteen: the floor of a 15 x 9 cell room.
constexpr int kScreenFloorHeight = 182;

} // namespace

struct Backdrop::PieceList
{
    Tiles Entries[kMaxPieceEntries];
    int Count = 0;
};

void Backdrop::GenerateFloor()
{
    // The painting steps come back here even when they have nothing to draw, so the surface opened
    // here is closed at the end on every path.
    BeginSurface(m_floorSurface.Get(), "floor");
    if (m_currentType != 0)
    {
        const BackdropConfig& config = GetCurrentConfig();
        const bool oneScreen = m_room.Shape == ROOM_SHAPE_SMALL;
        // Gold in a one-screen, narrow or L-shaped room falls through to the ordinary choices
        // below. An L or narrow room without its shape picture ends at the pieces, which leave out
        // the L's missing quarter themselves.
        if (m_currentType == BackdropGold && !oneScreen && !IsNarrow() && !IsLShape())
            PaintTiledFloor();
        else if (config.FullImage)
        {
            RoomDrawLog::Write("full image at 0,0");
            if (m_image)
                m_image->RenderAt(Vector2(), Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
        else if (IsLShape() && m_shapeFloorImage)
            PaintLFloor();
        else if (IsNarrow() && m_shapeFloorImage)
            PaintNarrowFloor();
        else
            PaintFloorPieces();
    }
    // Outside the type check, so the controls also appear with backdrop type 0, and after the
    // floor so that they lie on top of it.
    if (m_room.ShowsControls && m_room.Stage == 1)
        PaintControls();
    EndSurface();
}

void Backdrop::PaintTiledFloor()
{
    const float step = static_cast<float>(2 * kTile);
    int row = 0;
    // The corners only set how many squares are drawn; their places come from row and column. The
    // small margin stops rounding from adding a row when the height is a whole number of steps:
    // 364 pixels make 7 rows of 52.
    for (float y = m_topLeft.Y; y < m_bottomRight.Y - 0.001f; y += step, ++row)
    {
        int column = 0;
        for (float x = m_topLeft.X; x <= m_bottomRight.X - 0.001f; x += step, ++column)
            DrawPiece(m_image.Get(), "floor", kTiledSquares[m_rng.Next() & 3], MIRROR_NONE,
                      {2 * column, 2 * row, 2, 2});
    }
    // Last tile column and row of the floor, 25 and 13 for a 28 x 16 cell room. The corners come
    // after the squares to cover them.
    const int right = FloorWidth() - 1;
    const int bottom = FloorHeight() - 1;
    DrawPiece(m_image.Get(), "floor", kTiledCorner, MIRROR_NONE, {0, 0, 1, 1});
    DrawPiece(m_image.Get(), "floor", kTiledCorner, MIRROR_X, {right, 0, 1, 1});
    DrawPiece(m_image.Get(), "floor", kTiledCorner, MIRROR_Y, {0, bottom, 1, 1});
    DrawPiece(m_image.Get(), "floor", kTiledCorner, MIRROR_XY, {right, bottom, 1, 1});
}

void Backdrop::PaintLFloor()
{
    // Three 13 x 7 pieces in two variants each; where each goes depends on the cut quarter.
    struct Placement
    {
        // The fields hold the column and row where each piece goes, and the one mirroring all
        // three share.
        int Shape;
        int First[2];
        int Second[2];
        int Third[2];
        int Mirror;
    };
    // The first row is the base layout and the others are its reflections: flipping vertically
    // swaps rows 0 and 7, flipping horizontally swaps columns 0 and 13. Second is the piece at the
    // bend, joining the two arms.
    static constexpr Placement kPlacements[] = {
        {ROOM_SHAPE_L_NO_BOTTOM_LEFT, {0, 0}, {13, 0}, {13, 7}, MIRROR_NONE},
        {ROOM_SHAPE_L_NO_TOP_LEFT, {0, 7}, {13, 7}, {13, 0}, MIRROR_Y},
        {ROOM_SHAPE_L_NO_TOP_RIGHT, {13, 7}, {0, 7}, {0, 0}, MIRROR_XY},
        {ROOM_SHAPE_L_NO_BOTTOM_RIGHT, {13, 0}, {0, 0}, {0, 7}, MIRROR_X},
    };
    // One variant for each piece. In the picture the pieces stand side by side at columns 0, 13
    // and 26 with their variants one above the other, so a value of 1 reads from tile row 7.
    const int a = static_cast<int>(m_rng.RandomInt(2));
    const int b = static_cast<int>(m_rng.RandomInt(2));
    const int c = static_cast<int>(m_rng.RandomInt(2));
    for (const Placement& placement : kPlacements)
    {
        if (placement.Shape != m_room.Shape)
            continue;
        ZIRK::Graphics::ImageBase* image = m_shapeFloorImage.Get();
        DrawPiece(image, "lfloor", {0, 7 * a, 13, 7}, placement.Mirror, {placement.First[0], placement.First[1], 13, 7});
        DrawPiece(image, "lfloor", {13, 7 * b, 13, 7}, placement.Mirror,
                  {placement.Second[0], placement.Second[1], 13, 7});
        DrawPiece(image, "lfloor", {26, 7 * c, 13, 7}, placement.Mirror, {placement.Third[0], placement.Third[1], 13, 7});
    }
}

void Backdrop::PaintNarrowFloor()
{
    ZIRK::Graphics::ImageBase* image = m_shapeFloorImage.Get();
    // Variants of the horizontal strip start at tile rows 7 and 10, those of the vertical strip at
    // tile columns 0 and 5.
    const int a = static_cast<int>(m_rng.RandomInt(2));
    switch (m_room.Shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H:
        // The strip is centred: 3 of the floor's 7 rows, from row 2. It is 13 tiles long, drawn as
        // 12 plus a mirrored copy of the first tile, so both ends show the same edge.
        DrawPiece(image, "nfloor", {0, 7 + 3 * a, 12, 3}, MIRROR_NONE, {0, 2, 12, 3});
        DrawPiece(image, "nfloor", {0, 7 + 3 * a, 1, 3}, MIRROR_X, {12, 2, 1, 3});
        break;
    case ROOM_SHAPE_WIDE_NARROW:
    {
        DrawPiece(image, "nfloor", {0, 7 + 3 * a, 13, 3}, MIRROR_NONE, {0, 2, 13, 3});
        // The far half picks its own variant and is mirrored so that its edge faces the right
        // wall.
        const int b = static_cast<int>(m_rng.RandomInt(2));
        DrawPiece(image, "nfloor", {0, 7 + 3 * b, 13, 3}, MIRROR_X, {13, 2, 13, 3});
        break;
    }
    case ROOM_SHAPE_SMALL_NARROW_V:
        // The same approach turned upright: 5 of 13 columns from column 4, six rows and then the
        // first row mirrored as the seventh.
        DrawPiece(image, "nfloor", {5 * a, 0, 5, 6}, MIRROR_NONE, {4, 0, 5, 6});
        DrawPiece(image, "nfloor", {5 * a, 0, 5, 1}, MIRROR_Y, {4, 6, 5, 1});
        break;
    // Takes the remaining narrow shape, a floor 14 tiles high painted as two halves of 7.
    default:
    {
        DrawPiece(image, "nfloor", {5 * a, 0, 5, 7}, MIRROR_NONE, {4, 0, 5, 7});
        const int b = static_cast<int>(m_rng.RandomInt(2));
        DrawPiece(image, "nfloor", {5 * b, 0, 5, 7}, MIRROR_Y, {4, 7, 5, 7});
        break;
    }
    }
}

bool Backdrop::BuildPieceList(PieceList& pieces)
{
    if (m_currentType == BackdropBricks)
    {
        // This list is neither doubled nor shuffled, because PaintFloorPieces picks from it by
        // position: 0..3 for the upper rows, 4 and 5 for the bottom row.
        for (const Tiles& piece : kFixedPieces)
            pieces.Entries[pieces.Count++] = piece;
        return true;
    }
    const BackdropConfig& config = GetCurrentConfig();
    const int64_t group = m_rng.RandomInt(static_cast<uint32_t>(config.Floors > 0 ? config.Floors : 0));
    // Groups follow one another in the piece table: with 3 variants, group 1 covers pieces 3..5.
    const int64_t first = group * config.FloorVariants;
    for (int64_t number = first; number < first + config.FloorVariants; ++number)
    {
        if (number < 0 || number >= kFloorPieceCount)
        {
            // Every later number is out of range too; one message says so.
            Log(LOG_ASSERT, "floor variant %lld is not supported\n", static_cast<long long>(number));
            break;
        }
        pieces.Entries[pieces.Count++] = kFloorPieces[number];
    }
    // An empty list must stop here, as doubling zero entries would never reach the minimum below.
    if (pieces.Count == 0)
    {
        Log(LOG_ERROR, "[Backdrop] backdrop %d has no floor pieces; its floor stays bare\n", m_currentType);
        return false;
    }
    // Doubling keeps every piece equally frequent: 3 entries grow through 6, 12 and 24 to 48.
    while (pieces.Count < kMinPieceEntries)
    {
        for (int i = 0; i < pieces.Count; ++i)
            pieces.Entries[pieces.Count + i] = pieces.Entries[i];
        pieces.Count *= 2;
    }
    // A shuffle from the back: each slot swaps with a random one at or before it, so 48 entries
    // take 47 draws.
    for (int n = pieces.Count; n >= 2; --n)
        std::swap(pieces.Entries[n - 1], pieces.Entries[m_rng.Next() % static_cast<uint32_t>(n)]);
    return true;
}

namespace {

// The next row or column of floor pieces: steps of three (six across), with the middle of a
// double-size room moved one tile on so the pieces meet its centre line.
int NextPieceRow(int row, int rows)
{
    // With 10 rows the pieces start at rows 0, 4 and 7; row 10 ends the loop and is painted
    // separately as the bottom row.
    row += 3;
    return row == 3 && rows > 4 ? 4 : row;
}

int NextPieceColumn(int column, int columns)
{
    // With 19 columns the starts are 0, 7 and 13, and column 19 is left to the right-hand pass.
    column += 6;
    return column == 6 && columns > 7 ? 7 : column;
}

// Whether the L's missing quarter takes the piece at (column, row) of the inner grid.
bool IsCutAway(int shape, int column, int row)
{
    // The limits fit the start positions above: rows 0 and 4 count as the upper half and 7 as the
    // lower, columns 0 and 7 as the left half and 13 as the right.
    switch (shape)
    {
    case ROOM_SHAPE_L_NO_TOP_LEFT: return row <= 4 && column <= 7;
    case ROOM_SHAPE_L_NO_TOP_RIGHT: return row <= 4 && column > 7;
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT: return row > 4 && column <= 7;
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT: return row > 4 && column > 7;
    default: return false;
    }
}

} // namespace

// Works in four passes: the inner grid, the right column, the bottom row and the bottom-right
// corner. The last column and row are set back from the far edges, so they end flush with the
// floor's width whatever the room size and may overlap their neighbours.
void Backdrop::PaintFloorPieces()
{
    PieceList pieces;
    if (!BuildPieceList(pieces))
        return;
    const bool fixed = m_currentType == BackdropBricks;
    // The floor is GridWidth - 2 tiles wide and a piece takes 7, so a 15-cell room has its right
    // column at 6.
    const int columns = m_room.GridWidth - 9;
    // A piece 4 tiles high starts its last row at 3 in a 9-cell room; the bricks start theirs one
    // tile lower, at 4.
    const int rows = m_room.GridHeight - (fixed ? 5 : 6);
    const int shape = m_room.Shape;
    int next = -1;
    Tiles last;
    // Returns a reference to last, which the next call overwrites, so a piece must be drawn before
    // another is chosen.
    auto choose = [&](bool bottomRow) -> const Tiles& {
        if (fixed)
            last = pieces.Entries[bottomRow ? (m_rng.Next() & 1) + 4 : (m_rng.Next() & 3)];
        else
        {
            // Walks the shuffled list in order and wraps at its end; starting from -1 makes entry
            // 0 the first.
            next = (next + 1) % pieces.Count;
            last = pieces.Entries[next];
        }
        return last;
    };
    ZIRK::Graphics::ImageBase* image = m_image.Get();
    for (int row = 0; row < rows; row = NextPieceRow(row, rows))
    {
        for (int column = 0; column < columns; column = NextPieceColumn(column, columns))
        {
            if (IsCutAway(shape, column, row))
                continue;
            // Only the first column and row stay unmirrored; all others are flipped towards the
            // right or bottom side.
            const int mirror = (column > 0 ? MIRROR_X : 0) | (row > 0 ? MIRROR_Y : 0);
            const Tiles& piece = choose(false);
            DrawPiece(image, "floor", piece, mirror, {column, row, piece.W, piece.H});
        }
    }
    for (int row = 0; row < rows; row = NextPieceRow(row, rows))
    {
        // The same split as IsCutAway, written out for the right column, where only the two shapes
        // missing a right quarter matter.
        if ((shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT && row >= 5) || (shape == ROOM_SHAPE_L_NO_TOP_RIGHT && row <= 4))
            continue;
        const Tiles& piece = choose(false);
        DrawPiece(image, "floor", piece, MIRROR_X | (row > 0 ? MIRROR_Y : 0), {columns, row, piece.W, piece.H});
    }
    for (int column = 0; column < columns; column = NextPieceColumn(column, columns))
    {
        if ((shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT && column >= 8) ||
            (shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT && column <= 7))
            continue;
        // Asking for a bottom piece also leaves one in last, which the corner below uses again
        // without another draw.
        const Tiles& piece = choose(true);
        DrawPiece(image, "floor", piece, MIRROR_Y | (column > 0 ? MIRROR_X : 0), {column, rows, piece.W, piece.H});
    }
    // The corner lies in the bottom-right quarter, so only the shape without that quarter goes
    // without it.
    if (shape != ROOM_SHAPE_L_NO_BOTTOM_RIGHT)
        DrawPiece(image, "floor", last, MIRROR_XY, {columns, rows, last.W, last.H});
}

void Backdrop::PaintControls()
{
    const char* path = m_room.AlternateControls ? "gfx/backdrop/controls_player16.png" : "gfx/backdrop/controls.png";
    ZIRK::Graphics::ImageHandle picture = ResourcePaths::LoadImage(path);
    RoomDrawLog::Write("controls %s", path);
    // Left before the blend mode is touched, so there is nothing to restore.
    if (!picture)
        return;
    const ZIRK::Graphics::BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    // The third look of a floor shows the controls picture darker.
    const float shade = m_room.StageType == StageTypeThirdLook ? 0.5f : 1.0f;
    // Centred on one screen's floor from the top-left corner, not on the whole room: a picture 300
    // pixels wide starts 19 pixels in. One larger than that floor gets a negative offset and
    // sticks out evenly.
    picture->RenderAt(m_topLeft + Vector2(static_cast<float>((kScreenFloorWidth - width) / 2),
                                          static_cast<float>((kScreenFloorHeight - height) / 2)),
                      Color(shade, shade, shade, 1.0f));
    // Puts back the blending found on entry, so that later drawing isn't affected.
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}
