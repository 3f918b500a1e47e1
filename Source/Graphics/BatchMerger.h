#pragma once

#include <cstdint>

#include "Graphics/Batch.h"

namespace ZIRK::Graphics {

class ImageBase;

// Consecutive batches in the ordered list that share a texture, a blend mode, a
// program and a vertex size, drawn in one call. The quads keep their order within
// the call, so the result is the same as one draw per batch.
class BatchMerger
{
public:
    BatchMerger();
    BatchMerger(const BatchMerger&) = delete;
    BatchMerger& operator=(const BatchMerger&) = delete;

    // Adds the batch's undrawn quads to the run, first drawing the run when they cannot join it.
    void Add(ImageBase& image, Batch& batch);
    // Draws the run and starts an empty one.
    void Draw();
    // The clock reading that the drawn images note as their last draw: one reading
    // serves a whole flush, as a clock read per batch costs more than the batch.
    void SetDrawTime(uint32_t now) { m_drawTime = now; }
    void FreeStorage();

private:
    bool Joins(const ImageBase& image, const Batch& batch) const;
    // Copies the batch's undrawn quads behind the run's, indices moved up to match.
    bool Append(Batch& batch);
    void DrawCopies();

    ImageBase* m_firstImage = nullptr;
    Batch* m_firstBatch = nullptr;
    uint32_t m_batches = 0;
    uint32_t m_drawTime = 0;
    BatchBuffer m_vertices;
    BatchBuffer m_indices;
};

} // namespace ZIRK::Graphics
