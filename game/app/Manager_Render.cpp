/*
 * Draws a frame: the current state's picture, then the achievement popup, then the cursor. These
 * may go through up to three offscreen surfaces, pushed in the order scale, filter, colour
 * correction and resolved in reverse, so that each result lands in the surface pushed before it.
 * Layout changes are picked up here too, before the surfaces are used.
 */
#include "app/Manager.h"

#include "Graphics/BlendMode.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/ColourCorrectionProgram.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PassTimer.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/PC/WindowDepth.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/RenderTargetStack.h"
#include "app/ColourCorrectionChoice.h"
#include "app/Game.h"
#include "core/WindowLayout.h"
#include "app/MenuScreens.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::ProceduralImageBase;

namespace {

// Writes a program's parameters into the last floats of each of a quad's four vertices.
void WriteParameters(float* vertices, uint32_t vertexSize, const float* values, uint32_t count)
{
    if (vertices == nullptr)
        return;
    const uint32_t floatsPerVertex = vertexSize / sizeof(float);
    for (int corner = 0; corner < 4; ++corner)
    {
        // Points at the last count floats of the corner's vertex. With 48-byte vertices, 12 floats
        // each, and three values, corner 1 starts at 12 + 12 - 3 = 21 and fills floats 21 to 23.
        float* parameters = vertices + corner * floatsPerVertex + floatsPerVertex - count;
        for (uint32_t i = 0; i < count; ++i)
            parameters[i] = values[i];
    }
}

// The surface's picture over the whole logical screen of the target below it.
float* DrawOverScreen(ProceduralImageBase* surface)
{
    const ZIRK::Graphics::Quad screen(0.0f, 0.0f, ScreenWidth, ScreenHeight);
    return surface->RenderDest(screen, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// Flushes what was drawn into the current surface and returns to the target below it; the
// pass named begins there.
void FinishSurface(const char* pass)
{
    // The flush has to come before the pop, while the surface is still the target of the queued
    // drawing.
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
    ZIRK::Graphics::g_PassTimer.Mark(pass);
}

} // namespace

void Manager::Render()
{
    // Without interpolation a frame is drawn only right after a logic step.
    if ((m_frameCounter & 1) == 0 && !m_options.EnableInterpolation)
        return;
    if (m_layoutChanged)
    {
        // Done before the passes are chosen below, because that choice tests whether each surface
        // exists.
        ReleaseSurfaces();
        CreateSurfaces();
        // Fullscreen sizes are not stored, so the options keep the size of the window to return
        // to.
        if (!g_GraphicsManager.IsFullscreen())
        {
            m_options.WindowWidth = g_GraphicsManager.GetWidth();
            m_options.WindowHeight = g_GraphicsManager.GetHeight();
        }
        m_layoutChanged = 0;
    }
    g_GraphicsManager.ResetRenderTarget();
    ZIRK::Graphics::g_PassTimer.Mark("scene");

    // Both options must be on, and a playing video is left unfiltered.
    const bool filtered = m_filterSurface && m_options.EnableFilter && m_options.Filter &&
                          !m_cutscenePlayer.IsPlayingVideo();
    // The pass is skipped when the options would leave the pixels as they are.
    const bool corrected = m_colorCorrectionSurface && m_options.EnableColorCorrection &&
                           ColourCorrectionChangesPixels(m_options);
    // Only the widths are compared: a window 1920 wide with a render target of 960 counts as
    // resized. Cutscenes are exempt.
    const bool resized = m_state != STATE_CUTSCENE &&
                         static_cast<uint32_t>(g_GraphicsManager.GetWidth()) != RenderTargetWidth;
    // A window without depth buffer takes nothing but whole-screen copies: a frame that would be
    // drawn straight into it is drawn into the render surface and copied.
    const bool straightIntoWindow = !resized && !filtered && !corrected;
    const bool scaled = m_renderSurface && (resized || (straightIntoWindow && !ZIRK::Graphics::IsWindowDepthWanted()));
    // The first surface pushed is the last one resolved, so scaling works on the finished picture.
    if (scaled)
        PushSurface(m_renderSurface.Get());
    if (filtered)
        PushSurface(m_filterSurface.Get());
    if (corrected)
        PushSurface(m_colorCorrectionSurface.Get());

    RenderCurrentState();
    RenderAchievementPopup();
    RenderCursor();

    // Each resolve pops one target, so these tests must mirror the pushes above in reverse order.
    // A push without its resolve would leave the final picture in a surface.
    if (corrected)
        ResolveColorCorrection();
    if (filtered)
        ResolveFilter();
    if (scaled)
        ResolveScale();
    g_GraphicsManager.Present();
    ZIRK::Graphics::g_PassTimer.Mark(nullptr);
}

void Manager::RenderCurrentState()
{
    // The pointers are tested because a state can be set while its screen object does not exist;
    // nothing is drawn then.
    switch (m_state)
    {
    case STATE_MENU:
        if (g_MenuScreens != nullptr)
            g_MenuScreens->Render();
        break;
    case STATE_GAME:
        if (g_Game != nullptr)
            g_Game->Render();
        break;
    case STATE_CUTSCENE:
        m_cutscenePlayer.Render();
        break;
    case STATE_NIGHTMARE:
        m_nightmareScene.Render();
        break;
    case STATE_NONE:
        break;
    }
}

void Manager::RenderAchievementPopup()
{
    if (m_achievementPopup.IsShowing() && !m_achievementPopup.suppressed)
        m_achievementPopup.sprite.Render(ZIRK::Math::Vector2(ScreenWidth / 2.0f, ScreenHeight / 2.0f));
}

void Manager::RenderCursor()
{
    // The cursor shows only while its timer runs, and only in the menu and the game.
    if (!m_options.MouseControl || m_cursorTimer <= 0 || (m_state != STATE_GAME && m_state != STATE_MENU))
        return;
    // The mouse is read in window points; the cursor is drawn in game pixels.
    const int windowWidth = g_GraphicsManager.GetWidth();
    const int windowHeight = g_GraphicsManager.GetHeight();
    if (windowWidth <= 0 || windowHeight <= 0)
        return;
    // Scales by the ratio of the two sizes: a mouse at 960 in a window 1920 wide lands at 240 on a
    // logical screen 480 wide.
    m_cursor.Render(ZIRK::Math::Vector2(m_lastMouseX * ScreenWidth / static_cast<float>(windowWidth),
                                        m_lastMouseY * ScreenHeight / static_cast<float>(windowHeight)));
}

void Manager::PushSurface(ProceduralImageBase* surface)
{
    // Saves the current target before it is replaced; FinishSurface returns to it. The two must
    // stay paired.
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(surface, true);
}

void Manager::ResolveColorCorrection()
{
    // Runs before the blend factors change, so that drawing still queued for the surface is
    // flushed with its own settings.
    FinishSurface("colour correction");
    // The picture replaces what lies below: nothing is beneath it to blend with.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    ProceduralImageBase* surface = m_colorCorrectionSurface.Get();
    ZIRK::Graphics::ColourCorrectionProgram& program = ZIRK::Graphics::g_ColourCorrectionProgram;
    // The program takes the reciprocal of gamma: an option of 2.0 is passed as 0.5.
    program.Use(*surface, m_options.Exposure, 1.0f / m_options.Gamma);
    program.WriteValues(DrawOverScreen(surface), *surface);
}

void Manager::ResolveFilter()
{
    FinishSurface("filter");
    // Premultiplied colours already contain their alpha and are added whole; others are multiplied
    // by it here.
    const uint32_t source = g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    g_GraphicsManager.SetShader(&ZIRK::Graphics::g_HQ4XShader);
    ProceduralImageBase* surface = m_filterSurface.Get();
    // The shader gets the texture's size, not the picture's, and half the pixels per point times
    // the render scale: 2 and 1 give 1.0.
    const float parameters[] = {static_cast<float>(surface->GetTextureWidth()),
                                static_cast<float>(surface->GetTextureHeight()), 0.5f * PixelsPerPoint * RenderScale};
    WriteParameters(DrawOverScreen(surface), surface->GetVertexSize(), parameters, 3);
}

void Manager::ResolveScale()
{
    FinishSurface("scale");
    // A direct copy finishes the pass. Only when it is refused is the surface drawn as a quad,
    // overwriting what lies below.
    if (g_GraphicsManager.CopyToViewport(*m_renderSurface))
        return;
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    DrawOverScreen(m_renderSurface.Get());
}
