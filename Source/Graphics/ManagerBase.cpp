/*
 * Records the state that quads are drawn with, and ends a frame by flushing the queue. The setters
 * here make no GL calls of their own. The premultiply switch, the quad depth and the screen size
 * live outside the class, so other code shares them.
 */
#include "Graphics/ManagerBase.h"

#include "Graphics/DisplayValues.h"
#include "Graphics/FrameLists.h"
#include "Graphics/ImageBase.h"

namespace ZIRK::Graphics {

ManagerBase::ManagerBase() : m_blendMode(BlendMode::MODE_ALPHA, false)
{
}

ManagerBase::~ManagerBase() = default;

void ManagerBase::SetRenderTarget(ImageBase* image, bool useScreenProjection)
{
    m_renderTarget = image;
    m_useScreenProjection = useScreenProjection;
}

void ManagerBase::ResetRenderTarget()
{
    m_renderTarget = nullptr;
    m_useScreenProjection = true;
}

void ManagerBase::GetRenderTarget(ImageBase*& image, bool& useScreenProjection) const
{
    image = m_renderTarget;
    useScreenProjection = m_useScreenProjection;
}

void ManagerBase::Present()
{
    m_shader = nullptr;
    g_FrameLists.FlushBatches();
    g_FrameLists.ClearDrawList();
    // Reset only after the flush, as the queued quads belong to the old depth sequence.
    QuadDepth = kFirstQuadDepth;
    EndQuadSequence();
    m_shader = nullptr;
}

void ManagerBase::SetBlendFactors(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha)
{
    m_blendMode = BlendMode(srcRGB, dstRGB, srcAlpha, dstAlpha);
}

void ManagerBase::SetPremultipliedAlpha(bool on)
{
    PremultipliedAlpha = on;
}

bool ManagerBase::GetPremultipliedAlpha() const
{
    return PremultipliedAlpha;
}

void ManagerBase::SetBlendMode(int mode)
{
    m_blendMode.SetMode(mode, PremultipliedAlpha);
}

void ManagerBase::GetProjectionSize(float& width, float& height) const
{
    // A 256 x 128 target bound with useScreenProjection false gives 256 and 128; bound with true
    // it gives the screen size, as no target does.
    if (m_renderTarget != nullptr && !m_useScreenProjection)
    {
        width = static_cast<float>(m_renderTarget->GetWidth());
        height = static_cast<float>(m_renderTarget->GetHeight());
        return;
    }
    width = ScreenWidth;
    height = ScreenHeight;
}

} // namespace ZIRK::Graphics
