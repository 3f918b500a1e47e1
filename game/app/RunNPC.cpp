#include "core/RunNPC.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

const Entity_Player* FirstPlayerIfAny()
{
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return nullptr;
    return g_Game->GetPlayer(0);
}

} // namespace

namespace Run {

int32_t VictoryLap()
{
    return g_Game != nullptr ? g_Game->GetVictoryLap() : 0;
}

bool IsAchievementUnlocked(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

bool CollectibleExists(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetItemConfig().GetCollectible(id) != nullptr;
}

bool SetGridPath(int32_t index, int32_t value)
{
    Room* room = CurrentRoom();
    return room != nullptr && room->SetGridPath(index, value);
}

bool IsRoomInitialized()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsInitialized();
}

bool IsRoomFirstVisit()
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return false;
    const RoomDescriptor* descriptor = room->GetDescriptor();
    return descriptor != nullptr && descriptor->VisitedCount <= 1;
}

uint32_t RoomSpawnSeed()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetSpawnSeed() : 0;
}

bool RoomHasLayoutFlags(uint32_t mask)
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->HasLayoutFlags(mask);
}

void SetRoomFirstEnemyDead()
{
    if (Room* room = CurrentRoom())
        room->SetFirstEnemyDead(true);
}

bool IsRoomFirstEnemyDead()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsFirstEnemyDead();
}

int32_t RoomAliveBossCount()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetAliveBossesCount() : 0;
}

int32_t RoomWatchState()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->BrokenWatchState : 0;
}

bool RoomHasWater()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->WaterAmount > 0.0f;
}

bool FirstPlayerHasCollectibleEffect(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->GetEffects().HasCollectibleEffect(id);
}

bool AnyPlayerHasCollectibleEffect(int32_t id)
{
    const int32_t count = g_Game != nullptr ? g_Game->GetNumPlayers() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i));
        if (player != nullptr && player->GetEffects().HasCollectibleEffect(id))
            return true;
    }
    return false;
}

bool FirstPlayerHasCollectible(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->HasCollectible(id);
}

bool FirstPlayerHasTrinket(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->HasTrinket(id);
}

int32_t FirstPlayerActiveItem()
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr ? player->GetActiveItem() : 0;
}

bool PlayerHasCollectible(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr && touched->HasCollectible(id);
}

bool PlayerHasCollectibleEffect(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr && touched->GetEffects().HasCollectibleEffect(id);
}

int32_t PlayerCollectibleEffectCooldown(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr ? touched->GetEffects().GetCollectibleEffectCooldown(id) : 0;
}

int32_t PlayerCoins(const Entity* player)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr ? touched->GetNumCoins() : 0;
}

void AddPlayerCoins(Entity* player, int32_t amount)
{
    if (auto* touched = dynamic_cast<Entity_Player*>(player))
        touched->AddCoins(amount);
}

void AddEncounteredBoss(int32_t type, int32_t variant)
{
    if (g_Game != nullptr)
        g_Game->AddEncounteredBoss(type, variant);
}

bool RemoveTrinketFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveTrinket(id);
}

bool RemoveCollectibleFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveCollectible(id);
}

} // namespace Run
