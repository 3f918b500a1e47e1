/*
 * Adds damage for what the player holds: coins, 25 of them giving one point, and empty heart
 * containers.
 */
#include "player/ItemRules.h"

#include "core/ids/HoldingsIds.h"
#include "player/Entity_Player.h"
#include "player/PlayerStatInputs.h"

namespace {

void CoinDamage(const Entity_Player& player, const PlayerStatInputs&, float& d)
{
    d += 0.04f * static_cast<float>(player.GetNumCoins());
}

// Whole empty containers: bone hearts count as containers, half hearts round down.
void EmptyHeartDamage(const Entity_Player& player, const PlayerStatInputs&, float& d)
{
    const PlayerHealth& health = player.Health;
    // Hearts are counted in halves: 6 in MaxHearts, one bone heart and 3 in Hearts leave 5, which
    // rounds down to 2 and adds 0.4.
    d += 0.2f * static_cast<float>((health.MaxHearts + 2 * health.BoneHearts - health.Hearts) / 2);
}

constexpr ItemHookRow kRows[] = {
    {ItemHook::DamageUp, CollectibleCoinDamage, CoinDamage},
    {ItemHook::DamageUpLate, CollectibleHeartsDamage, EmptyHeartDamage},
};

} // namespace

std::span<const ItemHookRow> ItemHookFamilies::Holdings()
{
    return kRows;
}
