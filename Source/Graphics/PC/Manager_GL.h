#pragma once

#include <cstdint>

#include "Graphics/DisplayValues.h"
#include "Graphics/ManagerBase.h"
#include "Graphics/PC/Shader.h"
#include "Graphics/PC/ShaderVariants.h"
#include "Graphics/PC/StreamBuffer.h"

namespace ZIRK::Graphics {

// The OpenGL half of the graphics manager. Every GL call waits for a context:
// without one (the headless mode) state is kept and drawing is dropped.
class Manager_GL : public ManagerBase
{
public:
    enum DefaultShader : int { SHADER_COLOUR = 0, SHADER_TEXTURED = 1, SHADER_PALETTE = 2, SHADER_OTHER = 3 };

    Manager_GL();
    ~Manager_GL() override;

    bool Init() override;
    void Shutdown() override {}
    void SetClearColor(float r, float g, float b) override;
    void SetRenderTarget(ImageBase* image, bool useScreenProjection) override;
    void ResetRenderTarget() override;
    void BeginFrame() override;
    // BeginFrame with every pixel of the render target set to the colour instead of cleared:
    // a target filled at once pays for one clear, not two.
    void BeginFrameFilled(float r, float g, float b, float a);
    int GetRenderTargetWidth() const override;
    int GetRenderTargetHeight() const override;
    void ApplyBlendFactors(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha) override;
    void UseShader(Shader* shader) override;
    void DrawIndexed(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                     uint32_t indexCount) override;
    void SelectDefaultShader(int type) override;
    int GetDefaultShaderType() const override;
    void ResetGLState() override;
    void ResetViewport() override;
    void SetTexture(ImageBase* image) override { m_boundImage = image; }
    void ForgetBoundTextures() override { m_boundTextures[0] = m_boundTextures[1] = kUnknownTexture; }
    void PrepareDepthTest(bool opaqueQuadsQueued, bool loneQuad) override;
    void EndDepthOrderedDraws() override;
    void Present() override;
    void EndQuadSequence() override;

    // Copies the image over the window's viewport, scaled with the image's own filter, as
    // a quad over the whole screen drawn without blending would. False (nothing done) while
    // a target is bound or without a context.
    bool CopyToViewport(const ImageBase& image);
    void UpdateTransform();
    // Binds the texture to unit 0 or 1 unless it is bound there already; unit 0 stays active.
    void BindTexture(int unit, int64_t texture);
    // Disables the generic vertex arrays left enabled between draws.
    void DisableVertexArrays();
    // One depth renderbuffer serves the window-size framebuffer object and every target.
    void CreateRenderbuffer(bool force);
    // The window layout asks for the frame size it draws at; -1 means none.
    void SetRequestedRenderbufferSize(int width, int height);

    // The orthographic projection, column by column: game pixels to clip space,
    // y downwards on the window and upwards in a render target.
    static void ComputeTransform(float width, float height, bool targetBound, float* matrix);
    // Power of two at least the size, starting from 8.
    static int RenderbufferSide(int size);

