/*
 * Puts the finished map pictures, the held map items, the run clock and the score on the screen.
 * Render copies the HudFrame into m_frame, and the helpers take floor, options and players from
 * there, so they depend on Render having made its checks first. The rooms are not drawn here:
 * RenderRooms must already have filled the surfaces, extents and CurrentCentre in m_layers. Layer
 * 0 is cropped around the current room for the small map; layer 1 is shown whole, and its extent
 * also decides where the clock block goes.
 */
#include "ui/Minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "app/Options.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "ui/HUD.h"
#include "ui/HudDrawLog.h"

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int32_t kFramesPerHour = 60 * kFramesPerMinute;
// The timed challenge runs for 16 minutes.
constexpr int32_t kTimedChallengeFrames = 16 * kFramesPerMinute;
constexpr int32_t kBlinkPeriod = 8;

struct MapItemIcon
{
    int32_t Item;
    int32_t Frame;
};
constexpr MapItemIcon kMapItemIcons[] = {{CollectibleFloorPlan, 0},
                                         {CollectibleBlueMap, 1},
                                         {CollectibleCompassMap, 2},
                                         {CollectibleRoomSight, 4}};

// Turns the option around: an offset of 0 gives 1, which puts the HUD nearest the screen edge, and
// 1 gives 0. Missing options give 0, the same layout as a full offset.
float HudOffsetFactor(const OptionValues* options)
{
    return options != nullptr ? 1.0f - std::clamp(options->HudOffset, 0.0f, 1.0f) : 0.0f;
}

const Entity_Player* FirstPlayer(const HudFrame& frame)
{
    return frame.Players != nullptr && frame.Players->GetNumPlayers() > 0 ? frame.Players->GetPlayer(0) : nullptr;
}

} // namespace

void Minimap::Render(const HudFrame& frame)
{
    // The helpers read m_frame and use Floor without testing it, so the copy and the early return
    // have to come before them.
    m_frame = frame;
    if (m_frame.Floor == nullptr || (m_frame.Hud != nullptr && !m_frame.Hud->Visible) || m_frame.NoHud)
        return;
    const float fade = m_frame.FadeAlpha;
    const bool lost = (m_frame.Floor->GetCurses() & Level::kCurseLost) != 0;
    const float small = SmallAlpha * fade;
    if (small > 0.0f)
        RenderSmallMap(small, lost);
    const float large = LargeAlpha * fade;
    if (large > 0.0f && !lost)
        RenderExpandedMap(large);
    // The clock follows the expanded map's fade, but stays at 0.5 or more while recent items are
    // shown. The unraised value is passed on too, since only a visible expanded map pushes the
    // clock aside.
    float timer = large;
    if (m_frame.Options != nullptr && m_frame.Options->ShowRecentItems != 0)
        timer = std::max(timer, 0.5f);
    if (timer > 0.0f)
        RenderTimerAndScore(timer, lost, large);
}

