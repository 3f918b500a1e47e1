/*
 * Turns a stage's path into that of its room file and restores layout weights.
 */
#include "room/RoomStage.h"

std::string RoomStage::GetRoomFilePath() const
{
    if (Path.size() < 3)
        return std::string();
    return Path.substr(0, Path.size() - 3) + "stb";
}

void RoomStage::ResetWeights()
{
    for (RoomLayout& layout : Rooms)
        layout.Weight = layout.InitialWeight;
}
