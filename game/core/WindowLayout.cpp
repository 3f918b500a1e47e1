/*
 * Converts points between the room's world and the logical screen, centring a 338 x 182 pixel
 * field in the current ScreenWidth and ScreenHeight. Both directions use the same origin and
 * scale, so a change to one formula has to be mirrored in the other.
 */
#include "core/WindowLayout.h"

#include <cmath>

#include "Math/WorldScale.h"

using ZIRK::Math::Vector2;

float PixelsPerPoint = 1.0f;
float PointScale = 2.0f;
float RenderScale = 2.0f;

namespace {

// The room's playing field as the screen frames it: its world origin and its size in pixels.
constexpr float kFieldOriginX = 60.0f;
constexpr float kFieldOriginY = 140.0f;
constexpr float kFieldScreenWidth = 338.0f;
constexpr float kFieldScreenHeight = 182.0f;

} // namespace

float SnapToFramebufferPixel(float coordinate)
{
    const float pixelsPerGamePixel = PixelsPerPoint * PointScale;
    // With the default scales a game pixel spans 2 framebuffer pixels, so 10.3 becomes floor(21.1)
    // / 2 = 10.5; halves round up, below zero too.
    return std::floor(coordinate * pixelsPerGamePixel + 0.5f) / pixelsPerGamePixel;
}

Vector2 WorldToScreenPoint(const Vector2& world, bool snap)
{
    Vector2 screen((ScreenWidth - kFieldScreenWidth) * 0.5f + (world.X - kFieldOriginX) * kWorldToScreenScale,
                   (ScreenHeight - kFieldScreenHeight) * 0.5f + (world.Y - kFieldOriginY) * kWorldToScreenScale);
    if (snap)
    {
        screen.X = SnapToFramebufferPixel(screen.X);
        screen.Y = SnapToFramebufferPixel(screen.Y);
    }
    return screen;
}

Vector2 ScreenToWorldPoint(const Vector2& screen)
{
    return Vector2((screen.X - (ScreenWidth - kFieldScreenWidth) * 0.5f) / kWorldToScreenScale + kFieldOriginX,
                   (screen.Y - (ScreenHeight - kFieldScreenHeight) * 0.5f) / kWorldToScreenScale + kFieldOriginY);
}
