/*
 * Carries the results of damage and death from the entities to the run and to the saved
 * collection. Damage marks, score and run endings go to g_Game, while seen collectibles and
 * bestiary counts go to the persistent data behind g_Manager. Each method checks the global it
 * needs and does nothing, or answers 0 or false, without it. A bestiary kill is counted first and
 * then compared with the achievement thresholds.
 */
#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/GameWorld.h"
#include "app/Manager.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomRuleIds.h"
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
    // The floor is marked even when there is no current room to mark.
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
    // g_Game is used unchecked here; the caller has to make sure that a game exists.
    const Room* room = g_Game->GetRoom();
    if (room == nullptr || !room->IsFirstVisit() || npc.SpawnGridIndex < 0)
        return 0;
    // The fifth root makes points grow slowly with health: 10 health gives 1.58 * 5 = 7.9, rounded
    // up to 8, and 100 health gives 13. Clamping at 0 keeps a negative value out of pow, which
    // would return NaN for this exponent.
    return static_cast<int32_t>(std::ceil(std::pow(std::max(npc.MaxHitPoints, 0.0f), 0.2f) * 5.0f));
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
        // The points are added inside the loop, so the 8 points of a 10-health enemy become 16
        // with two players.
        g_Game->GetScoreSheet().BonusPoints += KillPoints(npc);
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
    // Id 0 and negative ids are refused along with those past the end, because the id is used
    // directly as an index into the record.
    if (g_Manager == nullptr || collectible <= 0 || collectible >= PersistentGameData::kCollectibleCount)
        return false;
    return g_Manager->GetPersistentGameData().GetRecord().Collectibles[collectible] != 0;
}

namespace {

constexpr uint32_t kKillsToUnlock = 20;
constexpr uint32_t kAngelKillsToUnlock = 10;

// The collection's key of an enemy kind: type in the top twelve bits, variant below it.
uint32_t BestiaryKey(int32_t type, int32_t variant)
{
    // Type 20 with variant 3 gives 20971520 + 768 = 20972288. The low eight bits stay 0, and
    // variants from 0 to 4095 fit without reaching into the type's bits.
    return (static_cast<uint32_t>(type) << 20) | (static_cast<uint32_t>(variant) << 8);
}

bool IsEnemyType(int32_t type)
{
    // The range is half open: EntNpcFirst counts as an enemy and EntEffect does not.
    return type >= EntNpcFirst && type < EntEffect;
}

// The collection when the kind is one the bestiary counts.
PersistentGameData* BestiaryFor(int32_t type, int32_t variant)
{
    if (g_Manager == nullptr || !IsEnemyType(type))
        return nullptr;
    const EntityConfig* config = GetEntityConfig();
    const EntityConfig::Entity* record = config != nullptr ? config->GetEntity(type, variant, 0) : nullptr;
    // A missing config, an unknown kind and a kind not marked for the bestiary all end in null,
    // which callers take as nothing to record.
    return record != nullptr && record->Bestiary ? &g_Manager->GetPersistentGameData() : nullptr;
}

void UnlockKillAchievements(const PersistentGameData& collection, int32_t type, uint32_t key)
{
    // The count is read back from the collection, so the new kill must be added before this call.
    // It belongs to one key, so kills of another variant do not help to reach 20.
    const uint32_t kills = collection.GetBestiaryKills(key);
    if (type == NpcPlaceholderByStage && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryPlaceholderKills);
    if (type == NpcBombThrower && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryThrowerKills);
    // The two angel types share one threshold: 6 kills of one and 4 of the other make 10. Both
    // sums read variant 0 whatever variant was just killed.
    if ((type == NpcAngelBossA || type == NpcAngelBossB) &&
        collection.GetBestiaryKills(BestiaryKey(NpcAngelBossA, 0)) +
                collection.GetBestiaryKills(BestiaryKey(NpcAngelBossB, 0)) >=
            kAngelKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryAngelKills);
}

} // namespace

void GameWorld::RecordBestiaryHit(int32_t type, int32_t variant)
{
    if (PersistentGameData* collection = BestiaryFor(type, variant))
        collection->AddBestiaryHit(BestiaryKey(type, variant));
}

// The killer is recorded whether or not the bestiary shows its kind.
void GameWorld::RecordBestiaryDeath(int32_t type, int32_t variant)
{
    if (g_Manager != nullptr && IsEnemyType(type))
        g_Manager->GetPersistentGameData().AddBestiaryDeath(BestiaryKey(type, variant));
}

void GameWorld::RecordBestiaryKill(int32_t type, int32_t variant)
{
    PersistentGameData* collection = BestiaryFor(type, variant);
    if (collection == nullptr)
        return;
    const uint32_t key = BestiaryKey(type, variant);
    collection->AddBestiaryKill(key);
    UnlockKillAchievements(*collection, type, key);
}
