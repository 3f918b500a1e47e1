/*
 * Holds a run of matching batches and issues it as a single draw. Add keeps only pointers to the
 * run's first image and batch; when a second batch joins, both are copied into m_vertices and
 * m_indices, and later ones are copied behind them. Draw sends either the lone batch in place or
 * the copies, then empties the run. The caller has to end with Draw, and the first image and batch
 * must stay alive until then.
 */
#include "Graphics/BatchMerger.h"

#include <cstring>

#include "Graphics/ImageBase.h"
#include "Graphics/ManagerBase.h"

namespace ZIRK::Graphics {

BatchMerger::BatchMerger()
{
    m_indices.SetElementSize(sizeof(Batch::Index));
}

bool BatchMerger::Joins(const ImageBase& image, const Batch& batch) const
{
    if (m_firstBatch == nullptr)
        return false;
    const uint32_t vertexSize = batch.Vertices.GetElementSize();
    // A lone first batch has not been copied yet, so its own pending count stands for the run.
    const uint32_t vertices = m_batches == 1 ? m_firstBatch->Vertices.GetPending() : m_vertices.GetCount();
    return image.GetTextureKey() == m_firstImage->GetTextureKey() && batch.Blend == m_firstBatch->Blend &&
           batch.Program == m_firstBatch->Program && vertexSize == m_firstBatch->Vertices.GetElementSize() &&
           vertices + batch.Vertices.GetPending() <= Batch::kMaxPendingVertices;
}

void BatchMerger::Add(ImageBase& image, Batch& batch)
{
    if (m_batches > 0 && Joins(image, batch))
    {
        // The first batch is copied only once a second one joins it.
        if (m_batches == 1 && !Append(*m_firstBatch))
        {
            // The failed copy left the first batch unflushed, so Draw sends it in place. The run
            // is then empty, so the repeated Add cannot come back here.
            Draw();
            Add(image, batch);
            return;
        }
        if (Append(batch))
        {
            // Draw marks only the first image, so the later ones are marked as they join.
            image.MarkDrawn(m_drawTime);
            ++m_batches;
            return;
        }
    }
    // Also reached when copying the new batch failed: the run goes out without it and the batch
    // starts the next run.
    Draw();
    m_firstImage = &image;
    m_firstBatch = &batch;
    m_batches = 1;
}

bool BatchMerger::Append(Batch& batch)
{
    const uint32_t vertexSize = batch.Vertices.GetElementSize();
    if (m_vertices.GetElementSize() != vertexSize)
    {
        // The size can differ only while no copies are held, since Joins demands equal sizes
        // within a run.
        m_vertices.Free();
        m_vertices.SetElementSize(vertexSize);
    }
    const uint32_t vertexCount = batch.Vertices.GetPending();
    const uint32_t indexCount = batch.Indices.GetPending();
    // Both reservations come before any write, so a failure leaves the batch undrawn and the run
    // as it was.
    if (!m_vertices.Reserve(vertexCount) || !m_indices.Reserve(indexCount))
        return false;
    // Taken before the vertices are appended: with 8 vertices in the run, the batch's indices 0,
    // 1, 2 become 8, 9, 10.
    const Batch::Index base = static_cast<Batch::Index>(m_vertices.GetCount());
    std::memcpy(m_vertices.Append(vertexCount), batch.Vertices.At(batch.Vertices.GetFlushed()),
                static_cast<size_t>(vertexCount) * vertexSize);
    const Batch::Index* source = reinterpret_cast<const Batch::Index*>(batch.Indices.At(batch.Indices.GetFlushed()));
    Batch::Index* target = reinterpret_cast<Batch::Index*>(m_indices.Append(indexCount));
    for (uint32_t i = 0; i < indexCount; ++i)
        target[i] = static_cast<Batch::Index>(source[i] + base);
    batch.MarkFlushed();
    return true;
}

void BatchMerger::Draw()
{
    if (m_firstBatch != nullptr)
    {
        m_firstImage->Bind();
        m_firstImage->MarkDrawn(m_drawTime);
        // No copied vertices means that the run is still one batch.
        if (m_vertices.GetCount() == 0)
            m_firstImage->DrawBatch(*m_firstBatch);
        else
            DrawCopies();
    }
    m_vertices.Reset();
    m_indices.Reset();
    m_firstImage = nullptr;
    m_firstBatch = nullptr;
    m_batches = 0;
}

// Copied quads live only here, their batches being marked flushed, so a run has to be drawn before
// this call.
void BatchMerger::FreeStorage()
{
    m_vertices.Free();
    m_indices.Free();
}

// The first batch's blend mode and program serve the whole run because Joins compared them; Draw
// has already bound the texture.
void BatchMerger::DrawCopies()
{
    ManagerBase& manager = GetGraphicsManager();
    const BlendMode& blend = m_firstBatch->Blend;
    manager.ApplyBlendFactors(blend.SrcRGB, blend.DstRGB, blend.SrcAlpha, blend.DstAlpha);
    manager.UseShader(m_firstBatch->Program);
    manager.DrawIndexed(m_vertices.At(0), m_vertices.GetCount(), m_vertices.GetElementSize(),
                        reinterpret_cast<const Batch::Index*>(m_indices.At(0)), m_indices.GetCount());
}

} // namespace ZIRK::Graphics
