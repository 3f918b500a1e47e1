#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// The graphics side's copies of the window layout, written when the window size changes.
extern float ScreenWidth;
extern float ScreenHeight;
extern uint32_t ViewportSize[2];
extern float ViewportOffset[2];
extern uint32_t RenderTargetWidth;
extern uint32_t RenderTargetHeight;

// Whether blending expects premultiplied colours; the default blend mode follows it.
extern bool PremultipliedAlpha;
// Whether a GL context is current; without one every GL call is skipped.
extern bool HasGLContext;

// Depth of the next submitted quad; each quad lies in front of the previous one.
extern float QuadDepth;
constexpr float kFirstQuadDepth = -1.0f;
constexpr float kQuadDepthStep = 0.01f;

} // namespace ZIRK::Graphics
