/*
 * Carries out what a collected pickup asks of the player, one free function per request. Most
 * calls go straight to the player or to its Health, Pocket, Actives, Inventory or Costumes, so the
 * limits live there and not here. Item and costume calls first turn an id into a configuration
 * record through the player's own item table. The trinket call does more: it checks, looks up,
 * makes room and then queues, in that order.
 */
#include "pickups/Entity_Pickup_PlayerCalls.h"

#include <algorithm>

#include "System/Log.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

namespace PickupPlayerCalls {

namespace {

// The same number can name a collectible or a null item, so the flag picks the table. Adding and
// removing a costume both come through here, which makes a matching pair of calls name the same
// record. The result is null when the player has no item table.
const ItemConfig::Item* ItemRecord(const Entity_Player& player, int32_t id, bool isNullItem)
{
    const ItemConfig* items = player.Items();
    if (items == nullptr)
        return nullptr;
    return isNullItem ? items->GetNullItem(id) : items->GetCollectible(id);
}

} // namespace

// Counts in halves, with each bone heart worth two. With MaxHearts 6, one bone heart and Hearts 5,
// the room is 6 + 2 - 5 = 3; a negative result becomes 0.
int32_t RedHeartRoom(const Entity_Player& player)
{
    const PlayerHealth& health = player.Health;
    return std::max(health.MaxHearts + 2 * health.BoneHearts - health.Hearts, 0);
}

bool CanPickRedHearts(const Entity_Player& player)
{
    return player.Health.CanPickRedHearts();
}

bool CanPickSoulHearts(const Entity_Player& player)
{
    return player.Health.CanPickSoulHearts();
}

bool CanPickBlackHearts(const Entity_Player& player)
{
    return player.Health.CanPickBlackHearts();
}

bool CanPickGoldenHearts(const Entity_Player& player)
{
    return player.Health.CanPickGoldenHearts();
}

bool CanPickBoneHearts(const Entity_Player& player)
{
    return player.Health.CanPickBoneHearts();
}

void AddSoulHearts(Entity_Player& player, int32_t halves)
{
    player.Health.AddSoulHearts(halves);
}

void AddBlackHearts(Entity_Player& player, int32_t halves)
{
    player.Health.AddBlackHearts(halves);
}

void AddMaxHearts(Entity_Player& player, int32_t halves)
{
    player.Health.AddMaxHearts(halves, false);
}

void AddEternalHearts(Entity_Player& player, int32_t count)
{
    player.Health.AddEternalHearts(count);
}

void AddGoldenHearts(Entity_Player& player, int32_t count)
{
    player.Health.AddGoldenHearts(count);
}

void AddBoneHearts(Entity_Player& player, int32_t count)
{
    player.Health.AddBoneHearts(count);
}

void AddJarHearts(Entity_Player& player, int32_t halves)
{
    player.AddJarHearts(halves);
}

void CountHeartPickup(Entity_Player& player)
{
    player.TriggerHeartPickedUp();
}

void AddBombs(Entity_Player& player, int32_t count)
{
    player.AddBombs(count);
}

void AddGoldenBomb(Entity_Player& player)
{
    player.AddGoldenBomb();
}

void DonateLuck(Entity_Player& player, int32_t amount)
{
    player.DonateLuck(amount);
}

void AddPill(Entity_Player& player, int32_t colour)
{
    player.Pocket.AddPill(player, colour);
}

void AddCard(Entity_Player& player, int32_t card)
{
    player.Pocket.AddCard(player, card);
}

bool FullCharge(Entity_Player& player)
{
    return player.Actives.FullCharge(player);
}

bool CanPickupItem(const Entity_Player& player)
{
    return player.CanPickupItem();
}

bool CanAddCollectible(const Entity_Player& player)
{
    return player.CanAddCollectible();
}

// The player's own rule decides; full hands drop a trinket where the player stands, and the new
// one is lifted over the head until the player adds it.
bool TryHoldTrinket(Entity_Player& player, int32_t trinket)
{
    // Refusal comes before anything is dropped, so a false return leaves the held trinkets as they
    // were.
    if (!player.Inventory.CanHoldTrinket(player, trinket))
        return false;
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* record = items != nullptr ? items->GetTrinket(trinket) : nullptr;
    // Looked up ahead of the drop for the same reason: an unknown trinket must not cost the player
    // the one in hand.
    if (record == nullptr)
    {
        Log(LOG_ERROR, "no configuration for trinket %d\n", trinket);
        return false;
    }
    // The second slot counts as free only when the player may hold more than one trinket and the
    // slot is 0. A drop follows when slot 0 is taken and the second is not free; an empty slot 0
    // is enough to avoid it.
    const bool secondFree = player.Inventory.GetMaxTrinkets() > 1 && player.Inventory.Trinkets[1] == 0;
    if (player.Inventory.Trinkets[0] != 0 && !secondFree)
        player.Inventory.DropTrinket(player.Position, false);
    player.QueueItem(record, 0, false);
    return true;
}

void QueueItem(Entity_Player& player, int32_t item, int32_t charge, bool touched)
{
    const ItemConfig* items = player.Items();
    // With no item table the queue call is still made, with a null record.
    player.QueueItem(items != nullptr ? items->GetCollectible(item) : nullptr, charge, touched);
}

void RemoveCollectible(Entity_Player& player, int32_t item)
{
    player.RemoveCollectible(item);
}

void AddCostume(Entity_Player& player, int32_t itemOrNull, bool isNullItem)
{
    player.Costumes.Add(ItemRecord(player, itemOrNull, isNullItem), false);
}

void RemoveCostume(Entity_Player& player, int32_t itemOrNull, bool isNullItem)
{
    player.Costumes.Remove(ItemRecord(player, itemOrNull, isNullItem));
}

} // namespace PickupPlayerCalls
