#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/RoomRuleIds.h"
#include "entity/RunRequests.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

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

// The collection's key of an enemy kind: type in the top twelve bits, variant below it.
uint32_t BestiaryKey(int32_t type, int32_t variant)
{
    return (static_cast<uint32_t>(type) << 20) | (static_cast<uint32_t>(variant) << 8);
}

bool IsEnemyType(int32_t type)
{
    return type >= EntNpcFirst && type < EntEffect;
}

PersistentGameData* SaveSlot()
{
    return g_Manager != nullptr ? &g_Manager->GetPersistentGameData() : nullptr;
}

// The collection when the kind is one the bestiary counts.
PersistentGameData* BestiaryFor(int32_t type, int32_t variant)
{
    if (g_Manager == nullptr || !IsEnemyType(type))
        return nullptr;
    const EntityConfig* config = GetEntityConfig();
    const EntityConfig::Entity* record = config != nullptr ? config->GetEntity(type, variant, 0) : nullptr;
    return record != nullptr && record->Bestiary ? &g_Manager->GetPersistentGameData() : nullptr;
}

constexpr uint32_t kKillsToUnlock = 20;

constexpr uint32_t kAngelKillsToUnlock = 10;

void UnlockKillAchievements(const PersistentGameData& collection, int32_t type, uint32_t key)
{
    const uint32_t kills = collection.GetBestiaryKills(key);
    if (type == NpcPlaceholderByStage && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryPlaceholderKills);
    if (type == NpcBombThrower && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryThrowerKills);
    if ((type == NpcAngelBossA || type == NpcAngelBossB) &&
        collection.GetBestiaryKills(BestiaryKey(NpcAngelBossA, 0)) +
                collection.GetBestiaryKills(BestiaryKey(NpcAngelBossB, 0)) >=
            kAngelKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryAngelKills);
}

int32_t SavedEventCounter(int32_t counter)
{
    const PersistentGameData* slot = SaveSlot();
    return slot != nullptr ? static_cast<int32_t>(slot->GetEventCounter(counter)) : 0;
}

int32_t BestiaryEncounters(int32_t type, int32_t variant)
{
    const PersistentGameData* collection = BestiaryFor(type, variant);
    return collection != nullptr ? static_cast<int32_t>(collection->GetBestiaryEncounters(BestiaryKey(type, variant))) : 0;
}

bool ProgressReadOnly()
{
    const PersistentGameData* slot = SaveSlot();
    return slot != nullptr && slot->ReadOnly;
}

void TellPlayersOfEnemyDeath(const Entity& npc)
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
    {
        players.GetPlayerAt(i)->TriggerEnemyDeath(npc);
        g_Game->GetScoreSheet().BonusPoints += KillPoints(npc);
    }
}

void RecordBestiaryKill(int32_t type, int32_t variant)
{
    PersistentGameData* collection = BestiaryFor(type, variant);
    if (collection == nullptr)
        return;
    const uint32_t key = BestiaryKey(type, variant);
    collection->AddBestiaryKill(key);
    UnlockKillAchievements(*collection, type, key);
}

} // namespace

// The save slot is read and the players are told through the manager and the game of the moment.
RunRecordBook::Links Game::RecordBookLinks()
{
    return {&SavedEventCounter, &BestiaryEncounters, &ProgressReadOnly, &TellPlayersOfEnemyDeath};
}

void Game::CarryOutOnSaveSlot(const RunRequest& request)
{
    PersistentGameData* slot = SaveSlot();
    if (slot == nullptr)
        return;
    switch (request.What)
    {
    case RunRequest::Kind::IncreaseEventCounter:
        slot->IncreaseEventCounter(request.First, request.Second);
        break;
    case RunRequest::Kind::CountEventInAnyRun:
        slot->IncreaseEventCounter(request.First, 1);
        break;
    case RunRequest::Kind::RecordBestiaryHit:
        if (PersistentGameData* collection = BestiaryFor(request.First, request.Second))
            collection->AddBestiaryHit(BestiaryKey(request.First, request.Second));
        break;
    case RunRequest::Kind::RecordBestiaryDeath:
        // The killer is recorded whether or not the bestiary shows its kind.
        if (IsEnemyType(request.First))
            slot->AddBestiaryDeath(BestiaryKey(request.First, request.Second));
        break;
    case RunRequest::Kind::RecordBestiaryKill:
        RecordBestiaryKill(request.First, request.Second);
        break;
    case RunRequest::Kind::IncreaseLevelCounter:
        slot->IncreaseLevelCounter(request.First);
        break;
    case RunRequest::Kind::AddBeatenBoss:
        slot->AddBoss(request.First);
        break;
    case RunRequest::Kind::AddBeatenMiniBoss:
        slot->AddMiniBoss(request.First);
        break;
    case RunRequest::Kind::SetCompletionMark:
        slot->SetCompletionMark(request.First, request.Second, request.Flag);
        break;
    case RunRequest::Kind::SetProgressReadOnly:
        slot->SetReadOnly(request.Flag);
        break;
    case RunRequest::Kind::SaveChangedProgress:
        // The record clears its changed mark only once a save succeeded, so a failed write is
        // tried again at the next room.
        slot->Save(true);
        break;
    default:
        break;
    }
}
