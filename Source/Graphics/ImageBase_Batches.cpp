/*
 * Gathers image quads into per-image batches of vertices and indices, keyed by blend mode, shader
 * and vertex size, and later hands them to the graphics manager to draw. A quad enters through
 * SubmitQuad, which either uses the batch opened by StartBatch or lets BeginBatch choose one for
 * that quad alone, then writes the corners with WriteVertices. Opaque batches are reached through
 * the image in the draw list, while translucent batches go to g_FrameLists one by one so that
 * their order is kept. DrawBatch sends only what has been added since the last flush, so a batch
 * can be filled and drawn again and again.
 */
#include <cmath>

#include "Graphics/Batch.h"
#include "Graphics/BatchMerger.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/DrawnArea.h"
#include "Graphics/ImageBase.h"
#include "Graphics/FrameLists.h"
#include "Graphics/ManagerBase.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kQuadIndices = 6;

float Snap(float value, float scale)
{
    // Rounds to the nearest whole pixel and goes back to screen units: with a scale of 2, 10.3
    // becomes floor(20.6 + 0.5) / 2 = 10.5.
    return std::floor(value * scale + 0.5f) / scale;
}

void WriteFloats(float* target, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        target[i] = values[i];
}

// False when the quad lies wholly beyond one edge of the current drawing area.
bool IsOnScreen(const Quad& quad, const ManagerBase& manager)
{
    float width = 0.0f;
    float height = 0.0f;
    manager.GetProjectionSize(width, height);
    return quad.IsInside(width, height);
}

} // namespace

// Returns the first of the four vertices written, or null when the quad was dropped. Each early
// return comes before anything is appended, so a dropped quad leaves no half-written data in the
// batch.
float* ImageBase::SubmitQuad(const UVQuad& uv, const Quad& dest, const Color& c0, const Color& c1, const Color& c2,
                             const Color& c3)
{
    // With alphas between 0 and 1, a sum of 4 means four fully opaque corners. Alphas of 1, 1, 1
    // and 0.5 add up to 3.5, which makes the quad translucent, and a sum of 0 would show nothing.
    const float alphaSum = c0.A + c1.A + c2.A + c3.A;
    if (alphaSum == 0.0f)
        return nullptr;
    ManagerBase& manager = GetGraphicsManager();
    if (manager.GetOffscreenCulling() && !IsOnScreen(dest, manager))
        return nullptr;
    // Before the vertices: where the texels land decides the texture coordinates.
    if ((m_flags & FLAG_PIXELS_PENDING) != 0)
        MakePendingPixels();
    const bool explicitBatch = (m_flags & FLAG_EXPLICIT_BATCH) != 0;
    // Inside an explicit batch the choice made by StartBatch stands, whatever the alpha of the
    // single quad.
    if (!explicitBatch)
        BeginBatch(alphaSum < 4.0f);

    Batch* batch = m_currentBatch;
    if (batch != nullptr && batch->IsFull(kQuadVertices))
        batch = SplitCurrentBatch();
    // Room for both vertices and indices is secured before either is appended, because indices
    // without their vertices would corrupt the batch. The single-quad batch is still closed on
    // failure, to give back an overridden blend mode.
    if (batch == nullptr || !batch->Vertices.Reserve(kQuadVertices) || !batch->Indices.Reserve(kQuadIndices))
    {
        if (!explicitBatch)
            EndSingleQuadBatch();
        return nullptr;
    }

    Quad target = dest;
    // Only a quad with a vertical left edge is snapped, since the target is rebuilt from two
    // corners and a slanted quad would lose its shape.
    if (IsNearestFiltered() && manager.GetPixelSnap() && dest.TopLeft.X == dest.BottomLeft.X)
    {
        // Worked out on the first snapped quad of a batch: most batches never snap.
        if (m_pixelScale == 0.0f)
            m_pixelScale = ComputePixelScale();
        const float scale = m_pixelScale;
        target = Quad(Snap(dest.TopLeft.X, scale), Snap(dest.TopLeft.Y, scale), Snap(dest.BottomRight.X, scale),
                      Snap(dest.BottomRight.Y, scale));
    }

    // The area records the snapped quad, which is what really gets drawn.
    if (DrawnArea* area = DrawnArea::GetActive())
        area->Add(target);

    // Indices count from the first undrawn vertex, so this has to be read before the new vertices
    // are appended. With 8 vertices pending the quad gets 8, 10, 9, 9, 10, 11: two triangles that
    // share the edge from top right to bottom left.
    const Batch::Index base = static_cast<Batch::Index>(batch->Vertices.GetPending());
    Batch::Index* indices = reinterpret_cast<Batch::Index*>(batch->Indices.Append(kQuadIndices));
    const Batch::Index quadIndices[kQuadIndices] = {
        base,
        static_cast<Batch::Index>(base + 2),
        static_cast<Batch::Index>(base + 1),
        static_cast<Batch::Index>(base + 1),
        static_cast<Batch::Index>(base + 2),
        static_cast<Batch::Index>(base + 3),
    };
    for (uint32_t i = 0; i < kQuadIndices; ++i)
        indices[i] = quadIndices[i];

    float* vertices = reinterpret_cast<float*>(batch->Vertices.Append(kQuadVertices));
    const Color colours[4] = {c0, c1, c2, c3};
    WriteVertices(vertices, uv, target, colours);
    // Moved on after the vertices are written, so that the four corners share one depth and the
    // next quad gets its own.
    QuadDepth -= kQuadDepthStep;

    // Translucent batches were already listed when they were begun or split. Opaque ones are found
    // through their image, which needs to be in the draw list just once.
    if (!m_currentIsTranslucent)
    {
        g_FrameLists.NoteOpaqueQuad(this);
        if ((m_flags & FLAG_IN_DRAW_LIST) == 0)
            g_FrameLists.AddToDrawList(this);
    }
    if (!explicitBatch)
        EndSingleQuadBatch();
    return vertices;
}

