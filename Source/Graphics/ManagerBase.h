#pragma once

#include <cstdint>

#include "Graphics/BlendMode.h"

namespace ZIRK::Graphics {

class ImageBase;
class Shader;

// The state every platform's graphics manager shares: blend mode, shader for
// new batches, render target and the drawing switches.
class ManagerBase
{
public:
    ManagerBase();
    virtual ~ManagerBase();
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;

    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual void SetClearColor(float r, float g, float b) = 0;
    virtual void SetRenderTarget(ImageBase* image, bool useScreenProjection);
    virtual void ResetRenderTarget();
    virtual void GetRenderTarget(ImageBase*& image, bool& useScreenProjection) const;
    virtual ImageBase* GetRenderTargetImage() const { return m_renderTarget; }
    virtual void BeginFrame() = 0;
    // Draws every queued quad; platforms add the buffer swap.
    virtual void Present();
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetBlendFactors(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha);
    virtual void SetShader(Shader* shader) { m_shader = shader; }
    virtual Shader* GetShader() const { return m_shader; }
    virtual void SetOffscreenCulling(bool on) { m_offscreenCulling = on; }
    virtual bool GetOffscreenCulling() const { return m_offscreenCulling; }
    virtual void SetPixelSnap(bool on) { m_pixelSnap = on; }
    virtual void SetPremultipliedAlpha(bool on);
    virtual void SetGammaCorrectPremultiply(bool on) { m_gammaCorrectPremultiply = on; }
    virtual int GetRenderTargetWidth() const = 0;
    virtual int GetRenderTargetHeight() const = 0;
    virtual void ApplyBlendFactors(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha) = 0;
    virtual void UseShader(Shader* shader) = 0;
    virtual void DrawIndexed(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                             uint32_t indexCount) = 0;
    // 0 colour, 1 textured, 2 palette program; any other number changes nothing.
    virtual void SelectDefaultShader(int type) = 0;
    // 0, 1 or 2 for a built-in program, 3 for anything else.
    virtual int GetDefaultShaderType() const = 0;
    virtual void ResetGLState() = 0;
    virtual void ResetViewport() = 0;
    virtual void SetTexture(ImageBase* image) = 0;
    // Called after a texture was bound or deleted outside the draw path.
    virtual void ForgetBoundTextures() {}
    // Called before a flush draws its queued quads: opaque quads are drawn out of
    // submission order, so only then must depth keep the order.
    // A lone quad needs no order kept at all.
    virtual void PrepareDepthTest(bool /*opaqueQuadsQueued*/, bool /*loneQuad*/) {}
    // Called within a flush once every quad still to draw came after its last opaque quad:
    // those lie in front of all depth the flush has written.
    virtual void EndDepthOrderedDraws() {}
    // Quad depths start again from the front: depth written so far belongs to an older sequence.
    virtual void EndQuadSequence() {}
    ImageBase* GetBoundImage() const { return m_boundImage; }

    // Current blend mode := numbered mode 0, 1 or 2; other numbers change nothing.
    void SetBlendMode(int mode);
    const BlendMode& GetBlendMode() const { return m_blendMode; }
    bool GetPixelSnap() const { return m_pixelSnap; }
    bool GetPremultipliedAlpha() const;
    bool GetGammaCorrectPremultiply() const { return m_gammaCorrectPremultiply; }
    bool GetUseScreenProjection() const { return m_useScreenProjection; }
    // The area quads are laid out in: the target's own pixels when a target is
    // bound without the screen projection, else the game screen.
    void GetProjectionSize(float& width, float& height) const;

protected:
    BlendMode m_blendMode;
    Shader* m_shader = nullptr;
    ImageBase* m_renderTarget = nullptr;
    ImageBase* m_boundImage = nullptr;
    bool m_useScreenProjection = true;
    bool m_offscreenCulling = true;
    bool m_pixelSnap = true;
    bool m_gammaCorrectPremultiply = false;
};

// The program's graphics manager; images reach it through here so they need not
// know the platform's class.
ManagerBase& GetGraphicsManager();

} // namespace ZIRK::Graphics
