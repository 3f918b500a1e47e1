/*
 * Puts the room's floor and walls on screen. RenderFloor draws either the animated sprite or a
 * region of the prepared floor surface. RenderWalls draws the water strips, then the black fill of
 * MaskOutside, then the strips that ComputeWallStrips cuts from the wall surface. Both surfaces
 * are laid out like the room on screen, so one rectangle serves as source and, shifted by origin,
 * as target. The order in RenderWalls matters: in an L-shaped room the mask reaches half-way under
 * the inner walls, and the strips have to paint over it.
 */
#include "room/Backdrop.h"

#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/ShapeRenderer.h"
#include "animation/ColorMod.h"
#include "animation/SpriteDrawState.h"
#include "core/WindowLayout.h"
#include "core/ids/RoomIds.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

constexpr float kAnimatedTileStep = 100.0f;
constexpr float kAnimatedFloorDrop = 130.0f;
// The wall band around the floor, and half of it for the animated floor's frame.
constexpr float kBand = 52.0f;
constexpr float kHalfTile = 13.0f;

const BlendMode kReplace(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO);

bool HasWaterStrips(int32_t type)
{
    return type == BackdropFlooded || type == BackdropCave || type == BackdropDrowned || type == BackdropRot ||
           type == BackdropBlood;
}

// The colour modifier's colorize and offset over an untinted quad.
ColorMod Untinted(const ColorMod& colour)
{
    ColorMod result = colour;
    result.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}

// The four edges are surface coordinates and are used twice, as the source and as the offset from
// origin, so the copy is never scaled. A null surface draws nothing. The tint is reset, so only
// the colorize and offset of the colour take effect.
void CopySurfaceRegion(ZIRK::Graphics::ImageBase* surface, const Vector2& origin, float left, float top, float right,
                       float bottom, const ColorMod& colour)
{
    if (surface == nullptr)
        return;
    SpriteDrawState::SubmitQuad(*surface, UVQuad(left, top, right, bottom, 0),
                                Quad(origin.X + left, origin.Y + top, origin.X + right, origin.Y + bottom),
                                Untinted(colour));
}

} // namespace

void Backdrop::RenderFloor(const Vector2& origin, const ColorMod& floorColor)
{
    SpriteDrawState state;
    // Tar is blended over what is already drawn, while the other floors replace it. With
    // premultiplied alpha the source colour already holds its alpha, so its factor is one;
    // multiplying again would darken the edges.
    if (m_currentType == BackdropTar)
        state.Use(BlendMode(g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA,
                            BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                            BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA));
    else
        state.Use(kReplace);
    const float w = m_bottomRight.X - m_topLeft.X;
    const float h = m_bottomRight.Y - m_topLeft.Y;
    if (m_currentType == BackdropStatic)
    {
        RoomDrawLog::Write("floor sprite tiles");
        for (float y = m_topLeft.Y; y < m_bottomRight.Y - 0.001f; y += kAnimatedTileStep)
        {
            // Tiles that stick out past the floor are cropped at their right and lower sides. For
            // a floor 338 wide the tiles start at 0, 100, 200 and 300, and the last one is cropped
            // by 300 - 338 + 100 = 62, which leaves 38. The 0.001 keeps rounding from adding a
            // tile that would be cropped away whole.
            for (float x = m_topLeft.X; x <= m_bottomRight.X - 0.001f; x += kAnimatedTileStep)
            {
                if (m_sprite.Loaded)
                    m_sprite.Render(origin + Vector2(x, y), Vector2(),
                                    Vector2(std::max(0.0f, x - m_bottomRight.X + kAnimatedTileStep),
                                            std::max(0.0f, y - m_bottomRight.Y + kAnimatedTileStep)));
            }
        }
    }
    else if (m_currentType == BackdropMoss && !m_sprite.IsFinished("Idle2"))
    {
        // The sprite plays until Idle2 has finished; from then on the branch below shows the still
        // surface instead, with the same drop of 130.
        RoomDrawLog::Write("floor sprite");
        m_sprite.Render(origin + m_topLeft + Vector2(0.0f, kAnimatedFloorDrop));
    }
    else if (m_currentType == BackdropMoss)
    {
        RoomDrawLog::Write("floor surface dropped");
        // The region starts at 52 - 13 = 39 across and 39 + 130 = 169 down, and is 26 larger than
        // the floor both ways, so it shows 13 of frame on each side. RenderWalls masks around
        // exactly this rectangle, so the two must change together.
        const float left = kBand - kHalfTile;
        const float top = kBand - kHalfTile + kAnimatedFloorDrop;
        CopySurfaceRegion(m_floorSurface.Get(), origin, left, top, left + w + 2 * kHalfTile, top + h + 2 * kHalfTile,
                          ColorMod());
    }
    else
    {
        RoomDrawLog::Write("floor surface");
        // The copy runs 26 further down than the floor itself, into the band where the bottom wall
        // strip goes.
        CopySurfaceRegion(m_floorSurface.Get(), origin, kBand, kBand, kBand + w, kBand + h + 2 * kHalfTile, floorColor);
    }
}

