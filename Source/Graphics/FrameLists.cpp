/*
 * Decides the order in which a frame's queued quads are drawn. Opaque quads stay with their images
 * in the draw list, while translucent batches go into m_ordered in submission order; for each
 * image with opaque quads a step records how many translucent batches came before them. From these
 * counts FlushBatches chooses between drawing all opaque quads first by depth, going place by
 * place in submission order, and painting in submission order without depth. Quads reach the
 * screen through m_merger, which joins batches. Methods ending in Locked do not take m_mutex
 * themselves and rely on the caller holding it.
 */
#include "Graphics/FrameLists.h"

#include <algorithm>
#include <functional>

#include "Graphics/Batch.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ManagerBase.h"
#include "Platform/Clock.h"

namespace ZIRK::Graphics {

namespace {

// These are starting capacities, not limits: the vectors grow past them if a frame needs more.
constexpr size_t kListCapacity = 512;
constexpr size_t kOrderedCapacity = 2048;
// Two triangles of three indices each.
constexpr uint32_t kIndicesPerQuad = 6;

} // namespace

FrameLists::FrameLists()
{
    m_mutex.Init();
    m_drawList.reserve(kListCapacity);
    m_bufferList.reserve(kListCapacity);
    m_ordered.reserve(kOrderedCapacity);
    m_opaqueSteps.reserve(kListCapacity);
}

void FrameLists::AddToDrawList(ImageBase* image)
{
    ZIRK::System::MutexLock lock(m_mutex);
    // The flag stands for membership and saves a search of the list. Flag and list must change
    // together, or an image would be listed twice or never again.
    if ((image->GetFlags() & ImageBase::FLAG_IN_DRAW_LIST) != 0)
        return;
    m_drawList.push_back(image);
    image->SetFlags(ImageBase::FLAG_IN_DRAW_LIST);
}

// Submitting A, B, A leaves three entries: the second A needs a batch of its own, or its quads
// would be drawn beneath B. Repeated calls for the batch that is still last change nothing.
void FrameLists::AppendTranslucentBatch(Batch* batch, ImageBase* image)
{
    ZIRK::System::MutexLock lock(m_mutex);
    if (m_lastPair.Queued == batch)
        return;
    // Once another image's quads come between, this batch can take no more:
    // its owner must start a new one to keep the order.
    if (m_lastPair.Image != nullptr && m_lastPair.Image != image)
        m_lastPair.Image->ForgetCurrentTranslucentBatch();
    m_lastPair = {batch, image};
    m_ordered.push_back(m_lastPair);
    image->AddOrderedPair();
}

// Records where an opaque quad falls among the translucent batches. If image X draws one after 2
// batches and another after 3, its step becomes first 2, last 3, so X no longer has one single
// place. The quad also ends the running translucent batch, since later translucent quads must not
// join those from before it.
void FrameLists::NoteOpaqueQuad(ImageBase* image)
{
    ZIRK::System::MutexLock lock(m_mutex);
    if (m_lastPair.Image != nullptr)
        m_lastPair.Image->ForgetCurrentTranslucentBatch();
    m_lastPair = {nullptr, nullptr};
    const size_t before = m_ordered.size();
    if (!m_opaqueNoted)
        m_orderedBeforeFirstOpaque = before;
    m_opaqueNoted = true;
    m_orderedBeforeOpaque = before;
    // An image's quads mostly come in a row: the last entry is looked at first.
    auto steps = m_opaqueSteps.rbegin();
    while (steps != m_opaqueSteps.rend() && steps->Image != image)
        ++steps;
    if (steps != m_opaqueSteps.rend())
    {
        // Finding the image anywhere but in the last entry means another image drew in between, as
        // in X, Y, X. Once set, this holds until the lists are cleared.
        m_opaqueInterleaved = m_opaqueInterleaved || steps != m_opaqueSteps.rbegin();
        steps->LastBefore = before;
    }
    else
        m_opaqueSteps.push_back({image, before, before});
}

void FrameLists::AddToBufferListLocked(ImageBase* image)
{
    if ((image->GetFlags() & ImageBase::FLAG_HOLDS_BUFFERS) != 0)
        return;
    m_bufferList.push_back(image);
    image->SetFlags(ImageBase::FLAG_HOLDS_BUFFERS);
}

void FrameLists::RemoveFromLists(ImageBase* image)
{
    ZIRK::System::MutexLock lock(m_mutex);
    RemoveFromListsLocked(image);
}

// Removes every pointer the lists hold to the image, so that it can go away without leaving one
// dangling.
void FrameLists::RemoveFromListsLocked(ImageBase* image)
{
    if ((image->GetFlags() & ImageBase::FLAG_IN_DRAW_LIST) != 0)
        m_drawList.erase(std::remove(m_drawList.begin(), m_drawList.end(), image), m_drawList.end());
    if ((image->GetFlags() & ImageBase::FLAG_HOLDS_BUFFERS) != 0)
        m_bufferList.erase(std::remove(m_bufferList.begin(), m_bufferList.end(), image), m_bufferList.end());
    image->ClearFlags(ImageBase::FLAG_IN_DRAW_LIST | ImageBase::FLAG_HOLDS_BUFFERS);
    // The predicate also hands each batch back to its image. That works because remove_if calls it
    // exactly once per element.
    auto kept = std::remove_if(m_ordered.begin(), m_ordered.end(), [image](const OrderedPair& pair) {
        if (pair.Image != image)
            return false;
        image->RecycleTranslucentBatch(pair.Queued);
        return true;
    });
    m_ordered.erase(kept, m_ordered.end());
    image->ClearOrderedPairs();
    if (m_lastPair.Image == image)
        m_lastPair = {nullptr, nullptr};
    m_opaqueSteps.erase(std::remove_if(m_opaqueSteps.begin(), m_opaqueSteps.end(),
                                       [image](const OpaqueSteps& steps) { return steps.Image == image; }),
                        m_opaqueSteps.end());
}

void FrameLists::FlushBatches()
{
    ZIRK::System::MutexLock lock(m_mutex);
    m_merger.SetDrawTime(ZIRK::Platform::GetMilliseconds());
    const bool opaque = HasOpaqueQuadsLocked();
    // Painting needs both conditions: no image's opaque quads are split by translucent batches,
    // and they came image by image. Drawing order alone then gives the right overlap, and the
    // depth test is not asked for.
    const bool painted = opaque && EachOpaqueImageKeepsOnePlaceLocked() && OpaqueQuadsCameInTurnLocked();
    const bool inSubmissionOrder = painted || (opaque && CanDrawInSubmissionOrderLocked());
    // The depth state must be settled before the first draw of either path.
    GetGraphicsManager().PrepareDepthTest(opaque && !painted, HoldsLoneQuadLocked());
    if (inSubmissionOrder)
    {
        FlushInSubmissionOrderLocked(painted);
    }
    else
    {
        FlushDrawListLocked();
        FlushOrderedListLocked();
    }
    if (GetGraphicsManager().GetRenderTargetImage() != nullptr)
        return;
    // After a window present the buffers start empty; their storage is kept.
    for (ImageBase* image : m_bufferList)
        image->ResetBatches();
}

bool FrameLists::HasOpaqueQuadsLocked() const
{
    for (const ImageBase* image : m_drawList)
    {
        if (image->HasUndrawnOpaqueQuads())
            return true;
    }
    return false;
}

// Counts the indices still waiting in both lists: 6 in total is exactly one quad, 0 or 12 is not.
bool FrameLists::HoldsLoneQuadLocked() const
{
    uint32_t indices = 0;
    for (const ImageBase* image : m_drawList)
        indices += image->GetUndrawnOpaqueIndexCount();
    for (const OrderedPair& pair : m_ordered)
        indices += pair.Queued->Indices.GetPending();
    return indices == kIndicesPerQuad;
}

void FrameLists::FlushDrawListLocked()
{
    // Opaque quads find their place by depth, not by draw order, so images that share a
    // texture are drawn side by side and their batches merge into one call.
    std::sort(m_drawList.begin(), m_drawList.end(), [](const ImageBase* a, const ImageBase* b) {
        // Comparing unrelated pointers with < has no guaranteed order; std::less gives the
        // consistent one that sort requires.
        return std::less<const void*>()(a->GetTextureKey(), b->GetTextureKey());
    });
    for (ImageBase* image : m_drawList)
    {
        image->EndBatch();
        image->QueueOpaqueBatches(m_merger);
        AddToBufferListLocked(image);
    }
    // Drawn once after the loop, so the merger sees neighbouring images together and can join
    // them.
    m_merger.Draw();
}

// Hands the translucent batches from begin up to end to the merger and returns each to its image,
// even one with nothing left to draw. The caller issues the final Draw.
void FrameLists::QueueOrderedRangeLocked(size_t begin, size_t end, bool keepDepthOrder)
{
    // A recycled batch keeps its quads until the next submission, so the merger
    // may still draw them after this loop.
    for (size_t index = begin; index < end; ++index)
    {
        // Batches before this index have an opaque quad submitted after them and need depth to
        // stay beneath it; those from here on lie over all opaque quads. With 5 batches and the
        // last opaque quad after 3, batches 0 to 2 are drawn before the switch and 3 and 4 after
        // it. The pending ones must be drawn first, or they would fall under the new state.
        if (keepDepthOrder && index == m_orderedBeforeOpaque)
        {
            m_merger.Draw();
            GetGraphicsManager().EndDepthOrderedDraws();
        }
        const OrderedPair& pair = m_ordered[index];
        ImageBase* image = pair.Image;
        image->EndBatch();
        if (pair.Queued->HasUndrawn())
        {
            m_merger.Add(*image, *pair.Queued);
            AddToBufferListLocked(image);
        }
        image->RecycleTranslucentBatch(pair.Queued);
        image->ClearOrderedPairs();
    }
}

void FrameLists::FlushOrderedListLocked()
{
    QueueOrderedRangeLocked(0, m_ordered.size(), true);
    m_merger.Draw();
    ClearOrderedLocked();
}

bool FrameLists::CanDrawInSubmissionOrderLocked() const
{
    // The first test asks whether a translucent batch lies between the first and the last opaque
    // quad. If not, all opaque quads share one place and the whole-list flush will do.
    return m_orderedBeforeFirstOpaque < m_orderedBeforeOpaque && EachOpaqueImageKeepsOnePlaceLocked();
}

bool FrameLists::EachOpaqueImageKeepsOnePlaceLocked() const
{
    // RemoveFromListsLocked shortens m_ordered without lowering the recorded counts. A count
    // beyond the end no longer names a place, so submission order is ruled out.
    if (m_orderedBeforeOpaque > m_ordered.size())
        return false;
    return std::all_of(m_opaqueSteps.begin(), m_opaqueSteps.end(),
                       [](const OpaqueSteps& steps) { return steps.FirstBefore == steps.LastBefore; });
}

// An image must not be returned to after another one has drawn, and each must keep its own quads
// in order. Otherwise overlapping opaque quads need depth to sort them.
bool FrameLists::OpaqueQuadsCameInTurnLocked() const
{
    if (m_opaqueInterleaved)
        return false;
    return std::all_of(m_opaqueSteps.begin(), m_opaqueSteps.end(),
                       [](const OpaqueSteps& steps) { return steps.Image->KeepsOpaqueQuadsInOrder(); });
}

void FrameLists::FlushInSubmissionOrderLocked(bool painted)
{
    for (ImageBase* image : m_drawList)
        image->EndBatch();
    // Within one place among the translucent batches opaque quads find their order by depth,
    // so images that share a texture are drawn side by side, as in the whole-list flush.
    // Painted, the images keep the order they came in, which is already that of their places.
    if (!painted)
    {
        std::sort(m_opaqueSteps.begin(), m_opaqueSteps.end(), [](const OpaqueSteps& a, const OpaqueSteps& b) {
            if (a.FirstBefore != b.FirstBefore)
                return a.FirstBefore < b.FirstBefore;
            return std::less<const void*>()(a.Image->GetTextureKey(), b.Image->GetTextureKey());
        });
    }
    // With 4 translucent batches, X and Y at place 1 and Z at place 3, the loop draws batch 0,
    // then X and Y together, batches 1 and 2, then Z. Batch 3 is left for the range after the
    // loop.
    size_t translucentDrawn = 0;
    for (size_t first = 0; first < m_opaqueSteps.size();)
    {
        const size_t place = m_opaqueSteps[first].FirstBefore;
        DrawTranslucentBetweenLocked(translucentDrawn, place, painted);
        translucentDrawn = std::max(translucentDrawn, place);
        size_t last = first;
        for (; last < m_opaqueSteps.size() && m_opaqueSteps[last].FirstBefore == place; ++last)
        {
            m_opaqueSteps[last].Image->QueueOpaqueBatches(m_merger);
            AddToBufferListLocked(m_opaqueSteps[last].Image);
        }
        // Ends the group here, so the next place's translucent batches are drawn over these quads
        // and not merged in among them.
        m_merger.Draw();
        first = last;
    }
    GetGraphicsManager().EndDepthOrderedDraws();
    QueueOrderedRangeLocked(translucentDrawn, m_ordered.size(), false);
    m_merger.Draw();
    ClearOrderedLocked();
}

// Draws translucent batches between two groups of opaque quads. Depth ordering is ended for them
// and prepared again for the opaque quads that follow, except when painting. An empty range
// returns early and spares both state changes.
void FrameLists::DrawTranslucentBetweenLocked(size_t begin, size_t end, bool painted)
{
    if (begin >= end)
        return;
    ManagerBase& manager = GetGraphicsManager();
    manager.EndDepthOrderedDraws();
    QueueOrderedRangeLocked(begin, end, false);
    m_merger.Draw();
    manager.PrepareDepthTest(!painted, false);
}

// The counts and steps refer to positions in m_ordered and are meaningless once it is emptied. The
// last image must forget its current batch as well, or it could go on filling one that is no
// longer listed.
void FrameLists::ClearOrderedLocked()
{
    m_ordered.clear();
    m_orderedBeforeFirstOpaque = 0;
    m_orderedBeforeOpaque = 0;
    m_opaqueNoted = false;
    m_opaqueInterleaved = false;
    m_opaqueSteps.clear();
    if (m_lastPair.Image != nullptr)
        m_lastPair.Image->ForgetCurrentTranslucentBatch();
    m_lastPair = {nullptr, nullptr};
}

// FlushBatches leaves the draw list standing; this empties it. Clearing the flags lets
// AddToDrawList accept the images again. The buffer list is untouched, as the images still hold
// their buffers.
void FrameLists::ClearDrawList()
{
    ZIRK::System::MutexLock lock(m_mutex);
    for (ImageBase* image : m_drawList)
        image->ClearFlags(ImageBase::FLAG_IN_DRAW_LIST);
    m_drawList.clear();
    m_opaqueSteps.clear();
    m_opaqueInterleaved = false;
}

void FrameLists::FreeMergeStorage()
{
    // The lock keeps the storage from being freed in the middle of a flush.
    ZIRK::System::MutexLock lock(m_mutex);
    m_merger.FreeStorage();
}

void FrameLists::FreeIdleBatchBuffers(uint32_t now)
{
    ZIRK::System::MutexLock lock(m_mutex);
    // Runs backwards because erasing shifts only the entries after i, which have already been
    // visited. An empty list ends the loop at once.
    for (size_t i = m_bufferList.size(); i-- > 0;)
    {
        ImageBase* image = m_bufferList[i];
        // Quads still waiting this frame keep their buffers whatever the clock says.
        if (now - image->GetLastDrawTime() <= ImageBase::kIdleBufferMs || image->HasQueuedQuads())
            continue;
        // With the flag cleared, the image is listed again the next time its quads are flushed.
        image->ClearFlags(ImageBase::FLAG_HOLDS_BUFFERS);
        m_bufferList.erase(m_bufferList.begin() + static_cast<std::ptrdiff_t>(i));
        image->FreeBatches();
    }
}

} // namespace ZIRK::Graphics
