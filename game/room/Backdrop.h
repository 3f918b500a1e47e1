#pragma once

#include <cstdint>

#include "Graphics/Color.h"
#include "Graphics/ImageManager.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "room/BackdropCatalogue.h"
#include "room/BackdropRoom.h"

class ColorMod;
class ContentXmlDocument;

// The floor and walls a room is drawn over: painted once per room entry from the current
// backdrop type's picture into two surfaces, which the render passes copy every frame.
class Backdrop
{
public:
    // One tile is one grid cell at the render scale; the surfaces hold the largest room
    // (28 x 16 cells) as 30 x 18 tiles.
    static constexpr int kTile = 26;
    static constexpr int kSurfaceWidth = 780;
    static constexpr int kSurfaceHeight = 468;
    // The floor area starts two tiles in, past the wall band.
    static constexpr float kFloorInset = 52.0f;

    // A rectangle in tiles.
    struct Tiles
    {
        int X = 0;
        int Y = 0;
        int W = 0;
        int H = 0;
    };
    enum Mirror : int { MIRROR_NONE = 0, MIRROR_X = 1, MIRROR_Y = 2, MIRROR_XY = 3 };

    Backdrop();
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    bool LoadConfigs(const char* path);
    // The catalogue from a parsed document; path only names it in messages.
    void ReadConfigs(const ContentXmlDocument& document, const char* path) { m_catalogue.Read(document, path); }
    const BackdropCatalogue& GetCatalogue() const { return m_catalogue; }
    // The painting generator starts again from the room's decoration seed.
    void Reseed(uint32_t decorationSeed);
    // Makes the type current and repaints the surfaces from its pictures.
    void Init(int32_t type, const BackdropRoom& room);
    // Makes the type current for the room without painting: the state the painting steps
    // below work from.
    void Select(int32_t type, const BackdropRoom& room);
    // The painting steps, each into its surface; pieces are drawn from whatever pictures
    // are loaded (none leaves the surface clear but the pieces still chosen).
    void GenerateFloor();
    void GenerateWalls();

    // The per-frame copies of the surfaces at the room's screen origin.
    void RenderFloor(const ZIRK::Math::Vector2& origin, const ColorMod& floorColor);
    void RenderWalls(const ZIRK::Math::Vector2& origin, const ColorMod& wallColor, int32_t frameCount);
    // Fills the screen outside the rectangle with black.
    void MaskOutside(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& size);
    // The water scrolling over the wall band of the room's outline.
    void RenderWater(const ZIRK::Math::Vector2& origin, int32_t frameCount);
    // One water piece; its vertices are lifted above the walls.
    void RenderWaterQuad(const ZIRK::Graphics::UVQuad& source, const ZIRK::Graphics::Quad& dest);

    int32_t GetCurrentType() const { return m_currentType; }
    const BackdropConfig& GetCurrentConfig() const { return m_catalogue.Get(m_currentType); }
    const ZIRK::Graphics::ProceduralImageHandle& GetFloorSurface() const { return m_floorSurface; }
    const ZIRK::Graphics::ProceduralImageHandle& GetWallSurface() const { return m_wallSurface; }
    const ZIRK::Math::Vector2& GetTopLeft() const { return m_topLeft; }
    const ZIRK::Math::Vector2& GetBottomRight() const { return m_bottomRight; }

    // Source tiles as pixel texture coordinates, and destination tiles from the floor's
    // top-left corner as a surface quad.
    static ZIRK::Graphics::UVQuad TileRect(int x, int y, int w, int h);
    static ZIRK::Graphics::Quad TileQuad(int x, int y, int w, int h);
    static ZIRK::Graphics::UVQuad Mirrored(const ZIRK::Graphics::UVQuad& source, int mirror);

    // One logic tick of the animated floors' sprite, when one is loaded; the tiled one keeps
    // its "Idle" going.
    void UpdateSprite();
    ANM2& GetSprite() { return m_sprite; }

private:
    struct PieceList;
    // A rectangle of the wall surface copied one to one.
    struct WallStrip
    {
        float Left = 0.0f;
        float Top = 0.0f;
        float Right = 0.0f;
        float Bottom = 0.0f;
    };
    struct WallStrips
    {
        WallStrip Strips[6];
        int Count = 0;
    };
    // A water piece in surface pixels, the band's outer side and its texture rows.
    struct WaterPiece
    {
        float Left;
        float Top;
        float Right;
        float Bottom;
        float RowStart;
        float RowEnd;
    };
    enum WaterSide : int { WATER_LEFT, WATER_RIGHT, WATER_TOP, WATER_BOTTOM };

    WallStrips ComputeWallStrips(float w, float h) const;
    void DrawWaterPiece(const ZIRK::Math::Vector2& origin, const WaterPiece& piece, WaterSide side, float scroll);

    void LoadPictures(const BackdropConfig& config);
    void PaintAnimatedFloor();
    void BeginSurface(ZIRK::Graphics::ProceduralImageBase* surface, const char* name);
    void EndSurface();
    void DrawPiece(ZIRK::Graphics::ImageBase* image, const char* role, const Tiles& source, int mirror,
                   const Tiles& dest);

    void PaintTiledFloor();
    void PaintLFloor();
    void PaintNarrowFloor();
    void PaintFloorPieces();
    bool BuildPieceList(PieceList& pieces);
    void PaintControls();

    // The wall set being painted, its variants and the one-in-Chance odds of a variant.
    struct WallBlocks
    {
        int Set = 0;
        int Variants = 0;
        int Chance = 3;
    };
    // A room's walkable cells as two rectangles, both corners inclusive: the upper and lower
    // halves of an L, or twice the same rectangle.
    struct CellRects
    {
        int X1, Y1, X2, Y2, X3, Y3, X4, Y4;
    };

    WallBlocks ChooseWallSet();
    int ChooseWallBlock(const WallBlocks& blocks);
    void DrawWallPiece(int block, int column, int row, int w, int h, int mirror, int destX, int destY);
    void SpreadBossBlood();
    void PaintWallCorners(const WallBlocks& blocks);
    void PaintTopAndBottomWalls(const WallBlocks& blocks);
    void PaintSideWalls(const WallBlocks& blocks);
    void PaintInnerCorner(const WallBlocks& blocks);
    void PaintJoints();
    CellRects GetCellRects() const;

    bool IsNarrow() const;
    bool IsLShape() const;
    int FloorWidth() const { return m_room.GridWidth - 2; }
    int FloorHeight() const { return m_room.GridHeight - 2; }

    BackdropCatalogue m_catalogue;
    ZIRK::Graphics::ProceduralImageHandle m_floorSurface;
    ZIRK::Graphics::ProceduralImageHandle m_wallSurface;
    ZIRK::Graphics::ImageHandle m_image;
    ZIRK::Graphics::ImageHandle m_waterImage;
    ZIRK::Graphics::ImageHandle m_shapeFloorImage;
    ANM2 m_sprite;
    int32_t m_currentType = 0;
    BackdropRoom m_room;
    ZIRK::Math::Vector2 m_topLeft;
    ZIRK::Math::Vector2 m_bottomRight;
    RNG m_rng;
};
