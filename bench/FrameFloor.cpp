/*
 * Times the CPU cost of putting one bare room picture on the window. Create makes the surfaces
 * once; Draw multiplies the light map over the backdrop in the target and then sends the target to
 * the window, while DrawWindowPass sends the target as it stands, so an earlier Draw decides what
 * it shows. Both drawing calls dereference the surfaces and need a Create that answered true.
 */
#include "FrameFloor.h"

#include <ctime>

#include "Graphics/BlendMode.h"
#include "Graphics/PC/ColourCorrectionProgram.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/RenderTargetStack.h"
#include "core/WindowLayout.h"
#include "room/Backdrop.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;

namespace {

// The game's defaults: no exposure change, a gamma of 1.2 (drawn as its inverse power), and
// the light map at the strength of a lit room.
constexpr float kExposure = 1.0f;
constexpr float kGamma = 1.2f;
constexpr float kLightingAlpha = 1.0f;

// The quad is the logical screen whatever the surface's own size, so the picture is scaled to fit.
// The returned pointer leads to the submitted quad's vertex data, which the colour correction
// still has to fill in.
float* DrawOverScreen(ZIRK::Graphics::ProceduralImageBase& surface, const Color& colour)
{
    return surface.RenderDest(ZIRK::Graphics::Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight), colour);
}

} // namespace

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool FrameFloor::Create()
{
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    m_backdrop = g_ImageManager.CreateProceduralImage(Backdrop::kSurfaceWidth, Backdrop::kSurfaceHeight,
                                                      "Floor Backdrop", white);
    const auto screenWidth = static_cast<uint32_t>(ScreenWidth);
    const auto screenHeight = static_cast<uint32_t>(ScreenHeight);
    m_light = g_ImageManager.CreateProceduralImage(screenWidth, screenHeight, "Floor Light Map", white);
    m_target = g_ImageManager.CreateProceduralImage(RenderTargetWidth, RenderTargetHeight, "Floor Target", white);
    return m_backdrop && m_light && m_target;
}

double FrameFloor::Draw()
{
    const double start = ProcessCpuSeconds();
    g_GraphicsManager.ResetRenderTarget();
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(m_target.Get(), true);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    DrawOverScreen(*m_backdrop, white);
    // Gives source * destination + destination * (1 - source alpha). With the light's alpha at 1
    // the second term is gone: light 0.5 over floor 0.8 leaves 0.4.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_DST_COLOR, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA,
                                      BlendMode::FACTOR_DST_COLOR, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    DrawOverScreen(*m_light, Color(kLightingAlpha, kLightingAlpha, kLightingAlpha, kLightingAlpha));
    // Presented while the target is still bound, so the batched quads land there; after the pop
    // they would go to the window.
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    ZIRK::Graphics::ColourCorrectionProgram& program = ZIRK::Graphics::g_ColourCorrectionProgram;
    program.Use(*m_target, kExposure, 1.0f / kGamma);
    // The quad is submitted first and its vertices are filled before Present draws the batch. The
    // gamma goes in as 1 / 1.2, about 0.833.
    program.WriteValues(DrawOverScreen(*m_target, white), *m_target);
    g_GraphicsManager.Present();
    return ProcessCpuSeconds() - start;
}

double FrameFloor::DrawWindowPass(bool corrected)
{
    const double start = ProcessCpuSeconds();
    g_GraphicsManager.ResetRenderTarget();
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    if (corrected)
    {
        ZIRK::Graphics::ColourCorrectionProgram& program = ZIRK::Graphics::g_ColourCorrectionProgram;
        program.Use(*m_target, kExposure, 1.0f / kGamma);
        program.WriteValues(DrawOverScreen(*m_target, Color(1.0f, 1.0f, 1.0f, 1.0f)), *m_target);
    }
    else if (!g_GraphicsManager.CopyToViewport(*m_target))
    {
        // Negative, which no elapsed time can be, so a refused copy is told apart from a
        // measurement; nothing is swapped then.
        return -1.0;
    }
    g_GraphicsManager.Present();
    return ProcessCpuSeconds() - start;
}

void FrameFloor::Release()
{
    m_backdrop = ZIRK::Graphics::ProceduralImageHandle();
    m_light = ZIRK::Graphics::ProceduralImageHandle();
    m_target = ZIRK::Graphics::ProceduralImageHandle();
}
