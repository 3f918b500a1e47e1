/*
 * Draws indexed triangles with OpenGL and keeps the state around them: shaders, textures,
 * blending, depth, render targets and projection. UseShader selects a program and binds the
 * current image's textures; DrawIndexed then splits the draw into runs, copies the data to stream
 * buffers if it can, and binds each run's program. Much GL state is mirrored in members so that
 * repeated settings cost no GL call, which holds only while changes go through these methods or
 * are followed by ResetGLState. Depth clears are only requested and happen in PrepareDepthTest
 * when a draw needs them. Without a context the bookkeeping still runs, but draws are only
 * counted.
 */
#include "Graphics/PC/Manager_GL.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/DrawTimer.h"
#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/PC/ShaderSources.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// The position in the table is the factor's number in BlendMode, so the order must follow those
// constants. A factor added there without an entry here would silently become GL_ZERO.
const GLenum kBlendFactorTable[BlendMode::FACTOR_COUNT] = {
    GL_ZERO,      GL_ONE,           GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
};

// An index past the table gives GL_ONE instead of reading beyond its end.
GLenum BlendFactor(uint32_t index)
{
    return index < BlendMode::FACTOR_COUNT ? kBlendFactorTable[index] : GL_ONE;
}

// The cast is unchecked, so every image handed to this manager must derive from ImagePlatformBase.
const ImagePlatformBase* AsPlatformImage(const ImageBase* image)
{
    return static_cast<const ImagePlatformBase*>(image);
}

} // namespace

Manager_GL::Manager_GL() : m_streamVertices(GL_ARRAY_BUFFER), m_streamIndices(GL_ELEMENT_ARRAY_BUFFER)
{
}

Manager_GL::~Manager_GL() = default;

