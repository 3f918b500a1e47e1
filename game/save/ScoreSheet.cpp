#include "save/ScoreSheet.h"

#include <cstddef>

namespace {

bool IsRoomType(int32_t roomType)
{
    return roomType >= 0 && roomType < ScoreSheet::kRoomTypes;
}

} // namespace

void ScoreSheet::AddRoomExplored(int32_t roomType, int32_t amount)
{
    if (IsRoomType(roomType))
        RoomsExplored[static_cast<size_t>(roomType)] += amount;
}

void ScoreSheet::AddRoomCleared(int32_t roomType, int32_t amount, bool bossChallenge)
{
    if (!IsRoomType(roomType))
        return;
    RoomsCleared[static_cast<size_t>(roomType)] += amount;
    if (bossChallenge)
        BossChallengesCleared += amount;
}
