/*
 * Draws moving water in the wall band around the floor. RenderWater picks the strips for the room
 * shape, DrawWaterPiece turns each strip's side into texture corners, and RenderWaterQuad submits
 * the quad and raises its vertices. The frame number alone sets the scroll, so no state is kept
 * between frames. The blend mode is replaced for the strips and put back at the end.
 */
#include "room/Backdrop.h"

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

constexpr float kBand = 52.0f;
constexpr float kWaterScroll = 0.5f;
constexpr float kWaterLift = 0.04f;
constexpr int kWaterLiftSteps = 4;

} // namespace

void Backdrop::RenderWater(const Vector2& origin, int32_t frameCount)
{
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    RoomDrawLog::Write("water");
    // Half a texel per frame: frame 100 gives a scroll of 50. It grows without limit, so the
    // texture coordinates soon lie outside the image.
    const float scroll = static_cast<float>(frameCount) * kWaterScroll;
    // The grid at 26 points per cell. A grid of 15 x 9 gives 390 x 234, and taking off the band
    // leaves a floor of 338 x 182.
    const float w26 = 26.0f * static_cast<float>(m_room.GridWidth);
    const float h26 = 26.0f * static_cast<float>(m_room.GridHeight);
    const float floorHeight = h26 - kBand;
    const float floorWidth = w26 - kBand;
    const WaterPiece fullLeft{0, kBand, kBand, h26, 0, floorHeight};
    const WaterPiece fullRight{w26, kBand, w26 + kBand, h26, 0, floorHeight};
    // Top and bottom strips count the texture rows downwards from 0, so their row numbers are
    // negative.
    const WaterPiece fullTop{kBand, 0, w26, kBand, 0, -floorWidth};
    const WaterPiece fullBottom{kBand, h26, w26, h26 + kBand, 0, -floorWidth};
    auto draw = [&](const WaterPiece& piece, WaterSide side) { DrawWaterPiece(origin, piece, side, scroll); };
    switch (m_room.Shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H:
    case ROOM_SHAPE_WIDE_NARROW:
        // The fixed numbers fit a grid 9 rows high: the top wall ends at 104 and the bottom one
        // starts at 234 - 52 = 182, which leaves 78 between them.
        draw({0, 104, kBand, 182, 0, 78}, WATER_LEFT);
        draw({w26, 104, w26 + kBand, 182, 0, 78}, WATER_RIGHT);
        draw({kBand, kBand, w26, 104, 0, -floorWidth}, WATER_TOP);
        draw({kBand, h26 - kBand, w26, h26, 0, -floorWidth}, WATER_BOTTOM);
        break;
    case ROOM_SHAPE_SMALL_NARROW_V:
    case ROOM_SHAPE_TALL_NARROW:
        // These fit a grid 15 columns wide: between 156 and 390 - 104 = 286 there are 130 points,
        // hence the -130 rows for top and bottom.
        draw({104, kBand, 156, h26, 0, floorHeight}, WATER_LEFT);
        draw({w26 - 104, kBand, w26 - kBand, h26, 0, floorHeight}, WATER_RIGHT);
        draw({156, 0, w26 - 104, kBand, 0, -130}, WATER_TOP);
        draw({156, h26, w26 - 104, h26 + kBand, 0, -130}, WATER_BOTTOM);
        break;
    case ROOM_SHAPE_L_NO_TOP_LEFT:
        // The fixed numbers of the L shapes fit a grid of 28 x 16 cells, 728 x 416 points. The
        // left side is split in two, and the second piece takes up at row 182 where the first one
        // stops, so the texture carries on across the step. The wall edges agree with
        // ComputeWallStrips for w = 676: the inner wall covers 338 to 390.
        draw({338, kBand, 390, 182, 0, 182}, WATER_LEFT);
        draw({0, 182, kBand, h26, 182, floorHeight}, WATER_LEFT);
        draw(fullRight, WATER_RIGHT);
        draw({kBand, 182, 338, 234, 0, -338}, WATER_TOP);
        draw({338, 0, w26, kBand, -338, -floorWidth}, WATER_TOP);
        draw(fullBottom, WATER_BOTTOM);
        break;
    case ROOM_SHAPE_L_NO_TOP_RIGHT:
        draw(fullLeft, WATER_LEFT);
        draw({w26 - 338, kBand, w26 - 286, 182, 0, 182}, WATER_RIGHT);
        draw({w26, 182, w26 + kBand, h26, 182, floorHeight}, WATER_RIGHT);
        draw({kBand, 0, 390, kBand, 0, -390}, WATER_TOP);
        draw({390, 182, w26, 234, 15, -floorWidth}, WATER_TOP);
        draw(fullBottom, WATER_BOTTOM);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT:
        draw({0, kBand, kBand, 234, 0, 234}, WATER_LEFT);
        draw({338, 234, 390, h26, 234, floorHeight}, WATER_LEFT);
        draw(fullRight, WATER_RIGHT);
        draw(fullTop, WATER_TOP);
        draw({kBand, h26 - 182, 338, h26 - 130, 0, -338}, WATER_BOTTOM);
        draw({338, h26, w26, h26 + kBand, 13, -floorWidth}, WATER_BOTTOM);
        break;
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT:
        draw(fullLeft, WATER_LEFT);
        draw({w26, kBand, w26 + kBand, 234, 0, 234}, WATER_RIGHT);
        draw({w26 - 338, 234, w26 - 286, h26, 234, floorHeight}, WATER_RIGHT);
        draw(fullTop, WATER_TOP);
        draw({kBand, h26, 390, h26 + kBand, 0, -390}, WATER_BOTTOM);
        draw({390, h26 - 182, w26, h26 - 130, 15, -floorWidth}, WATER_BOTTOM);
        break;
    default:
        draw(fullLeft, WATER_LEFT);
        draw(fullRight, WATER_RIGHT);
        draw(fullTop, WATER_TOP);
        draw(fullBottom, WATER_BOTTOM);
        break;
    }
    // Hands the caller's blend factors back; an early return added above would leave the replace
    // mode set for whatever is drawn next.
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

void Backdrop::DrawWaterPiece(const Vector2& origin, const WaterPiece& piece, WaterSide side, float scroll)
{
    // Across the band the texture runs from -scroll at its outer edge to 52 - scroll at the
    // floor; along it, the texture rows.
    const float outer = -scroll;
    const float inner = kBand - scroll;
    UVQuad source;
    switch (side)
    {
    case WATER_LEFT:
        // The corners go top-left, top-right, bottom-left, bottom-right. The right side swaps
        // outer and inner, so the water flows towards the floor there too.
        source = UVQuad(Vector2(outer, piece.RowStart), Vector2(inner, piece.RowStart), Vector2(outer, piece.RowEnd),
                        Vector2(inner, piece.RowEnd));
        break;
    case WATER_RIGHT:
        source = UVQuad(Vector2(inner, piece.RowStart), Vector2(outer, piece.RowStart), Vector2(inner, piece.RowEnd),
                        Vector2(outer, piece.RowEnd));
        break;
    case WATER_TOP:
        // For top and bottom the texture is turned by a quarter: its rows run along the wall from
        // left to right and its columns run across the band.
        source = UVQuad(Vector2(outer, piece.RowStart), Vector2(outer, piece.RowEnd), Vector2(inner, piece.RowStart),
                        Vector2(inner, piece.RowEnd));
        break;
    case WATER_BOTTOM:
        source = UVQuad(Vector2(inner, piece.RowStart), Vector2(inner, piece.RowEnd), Vector2(outer, piece.RowStart),
                        Vector2(outer, piece.RowEnd));
        break;
    }
    RenderWaterQuad(source, Quad(origin.X + piece.Left, origin.Y + piece.Top, origin.X + piece.Right,
                                 origin.Y + piece.Bottom));
}

void Backdrop::RenderWaterQuad(const UVQuad& source, const Quad& dest)
{
    if (!m_waterImage)
        return;
    float* vertices = m_waterImage->RenderQuad(source, dest, Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (vertices == nullptr)
        return;
    // The stride is counted in floats because the vertex size is in bytes. The third float of each
    // of the four vertices is raised by 4 * 0.04 = 0.16 in all, so the pointer must refer to four
    // writable vertices.
    const uint32_t stride = m_waterImage->GetVertexSize() / sizeof(float);
    for (int step = 0; step < kWaterLiftSteps; ++step)
    {
        for (uint32_t vertex = 0; vertex < 4; ++vertex)
            vertices[vertex * stride + 2] += kWaterLift;
    }
}
