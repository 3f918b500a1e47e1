#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One collectible taken in the run.
struct ItemHistoryEntry
{
    // The game frame counter when it was taken.
    int32_t Time = 0;
    int32_t ItemID = 0;
    int32_t LevelStage = 0;
    int32_t StageType = 0;
    int32_t RoomType = 0;
    int32_t ItemPoolType = 0;
};

// The collectibles taken in the run, in the order last taken, one record per id.
class ItemHistory
{
public:
    // A run takes a few hundred items at most; this many are kept without reallocating.
    static constexpr size_t kReserved = 256;

    ItemHistory() { m_entries.reserve(kReserved); }

    // Appends the record after dropping any older one of the same id; true when one was dropped.
    bool Add(const ItemHistoryEntry& entry);
    bool Contains(int32_t itemId) const;
    void Clear() { m_entries.clear(); }
    const std::vector<ItemHistoryEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<ItemHistoryEntry> m_entries;
};