void Minimap::RenderSmallMap(float alpha, bool lost)
{
    const float k = HudOffsetFactor(m_frame.Options);
    const Vector2 frame(ZIRK::Graphics::ScreenWidth - 80.0f + 24.0f * k + ShakeOffset.X,
                        16.0f - 14.0f * k + ShakeOffset.Y);
    MapLayer& layer = m_layers[0];
    layer.Sprite.SetFrame("Frame", 0.0f);
    layer.Sprite.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f, 0.0f));
    layer.Sprite.Render(frame);
    HudDrawLog::Write("small map frame at %.0f,%.0f alpha %.2f", frame.X, frame.Y, alpha);
    if (lost)
    {
        HudDrawLog::Write("question mark at %.0f,%.0f", frame.X + 8.0f, frame.Y + 8.0f);
        if (m_questionMarkImage)
            m_questionMarkImage->RenderAt(frame + Vector2(8.0f, 8.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
        return;
    }
    // The crop is one cell short of the layer's columns. With 5 columns, cells 8 wide and spacing
    // 1, w is 4 * 9 + 1 = 37; floor and ceil split it into 18 and 19, so halving loses no pixel.
    const float w = static_cast<float>(layer.Columns - 1) * (layer.CellWidth + layer.Spacing) + layer.Spacing;
    const float h = static_cast<float>(layer.Rows - 1) * (layer.CellHeight + layer.Spacing) + layer.Spacing;
    const float cx = std::floor(layer.CurrentCentre.X);
    const float cy = std::floor(layer.CurrentCentre.Y);
    const float left = cx - std::floor(w / 2.0f);
    const float top = cy - std::floor(h / 2.0f);
    const float clampedLeft = std::max(left, 0.0f);
    const float clampedTop = std::max(top, 0.0f);
    const float right = std::min(cx + std::ceil(w / 2.0f), static_cast<float>(layer.SurfaceWidth()));
    const float bottom = std::min(cy + std::ceil(h / 2.0f), static_cast<float>(layer.SurfaceHeight()));
    // What the clamp cuts off at the left or top is added to the screen position, so the rooms
    // keep their place in the frame. With cx at 10 and w at 37, left is -8 and the crop from 0 is
    // drawn 8 pixels further right.
    const Vector2 at = frame + Vector2(layer.Margin + clampedLeft - left, layer.Margin + clampedTop - top);
    HudDrawLog::Write("small map %.0f,%.0f to %.0f,%.0f at %.0f,%.0f", clampedLeft, clampedTop, right, bottom, at.X,
                      at.Y);
    if (layer.Surface && right > clampedLeft && bottom > clampedTop)
        layer.Surface->RenderQuad(ZIRK::Graphics::UVQuad(clampedLeft, clampedTop, right, bottom, 0),
                                  ZIRK::Graphics::Quad(at, Vector2(right - clampedLeft, bottom - clampedTop)),
                                  Color(1.0f, 1.0f, 1.0f, alpha));
    RenderItemIcons(alpha, frame + Vector2(45.0f, 55.0f));
}

void Minimap::RenderExpandedMap(float alpha)
{
    const float k = HudOffsetFactor(m_frame.Options);
    MapLayer& layer = m_layers[1];
    const float width = static_cast<float>(layer.SurfaceWidth());
    const float height = static_cast<float>(layer.SurfaceHeight());
    // The drawn extent's right edge and top edge are pinned; the scale works about the centre.
    const Vector2 origin(ZIRK::Graphics::ScreenWidth + 24.0f * k - 24.0f + ShakeOffset.X - layer.ExtentMax.X,
                         14.0f - 14.0f * k + ShakeOffset.Y - layer.ExtentMin.Y);
    // Before scaling, with k at 0, no shake and ExtentMax.X at 100, the origin lies 124 pixels
    // left of the screen's right edge, so surface column 100 falls 24 pixels inside it. With k at
    // 1 it falls on the edge.
    const Vector2 centre = origin + Vector2(width / 2.0f, height / 2.0f);
    const Vector2 size(width * ExpandedScale, height * ExpandedScale);
    const Vector2 topLeft = centre - size * 0.5f;
    HudDrawLog::Write("expanded map at %.1f,%.1f %.0fx%.0f alpha %.2f", topLeft.X, topLeft.Y, size.X, size.Y, alpha);
    if (layer.Surface)
        layer.Surface->RenderQuad(ZIRK::Graphics::UVQuad(0.0f, 0.0f, width, height, 0),
                                  ZIRK::Graphics::Quad(topLeft, size), Color(1.0f, 1.0f, 1.0f, alpha));
    // RenderRooms starts the extent inverted, with the minimum at the surface size and the maximum
    // at zero, so a map without outlined rooms would give a negative height here.
    const float extentHeight = std::max(layer.ExtentMax.Y - layer.ExtentMin.Y, 0.0f);
    RenderItemIcons(alpha, Vector2(ZIRK::Graphics::ScreenWidth + 24.0f * k - 32.0f, 24.0f - 14.0f * k + extentHeight));
}

void Minimap::RenderItemIcons(float alpha, const Vector2& position)
{
    const Entity_Player* player = FirstPlayer(m_frame);
    if (player == nullptr)
        return;
    m_itemIconsSprite.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f, 0.0f));
    Vector2 at = position;
    for (const MapItemIcon& icon : kMapItemIcons)
    {
        if (!player->Inventory.HasCollectible(icon.Item))
            continue;
        HudDrawLog::Write("map item %d at %.0f,%.0f", icon.Frame, at.X, at.Y);
        m_itemIconsSprite.SetFrame("icons", static_cast<float>(icon.Frame));
        m_itemIconsSprite.Render(at);
        // Only held items take a place, so the row grows leftwards without gaps: with just the
        // first and third items held, they stand at x and x - 16.
        at.X -= 16.0f;
    }
}

