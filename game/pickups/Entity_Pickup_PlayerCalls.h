#pragma once

#include <cstdint>

class Entity_Player;

// What collecting asks of the player, by the ids and counts the pickups hold. Most forward to the
// player's own rules.
namespace PickupPlayerCalls {

bool CanPickRedHearts(const Entity_Player& player);
bool CanPickSoulHearts(const Entity_Player& player);
bool CanPickBlackHearts(const Entity_Player& player);
bool CanPickGoldenHearts(const Entity_Player& player);
bool CanPickBoneHearts(const Entity_Player& player);
// The red hearts it can still take: its containers (and bone hearts) minus its red hearts.
int32_t RedHeartRoom(const Entity_Player& player);
void AddSoulHearts(Entity_Player& player, int32_t halves);
void AddBlackHearts(Entity_Player& player, int32_t halves);
void AddMaxHearts(Entity_Player& player, int32_t halves);
void AddEternalHearts(Entity_Player& player, int32_t count);
void AddGoldenHearts(Entity_Player& player, int32_t count);
void AddBoneHearts(Entity_Player& player, int32_t count);
void AddJarHearts(Entity_Player& player, int32_t halves);
// Advances the player's count of hearts picked, which one of its collectibles grows on.
void CountHeartPickup(Entity_Player& player);
void AddBombs(Entity_Player& player, int32_t count);
void AddGoldenBomb(Entity_Player& player);
void DonateLuck(Entity_Player& player, int32_t amount);
void AddPill(Entity_Player& player, int32_t colour);
void AddCard(Entity_Player& player, int32_t card);
// True when the active item gained charge.
bool FullCharge(Entity_Player& player);
bool CanPickupItem(const Entity_Player& player);
bool CanAddCollectible(const Entity_Player& player);
bool TryHoldTrinket(Entity_Player& player, int32_t trinket);
void QueueItem(Entity_Player& player, int32_t item, int32_t charge, bool touched);
void RemoveCollectible(Entity_Player& player, int32_t item);
void AddCostume(Entity_Player& player, int32_t itemOrNull, bool isNullItem);
void RemoveCostume(Entity_Player& player, int32_t itemOrNull, bool isNullItem);

} // namespace PickupPlayerCalls
