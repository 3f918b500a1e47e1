#pragma once

#include "Math/Vector2.h"

// Process-wide layout of the logical screen, recomputed whenever the window's size changes.
// Until then they hold the layout of the default 960 x 540 window on a display of one pixel
// per point.

// Framebuffer pixels per window point.
extern float PixelsPerPoint;
// Window points per game pixel.
extern float PointScale;
// The logical screen in game pixels.
extern float ScreenWidth;
extern float ScreenHeight;

// The room's world position on the logical screen. With snap, each coordinate is rounded to
// whole framebuffer pixels. The camera offset is not applied.
ZIRK::Math::Vector2 WorldToScreenPoint(const ZIRK::Math::Vector2& world, bool snap);
