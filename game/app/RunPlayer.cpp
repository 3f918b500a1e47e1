/*
 * Gives player code access to the manager's configuration and the running game's state. Pointers
 * handed out belong to the manager or the game and are null while their owner is unset; other
 * questions then answer false or 0, and requests are dropped.
 */
#include "core/RunPlayer.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "level/Level.h"

namespace Run {

// Depends on the manager alone, so it is available without a running game.
const ItemConfig* ItemConfiguration()
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

PlayerManager* Players()
{
    return g_Game != nullptr ? &g_Game->GetPlayerManager() : nullptr;
}

int32_t MenuControllerIndex()
{
    return g_Manager != nullptr ? g_Manager->GetActiveControllerIndex() : 0;
}

bool IsDailyRun()
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive();
}

int32_t DailySpecialDate()
{
    return 0;
}

bool IsStageTransitionRunning()
{
    return g_Game != nullptr && g_Game->GetStageTransition().IsActive();
}

void OpenPauseScreen()
{
    if (g_Game != nullptr)
        g_Game->GetPauseScreen().Open();
}

bool HasHallucination()
{
    return g_Game != nullptr && g_Game->HasHallucination();
}

int32_t LastStageWithHealth()
{
    return g_Game != nullptr ? g_Game->GetLastLevelWithoutHalfHp() : 0;
}

void SetLastStageWithHealth(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastLevelWithoutHalfHp(stage);
}

uint32_t FloorDungeonPlacementSeed()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonPlacementSeed() : 0;
}

// Both branches must name the same group, or the unload would not match what was loaded.
void SetPlayerTearsPreloaded(bool loaded)
{
    if (g_Game == nullptr)
        return;
    if (loaded)
        g_Game->GetPreloadManager().LoadGroup("player tears");
    else
        g_Game->GetPreloadManager().UnloadGroup("player tears");
}

} // namespace Run
