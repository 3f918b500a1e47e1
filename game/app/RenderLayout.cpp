/*
 * Works out how game pixels map to window points and framebuffer pixels, once for play and once
 * for a cutscene picture. Both builders only fill and return a RenderLayout, and the process-wide
 * values change when Apply copies one over them. ForCutscene also reads three of those values, so
 * its result depends on the layout applied before it.
 */
#include "app/RenderLayout.h"

#include <algorithm>
#include <cmath>

#include "core/WindowLayout.h"

namespace {

// Windows this small or smaller still show the whole room at scale 1.
constexpr float kMinimumScreenWidth = 400.0f;
constexpr float kMinimumScreenHeight = 240.0f;
// Nudges an exact quotient such as 1.99999 up to the scale it was meant to be; from scale 5
// on the nudge goes down instead.
constexpr float kScaleNudge = 0.00001f;
constexpr float kLargestNudgedUpScale = 5.0f;

float WholePixelsPerPoint(int windowWidth, int framebufferWidth)
{
    // Rounded to a whole number: a framebuffer 2880 wide behind a window 1440 wide gives 2. The
    // lower bound of 1 below keeps later divisions by this ratio valid.
    const float ratio = std::round(static_cast<float>(framebufferWidth) / static_cast<float>(windowWidth));
    return std::max(ratio, 1.0f);
}

} // namespace

RenderLayout RenderLayout::ForWindow(int windowWidth, int windowHeight, int framebufferWidth, uint32_t maxScale,
                                     uint32_t maxRenderScale)
{
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);

    RenderLayout layout;
    layout.pixelsPerPoint = WholePixelsPerPoint(windowWidth, framebufferWidth);
    const float ppp = layout.pixelsPerPoint;

    float m = std::min(h / kMinimumScreenHeight, w / kMinimumScreenWidth);
    // A 1280 x 720 window gives min(3, 3.2) = 3, nudged to 3.00001, so a quotient just short of 3
    // still floors to 3.
    m = m + kScaleNudge >= kLargestNudgedUpScale ? m - kScaleNudge : m + kScaleNudge;
    layout.multiplier = m;

    // Snaps to whole framebuffer pixels, not whole points: at 2 pixels per point, 2.7 becomes
    // floor(5.4) / 2 = 2.5, so a game pixel covers exactly 5 framebuffer pixels.
    float s = std::floor(ppp * m) / ppp;
    // A window below the minimum size can floor to 0, which would divide by zero further down; one
    // framebuffer pixel per game pixel is the least.
    s = std::max(s, 1.0f / ppp);
    s = std::min(s, static_cast<float>(std::max(maxScale, 1u)));
    layout.pointScale = s;

    // Only whole game pixels count: 1366 points at scale 3 hold 455 of them, and the viewport is
    // then 1365 pixels wide, not 1366.
    layout.screenWidth = std::floor(w / s);
    layout.screenHeight = std::floor(h / s);
    layout.viewportWidth = static_cast<uint32_t>(s * ppp * layout.screenWidth);
    layout.viewportHeight = static_cast<uint32_t>(s * ppp * layout.screenHeight);

    // The limit is in framebuffer pixels, hence the division: with a limit of 3 at 2 pixels per
    // point, a scale of 2.5 is drawn at 1.5.
    layout.renderScale = std::min(s, static_cast<float>(std::max(maxRenderScale, 1u)) / ppp);
    layout.renderTargetWidth = static_cast<uint32_t>(layout.renderScale * ppp * layout.screenWidth);
    layout.renderTargetHeight = static_cast<uint32_t>(layout.renderScale * ppp * layout.screenHeight);
    return layout;
}

RenderLayout RenderLayout::ForCutscene(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight,
                                       int pictureWidth, int pictureHeight, bool letterbox)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
    {
        pictureWidth = kDefaultPictureWidth;
        pictureHeight = kDefaultPictureHeight;
    }
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);

    RenderLayout layout;
    layout.pixelsPerPoint = WholePixelsPerPoint(windowWidth, framebufferWidth);
    const float rx = static_cast<float>(pictureWidth) / w;
    const float ry = static_cast<float>(pictureHeight) / h;
    // The ratios are picture pixels per window point. For 480 x 270 in 1280 x 960 they are 0.375
    // and 0.28125; letterbox takes 0.375, giving a 480 x 360 screen with 45 above the picture,
    // while cropping takes 0.28125, giving 360 x 270 and a horizontal offset of -60.
    const float r = letterbox ? std::max(rx, ry) : std::min(rx, ry);
    layout.multiplier = r;

    // A negative size would turn into a huge number in the unsigned cast.
    layout.renderTargetWidth = static_cast<uint32_t>(std::max(framebufferWidth, 0));
    layout.renderTargetHeight = static_cast<uint32_t>(std::max(framebufferHeight, 0));
    layout.viewportWidth = layout.renderTargetWidth;
    layout.viewportHeight = layout.renderTargetHeight;
    layout.screenWidth = w * r;
    layout.screenHeight = h * r;
    layout.pointScale = 1.0f / r;
    layout.pictureOffsetX = (r - rx) * w * 0.5f;
    layout.pictureOffsetY = (r - ry) * h * 0.5f;

    // Copied from the current layout so that Apply writes the same values back.
    layout.renderScale = RenderScale;
    layout.viewportOffsetX = ViewportOffset[0];
    layout.viewportOffsetY = ViewportOffset[1];
    return layout;
}

// The multiplier and the picture offsets are not copied, so whoever needs them must keep the
// layout itself.
void RenderLayout::Apply() const
{
    PixelsPerPoint = pixelsPerPoint;
    PointScale = pointScale;
    ScreenWidth = screenWidth;
    ScreenHeight = screenHeight;
    RenderScale = renderScale;
    ViewportSize[0] = viewportWidth;
    ViewportSize[1] = viewportHeight;
    ViewportOffset[0] = viewportOffsetX;
    ViewportOffset[1] = viewportOffsetY;
    RenderTargetWidth = renderTargetWidth;
    RenderTargetHeight = renderTargetHeight;
}
