/*
 * Turns events of play into records with two lifetimes. Shop visits, met bosses and the score
 * sheet belong to the game, while event counters, the bestiary, beaten bosses and completion marks
 * go to the manager's persistent data. Bestiary reports are packed into one key per enemy kind,
 * and hits and kills are first checked against the entity configuration. A kill is added before
 * the achievements that depend on it are tested. SaveChangedProgress then asks the persistent data
 * to write itself out.
 */
#include "app/GameRecords.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include <algorithm>
#include <cmath>
#include "core/ids/AchievementIds.h"
#include "core/ids/RoomRuleIds.h"
#include <lua.hpp>

namespace {

// A placed enemy killed on the room's first visit scores by its health, once for each player
// that hears of it.
int32_t KillPoints(const Entity& npc)
{
    // Reads g_Game without a test, so the caller must have made sure there is a game, as
    // TellPlayersOfEnemyDeath does.
    const Room* room = g_Game->GetRoom();
    if (room == nullptr || !room->IsFirstVisit() || npc.SpawnGridIndex < 0)
        return 0;
    // The fifth root keeps large enemies from swamping the score: 10 health gives 1.58 * 5 = 7.9,
    // rounded up to 8, and 100 health gives 2.51 * 5 = 12.6, so 13. Negative health is raised to 0
    // first, because a fractional power of a negative number is not a number and could not be
    // converted to an integer.
    return static_cast<int32_t>(std::ceil(std::pow(std::max(npc.MaxHitPoints, 0.0f), 0.2f) * 5.0f));
}

// The collection's key of an enemy kind: type in the top twelve bits, variant below it.
uint32_t BestiaryKey(int32_t type, int32_t variant)
{
    // Type 20 with variant 2 gives 0x01400000 | 0x200 = 0x01400200. The low eight bits stay 0. A
    // variant must stay below 4096, or its bits run into those of the type. These keys index the
    // persistent record, so a new layout would no longer find the old counts.
    return (static_cast<uint32_t>(type) << 20) | (static_cast<uint32_t>(variant) << 8);
}

bool IsEnemyType(int32_t type)
{
    // EntEffect itself is outside the range.
    return type >= EntNpcFirst && type < EntEffect;
}

// The collection when the kind is one the bestiary counts.
PersistentGameData* BestiaryFor(int32_t type, int32_t variant)
{
    // The manager is tested here for all callers, which is why they can use the result after a
    // single null check.
    if (g_Manager == nullptr || !IsEnemyType(type))
        return nullptr;
    const EntityConfig* config = GetEntityConfig();
    // Looked up with 0 as the last number, since the key holds only type and variant. A missing
    // configuration or an unknown kind counts as not in the bestiary.
    const EntityConfig::Entity* record = config != nullptr ? config->GetEntity(type, variant, 0) : nullptr;
    return record != nullptr && record->Bestiary ? &g_Manager->GetPersistentGameData() : nullptr;
}

// Compared with >= after the kill is added, so the twentieth kill already unlocks.
constexpr uint32_t kKillsToUnlock = 20;

// Reached by both angel types together: 6 kills of one and 4 of the other are enough.
constexpr uint32_t kAngelKillsToUnlock = 10;

// Expects the new kill to be in the collection already. Past the threshold the unlock is asked for
// again on each further kill.
void UnlockKillAchievements(const PersistentGameData& collection, int32_t type, uint32_t key)
{
    // Counts one type and variant only, so 12 kills of one variant and 8 of another do not add up
    // to 20.
    const uint32_t kills = collection.GetBestiaryKills(key);
    if (type == NpcPlaceholderByStage && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryPlaceholderKills);
    if (type == NpcBombThrower && kills >= kKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryThrowerKills);
    // The sum reads variant 0 of both types, whichever of the two was just killed.
    if ((type == NpcAngelBossA || type == NpcAngelBossB) &&
        collection.GetBestiaryKills(BestiaryKey(NpcAngelBossA, 0)) +
                collection.GetBestiaryKills(BestiaryKey(NpcAngelBossB, 0)) >=
            kAngelKillsToUnlock)
        Run::UnlockAchievement(AchievementBestiaryAngelKills);
}

} // namespace

void GameRecords::IncreaseEventCounter(int32_t counter, int32_t amount)
{
    // Modified runs are left out here; CountEventInAnyRun is the way to count regardless of that.
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, amount);
}

