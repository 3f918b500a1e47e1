#include "pickups/Entity_Pickup_PlayerCalls.h"

#include <algorithm>

#include "player/Entity_Player.h"

namespace PickupPlayerCalls {

namespace {

int32_t FilledHalves(const Entity_Player& player)
{
    const PlayerHealth& health = player.Health;
    return health.MaxHearts + health.SoulHearts + 2 * health.BoneHearts;
}

} // namespace

int32_t RedHeartRoom(const Entity_Player& player)
{
    const PlayerHealth& health = player.Health;
    return std::max(health.MaxHearts + 2 * health.BoneHearts - health.Hearts, 0);
}

bool CanPickRedHearts(const Entity_Player& player)
{
    return RedHeartRoom(player) > 0;
}

bool CanPickSoulHearts(const Entity_Player& player)
{
    return FilledHalves(player) < kHeartLimit;
}

bool CanPickBlackHearts(const Entity_Player& player)
{
    return CanPickSoulHearts(player);
}

bool CanPickGoldenHearts(const Entity_Player& player)
{
    return player.Health.GoldenHearts * 2 < player.Health.MaxHearts + player.Health.SoulHearts;
}

bool CanPickBoneHearts(const Entity_Player& player)
{
    return FilledHalves(player) + 2 <= kHeartLimit;
}

void AddSoulHearts(Entity_Player& player, int32_t halves)
{
    PlayerHealth& health = player.Health;
    const int32_t room = kHeartLimit - health.MaxHearts - 2 * health.BoneHearts;
    health.SoulHearts = std::clamp(health.SoulHearts + halves, 0, std::max(room, 0));
}

void AddBlackHearts(Entity_Player& player, int32_t halves)
{
    const int32_t before = player.Health.SoulHearts;
    AddSoulHearts(player, halves);
    for (int32_t half = before; half < player.Health.SoulHearts; ++half)
        player.Health.BlackHearts |= 1u << static_cast<uint32_t>(half / 2);
}

void AddMaxHearts(Entity_Player& player, int32_t halves)
{
    PlayerHealth& health = player.Health;
    health.MaxHearts = std::clamp(health.MaxHearts + halves, 0, kHeartLimit);
    health.Hearts = std::min(health.Hearts, health.MaxHearts + 2 * health.BoneHearts);
    health.SoulHearts = std::min(health.SoulHearts, std::max(kHeartLimit - health.MaxHearts, 0));
}

void AddEternalHearts(Entity_Player& player, int32_t count)
{
    player.Health.EternalHearts = std::max(player.Health.EternalHearts + count, 0);
}

void AddGoldenHearts(Entity_Player& player, int32_t count)
{
    player.Health.GoldenHearts = std::max(player.Health.GoldenHearts + count, 0);
}

void AddBoneHearts(Entity_Player& player, int32_t count)
{
    player.Health.BoneHearts = std::max(player.Health.BoneHearts + count, 0);
}

void AddJarHearts(Entity_Player& player, int32_t halves)
{
    player.Health.JarHearts = std::clamp(player.Health.JarHearts + halves, 0, 8);
}

void CountHeartPickup(Entity_Player&)
{
}

void AddBombs(Entity_Player& player, int32_t count)
{
    player.Pocket.AddBombs(count);
}

void AddGoldenBomb(Entity_Player& player)
{
    player.Pocket.AddGoldenBomb();
}

void DonateLuck(Entity_Player& player, int32_t amount)
{
    player.Stats.DonationLuck += amount;
}

void AddPill(Entity_Player& player, int32_t colour)
{
    player.Inventory.PocketItems[0] = PlayerInventory::PocketItem{colour, false};
}

void AddCard(Entity_Player& player, int32_t card)
{
    player.Inventory.PocketItems[0] = PlayerInventory::PocketItem{card, true};
}

bool FullCharge(Entity_Player& player)
{
    if (player.GetActiveItem(0) == 0)
        return false;
    const int32_t before = player.Actives.ActiveCharge;
    player.FullChargeActiveItem();
    return player.Actives.ActiveCharge != before || before == 0;
}

bool CanPickupItem(const Entity_Player& player)
{
    if ((player.ExtraAnimOnBody || player.ExtraAnimOnCopy) && player.ExtraAnimSprite.MainAnimation.GetName() != "Hit")
        return player.IsHoldingItem();
    return !player.IsDead() && player.PickupBlockTimer < 1;
}

bool CanAddCollectible(const Entity_Player&)
{
    return true;
}

bool TryHoldTrinket(Entity_Player& player, int32_t trinket)
{
    for (int32_t& slot : player.Inventory.Trinkets)
        if (slot == 0)
        {
            slot = trinket;
            return true;
        }
    return false;
}

void QueueItem(Entity_Player& player, int32_t item, int32_t charge, bool touched)
{
    player.QueuedItem = Entity_Player::QueueItemData{item, charge, touched};
}

void RemoveCollectible(Entity_Player& player, int32_t item)
{
    if (item > 0 && item < PlayerInventory::kCollectibleCount && player.Inventory.CollectibleNum[item] > 0)
        --player.Inventory.CollectibleNum[item];
    for (int32_t& active : player.Actives.ActiveItems)
        if (active == item)
        {
            active = 0;
            player.Actives.ActiveCharge = 0;
            player.Actives.BatteryCharge = 0;
            return;
        }
}

void AddCostume(Entity_Player&, int32_t, bool)
{
}

void RemoveCostume(Entity_Player&, int32_t, bool)
{
}

} // namespace PickupPlayerCalls
