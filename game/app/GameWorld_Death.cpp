#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameWorld.h"
#include "app/Manager.h"
#include "entity/EntityConfig.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

void GameWorld::RecordRedHeartDamage()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetRedHeartDamage();
    if (Room* room = g_Game->GetRoom())
        room->SetRedHeartDamage();
}

void GameWorld::DiscardSavedRun()
{
    if (g_Game != nullptr)
        g_Game->DiscardSavedRun();
}

void GameWorld::EndRun(int32_t ending)
{
    if (g_Game != nullptr)
        g_Game->End(ending);
}

namespace {

// A placed enemy killed on the room's first visit scores by its health, once for each player
// that hears of it.
int32_t KillPoints(const Entity& npc)
{
    const Room* room = g_Game->GetRoom();
    if (room == nullptr || !room->IsFirstVisit() || npc.SpawnGridIndex < 0)
        return 0;
    return static_cast<int32_t>(std::ceil(std::pow(std::max(npc.MaxHitPoints, 0.0f), 0.2f) * 5.0f));
}

// The slot's bestiary counts a kill of a kind it lists, keyed by type and variant.
void CountBestiaryKill(const Entity& npc)
{
    const EntityConfig* config = GetEntityConfig();
    const EntityConfig::Entity* record = config != nullptr ? config->GetEntity(npc.Type, npc.Variant, npc.SubType) : nullptr;
    if (record == nullptr || !record->Bestiary || g_Manager == nullptr)
        return;
    const uint32_t key = (static_cast<uint32_t>(npc.Type) << 20) | (static_cast<uint32_t>(npc.Variant) << 8);
    g_Manager->GetPersistentGameData().AddBestiaryKill(key);
}

} // namespace

void GameWorld::TellPlayersOfEnemyDeath(const Entity& npc)
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
    {
        players.GetPlayerAt(i)->TriggerEnemyDeath(npc);
        g_Game->GetScoreSheet().BonusPoints += KillPoints(npc);
        CountBestiaryKill(npc);
    }
}

int32_t GameWorld::DailyEndStage() const
{
    if (g_Game == nullptr || !g_Game->GetDailyChallenge().IsActive())
        return 0;
    return g_Game->GetDailyChallenge().GetEndStage();
}

bool GameWorld::DailyAltPath() const
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive() && g_Game->GetDailyChallenge().IsAltPath();
}

void GameWorld::FinishChallenge()
{
    if (g_Game != nullptr)
        g_Game->FinishChallenge();
}

void GameWorld::SetHeartPicked()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetHeartPicked();
}

bool GameWorld::IsCollectibleSeen(int32_t collectible) const
{
    if (g_Manager == nullptr || collectible <= 0 || collectible >= PersistentGameData::kCollectibleCount)
        return false;
    return g_Manager->GetPersistentGameData().GetRecord().Collectibles[collectible] != 0;
}