void Backdrop::RenderWalls(const Vector2& origin, const ColorMod& wallColor, int32_t frameCount)
{
    // Water comes before the check for wall sets, so a backdrop without walls still gets its
    // strips.
    if (m_waterImage && m_waterImage->IsLoaded() && HasWaterStrips(m_currentType))
        RenderWater(origin, frameCount);
    const float w = m_bottomRight.X - m_topLeft.X;
    const float h = m_bottomRight.Y - m_topLeft.Y;
    if (m_currentType == BackdropMoss)
    {
        // This backdrop has no wall strips: everything outside the dropped floor region turns
        // black and the method ends here.
        MaskOutside(origin + Vector2(kBand - kHalfTile, kBand - kHalfTile + kAnimatedFloorDrop),
                    Vector2(w + 2 * kHalfTile, h + 2 * kHalfTile));
        return;
    }
    if (GetCurrentConfig().Walls == 0)
        return;
    SpriteDrawState state;
    g_GraphicsManager.SetBlendFactors(kReplace.SrcRGB, kReplace.DstRGB, kReplace.SrcAlpha, kReplace.DstAlpha);
    MaskOutside(origin, Vector2(w + 2 * kBand, h + 2 * kBand));
    // The mask selects the plain colour program; the walls need the colour-offset one again.
    state.Use(kReplace);
    RoomDrawLog::Write("walls");
    for (const WallStrip& strip : ComputeWallStrips(w, h).Strips)
    {
        // The loop walks the whole array and not just Count entries, so unused entries have to
        // stay empty to be skipped here.
        if (strip.Right <= strip.Left)
            continue;
        RoomDrawLog::Write("strip %.0f,%.0f to %.0f,%.0f", strip.Left, strip.Top, strip.Right, strip.Bottom);
        CopySurfaceRegion(m_wallSurface.Get(), origin, strip.Left, strip.Top, strip.Right, strip.Bottom, wallColor);
    }
}

