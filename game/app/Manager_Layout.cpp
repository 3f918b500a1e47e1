/*
 * Fits the picture to the window, once for normal play and once for cutscenes. Both paths measure
 * the framebuffer, let RenderLayout compute the sizes, apply them and end in FinishLayout, which
 * rebuilds the renderbuffer and raises m_layoutChanged for Manager::Render.
 */
#include "app/Manager.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "Graphics/PC/Manager.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/RenderLayout.h"
#include "core/WindowLayout.h"

using ZIRK::Graphics::g_GraphicsManager;

namespace {

// The window's client area in framebuffer pixels; the window's own size without a window.
void GetFramebufferSize(int windowWidth, int windowHeight, int& width, int& height)
{
    // These values stand when there is no window. With one, GLFW's framebuffer can be larger than
    // the window on a high-density display, such as 2560 pixels for a width of 1280.
    width = windowWidth;
    height = windowHeight;
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    if (window != nullptr)
        glfwGetFramebufferSize(window, &width, &height);
}

} // namespace

void Manager::ComputeRenderLayout(int windowWidth, int windowHeight)
{
    // An empty window keeps the previous layout, and m_layoutChanged is not raised.
    if (windowWidth <= 0 || windowHeight <= 0)
        return;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    GetFramebufferSize(windowWidth, windowHeight, framebufferWidth, framebufferHeight);
    const RenderLayout layout =
        RenderLayout::ForWindow(windowWidth, windowHeight, framebufferWidth, static_cast<uint32_t>(m_options.MaxScale),
                                static_cast<uint32_t>(m_options.MaxRenderScale));
    Log(LOG_INFO, "Viewport: %dx%d\n", layout.viewportWidth, layout.viewportHeight);
    // Applied before FinishLayout, which reads the global render target size and not this local
    // layout.
    layout.Apply();
    if (g_Game != nullptr)
        g_Game->SetLayoutChanged();
    FinishLayout(framebufferWidth, windowWidth, layout.multiplier);
}

void Manager::ComputeCutsceneLayout(int windowWidth, int windowHeight, bool letterbox)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    GetFramebufferSize(windowWidth, windowHeight, framebufferWidth, framebufferHeight);
    int pictureWidth = 0;
    int pictureHeight = 0;
    // The sizes start at zero and come from the cutscene player, since the layout depends on the
    // picture's proportions as well as the window's.
    m_cutscenePlayer.GetPartSize(pictureWidth, pictureHeight);
    const RenderLayout layout = RenderLayout::ForCutscene(windowWidth, windowHeight, framebufferWidth,
                                                          framebufferHeight, pictureWidth, pictureHeight, letterbox);
    layout.Apply();
    m_cutscenePlayer.SetRenderOffset(layout.pictureOffsetX, layout.pictureOffsetY);
    FinishLayout(framebufferWidth, windowWidth, layout.multiplier);
}

void Manager::FinishLayout(int framebufferWidth, int windowWidth, float multiplier)
{
    g_GraphicsManager.SetRequestedRenderbufferSize(static_cast<int>(RenderTargetWidth),
                                                   static_cast<int>(RenderTargetHeight));
    g_GraphicsManager.CreateRenderbuffer(true);
    // Manager::Render sees this at its next drawn frame, recreates its surfaces and clears the
    // flag.
    m_layoutChanged = 1;
    Log(LOG_INFO,
        "Framebuffer Width: %d \n Render Width: %d \n Window Width: %d \n Multiplier: %f \n DP per point: %f \n "
        "Point Scale: %f \n",
        framebufferWidth, RenderTargetWidth, windowWidth, static_cast<double>(multiplier),
        static_cast<double>(PixelsPerPoint), static_cast<double>(RenderScale));
}
