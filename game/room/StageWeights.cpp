/*
 * Copies layout weights out of a config and later writes them back, matching them by stage id and
 * by position in the slot's room list.
 */
#include "room/StageWeights.h"

#include "room/RoomConfig.h"

void StageWeights::Clear()
{
    for (std::vector<float>& weights : m_weights)
        weights.clear();
}

void StageWeights::Store(const RoomConfig& config)
{
    for (StageID id = 0; id < kStageIDCount; ++id)
    {
        std::vector<float>& weights = m_weights[static_cast<size_t>(id)];
        weights.clear();
        const RoomStage* slot = config.GetStage(id);
        if (slot == nullptr || !slot->Loaded)
            continue;
        for (const RoomLayout& layout : slot->Rooms)
            weights.push_back(layout.Weight);
    }
}

void StageWeights::Restore(RoomConfig& config) const
{
    for (StageID id = 0; id < kStageIDCount; ++id)
    {
        const std::vector<float>& weights = m_weights[static_cast<size_t>(id)];
        RoomStage* slot = config.GetStage(id);
        // An empty list means the slot had nothing to store. Comparing sizes keeps the index loop
        // below inside Rooms.
        if (weights.empty() || slot == nullptr || !slot->Loaded || slot->Rooms.size() != weights.size())
            continue;
        for (size_t i = 0; i < weights.size(); ++i)
            slot->Rooms[i].Weight = weights[i];
    }
}