// Returns the wall rectangles in surface coordinates, where the floor starts at 52, 52. Strips of
// an L-shaped room overlap at the inner corner, which does no harm because both copy the same part
// of the surface.
Backdrop::WallStrips Backdrop::ComputeWallStrips(float w, float h) const
{
    WallStrips strips;
    const int shape = m_room.Shape;
    if (!IsLShape())
    {
        // A narrow room moves two facing walls inwards. With w = 338 and a vertical corridor, dx
        // is 104 and inner is 338 - 208 = 130, so the left wall covers 104 to 156 and the right
        // one 286 to 338.
        float dx = 0.0f;
        float dy = 0.0f;
        float inner = w;
        float tall = h;
        if (shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_WIDE_NARROW)
        {
            dy = kBand;
            tall = h - 2 * kBand;
        }
        else if (shape == ROOM_SHAPE_SMALL_NARROW_V || shape == ROOM_SHAPE_TALL_NARROW)
        {
            dx = 2 * kBand;
            inner = w - 4 * kBand;
        }
        const float m = tall + 2 * kBand;
        strips.Strips[0] = {dx, dy, dx + kBand, dy + m};
        strips.Strips[1] = {dx + inner + kBand, dy, dx + inner + 2 * kBand, dy + m};
        strips.Strips[2] = {dx + kBand, dy, dx + kBand + inner, dy + kBand};
        strips.Strips[3] = {dx + kBand, dy + m - kBand, dx + kBand + inner, dy + m};
        strips.Count = 4;
        return strips;
    }
    // Drawn for the top-left quarter cut away, then mirrored to the other quarters.
    const WallStrip base[6] = {
        {w + kBand, 0.0f, w + 2 * kBand, h + 2 * kBand},
        {kBand, h + kBand, w + kBand, h + 2 * kBand},
        {0.0f, h / 2, kBand, h + 2 * kBand},
        {w / 2, 0.0f, w / 2 + kBand, h / 2 + 2 * kBand},
        {kBand, h / 2, w / 2 + kBand, h / 2 + kBand},
        {w / 2 + kBand, 0.0f, w + kBand, kBand},
    };
    // Mirroring swaps the edges, so the new left comes from the old right and Left stays below
    // Right. With w = 676 the inner wall at 338 to 390 moves to 780 - 390 = 390 and 780 - 338 =
    // 442.
    const bool mirrorX = shape == ROOM_SHAPE_L_NO_TOP_RIGHT || shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT;
    const bool mirrorY = shape == ROOM_SHAPE_L_NO_BOTTOM_LEFT || shape == ROOM_SHAPE_L_NO_BOTTOM_RIGHT;
    for (const WallStrip& strip : base)
    {
        WallStrip placed = strip;
        if (mirrorX)
        {
            placed.Left = w + 2 * kBand - strip.Right;
            placed.Right = w + 2 * kBand - strip.Left;
        }
        if (mirrorY)
        {
            placed.Top = h + 2 * kBand - strip.Bottom;
            placed.Bottom = h + 2 * kBand - strip.Top;
        }
        strips.Strips[strips.Count++] = placed;
    }
    return strips;
}

void Backdrop::MaskOutside(const Vector2& position, const Vector2& size)
{
    const float sw = ScreenWidth;
    const float sh = ScreenHeight;
    const int shape = m_room.Shape;
    float leftEnd = position.X;
    float rightStart = position.X + size.X;
    float topEnd = position.Y;
    float bottomStart = position.Y + size.Y;
    if (shape == ROOM_SHAPE_SMALL_NARROW_V || shape == ROOM_SHAPE_TALL_NARROW)
    {
        leftEnd += 2 * kBand;
        rightStart -= 2 * kBand;
    }
    else if (shape == ROOM_SHAPE_SMALL_NARROW_H || shape == ROOM_SHAPE_WIDE_NARROW)
    {
        topEnd += kBand;
        bottomStart -= kBand;
    }
    RoomDrawLog::Write("mask %.0f,%.0f %.0fx%.0f", position.X, position.Y, size.X, size.Y);
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    auto fill = [&](float left, float top, float right, float bottom) {
        ZIRK::Graphics::g_ShapeRenderer.RenderQuad(Quad(left, top, right, bottom), black, black, black, black);
    };
    // The left and right fills take the full screen height and the other two only the width
    // between them, so the corners are covered as well.
    fill(0.0f, 0.0f, leftEnd, sh);
    fill(position.X, 0.0f, position.X + size.X, topEnd);
    fill(rightStart, 0.0f, sw, sh);
    fill(position.X, bottomStart, position.X + size.X, sh);
    if (!IsLShape())
        return;
    // The cut-away quarter: 14 x 8 tiles, the wall band of the inner corner included.
    constexpr float kQuarterWidth = 364.0f;
    constexpr float kQuarterHeight = 208.0f;
    // With a size of 780 x 468 the right quarter starts at 390 + 26 = 416 and ends at 416 + 364 =
    // 780; the lower one starts at 260 and ends at 468.
    const float right = position.X + size.X / 2 + 26.0f;
    const float lower = position.Y + size.Y / 2 + 26.0f;
    const float xs[4] = {position.X, right, position.X, right};
    const float ys[4] = {position.Y, position.Y, lower, lower};
    // Used as an index, so the four L shape ids must stay consecutive in the order top-left,
    // top-right, bottom-left, bottom-right.
    const int quarter = shape - ROOM_SHAPE_L_NO_TOP_LEFT;
    fill(xs[quarter], ys[quarter], xs[quarter] + kQuarterWidth, ys[quarter] + kQuarterHeight);
}
