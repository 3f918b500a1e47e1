#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "roomgrid/RoomGrid.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "player/PlayerRecord.h"

namespace {

// The baby generator's row of the shift-triple table.
constexpr uint32_t kBabyRngShift = 35;

// How far from the main player a restored familiar stands, and its margin from the walls.
constexpr float kFamiliarRing = 20.0f;
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kUnitScale = 1.0f / 4294967296.0f;
// Only the start of the room's list is looked at, as the saved record keeps no more.
constexpr uint32_t kListScanLimit = 1024;

// Every familiar of the room, whoever it follows, except the anchored blocker, which its item
// places again.
void StoreFamiliars(PlayerRecord& record)
{
    record.Familiars.clear();
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL& entities = list->GetUpdateList();
    for (uint32_t i = 0; i < entities.Count && i < kListScanLimit; ++i)
    {
        const Entity_Familiar* familiar = Entity_Familiar::FromEntity(entities.Get(i));
        if (familiar == nullptr || !familiar->Exists() || familiar->Variant == FamiliarAnchoredBlocker)
            continue;
        record.Familiars.push_back(PlayerRecord::Familiar{familiar->InitSeed, familiar->Variant, familiar->SubType,
                                                          familiar->Coins, familiar->Hearts, familiar->Keys,
                                                          familiar->State, familiar->RoomClearCount});
    }
}

// A saved familiar on a circle around the player at a random angle, already appeared.
void SpawnSavedFamiliar(Entity_Player& player, const PlayerRecord::Familiar& saved)
{
    const float angle = static_cast<float>(Random()) * kUnitScale * kTwoPi;
    ZIRK::Math::Vector2 position =
        player.Position + ZIRK::Math::Vector2(std::cos(angle), std::sin(angle)) * kFamiliarRing;
    if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        position = grid->ClampPosition(position, kFamiliarRing, kFamiliarRing, kFamiliarRing, kFamiliarRing);
    Entity_Familiar* familiar = Entity_Familiar::FromEntity(ActiveRoom().Spawn(
        EntFamiliar, saved.Variant, position, ZIRK::Math::Vector2(), &player, saved.SubType, saved.InitSeed));
    if (familiar == nullptr)
        return;
    familiar->SetPlayer(&player);
    familiar->ClearEntityFlags(EntityFlag::Appearing);
    familiar->Coins = saved.Coins;
    familiar->Hearts = saved.Hearts;
    familiar->Keys = saved.Keys;
    familiar->State = saved.State;
    familiar->RoomClearCount = saved.RoomClearCount;
    familiar->Update();
}

} // namespace

void PlayerManager::StoreGameState(PlayerRecord& record) const
{
    if (!HasPlayers())
        return;
    m_players.front()->StoreGameState(record);
    record.CoPlayers.clear();
    for (size_t i = 1; i < m_players.size(); ++i)
        record.CoPlayers.push_back(m_players[i]->StoreHealthRecord());
    record.BabyRngSeed = m_babyRng.GetSeed();
    record.BabyChoiceCount = m_babyChoiceCount;
    std::copy(std::begin(m_babyChoices), std::end(m_babyChoices), record.BabyChoices.begin());
    StoreFamiliars(record);
}

// The item familiars are in the room before the main player works out its items again, so
// the evaluation finds them and adds none.
void PlayerManager::RestoreFamiliars(const PlayerRecord& record)
{
    if (!HasPlayers())
        return;
    Entity_Player& main = *m_players.front();
    for (const PlayerRecord::Familiar& saved : record.Familiars)
        SpawnSavedFamiliar(main, saved);
    main.RestoreFamiliars();
}

// A saved co-op player that is not in the run is made again and leaves at once, so its hearts
// go back to the main player by the leaving rule. One present with the same skin takes its
// hearts back; one wearing another skin keeps its own.
void PlayerManager::RestoreGameState(const PlayerRecord& record)
{
    if (!HasPlayers())
        return;
    Entity_Player& main = *m_players.front();
    main.RestoreGameState(record);
    for (size_t i = 0; i < record.CoPlayers.size(); ++i)
    {
        const CoPlayerRecord& saved = record.CoPlayers[i];
        if (i + 1 >= m_players.size())
            ReturnCoPlayer(saved);
        else if (m_players[i + 1]->CoOp.BabySkin == saved.Type)
            m_players[i + 1]->RestoreHealthRecord(saved);
    }
    m_babyRng.SetSeed(record.BabyRngSeed, kBabyRngShift);
    m_babyChoiceCount = std::clamp(record.BabyChoiceCount, 0, kBabyChoices);
    std::copy(record.BabyChoices.begin(), record.BabyChoices.end(), std::begin(m_babyChoices));
}

void PlayerManager::ReturnCoPlayer(const CoPlayerRecord& saved)
{
    Entity_Player* player = SpawnCoPlayer(saved.Type);
    if (player == nullptr)
        return;
    player->RestoreHealthRecord(saved);
    RemovePlayer(player);
    // Without a room list nothing would own it once it has left.
    if (!player->IsInList())
        delete player;
}
