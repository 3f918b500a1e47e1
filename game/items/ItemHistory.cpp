/*
 * Keeps the collectibles taken in a run in one vector; taking an id again moves its record to the
 * end with the new data.
 */
#include "items/ItemHistory.h"

#include <algorithm>

bool ItemHistory::Add(const ItemHistoryEntry& entry)
{
    const auto same = [&entry](const ItemHistoryEntry& held) { return held.ItemID == entry.ItemID; };
    const auto removed = std::remove_if(m_entries.begin(), m_entries.end(), same);
    // This must be read before the erase, which invalidates the iterator.
    const bool takenBefore = removed != m_entries.end();
    m_entries.erase(removed, m_entries.end());
    m_entries.push_back(entry);
    return takenBefore;
}

bool ItemHistory::Contains(int32_t itemId) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [itemId](const ItemHistoryEntry& held) { return held.ItemID == itemId; });
}
