/*
 * Defines the shared display state with its starting values: a 480 x 270 screen on a 960 x 540
 * viewport.
 */
#include "Graphics/DisplayValues.h"

namespace ZIRK::Graphics {

float ScreenWidth = 480.0f;
float ScreenHeight = 270.0f;
uint32_t ViewportSize[2] = {960, 540};
float ViewportOffset[2] = {0.0f, 0.0f};
uint32_t RenderTargetWidth = 960;
uint32_t RenderTargetHeight = 540;
bool PremultipliedAlpha = false;
bool HasGLContext = false;
float QuadDepth = kFirstQuadDepth;

} // namespace ZIRK::Graphics
