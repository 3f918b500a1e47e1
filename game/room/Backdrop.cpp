/*
 * Prepares the background of a room by painting it once into two surfaces, one for the floor and
 * one for the walls. Init selects the type and room, loads the pictures and paints; the two
 * animated types load a sprite instead. Pieces are given in tiles and pass through DrawPiece,
 * which turns them into picture and surface coordinates. Random choices come from m_rng, so Reseed
 * has to run before Init for a room to look the same again.
 */
#include "room/Backdrop.h"

#include <utility>

#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "animation/ANM2.h"
#include "animation/SpriteDrawState.h"
#include "System/Log.h"
#include "Math/Random.h"
#include "core/ResourcePaths.h"
#include "core/ids/RoomIds.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"

using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

// Every painting choice of a room comes from this generator, seeded per room.
constexpr uint32_t kPaintShift = 35;
constexpr float kAnimatedFloorDrop = 130.0f;

} // namespace

Backdrop::Backdrop()
{
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    m_floorSurface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(kSurfaceWidth, kSurfaceHeight,
                                                                          "Floor Surface", white);
    m_wallSurface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(kSurfaceWidth, kSurfaceHeight,
                                                                         "Wall Surface", white);
    // Drawn with the room's floor and wall colour modifiers.
    if (m_floorSurface)
        SpriteDrawState::UseColorOffsetLayout(*m_floorSurface);
    if (m_wallSurface)
        SpriteDrawState::UseColorOffsetLayout(*m_wallSurface);
    m_rng.SetSeed(Random(), kPaintShift);
}

Backdrop::~Backdrop() = default;

bool Backdrop::LoadConfigs(const char* path)
{
    return m_catalogue.Load(path);
}

void Backdrop::Reseed(uint32_t decorationSeed)
{
    m_rng.SetSeed(decorationSeed, kPaintShift);
}

// Sets the type, room and floor corners without painting; the corners depend on m_room, so it is
// stored first.
void Backdrop::Select(int32_t type, const BackdropRoom& room)
{
    m_currentType = type;
    m_room = room;
    m_sprite.Reset();
    m_topLeft = Vector2(kFloorInset, kFloorInset);
    m_bottomRight = Vector2(kFloorInset + static_cast<float>(FloorWidth() * kTile),
                            kFloorInset + static_cast<float>(FloorHeight() * kTile));
}

void Backdrop::Init(int32_t type, const BackdropRoom& room)
{
    Select(type, room);
    const BackdropConfig& config = GetCurrentConfig();
    // Painting switches the render target, so the caller's target is saved here and brought back
    // by the pop at the end, which both branches must reach.
    ZIRK::Graphics::PushRenderTarget();
    if (type == BackdropMoss || type == BackdropStatic)
    {
        m_sprite.Load(config.Gfx, true);
        if (type == BackdropMoss)
            PaintAnimatedFloor();
    }
    else
    {
        LoadPictures(config);
        if (m_image)
        {
            // The pieces are placed on a surface, not on the screen, so culling against the screen
            // could drop some of them. It has to be switched on again afterwards.
            g_GraphicsManager.SetOffscreenCulling(false);
            GenerateFloor();
            GenerateWalls();
            g_GraphicsManager.SetOffscreenCulling(true);
        }
        // The surfaces now hold the result, so the source pictures are let go. LoadPictures also
        // relies on m_shapeFloorImage being empty when the next room has no special floor.
        m_image = ZIRK::Graphics::ImageHandle();
        m_shapeFloorImage = ZIRK::Graphics::ImageHandle();
    }
    ZIRK::Graphics::PopRenderTarget();
}

void Backdrop::LoadPictures(const BackdropConfig& config)
{
    m_image = ResourcePaths::LoadImage(config.Gfx.c_str());
    m_waterImage = ZIRK::Graphics::ImageHandle();
    if (!config.WaterGfx.empty())
    {
        m_waterImage = ResourcePaths::LoadImage(config.WaterGfx.c_str());
        if (m_waterImage)
            m_waterImage->SetWrap(0, 0);
    }
    // L-shaped and narrow rooms use their own floor picture if the config names one; otherwise
    // m_shapeFloorImage stays empty.
    if (IsLShape() && !config.LFloorGfx.empty())
        m_shapeFloorImage = ResourcePaths::LoadImage(config.LFloorGfx.c_str());
    else if (IsNarrow() && !config.NFloorGfx.empty())
        m_shapeFloorImage = ResourcePaths::LoadImage(config.NFloorGfx.c_str());
}

void Backdrop::PaintAnimatedFloor()
{
    BeginSurface(m_floorSurface.Get(), "floor");
    const ZIRK::Graphics::BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    // "Idle2" is drawn once into the floor surface as a still picture, and the sprite is then left
    // playing "Idle1".
    m_sprite.Play("Idle2", false);
    g_GraphicsManager.SetOffscreenCulling(false);
    m_sprite.Render(m_topLeft + Vector2(0.0f, kAnimatedFloorDrop));
    g_GraphicsManager.SetOffscreenCulling(true);
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
    EndSurface();
    m_sprite.Play("Idle1", false);
}

