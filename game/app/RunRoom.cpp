/*
 * Answers room code's questions about the current floor and the unlocked achievements, with 0 or
 * false while the game or manager is unset.
 */
#include "core/RunRoom.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "save/PersistentGameData.h"

namespace RunRoom {

int32_t StageType()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetStageType() : 0;
}

bool IsAchievementUnlocked(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

bool IsNextStageAvailable()
{
    return g_Game != nullptr && g_Game->GetLevel().IsNextStageAvailable();
}

} // namespace RunRoom
