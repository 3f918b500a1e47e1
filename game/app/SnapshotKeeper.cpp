/*
 * Copies a surface's texels over several calls to Step and hands the finished copy to the surface
 * with Park. A null m_surface means no copy is underway; Step then only asks a surface that isn't
 * showing to Repark.
 */
#include "app/SnapshotKeeper.h"

#include <algorithm>
#include <utility>

#include "Graphics/ProceduralImageBase.h"
#include "System/Log.h"

void SnapshotKeeper::Cancel()
{
    m_surface = nullptr;
    m_copy.Clear();
    // Swapping with an empty vector releases the band's memory; clear() would keep its capacity.
    std::vector<uint8_t>().swap(m_band);
}

void SnapshotKeeper::Forget(ZIRK::Graphics::ProceduralImageBase* snapshot)
{
    Cancel();
    if (snapshot != nullptr)
        snapshot->ForgetParkedTexels();
}

void SnapshotKeeper::Start(ZIRK::Graphics::ProceduralImageBase* snapshot)
{
    Cancel();
    if (snapshot == nullptr || !m_copy.Begin(snapshot->GetWidth(), snapshot->GetHeight()))
        return;
    m_surface = snapshot;
    m_band.resize(static_cast<size_t>(kRowsPerFrame) * snapshot->GetWidth() * 4);
}

void SnapshotKeeper::Step(ZIRK::Graphics::ProceduralImageBase* snapshot, bool showing)
{
    if (snapshot == nullptr || (m_surface != nullptr && m_surface != snapshot))
    {
        Cancel();
        return;
    }
    if (m_surface == nullptr)
    {
        if (!showing)
            snapshot->Repark();
        return;
    }
    if (!m_copy.IsComplete())
    {
        const uint32_t first = m_copy.GetRowsAdded();
        // The last band may be shorter: a height of 100 is read as 48, 48 and 4 rows.
        const uint32_t rows = std::min(kRowsPerFrame, m_copy.GetHeight() - first);
        if (!snapshot->GetTexelRegion(0, first, m_copy.GetWidth(), rows, m_band.data()) ||
            !m_copy.AddRows(m_band.data(), rows))
        {
            Log(LOG_WARN, "The hallucination snapshot could not be copied; it keeps its texture\n");
            Cancel();
            return;
        }
    }
    // A flash under way keeps the texture it draws from; the copy waits for it to end.
    if (m_copy.IsComplete() && !showing)
    {
        // Cancel then empties the moved-from copy and drops m_surface, so later steps take the
        // Repark branch.
        snapshot->Park(std::move(m_copy));
        Cancel();
    }
}