int32_t GameRecords::EventCounter(int32_t counter) const
{
    if (g_Manager == nullptr)
        return 0;
    return static_cast<int32_t>(g_Manager->GetPersistentGameData().GetEventCounter(counter));
}

void GameRecords::AddEncounteredBoss(int32_t type, int32_t variant)
{
    if (g_Game != nullptr)
        g_Game->AddEncounteredBoss(type, variant);
}

void GameRecords::RandomEncounteredBoss(int32_t& type, int32_t& variant)
{
    // Without a game both outputs become 0, so the caller never reads stale values from them.
    const Game::EncounteredBoss boss = g_Game != nullptr ? g_Game->GetRandomEncounteredBoss() : Game::EncounteredBoss{0, 0};
    type = boss.Type;
    variant = boss.Variant;
}

void GameRecords::CountPickup(int32_t variant, int32_t subType)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountPickup(variant, subType);
}

void GameRecords::TellPlayersOfEnemyDeath(const Entity& npc)
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
    {
        players.GetPlayerAt(i)->TriggerEnemyDeath(npc);
        // Added inside the loop: with two players an enemy of 100 health brings 13 + 13 = 26
        // points.
        g_Game->GetScoreSheet().BonusPoints += KillPoints(npc);
    }
}

void GameRecords::RecordBestiaryHit(int32_t type, int32_t variant)
{
    // A kind the bestiary does not count is dropped silently.
    if (PersistentGameData* collection = BestiaryFor(type, variant))
        collection->AddBestiaryHit(BestiaryKey(type, variant));
}

// The killer is recorded whether or not the bestiary shows its kind.
void GameRecords::RecordBestiaryDeath(int32_t type, int32_t variant)
{
    if (g_Manager != nullptr && IsEnemyType(type))
        g_Manager->GetPersistentGameData().AddBestiaryDeath(BestiaryKey(type, variant));
}

void GameRecords::RecordBestiaryKill(int32_t type, int32_t variant)
{
    PersistentGameData* collection = BestiaryFor(type, variant);
    if (collection == nullptr)
        return;
    const uint32_t key = BestiaryKey(type, variant);
    // Must come before the achievement check, which reads the total back from the collection.
    collection->AddBestiaryKill(key);
    UnlockKillAchievements(*collection, type, key);
}

int32_t GameRecords::BestiaryEncounters(int32_t type, int32_t variant) const
{
    const PersistentGameData* collection = BestiaryFor(type, variant);
    // A 0 can mean a kind not met yet as well as one the bestiary does not count.
    return collection != nullptr ? static_cast<int32_t>(collection->GetBestiaryEncounters(BestiaryKey(type, variant))) : 0;
}

int32_t GameRecords::AddShopVisit()
{
    if (g_Game == nullptr)
        return 0;
    // The visit is added before the count is read, so the answer includes the present one.
    g_Game->AddShopVisit();
    return g_Game->GetShopVisitCount();
}

void GameRecords::AddTreasureRoomVisit()
{
    if (g_Game != nullptr)
        g_Game->AddTreasureRoomsVisited();
}

void GameRecords::ScoreRoomExplored(int32_t roomType, int32_t layoutShape)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountRoomVisit(roomType, layoutShape);
}

void GameRecords::ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountRoom(roomType, layoutShape, floorHasBossChallenge);
}

void GameRecords::IncreaseLevelCounter(int32_t stage)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseLevelCounter(stage);
}

void GameRecords::AddBeatenBoss(int32_t id)
{
    // Needs only the manager; whether the run is modified is not asked here.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().AddBoss(id);
}

void GameRecords::AddBeatenMiniBoss(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().AddMiniBoss(id);
}

void GameRecords::CountEventInAnyRun(int32_t counter)
{
    // Tests neither for a game nor for a modified run, which is what separates it from
    // IncreaseEventCounter.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, 1);
}

void GameRecords::SetCompletionMark(int32_t mark, int32_t playerType, bool hard)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().SetCompletionMark(mark, playerType, hard);
}

// The run's angel kills are the score sheet's special boss kills.
void GameRecords::CountAngelKill()
{
    if (g_Game != nullptr)
        ++g_Game->GetScoreSheet().SpecialBossKills;
}

void GameRecords::SetProgressReadOnly(bool readOnly)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().SetReadOnly(readOnly);
}

void GameRecords::SaveChangedProgress()
{
    // The record clears its changed mark only once a save succeeded, so a failed write is
    // tried again at the next room.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().Save(true);
}
