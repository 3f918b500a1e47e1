#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/BatchMerger.h"
#include "System/Mutex.h"

namespace ZIRK::Graphics {

class Batch;
class ImageBase;

// The images and batches queued for the coming present: opaque images in the
// draw list, translucent batches in submission order, and the images holding
// batch buffers. Quad submission feeds them; the present draws them. Quads are
// submitted on the drawing thread, and it takes the lock only when a list
// changes (a new batch in the order) or an opaque quad comes, never once per
// translucent quad: opaque quads are few, a room's floor and walls.
class FrameLists
{
public:
    FrameLists();
    FrameLists(const FrameLists&) = delete;
    FrameLists& operator=(const FrameLists&) = delete;

    void AddToDrawList(ImageBase* image);
    void AppendTranslucentBatch(Batch* batch, ImageBase* image);
    // An opaque quad of the image was queued: translucent quads after it start a new batch,
    // so the flush can tell the batches that may lie behind it from those wholly in front.
    void NoteOpaqueQuad(ImageBase* image);
    void RemoveFromLists(ImageBase* image);

    void FlushBatches();
    void ClearDrawList();
    // Frees the buffers of images not drawn for a while, by the clock reading given.
    void FreeIdleBatchBuffers(uint32_t now);
    // Frees the storage that joined batches are copied into.
    void FreeMergeStorage();

    size_t GetDrawListSize() const { return m_drawList.size(); }
    ImageBase* GetDrawListImage(size_t index) const { return m_drawList[index]; }
    size_t GetBufferListSize() const { return m_bufferList.size(); }
    size_t GetOrderedCount() const { return m_ordered.size(); }
    ImageBase* GetOrderedImage(size_t index) const { return m_ordered[index].Image; }
    const Batch* GetOrderedBatch(size_t index) const { return m_ordered[index].Queued; }

private:
    struct OrderedPair
    {
        Batch* Queued;
        ImageBase* Image;
    };
    // Where an image's opaque quads fall among the ordered batches: after the first Before
    // of them, the first quad and the last.
    struct OpaqueSteps
    {
        ImageBase* Image;
        size_t FirstBefore;
        size_t LastBefore;
    };

    void AddToBufferListLocked(ImageBase* image);
    void RemoveFromListsLocked(ImageBase* image);
    void FlushDrawListLocked();
    // Hands the ordered batches from begin to end to the merger; with the depth order kept,
    // depth testing stops at the last opaque quad's place.
    void QueueOrderedRangeLocked(size_t begin, size_t end, bool keepDepthOrder);
    void FlushOrderedListLocked();
    // True when translucent batches lie between opaque quads and each image's opaque quads
    // lie between the same two of them: the flush can then go in submission order.
    bool CanDrawInSubmissionOrderLocked() const;
    bool EachOpaqueImageKeepsOnePlaceLocked() const;
    // True when the images' opaque quads came image after image, each image's from one batch:
    // drawn in the order the images came, each covers the earlier ones as its depth would.
    bool OpaqueQuadsCameInTurnLocked() const;
    // Draws each image's opaque quads in their place among the translucent batches: opaque
    // quads replace what they cover, so the translucent ones need no depth test to lie beneath.
    // Painted, the opaque images are drawn in the order they came, without the depth test.
    void FlushInSubmissionOrderLocked(bool painted);
    void DrawTranslucentBetweenLocked(size_t begin, size_t end, bool painted);
    void ClearOrderedLocked();
    bool HasOpaqueQuadsLocked() const;
    bool HoldsLoneQuadLocked() const;

    ZIRK::System::Mutex m_mutex;
    std::vector<ImageBase*> m_drawList;
    std::vector<ImageBase*> m_bufferList;
    std::vector<OrderedPair> m_ordered;
    OrderedPair m_lastPair = {nullptr, nullptr};
    // The ordered batches queued before the flush's first and last opaque quad.
    size_t m_orderedBeforeFirstOpaque = 0;
    size_t m_orderedBeforeOpaque = 0;
    bool m_opaqueNoted = false;
    // An image's opaque quads came on after another image's.
    bool m_opaqueInterleaved = false;
    std::vector<OpaqueSteps> m_opaqueSteps;
    BatchMerger m_merger;
};

// Defined beside the image manager, ahead of it, so it outlives the manager's shutdown.
extern FrameLists g_FrameLists;

} // namespace ZIRK::Graphics