bool Manager_GL::Init()
{
    CompileDefaultShaders();
    // Epoxy reports the version as ten times the major plus the minor number, so 2.1 is 21 and
    // needs the extension, while 3.0 is 30 and has buffer mapping by ranges built in. The context
    // is tested first because epoxy can only answer with one.
    m_streamSupported =
        HasGLContext && (epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_map_buffer_range"));
    const bool fences = HasGLContext && (epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_sync"));
    m_streamVertices.SetFencesSupported(fences);
    m_streamIndices.SetFencesSupported(fences);
    ResetGLState();
    if (HasGLContext)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_renderTarget = nullptr;
    m_useScreenProjection = true;
    // Does nothing when the buffer made along with the framebuffer already covers the wanted size.
    CreateRenderbuffer(false);
    if (HasGLContext)
        glCullFace(GL_BACK);
    ResetViewport();
    UpdateTransform();
    return true;
}

void Manager_GL::CompileDefaultShaders()
{
    m_colourShader.Compile(ColourAttributes, ColourProgramSources);
    m_texturedShader.Compile(TexturedAttributes, TexturedProgramSources);
    m_paletteShader.Compile(TexturedAttributes, PaletteProgramSources);
    m_copyShader.Compile(CopyProgramAttributes, CopyProgramSources);
    m_shaderVariants.Compile();
}

void Manager_GL::SetClearColor(float r, float g, float b)
{
    // The colour is also kept here because BeginFrameFilled clears with another one and must put
    // this one back.
    m_clearColor[0] = r;
    m_clearColor[1] = g;
    m_clearColor[2] = b;
    m_clearColor[3] = 1.0f;
    if (HasGLContext)
        glClearColor(r, g, b, 1.0f);
}

void Manager_GL::SetRenderTarget(ImageBase* image, bool useScreenProjection)
{
    // A target is drawn into at its own origin, which a shared page cannot give.
    if (image != nullptr)
        static_cast<ImagePlatformBase*>(image)->LeaveAtlas();
    // The base class goes first because the renderbuffer size and the projection below are taken
    // from m_renderTarget.
    ManagerBase::SetRenderTarget(image, useScreenProjection);
    CreateRenderbuffer(false);
    if (HasGLContext && image != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        // Asking for the id makes a texture that was still deferred, so there is something to
        // attach. An id of 0 or less means no texture and detaches the colour.
        const int texture = AsPlatformImage(image)->GetTextureId();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture > 0 ? static_cast<GLuint>(texture) : 0, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // The projection for targets is flipped vertically against the window's, which reverses
        // the winding of every triangle, so the other face has to be culled.
        glCullFace(GL_FRONT);
        glViewport(0, 0, static_cast<GLsizei>(image->GetWidth()), static_cast<GLsizei>(image->GetHeight()));
        UpdateTransform();
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ReportFramebufferStatus();
        return;
    }
    UpdateTransform();
}

// Shows a finished image in the window's viewport. False means nothing was drawn: there is no
// context, no framebuffer or no texture, or a target is still bound.
bool Manager_GL::CopyToViewport(const ImageBase& image)
{
    const int texture = AsPlatformImage(&image)->GetTextureId();
    if (!HasGLContext || m_renderTarget != nullptr || m_framebuffer == 0 || texture <= 0)
        return false;
    // The drawn copy gives the blit's very pixels only when it enlarges with the nearest texel:
    // the fast path blends neighbours with weights of its own (up to 3 levels apart).
    const bool enlargedNearest = image.GetMagFilter() == 0 && ViewportSize[0] >= image.GetWidth() &&
                                 ViewportSize[1] >= image.GetHeight();
    // A 480 by 270 image with mag filter 0 in a 960 by 540 viewport tries the drawn copy. A 1920
    // by 1080 image would shrink and is blitted, as is any image when the copy program is not
    // linked.
    if (!enlargedNearest || !DrawCopyToViewport(image, texture))
        BlitToViewport(image, static_cast<GLuint>(texture));
    return true;
}

void Manager_GL::BlitToViewport(const ImageBase& image, uint32_t texture)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    // This replaces whatever colour texture the framebuffer held; SetRenderTarget attaches its own
    // image again each time, so nothing relies on the old one.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const auto left = static_cast<GLint>(ViewportOffset[0]);
    const auto bottom = static_cast<GLint>(ViewportOffset[1]);
    // A target holds its rows top first, the window bottom first.
    glBlitFramebuffer(0, static_cast<GLint>(image.GetHeight()), static_cast<GLint>(image.GetWidth()), 0, left, bottom,
                      left + static_cast<GLint>(ViewportSize[0]), bottom + static_cast<GLint>(ViewportSize[1]),
                      GL_COLOR_BUFFER_BIT, image.GetMagFilter() == 0 ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// The software rasteriser copies a rectangle of a plain texture fetch - no blending, alpha or
// depth test, no input but the coordinates - into a window without depth buffer at a fraction
// of the cost of a blit, which it draws with its own general program.
bool Manager_GL::DrawCopyToViewport(const ImageBase& image, int texture)
{
    if (!m_copyShader.IsLinked())
        return false;
    // A texture can be larger than its image, so the coordinates stop at the image's edge: 480
    // texels in a 512 wide texture give 0.9375.
    const float right = static_cast<float>(image.GetWidth()) / static_cast<float>(image.GetTextureWidth());
    const float bottom = static_cast<float>(image.GetHeight()) / static_cast<float>(image.GetTextureHeight());
    constexpr uint32_t kFloats = 5;
    // Position, texture coordinate; the window's rows count from the bottom.
    const float vertices[6][kFloats] = {
        {-1.0f, -1.0f, 0.0f, 0.0f, bottom}, {1.0f, -1.0f, 0.0f, right, bottom}, {1.0f, 1.0f, 0.0f, right, 0.0f},
        {-1.0f, -1.0f, 0.0f, 0.0f, bottom}, {1.0f, 1.0f, 0.0f, right, 0.0f},    {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    // The viewport is saved and put back at the end, so later draws are not affected by the copy.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(static_cast<GLint>(ViewportOffset[0]), static_cast<GLint>(ViewportOffset[1]),
               static_cast<GLsizei>(ViewportSize[0]), static_cast<GLsizei>(ViewportSize[1]));
    // Depth goes through the cached setter, so PrepareDepthTest knows it is off. Blending and the
    // alpha test are switched directly and must therefore be restored below: blending as m_blendOn
    // says, the alpha test to on.
    SetDepthTest(false);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // The vertices lie in client memory; with an array buffer bound, GL would take their address
    // as an offset into it.
    UnbindStreamBuffers();
    m_copyShader.Use();
    m_copyShader.SetTextureUnits(false);
    BindTexture(0, texture);
    m_copyShader.PointAttributes(vertices, kFloats * sizeof(float), m_enabledArrays);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The next draw binds its program again, with the projection.
    m_shaderInUse = nullptr;
    glEnable(GL_ALPHA_TEST);
    if (m_blendOn)
        glEnable(GL_BLEND);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

void Manager_GL::ReportFramebufferStatus()
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS)
    {
        // Some implementations want all attachments to be of one size, but the depth buffer's
        // sides are powers of two: a 960 by 540 target gets 1024 by 1024. Without the depth buffer
        // the target may become usable.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        const GLenum retry = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (retry != GL_FRAMEBUFFER_COMPLETE)
            Log(LOG_INFO, "framebuffer still nok after detaching depth buffer, Status %x\n", retry);
    }
    else if (status == GL_FRAMEBUFFER_UNSUPPORTED)
    {
        Log(LOG_INFO, "GL_FRAMEBUFFER_UNSUPPORTED\n");
    }
    else if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        Log(LOG_INFO, "framebuffer nok Status %x\n", status);
    }
}

void Manager_GL::ResetRenderTarget()
{
    if (HasGLContext)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // m_renderTarget has to be cleared before the calls below, which would otherwise still use the
    // image's size and its flipped projection.
    ManagerBase::ResetRenderTarget();
    CreateRenderbuffer(false);
    if (HasGLContext)
        glCullFace(GL_BACK);
    ResetViewport();
    UpdateTransform();
}

void Manager_GL::BeginFrame()
{
    // A target starts out fully transparent, the window in the stored clear colour.
    if (m_renderTarget != nullptr)
    {
        BeginFrameFilled(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (HasGLContext)
        glClear(GL_COLOR_BUFFER_BIT);
    StartFrameState();
}

void Manager_GL::BeginFrameFilled(float r, float g, float b, float a)
{
    if (HasGLContext)
    {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
        // BeginFrame clears without setting a colour, so the stored one must be back in place.
        glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    }
    StartFrameState();
}

void Manager_GL::StartFrameState()
{
    m_drawCalls = 0;
    RequestDepthClear();
    SetBlendMode(BlendMode::MODE_OPAQUE);
    m_shader = &m_texturedShader;
    g_ImageManager.FreeIdleBatchBuffers();
}

int Manager_GL::GetRenderTargetWidth() const
{
    return m_renderTarget != nullptr ? static_cast<int>(m_renderTarget->GetWidth()) : GetWidth();
}

int Manager_GL::GetRenderTargetHeight() const
{
    return m_renderTarget != nullptr ? static_cast<int>(m_renderTarget->GetHeight()) : GetHeight();
}

// Only notes the clear. PrepareDepthTest carries it out before the first draw that needs depth, so
// a frame without such draws never pays for it.
void Manager_GL::RequestDepthClear()
{
    const int slot = DepthSlot();
    m_depthContents[slot] = DepthContents::Cleared;
    m_depthClearPending[slot] = true;
}

// Older is the cautious state: the buffer may hold anything, so PrepareDepthTest keeps testing
// depth and no clear is pending.
void Manager_GL::ForgetDepthContents(int slot)
{
    m_depthContents[slot] = DepthContents::Older;
    m_depthClearPending[slot] = false;
}

void Manager_GL::Present()
{
    // While this is set, PrepareDepthTest lets a lone opaque quad go without depth.
    m_presenting = true;
    ManagerBase::Present();
    m_presenting = false;
}

// Decides whether the next draws need depth. After a requested clear and with no opaque quads
// queued, the test goes off and the clear stays pending. With opaque quads queued, the clear runs
// now, the slot moves from Cleared to ThisSequence and the test goes on. A slot marked Older is
// always tested.
void Manager_GL::PrepareDepthTest(bool opaqueQuadsQueued, bool loneQuad)
{
    const int slot = DepthSlot();
    // A full-screen copy is most often such a quad: testing and writing depth for it would
    // cost a read and a write per pixel and the clear before them.
    const bool orderKept = !opaqueQuadsQueued || (loneQuad && m_presenting);
    if (orderKept && m_depthContents[slot] != DepthContents::Older)
    {
        SetDepthTest(false);
        return;
    }
    if (m_depthClearPending[slot] && HasGLContext)
        glClear(GL_DEPTH_BUFFER_BIT);
    m_depthClearPending[slot] = false;
    if (m_depthContents[slot] == DepthContents::Cleared)
        m_depthContents[slot] = DepthContents::ThisSequence;
    SetDepthTest(true);
}

void Manager_GL::EndDepthOrderedDraws()
{
    // Depth from an older sequence may still hide later quads.
    if (m_depthContents[DepthSlot()] != DepthContents::Older)
        SetDepthTest(false);
}

// Depth written during this sequence is foreign to the next one, so it becomes Older. Slots still
// marked Cleared were not drawn into with depth and stay as they are.
void Manager_GL::EndQuadSequence()
{
    for (DepthContents& contents : m_depthContents)
    {
        if (contents == DepthContents::ThisSequence)
            contents = DepthContents::Older;
    }
}

void Manager_GL::SetDepthTest(bool on)
{
    if (!HasGLContext || m_depthTestOn == on)
        return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    m_depthTestOn = on;
}

void Manager_GL::ApplyBlendFactors(uint32_t srcRGB, uint32_t dstRGB, uint32_t srcAlpha, uint32_t dstAlpha)
{
    if (!HasGLContext)
        return;
    const uint32_t factors[4] = {srcRGB, dstRGB, srcAlpha, dstAlpha};
    // m_blendApplied is false after ResetGLState, so the first call then reaches GL even if the
    // four factors equal the remembered ones.
    if (m_blendApplied && std::equal(factors, factors + 4, m_appliedBlend))
        return;
    // A source taken whole is drawn with blending off, where the software rasteriser need not
    // read the target; the pixels are the same.
    const bool blendOn = !(srcRGB == BlendMode::FACTOR_ONE && dstRGB == BlendMode::FACTOR_ZERO &&
                           srcAlpha == BlendMode::FACTOR_ONE && dstAlpha == BlendMode::FACTOR_ZERO);
    if (blendOn != m_blendOn)
    {
        (blendOn ? glEnable : glDisable)(GL_BLEND);
        m_blendOn = blendOn;
    }
    glBlendFuncSeparate(BlendFactor(srcRGB), BlendFactor(dstRGB), BlendFactor(srcAlpha), BlendFactor(dstAlpha));
    std::copy(factors, factors + 4, m_appliedBlend);
    m_blendApplied = true;
}

// Unit 0 is the active unit again after each bind. The remembered id must match what GL has bound,
// or a needed bind would be skipped.
void Manager_GL::BindTexture(int unit, int64_t texture)
{
    if (m_boundTextures[unit] == texture)
        return;
    glActiveTexture(unit == 0 ? GL_TEXTURE0 : GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    m_boundTextures[unit] = texture;
    if (unit != 0)
        glActiveTexture(GL_TEXTURE0);
}

// m_shader is the program selected, m_shaderInUse the one GL has bound. They can differ, since a
// variant may stand in for the selected program. A null shader selects the fixed path.
void Manager_GL::UseShader(Shader* shader)
{
    m_shader = shader;
    if (!SelectedProgramIsBound())
    {
        if (HasGLContext && shader != nullptr)
            shader->Use();
        else if (HasGLContext)
            glUseProgram(0);
        m_shaderInUse = shader;
    }
    if (m_boundImage != nullptr && HasGLContext)
    {
        const ImagePlatformBase* image = AsPlatformImage(m_boundImage);
        const bool paletted = image->IsPaletted();
        // Paletted images use two textures: the palette goes to unit 1, the image's own texels to
        // unit 0.
        if (paletted)
            BindTexture(1, image->GetPaletteTextureId());
        const int texture = image->GetTextureId();
        BindTexture(0, texture > 0 ? texture : 0);
        // Skipped when a variant is bound in the selected shader's place; BindProgramForDraw gave
        // that one its texture units.
        if (shader != nullptr && shader == m_shaderInUse)
            shader->SetTextureUnits(paletted);
    }
    UpdateTransform();
}

// A variant standing in for the selected shader counts as bound, so selecting the same shader
// between draws does not switch programs back and forth.
bool Manager_GL::SelectedProgramIsBound() const
{
    if (m_shader == m_shaderInUse)
        return true;
    if (m_shader == &g_ColorOffsetShader)
        return m_shaderVariants.HoldsForColourOffset(m_shaderInUse);
    return m_shader == &m_texturedShader && m_shaderVariants.Holds(m_shaderInUse);
}

// Fills runs with stretches of the index list and the program for each, and returns how many there
// are, at least one. The array must hold ShaderVariants::kMaxRuns entries.
int Manager_GL::SplitDraw(const void* vertices, uint32_t stride, const uint16_t* indices, uint32_t indexCount,
                          ShaderVariants::Run* runs)
{
    if (m_shader == &g_ColorOffsetShader)
    {
        const int count = m_shaderVariants.SplitColourOffset(*m_shader, vertices, stride, indices, indexCount, runs);
        // A count of 0 means the draw could not be split, and it goes on as a single run with the
        // selected shader.
        if (count > 0)
            return count;
    }
    Shader* program = m_shader;
    if (m_shader == &m_texturedShader)
    {
        if (Shader* variant = m_shaderVariants.Pick(m_texturedShader, vertices, stride, indices, indexCount))
            program = variant;
    }
    // A draw of 600 indices that is not split becomes one run from index 0 with all 600.
    runs[0] = ShaderVariants::Run{0, indexCount, false, program};
    return 1;
}

// The textured programs and their variants take turns within one selection: whichever
// draws gets the units and the projection the selection set up.
void Manager_GL::BindProgramForDraw(Shader* program)
{
    m_lastDrawProgram = program;
    // A palette program bound by UseShader returns here and keeps its two texture units; the setup
    // below is for a single texture.
    if (program == m_shaderInUse)
        return;
    program->Use();
    m_shaderInUse = program;
    program->SetTextureUnits(false);
    program->SetTransform(m_transform);
}

void Manager_GL::DrawIndexed(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                             uint32_t indexCount)
{
    if (m_shader == nullptr)
        return;
    // Counted before the context check, so the number of draws is known without a window too.
    ++m_drawCalls;
    if (!HasGLContext)
        return;
    if (m_shader->IsLinked())
    {
        if (g_DrawTimer.LeavesOut(m_boundImage != nullptr ? m_boundImage->GetPath() : nullptr))
            return;
        g_DrawTimer.BeginDraw();
        ShaderVariants::Run runs[ShaderVariants::kMaxRuns];
        const int count = SplitDraw(vertices, stride, indices, indexCount, runs);
        DrawRuns(runs, count, vertices, vertexCount, stride, indices, indexCount);
        g_DrawTimer.EndDraw(m_renderTarget != nullptr ? m_renderTarget->GetPath() : "window",
                            m_boundImage != nullptr ? m_boundImage->GetPath() : nullptr, m_appliedBlend, m_depthTestOn,
                            indexCount);
        return;
    }
    // A program that did not link leaves the fixed path, which reads its arrays straight from
    // client memory. That is why no stream buffer may stay bound.
    BindProgramForDraw(m_shader);
    UnbindStreamBuffers();
    // Generic array 0 would stand in for the fixed path's positions.
    DisableVertexArrays();
    m_shader->EnableAttributes(vertices, vertexCount, stride);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    m_shader->DisableAttributes(vertices, vertexCount, stride);
}

// The vertices and indices go up once for all the runs; each run draws its stretch of them.
void Manager_GL::DrawRuns(const ShaderVariants::Run* runs, int count, const void* vertices, uint32_t vertexCount,
                          uint32_t stride, const uint16_t* indices, uint32_t indexCount)
{
    // Both bases are plain numbers, so the same sums work for client addresses and for offsets
    // into a bound buffer.
    uintptr_t vertexBase = reinterpret_cast<uintptr_t>(vertices);
    uintptr_t indexBase = reinterpret_cast<uintptr_t>(indices);
    int64_t vertexOffset = 0;
    int64_t indexOffset = 0;
    if (CopyToStream(vertices, vertexCount, stride, indices, indexCount, vertexOffset, indexOffset))
    {
        // With a buffer bound, pointers are offsets into it.
        vertexBase = static_cast<uintptr_t>(vertexOffset);
        indexBase = static_cast<uintptr_t>(indexOffset);
    }
    else
    {
        // The vertices may have been written before the index copy failed, so both buffers are
        // unbound before client addresses are used.
        UnbindStreamBuffers();
    }
    for (int i = 0; i < count; ++i)
    {
        const ShaderVariants::Run& run = runs[i];
        BindProgramForDraw(run.Program);
        // The attributes are pointed again for each run, because the program may have changed.
        // Indices take two bytes, so a run starting at index 6 begins 12 bytes after indexBase.
        m_shaderInUse->PointAttributes(reinterpret_cast<const void*>(vertexBase), stride, m_enabledArrays);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.IndexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(indexBase + run.FirstIndex * sizeof(uint16_t)));
    }
}

// Copies both arrays or reports false, and then the offsets must not be used. A negative offset
// from either write is a failure.
bool Manager_GL::CopyToStream(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                              uint32_t indexCount, int64_t& vertexOffset, int64_t& indexOffset)
{
    if (!m_streamSupported)
        return false;
    // Attribute offsets stay multiples of a float's size.
    vertexOffset = m_streamVertices.Write(vertices, vertexCount * stride, sizeof(float));
    if (vertexOffset < 0)
        return false;
    indexOffset = m_streamIndices.Write(indices, indexCount * static_cast<uint32_t>(sizeof(uint16_t)), sizeof(uint16_t));
    return indexOffset >= 0;
}

void Manager_GL::UnbindStreamBuffers()
{
    m_streamVertices.Unbind();
    m_streamIndices.Unbind();
}

void Manager_GL::DeleteStreamBuffers()
{
    if (HasGLContext)
    {
        UnbindStreamBuffers();
        m_streamVertices.Delete();
        m_streamIndices.Delete();
        return;
    }
    // Without a context there is nothing left to delete, so only the remembered state is dropped.
    m_streamVertices.Forget();
    m_streamIndices.Forget();
}

void Manager_GL::DisableVertexArrays()
{
    for (uint32_t location = 0; location < 32; ++location)
    {
        // Bit n stands for attribute location n: a mask of 5 disables locations 0 and 2.
        if ((m_enabledArrays & (1u << location)) != 0)
            glDisableVertexAttribArray(location);
    }
    m_enabledArrays = 0;
}

Shader& Manager_GL::GetDefaultShader(int type)
{
    switch (type)
    {
    case SHADER_COLOUR:
        return m_colourShader;
    case SHADER_PALETTE:
        return m_paletteShader;
    default:
        return m_texturedShader;
    }
}

// Only changes the selection; the program is bound by UseShader or the next draw. Unknown types
// leave the selection alone, whereas GetDefaultShader answers them with the textured shader.
void Manager_GL::SelectDefaultShader(int type)
{
    if (type == SHADER_COLOUR || type == SHADER_TEXTURED || type == SHADER_PALETTE)
        m_shader = &GetDefaultShader(type);
}

int Manager_GL::GetDefaultShaderType() const
{
    if (m_shader == &m_colourShader)
        return SHADER_COLOUR;
    if (m_shader == &m_texturedShader)
        return SHADER_TEXTURED;
    if (m_shader == &m_paletteShader)
        return SHADER_PALETTE;
    // Also the answer when no shader is selected.
    return SHADER_OTHER;
}

void Manager_GL::ResetGLState()
{
    m_clearColor[0] = 0.0f;
    m_clearColor[1] = 0.0f;
    m_clearColor[2] = 0.0f;
    m_clearColor[3] = 1.0f;
    if (!HasGLContext)
        return;
    // From here on each switch and the member that mirrors it are set together; if they disagreed,
    // later calls would skip changes GL still needs.
    glEnable(GL_BLEND);
    m_blendOn = true;
    glEnable(GL_DEPTH_TEST);
    m_depthTestOn = true;
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    // Fully transparent fragments write nothing, not even depth.
    glAlphaFunc(GL_GREATER, 0.0f);
    // GL clamps this to 0, the farthest value under GL_GREATER, where the larger depth wins. A
    // clear to the usual 1 would hide everything.
    glClearDepth(-1000.0);
    glDepthFunc(GL_GREATER);
    glCullFace(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Texel rows are packed without padding; the default alignment of 4 would read a 5 byte row as
    // 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_shaderInUse = nullptr;
    glUseProgram(0);
    // The remembered bindings are dropped first, so that the unbinding after them does not rely on
    // outdated knowledge.
    m_streamVertices.ForgetBinding();
    m_streamIndices.ForgetBinding();
    UnbindStreamBuffers();
    DisableVertexArrays();
    glActiveTexture(GL_TEXTURE0);
    ForgetBoundTextures();
    // Makes the next blend and projection settings reach GL whatever was remembered.
    m_blendApplied = false;
    m_projectionLoaded = false;
}

void Manager_GL::ResetViewport()
{
    if (HasGLContext)
        glViewport(0, 0, GetWidth(), GetHeight());
}

// Maps pixels to clip space, column by column. For a 960 by 540 window, y 0 becomes 1 and y 540
// becomes -1, so y runs downwards; for a target the signs swap and its top row is stored first. A
// z of 100 becomes -0.1 and loses against a z of 0, so smaller z lies in front. Width and height
// must not be 0.
void Manager_GL::ComputeTransform(float width, float height, bool targetBound, float* matrix)
{
    const float sy = targetBound ? 2.0f / height : -2.0f / height;
    const float ty = targetBound ? -1.0f : 1.0f;
    const float columns[16] = {
        2.0f / width, 0.0f, 0.0f,    0.0f, // column 0
        0.0f,         sy,   0.0f,    0.0f, // column 1
        0.0f,         0.0f, -0.001f, 0.0f, // column 2
        -1.0f,        ty,   -0.0f,   1.0f, // column 3
    };
    for (int i = 0; i < 16; ++i)
        matrix[i] = columns[i];
}

void Manager_GL::UpdateTransform()
{
    float width = 0.0f;
    float height = 0.0f;
    GetProjectionSize(width, height);
    // Computed without a context as well; BindProgramForDraw hands this matrix to programs bound
    // later.
    ComputeTransform(width, height, m_renderTarget != nullptr, m_transform);
    if (!HasGLContext)
        return;
    // The fixed path draws with the same projection as the programs.
    if (!m_projectionLoaded || !std::equal(m_transform, m_transform + 16, m_loadedProjection))
    {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m_transform);
        glMatrixMode(GL_MODELVIEW);
        std::copy(m_transform, m_transform + 16, m_loadedProjection);
        m_projectionLoaded = true;
    }
    // The uniform goes to the program GL has bound, which may be a variant. If the selected one is
    // not bound yet, it gets the matrix when it is.
    if (m_shader != nullptr && SelectedProgramIsBound())
        m_shaderInUse->SetTransform(m_transform);
}

// Rounds up to a power of two, at least 8: 540 and 960 both give 1024, and 1024 stays 1024.
int Manager_GL::RenderbufferSide(int size)
{
    int side = 8;
    while (side < size)
        side *= 2;
    return side;
}

// Takes effect at the next CreateRenderbuffer. A side of 0 or less means the size of the current
// target or window.
void Manager_GL::SetRequestedRenderbufferSize(int width, int height)
{
    m_requestedWidth = width;
    m_requestedHeight = height;
}

void Manager_GL::CreateRenderbuffer(bool force)
{
    int width = m_requestedWidth;
    int height = m_requestedHeight;
    if (width <= 0)
        width = m_renderTarget != nullptr ? static_cast<int>(m_renderTarget->GetWidth()) : GetWidth();
    if (height <= 0)
        height = m_renderTarget != nullptr ? static_cast<int>(m_renderTarget->GetHeight()) : GetHeight();
    const bool exists = m_renderbufferWidth > 0;
    // A buffer that is larger than needed is kept, so switching between targets of different sizes
    // rarely allocates.
    if (!force && exists && m_renderbufferWidth >= width && m_renderbufferHeight >= height)
        return;
    // Both sides are worked out afresh, so one can shrink while the other grows: with 1024 by 1024
    // in place, a request for 1100 by 100 gives 2048 by 128.
    const int side[2] = {RenderbufferSide(width), RenderbufferSide(height)};
    if (exists && m_depthRenderbuffer != 0 && side[0] == m_renderbufferWidth && side[1] == m_renderbufferHeight)
    {
        // A new buffer of the same size would only cost its memory again; its depth is
        // treated as unknown, as a new one's would be.
        ForgetDepthContents(1);
        return;
    }
    m_renderbufferWidth = side[0];
    m_renderbufferHeight = side[1];
    if (!HasGLContext)
        return;
    if (m_depthRenderbuffer != 0)
        glDeleteRenderbuffers(1, &m_depthRenderbuffer);
    // The caller may have a target or the window bound, so that binding is put back after the
    // depth buffer is attached.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(1, &m_depthRenderbuffer);
    Log(LOG_INFO, "Renderbuffer ID: %d size %dx%d\n", m_depthRenderbuffer, m_renderbufferWidth,
        m_renderbufferHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_renderbufferWidth, m_renderbufferHeight);
    ForgetDepthContents(1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool Manager_GL::CreateFramebuffer()
{
    DeleteFramebuffer();
    // False here makes CreateOpenGLWindow fail, and Init with it.
    if (epoxy_gl_version() < 30 && !epoxy_has_gl_extension("GL_ARB_framebuffer_object"))
    {
        Log(LOG_INFO, "glGenFramebuffers is NULL!\n");
        return false;
    }
    glGenFramebuffers(1, &m_framebuffer);
    Log(LOG_INFO, "Framebuffer ID: %d\n", m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The framebuffer must exist by now, since the depth buffer is attached to it; force makes
    // sure a new one is not left without depth.
    CreateRenderbuffer(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Has to run while the context is current. Without one it returns early and leaves the ids as they
// are.
void Manager_GL::DeleteFramebuffer()
{
    if (!HasGLContext)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_framebuffer != 0)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_depthRenderbuffer != 0)
        glDeleteRenderbuffers(1, &m_depthRenderbuffer);
    m_framebuffer = 0;
    m_depthRenderbuffer = 0;
    // A width of 0 tells CreateRenderbuffer that no buffer exists, so the next call allocates one.
    m_renderbufferWidth = 0;
    m_renderbufferHeight = 0;
}

} // namespace ZIRK::Graphics
