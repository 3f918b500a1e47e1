#pragma once

#include <cstdint>

#include "Graphics/DisplayValues.h"
#include "Math/Vector2.h"

// Process-wide layout of the logical screen, recomputed whenever the window's size changes
// (RenderLayout). Until then they hold the layout of the default 960 x 540 window on a display
// of one pixel per point.

// Framebuffer pixels per window point, a whole number.
extern float PixelsPerPoint;
// Window points per game pixel: the scale the frame is finally shown at.
extern float PointScale;
// The logical screen in game pixels (shared with the graphics side).
using ZIRK::Graphics::ScreenWidth;
using ZIRK::Graphics::ScreenHeight;
// Render-target pixels per game pixel, divided by PixelsPerPoint.
extern float RenderScale;
// The area of the window the game occupies, in framebuffer pixels, and its position.
using ZIRK::Graphics::ViewportSize;
using ZIRK::Graphics::ViewportOffset;
// The size of the frame the game draws, in framebuffer pixels.
using ZIRK::Graphics::RenderTargetWidth;
using ZIRK::Graphics::RenderTargetHeight;

// The coordinate rounded to whole framebuffer pixels.
float SnapToFramebufferPixel(float coordinate);

// The room's world position on the logical screen. With snap, each coordinate is rounded to
// whole framebuffer pixels. The camera offset is not applied.
ZIRK::Math::Vector2 WorldToScreenPoint(const ZIRK::Math::Vector2& world, bool snap);

// The room's world position under a point of the logical screen, the inverse of
// WorldToScreenPoint without snapping.
ZIRK::Math::Vector2 ScreenToWorldPoint(const ZIRK::Math::Vector2& screen);