void Backdrop::BeginSurface(ZIRK::Graphics::ProceduralImageBase* surface, const char* name)
{
    RoomDrawLog::Write("target %s", name);
    if (surface == nullptr)
        return;
    g_GraphicsManager.SetRenderTarget(surface, false);
    g_GraphicsManager.BeginFrame();
}

void Backdrop::EndSurface()
{
    RoomDrawLog::Write("present");
    g_GraphicsManager.Present();
}

void Backdrop::DrawPiece(ZIRK::Graphics::ImageBase* image, const char* role, const Tiles& source, int mirror,
                         const Tiles& dest)
{
    // Indexed by the mirror bits, so the order of the names has to follow the values of MIRROR_X
    // and MIRROR_Y. The line is logged before the null check, so the log shows the piece even when
    // its picture is absent.
    static const char* const kMirrorNames[] = {"", " mirror-x", " mirror-y", " mirror-xy"};
    RoomDrawLog::Write("%s %d,%d %dx%d%s at %d,%d %dx%d", role, source.X, source.Y, source.W, source.H,
                       kMirrorNames[mirror & MIRROR_XY], dest.X, dest.Y, dest.W, dest.H);
    if (image == nullptr)
        return;
    image->RenderQuad(Mirrored(TileRect(source.X, source.Y, source.W, source.H), mirror),
                      TileQuad(dest.X, dest.Y, dest.W, dest.H), Color(1.0f, 1.0f, 1.0f, 1.0f));
}

UVQuad Backdrop::TileRect(int x, int y, int w, int h)
{
    return UVQuad(static_cast<float>(kTile * x), static_cast<float>(kTile * y), static_cast<float>(kTile * (x + w)),
                  static_cast<float>(kTile * (y + h)), 0);
}

// Unlike TileRect, which measures inside the picture, this adds kFloorInset, so tile (0, 0) lands
// on the floor's top-left corner.
Quad Backdrop::TileQuad(int x, int y, int w, int h)
{
    return Quad(kFloorInset + static_cast<float>(kTile * x), kFloorInset + static_cast<float>(kTile * y),
                kFloorInset + static_cast<float>(kTile * (x + w)), kFloorInset + static_cast<float>(kTile * (y + h)));
}

// Swaps corners instead of moving them; with both bits set the piece ends up turned by 180
// degrees.
UVQuad Backdrop::Mirrored(const UVQuad& source, int mirror)
{
    UVQuad result = source;
    if ((mirror & MIRROR_X) != 0)
    {
        std::swap(result.TopLeft, result.TopRight);
        std::swap(result.BottomLeft, result.BottomRight);
    }
    if ((mirror & MIRROR_Y) != 0)
    {
        std::swap(result.TopLeft, result.BottomLeft);
        std::swap(result.TopRight, result.BottomRight);
    }
    return result;
}

bool Backdrop::IsNarrow() const
{
    return m_room.Shape == ROOM_SHAPE_SMALL_NARROW_H || m_room.Shape == ROOM_SHAPE_SMALL_NARROW_V ||
           m_room.Shape == ROOM_SHAPE_TALL_NARROW || m_room.Shape == ROOM_SHAPE_WIDE_NARROW;
}

bool Backdrop::IsLShape() const
{
    // A range test, so the L shapes must stay next to each other in the enum, with these two as
    // first and last.
    return m_room.Shape >= ROOM_SHAPE_L_NO_TOP_LEFT && m_room.Shape <= ROOM_SHAPE_L_NO_BOTTOM_RIGHT;
}

// Gives two rectangles as left, top, right, bottom in grid cells, with both ends included. L
// shapes need an upper and a lower one, and the other shapes repeat the same one twice. Walls take
// the outer ring, so a 15 by 9 grid gives 1, 1 to 13, 7 by default.
Backdrop::CellRects Backdrop::GetCellRects() const
{
    const int right = m_room.GridWidth - 2;
    const int bottom = m_room.GridHeight - 2;
    switch (m_room.Shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H: return {1, 3, 13, 5, 1, 3, 13, 5};
    case ROOM_SHAPE_SMALL_NARROW_V: return {5, 1, 9, 7, 5, 1, 9, 7};
    case ROOM_SHAPE_TALL_NARROW: return {5, 1, 9, 14, 5, 1, 9, 14};
    case ROOM_SHAPE_WIDE_NARROW: return {1, 3, 26, 5, 1, 3, 26, 5};
    case ROOM_SHAPE_L_NO_TOP_LEFT: return {14, 1, 26, 7, 1, 8, 26, 14};
    case ROOM_SHAPE_L_NO_TOP_RIGHT: return {1, 1, 13, 7, 1, 8, 26, 14};
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT: return {1, 1, 26, 7, 14, 8, 26, 14};
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT: return {1, 1, 26, 7, 1, 8, 13, 14};
    default: return {1, 1, right, bottom, 1, 1, right, bottom};
    }
}