    bool HasContext() const { return HasGLContext; }
    Shader& GetDefaultShader(int type);
    const float* GetTransform() const { return m_transform; }
    int GetRenderbufferWidth() const { return m_renderbufferWidth; }
    int GetRenderbufferHeight() const { return m_renderbufferHeight; }
    const float* GetClearColor() const { return m_clearColor; }
    bool IsDepthTestOn() const { return m_depthTestOn; }
    // Draw calls issued since the last BeginFrame (counted in the headless mode too).
    uint32_t GetDrawCallCount() const { return m_drawCalls; }
    // The cheaper forms of the textured program; off draws everything as before.
    ShaderVariants& GetShaderVariants() { return m_shaderVariants; }
    // The program the last draw went through (a variant stands in for the textured one).
    const Shader* GetLastDrawProgram() const { return m_lastDrawProgram; }

protected:
    void SetHasContext(bool on) { HasGLContext = on; }
    bool CreateFramebuffer();
    void DeleteFramebuffer();
    void CompileDefaultShaders();
    void ReportFramebufferStatus();
    void BlitToViewport(const ImageBase& image, uint32_t texture);
    bool DrawCopyToViewport(const ImageBase& image, int texture);
    // Copies the draw into the stream buffers, giving where it lies in them; false when
    // they cannot take it.
    bool CopyToStream(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                      uint32_t indexCount, int64_t& vertexOffset, int64_t& indexOffset);
    void DrawRuns(const ShaderVariants::Run* runs, int count, const void* vertices, uint32_t vertexCount,
                  uint32_t stride, const uint16_t* indices, uint32_t indexCount);
    // Client-memory draws need no buffer bound.
    void UnbindStreamBuffers();
    void DeleteStreamBuffers();
    // What every frame begins with besides its clear.
    void StartFrameState();
    // The depth buffer of the window (0) or of every target (1), whichever is bound.
    int DepthSlot() const { return m_renderTarget != nullptr ? 1 : 0; }
    // The clear waits for the first flush that tests depth; until then nothing reads or writes it.
    void RequestDepthClear();
    // Contents no longer known: depth is tested as it always was.
    void ForgetDepthContents(int slot);
    void SetDepthTest(bool on);
    // The runs a draw goes out in: one with the selected program or a variant of it that
    // draws the same pixels cheaper, or several when a colour-offset draw is split.
    int SplitDraw(const void* vertices, uint32_t stride, const uint16_t* indices, uint32_t indexCount,
                  ShaderVariants::Run* runs);
    void BindProgramForDraw(Shader* program);
    // The program bound is the one selected, or one of its variants.
    bool SelectedProgramIsBound() const;

    float m_clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Shader m_colourShader{"Colour"};
    Shader m_texturedShader{"Textured"};
    Shader m_paletteShader{"Palette"};
    Shader m_copyShader{"Copy"};
    ShaderVariants m_shaderVariants;
    const Shader* m_lastDrawProgram = nullptr;
    uint32_t m_framebuffer = 0;
    uint32_t m_depthRenderbuffer = 0;
    int m_requestedWidth = -1;
    int m_requestedHeight = -1;

    Shader* m_shaderInUse = nullptr;
    int m_renderbufferWidth = 0;
    int m_renderbufferHeight = 0;
    float m_transform[16] = {};
    uint32_t m_drawCalls = 0;

    // What the context holds already, so that unchanged state is not set again. Reset
    // with the GL state; anything that binds a texture elsewhere forgets the bindings.
    static constexpr int64_t kUnknownTexture = -1;
    int64_t m_boundTextures[2] = {kUnknownTexture, kUnknownTexture};
    uint32_t m_appliedBlend[4] = {};
    bool m_blendApplied = false;
    bool m_blendOn = true;
    float m_loadedProjection[16] = {};
    bool m_projectionLoaded = false;
    uint32_t m_enabledArrays = 0;
    bool m_depthTestOn = false;

    // Later quads lie in front of earlier ones of the same sequence, so quads drawn in
    // submission order need no depth test against a buffer holding only that sequence
    // or the clear value. Depth from an older sequence still decides, as it always did.
    enum class DepthContents : uint8_t { Cleared, ThisSequence, Older };
    DepthContents m_depthContents[2] = {DepthContents::Older, DepthContents::Older};
    bool m_depthClearPending[2] = {false, false};
    // A present clears depth behind its flush, so depth that flush writes is never read.
    bool m_presenting = false;

    // The driver copies client arrays on every draw after checking their ranges; one
    // buffer written behind the last draw costs only the copy.
    StreamBuffer m_streamVertices;
    StreamBuffer m_streamIndices;
    bool m_streamSupported = false;
};

} // namespace ZIRK::Graphics
