#pragma once

#include <array>
#include <vector>

#include "room/StageID.h"

class RoomConfig;

// The current weights of the layout store's loaded slots, which picks lower while a floor is
// made: a run record keeps them, so that a run taken back draws its later layouts as it did
// the first time. Slots that were not loaded keep none.
class StageWeights
{
public:
    // Empty again; the room taken by the weights stays for the next store.
    void Clear();
    void Store(const RoomConfig& config);
    // Each slot stored and loaded now with as many layouts takes its weights back; every other
    // slot keeps its own.
    void Restore(RoomConfig& config) const;

private:
    std::array<std::vector<float>, kStageIDCount> m_weights;
};