void Minimap::RenderTimerAndScore(float alpha, bool lost, float expandedAlpha)
{
    const float k = HudOffsetFactor(m_frame.Options);
    const float w = ZIRK::Graphics::ScreenWidth;
    const char16_t* timeLabel = m_frame.TimeLabel;
    const char16_t* scoreLabel = m_frame.ScoreLabel;
    // Both lines share one left edge and one width, that of the wider line measured with
    // placeholder digits, so the block does not shift as the numbers change.
    const float blockWidth = static_cast<float>(
        std::max(m_font.GetStringWidthUtf16(timeLabel) + m_font.GetStringWidth(" 00:00:00"),
                 m_font.GetStringWidthUtf16(scoreLabel) + m_font.GetStringWidth(" 000000")));
    float left = (w - blockWidth) / 2.0f;
    float top = -24.0f * k;
    const MapLayer& expanded = m_layers[1];
    const float mapWidth = expanded.CellWidth + (expanded.ExtentMax.X - expanded.ExtentMin.X);
    // The map's width is compared with the gap right of the centred block. On a screen 480 wide, a
    // block of 120 has left at 180 and a gap of 180; a map of 200 overlaps by 20, so left becomes
    // 160 with k at 1 and 136 with k at 0.
    if (!lost && expandedAlpha > 0.0f && mapWidth > w - (left + blockWidth))
    {
        left -= mapWidth - (w - (left + blockWidth)) + (1.0f - k) * 24.0f;
        const Entity_Player* player = FirstPlayer(m_frame);
        const float hearts = player != nullptr ? static_cast<float>(player->Health.SoulHearts +
                                                                     player->Health.GetEffectiveMaxHearts())
                                               : 0.0f;
        // Takes 6 pixels a heart unit, up to 72 at 12 units. With 6 units, k at 1 and no extra
        // lives the edge is 36 + 60 - 20 = 76, and a block starting there or further left moves
        // down to clear the hearts.
        const float heartsEdge = std::min(6.0f * hearts, 72.0f) + 60.0f - 20.0f * k +
                                 (player != nullptr && player->GetExtraLives() > 0 ? 16.0f : 0.0f);
        if (left <= heartsEdge && (m_frame.Floor->GetCurses() & Level::kCurseUnknown) == 0)
            top += 24.0f - 12.0f * (1.0f - k);
    }
    const float right = left + blockWidth;
    int32_t time = m_frame.RunTime;
    float timeAlpha = alpha;
    if (m_frame.Challenge == ChallengeFastMusic)
    {
        // Counts down from 28800 frames and stops at zero: a run time of 27000 leaves 1800, shown
        // as 00:01:00.
        time = std::max(kTimedChallengeFrames - time, 0);
        timeAlpha *= 0.5f;
    }
    // At zero the clock blinks, four frames shown and four hidden.
    if (time > 0 || m_frame.FrameCount % kBlinkPeriod < kBlinkPeriod / 2)
    {
        char clock[32];
        std::snprintf(clock, sizeof(clock), "%02d:%02d:%02d", time / kFramesPerHour,
                      time % kFramesPerHour / kFramesPerMinute, time % kFramesPerHour % kFramesPerMinute / kFramesPerSecond);
        HudDrawLog::Write("time %s at %.0f,%.0f to %.0f alpha %.2f", clock, left, top + 30.0f, right, timeAlpha);
        const Color colour(1.0f, 1.0f, 1.0f, timeAlpha);
        m_font.DrawStringUtf16(timeLabel, left, top + 30.0f, colour, 0, false);
        m_font.DrawString(clock, left, top + 30.0f, colour, static_cast<uint32_t>(blockWidth), false);
    }
    if (m_frame.WaveMode)
        return;
    char score[16];
    std::snprintf(score, sizeof(score), "%d", m_frame.RunScore);
    HudDrawLog::Write("score %s at %.0f,%.0f", score, left, top + 46.0f);
    const Color colour(1.0f, 1.0f, 1.0f, alpha);
    m_font.DrawStringUtf16(scoreLabel, left, top + 46.0f, colour, 0, false);
    m_font.DrawString(score, left, top + 46.0f, colour, static_cast<uint32_t>(blockWidth), false);
}