// Writes the corners in the order top left, top right, bottom left, bottom right, which the index
// pattern in SubmitQuad relies on. Offsets are in bytes within a vertex, and a negative one means
// that the vertex format lacks that attribute.
void ImageBase::WriteVertices(float* vertices, const UVQuad& uv, const Quad& dest, const Color* colours) const
{
    const Vector2* corners[4] = {&dest.TopLeft, &dest.TopRight, &dest.BottomLeft, &dest.BottomRight};
    const Vector2* coords[4] = {&uv.TopLeft, &uv.TopRight, &uv.BottomLeft, &uv.BottomRight};
    const bool premultiply = GetGraphicsManager().GetPremultipliedAlpha();
    uint8_t* vertex = reinterpret_cast<uint8_t*>(vertices);
    for (int i = 0; i < 4; ++i, vertex += m_vertexSize)
    {
        if (m_positionOffset >= 0)
        {
            const float position[3] = {corners[i]->X, corners[i]->Y, QuadDepth};
            WriteFloats(reinterpret_cast<float*>(vertex + m_positionOffset), position, 3);
        }
        if (m_colourOffset >= 0)
        {
            const Color& c = colours[i];
            // Premultiplying scales the colour but not the alpha itself: red 0.8 at alpha 0.5 is
            // stored as 0.4 with alpha 0.5.
            const float alpha = premultiply ? c.A : 1.0f;
            const float colour[4] = {c.R * alpha, c.G * alpha, c.B * alpha, c.A};
            WriteFloats(reinterpret_cast<float*>(vertex + m_colourOffset), colour, 4);
        }
        if (m_texCoordOffset >= 0)
        {
            // Maps the coordinates onto the part of the texture that the image occupies: with
            // scale 0.5 and origin 0.25, a coordinate of 1 becomes 0.75.
            const float coord[2] = {coords[i]->X * m_texCoordScale[0] + m_texCoordOrigin[0],
                                    coords[i]->Y * m_texCoordScale[1] + m_texCoordOrigin[1]};
            WriteFloats(reinterpret_cast<float*>(vertex + m_texCoordOffset), coord, 2);
        }
    }
}

// Settles shader and blend mode first, because FindOrCreateBatch reads both from the manager to
// form the key. Only an opaque request under the plain opaque blend mode ends up in an opaque
// batch.
void ImageBase::BeginBatch(bool translucent)
{
    ManagerBase& manager = GetGraphicsManager();
    const bool opaqueMode = manager.GetBlendMode() == BlendMode(BlendMode::MODE_OPAQUE, false);
    if (m_shaderKind != SHADER_KIND_CURRENT)
        manager.SelectDefaultShader(m_shaderKind);
    m_blendOverridden = false;
    if (translucent && opaqueMode)
    {
        manager.SetBlendMode(BlendMode::MODE_ALPHA);
        m_blendOverridden = true;
    }
    else if (!translucent && !opaqueMode)
    {
        // A quad drawn with blending must keep its place in the order.
        translucent = true;
    }
    // Remembered before the lookup, which may replace m_currentTranslucent; the comparison below
    // then tells a new batch from one already listed.
    const Batch* held = m_currentTranslucent;
    m_currentBatch = FindOrCreateBatch(translucent);
    // A translucent batch this image still holds is the last in the order already:
    // another image's quads would have made it forget the batch.
    if (translucent && m_currentBatch != nullptr && m_currentBatch != held)
        g_FrameLists.AppendTranslucentBatch(m_currentBatch, this);
    m_currentIsTranslucent = translucent;
}

