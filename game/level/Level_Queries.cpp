#include "level/Level.h"

#include "core/RunFloor.h"

namespace {

constexpr uint32_t kShiftIdx21525 = 16;
constexpr int32_t kErrorRoomIdx = -2;
constexpr int32_t kRareErrorRoomIdx = -6;
constexpr uint32_t kRareErrorRoomOdds = 50;
constexpr size_t kMaxCandidates = Level::kCellCount + 2;

} // namespace

bool Level::IsNextStageAvailable() const
{
    FloorGenerationInputs inputs;
    return Run::FillFloorInputs(inputs) && IsNextStageAvailable(inputs);
}

int32_t Level::GetRandomRoomIndex(bool allowErrorRoom, uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, kShiftIdx21525);
    std::array<int32_t, kMaxCandidates> candidates{};
    size_t count = 0;
    if (allowErrorRoom && IsNextStageAvailable())
    {
        candidates[count++] = kErrorRoomIdx;
        if (rng.Next() % kRareErrorRoomOdds == 0)
            candidates[count++] = kRareErrorRoomIdx;
    }
    const int32_t currentListIdx = GetCurrentRoomDesc().ListIndex;
    for (int32_t cell = 0; cell < kCellCount; ++cell)
    {
        const int32_t listSlot = m_grid[cell];
        if (listSlot >= 0 && listSlot != currentListIdx)
            candidates[count++] = cell;
    }
    // A floor of one room leaves nothing to choose; the caller stays where it is.
    if (count == 0)
        return -1;
    return candidates[rng.Next() % count];
}
