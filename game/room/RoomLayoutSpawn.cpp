/*
 * Draws one weighted entry from a spawn point, using the weight sum that AddEntry keeps up to
 * date.
 */
#include "room/RoomLayoutSpawn.h"

#include "System/Log.h"

const RoomLayoutEntry& RoomLayoutSpawn::PickEntry(float r) const
{
    static const RoomLayoutEntry kNoEntry;
    if (Entries.empty())
    {
        Log(LOG_ASSERT, "RoomConfig::Spawn::PickEntry on a spawn without entries\n");
        return kNoEntry;
    }
    // With weights 1 and 3 and r = 0.5 the target is 2; the running sums are 1, then 4, so the
    // second entry is picked.
    const float target = SumWeights * r;
    float sum = 0.0f;
    for (const RoomLayoutEntry& entry : Entries)
    {
        sum += entry.Weight;
        // Strictly greater, so a leading entry of weight 0 is not picked when r is 0.
        if (sum > target)
            return entry;
    }
    // Reached when no running sum passes the target, for instance when all weights are 0.
    const RoomLayoutEntry& first = Entries.front();
    Log(LOG_WARN,
        "[warn] RoomConfig::Spawn::PickEntry did not terminate properly. Picking first entry: (%d, %d, %d, %f)\n",
        first.Type, first.Variant, first.Subtype, first.Weight);
    return first;
}

void RoomLayoutSpawn::AddEntry(const RoomLayoutEntry& entry)
{
    Entries.push_back(entry);
    EntryCount = static_cast<uint8_t>(Entries.size());
    SumWeights += entry.Weight;
}