// Gives pixels per screen unit, taking the smaller ratio of the two axes. If ScreenWidth were 640
// and ScreenHeight 480, a 1280 by 720 target would give min(2, 1.5) = 1.5. A render target drawn
// without the screen projection counts one unit as one pixel.
float ImageBase::ComputePixelScale() const
{
    const ManagerBase& manager = GetGraphicsManager();
    const ImageBase* target = manager.GetRenderTargetImage();
    if (target != nullptr && !manager.GetUseScreenProjection())
        return 1.0f;
    const float width = static_cast<float>(target != nullptr ? target->GetWidth() : manager.GetWidth());
    const float height = static_cast<float>(target != nullptr ? target->GetHeight() : manager.GetHeight());
    return std::fmin(width / ScreenWidth, height / ScreenHeight);
}

void ImageBase::StartBatch(bool translucent)
{
    if ((m_flags & FLAG_EXPLICIT_BATCH) != 0)
    {
        Log(LOG_ASSERT, "Trying to start an image batch when one is already running");
        // Ending it first gives back the blend mode it may have overridden.
        EndBatch();
    }
    BeginBatch(translucent);
    // Fixed for the whole batch, whatever targets are pushed while it is open.
    m_pixelScale = ComputePixelScale();
    m_flags |= FLAG_EXPLICIT_BATCH;
}

void ImageBase::EndBatch()
{
    if ((m_flags & FLAG_EXPLICIT_BATCH) == 0)
        return;
    EndSingleQuadBatch();
    m_flags &= ~FLAG_EXPLICIT_BATCH;
}

// Restoring MODE_OPAQUE is right because BeginBatch overrides the blend mode only when it was
// opaque. The cached batches stay, so the next quad with the same key can join them, and a pixel
// scale of 0 marks it as not yet worked out.
void ImageBase::EndSingleQuadBatch()
{
    if (m_blendOverridden)
        GetGraphicsManager().SetBlendMode(BlendMode::MODE_OPAQUE);
    m_currentBatch = nullptr;
    m_pixelScale = 0.0f;
    m_blendOverridden = false;
}

Batch* ImageBase::FindOrCreateBatch(bool translucent)
{
    const ManagerBase& manager = GetGraphicsManager();
    const BlendMode& blend = manager.GetBlendMode();
    Shader* shader = manager.GetShader();
    Batch* cache = translucent ? m_currentTranslucent : m_cachedOpaque;
    if (cache != nullptr && cache->Matches(blend, shader, m_vertexSize))
        return cache;
    // Translucent quads with a new key always start another batch; going back to an earlier one
    // would move them ahead of quads submitted in between. Opaque quads may rejoin any batch with
    // their key.
    if (translucent)
    {
        m_currentTranslucent = TakeSpareBatch();
        m_currentTranslucent->SetKey(blend, shader, m_vertexSize);
        return m_currentTranslucent;
    }
    for (Batch* batch : m_opaqueBatches)
    {
        if (batch->Matches(blend, shader, m_vertexSize))
        {
            m_cachedOpaque = batch;
            return batch;
        }
    }
    m_opaqueBatches.push_back(new Batch(blend, shader, m_vertexSize));
    m_cachedOpaque = m_opaqueBatches.back();
    return m_cachedOpaque;
}

// The key of a batch returned here is stale or a placeholder, so callers must set it before adding
// quads.
Batch* ImageBase::TakeSpareBatch()
{
    if (m_freeTranslucent.empty())
        return new Batch(BlendMode(BlendMode::MODE_OPAQUE, false), nullptr, m_vertexSize);
    Batch* batch = m_freeTranslucent.back();
    m_freeTranslucent.pop_back();
    return batch;
}

// Needs a current batch. The key is copied from the full batch rather than read from the manager,
// whose state may have changed since an explicit batch was started.
Batch* ImageBase::SplitCurrentBatch()
{
    // 16-bit indices address at most 65536 undrawn vertices: the quads go on
    // in another batch with the same key.
    Batch* full = m_currentBatch;
    Batch* next = nullptr;
    if (m_currentIsTranslucent)
    {
        next = TakeSpareBatch();
        next->SetKey(full->Blend, full->Program, m_vertexSize);
        m_currentTranslucent = next;
        g_FrameLists.AppendTranslucentBatch(next, this);
    }
    else
    {
        for (Batch* batch : m_opaqueBatches)
        {
            if (batch != full && batch->Matches(full->Blend, full->Program, m_vertexSize) &&
                !batch->IsFull(kQuadVertices))
            {
                next = batch;
                break;
            }
        }
        if (next == nullptr)
        {
            m_opaqueBatches.push_back(new Batch(full->Blend, full->Program, m_vertexSize));
            next = m_opaqueBatches.back();
        }
        m_cachedOpaque = next;
    }
    m_currentBatch = next;
    return next;
}

