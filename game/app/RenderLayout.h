#pragma once

#include <cstdint>

// One layout of the logical screen in a window: how many game pixels it holds, how they are
// scaled to window points and framebuffer pixels, and the size of the frame the game draws.
struct RenderLayout
{
    static constexpr int kDefaultPictureWidth = 480;
    static constexpr int kDefaultPictureHeight = 270;

    float pixelsPerPoint = 1.0f;
    // The scale the window could take before it is snapped to whole framebuffer pixels.
    float multiplier = 0.0f;
    float pointScale = 1.0f;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float renderScale = 1.0f;
    uint32_t viewportWidth = 0;
    uint32_t viewportHeight = 0;
    float viewportOffsetX = 0.0f;
    float viewportOffsetY = 0.0f;
    uint32_t renderTargetWidth = 0;
    uint32_t renderTargetHeight = 0;
    // Where a cutscene picture sits in the window (letterbox or crop).
    float pictureOffsetX = 0.0f;
    float pictureOffsetY = 0.0f;

    // Whole game pixels, at least 400 x 240 of them where the window allows, scaled up to
    // maxScale; the frame is drawn at no more than maxRenderScale framebuffer pixels per game
    // pixel and stretched to the window afterwards. Sizes must be above 0.
    static RenderLayout ForWindow(int windowWidth, int windowHeight, int framebufferWidth, uint32_t maxScale,
                                  uint32_t maxRenderScale);
    // A cutscene picture shown whole with bands beside it (letterbox), or covering the window
    // and cropped. The frame is drawn at the framebuffer's size; the render scale and the
    // viewport offset keep their current values. A picture without a size counts as 480 x 270.
    static RenderLayout ForCutscene(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight,
                                    int pictureWidth, int pictureHeight, bool letterbox);

    // Makes this the process-wide layout (WindowLayout.h) and the graphics manager's copies.
    void Apply() const;
};
