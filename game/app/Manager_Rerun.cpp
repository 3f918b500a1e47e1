#include "app/Manager.h"

#include <algorithm>

#include "app/Game.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "player/Entity_Player.h"

namespace {

// A dead player keeps a rerun only with something that brings it back.
bool HasExtraLifeSource(const Entity_Player& player)
{
    if (player.PlayerType == PlayerTypeExtraLife)
        return true;
    return std::any_of(std::begin(kExtraLifeCollectibles), std::end(kExtraLifeCollectibles),
                       [&](int32_t id) { return player.Inventory.HasCollectible(id); });
}

} // namespace

// Reruns are kept once the slot has earned them, and always for daily and command-line runs.
bool Manager::KeepsRerun() const
{
    if (m_persistentGameData.IsAchievementUnlocked(AchievementRerun))
        return true;
    return m_state == STATE_GAME && g_Game != nullptr &&
           (g_Game->GetDailyChallenge().IsActive() || g_Game->IsDebugRun());
}

// A run started from a rerun leaves none of its own, so the first attempt stays the one kept.
void Manager::SaveRerunState()
{
    const Entity_Player* player = g_Game != nullptr && g_Game->GetNumPlayers() > 0 ? g_Game->GetPlayer(0) : nullptr;
    if (player != nullptr && player->IsDead() && !HasExtraLifeSource(*player))
        return;
    if (!KeepsRerun())
        return;
    g_Game->SaveToGameState(m_gameState);
    if (m_gameState.IsRerun != 0)
        return;
    m_gameState.ModsEnabled = HasEnabledMods() ? 1 : 0;
    if (m_currentSaveSlot == 0)
        return;
    if (UseCloudSaves())
        m_gameState.SaveRerunToCloud();
    else
        m_gameState.SaveRerun();
}