// Takes back a translucent batch for reuse. Both pointers are cleared so that no later quad is
// written into a batch on the spare list.
void ImageBase::RecycleTranslucentBatch(Batch* batch)
{
    if (batch == m_currentTranslucent)
        m_currentTranslucent = nullptr;
    if (batch == m_currentBatch)
        m_currentBatch = nullptr;
    m_freeTranslucent.push_back(batch);
}

bool ImageBase::HasQueuedQuads() const
{
    return (m_flags & (FLAG_IN_DRAW_LIST | FLAG_EXPLICIT_BATCH)) != 0 || m_orderedPairs > 0;
}

void ImageBase::DrawBatch(Batch& batch)
{
    ManagerBase& manager = GetGraphicsManager();
    const BlendMode& blend = batch.Blend;
    manager.ApplyBlendFactors(blend.SrcRGB, blend.DstRGB, blend.SrcAlpha, blend.DstAlpha);
    manager.UseShader(batch.Program);
    const uint32_t vertexSize = batch.Vertices.GetElementSize();
    // Starts at the first undrawn vertex, which matches the base that SubmitQuad counts indices
    // from. Marking the batch flushed afterwards keeps these quads from being drawn twice and
    // restarts the base at 0.
    manager.DrawIndexed(batch.Vertices.At(batch.Vertices.GetFlushed()), batch.Vertices.GetPending(), vertexSize,
                        reinterpret_cast<const Batch::Index*>(batch.Indices.At(batch.Indices.GetFlushed())),
                        batch.Indices.GetPending());
    batch.MarkFlushed();
}

void ImageBase::QueueOpaqueBatches(BatchMerger& merger)
{
    for (Batch* batch : m_opaqueBatches)
    {
        if (batch->HasUndrawn())
            merger.Add(*this, *batch);
    }
}

bool ImageBase::HasUndrawnOpaqueQuads() const
{
    for (const Batch* batch : m_opaqueBatches)
    {
        if (batch->HasUndrawn())
            return true;
    }
    return false;
}

// Submission order survives only while at most one batch holds undrawn quads. If quads A and C go
// to one batch and B to another, they are drawn as A, C, B.
bool ImageBase::KeepsOpaqueQuadsInOrder() const
{
    int holding = 0;
    for (const Batch* batch : m_opaqueBatches)
        holding += batch->HasUndrawn() ? 1 : 0;
    return holding <= 1;
}

// Each quad counts for six indices, so three undrawn quads give 18.
uint32_t ImageBase::GetUndrawnOpaqueIndexCount() const
{
    uint32_t count = 0;
    for (const Batch* batch : m_opaqueBatches)
        count += batch->Indices.GetPending();
    return count;
}

// Leaves alone any translucent batch that is not on the spare list, such as the one currently
// held.
void ImageBase::ResetBatches()
{
    for (Batch* batch : m_opaqueBatches)
        batch->Reset();
    for (Batch* batch : m_freeTranslucent)
        batch->Reset();
}

void ImageBase::FreeBatches()
{
    // The lists must let go of the image before its batches are deleted, or they would keep
    // pointers to freed memory.
    if ((m_flags & (FLAG_IN_DRAW_LIST | FLAG_HOLDS_BUFFERS)) != 0 || m_orderedPairs > 0)
        g_FrameLists.RemoveFromLists(this);
    m_flags &= ~FLAG_EXPLICIT_BATCH;
    DeleteBatches();
}

void ImageBase::DeleteBatches()
{
    for (Batch* batch : m_opaqueBatches)
        delete batch;
    for (Batch* batch : m_freeTranslucent)
    {
        // Skipped here because it is deleted below; deleting it in both places would free it
        // twice.
        if (batch != m_currentTranslucent)
            delete batch;
    }
    delete m_currentTranslucent;
    m_opaqueBatches.clear();
    m_freeTranslucent.clear();
    m_opaqueBatches.shrink_to_fit();
    m_freeTranslucent.shrink_to_fit();
    m_cachedOpaque = nullptr;
    m_currentTranslucent = nullptr;
    m_currentBatch = nullptr;
    m_pixelScale = 0.0f;
    m_blendOverridden = false;
}

} // namespace ZIRK::Graphics
