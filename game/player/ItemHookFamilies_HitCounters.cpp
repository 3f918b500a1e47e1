#include "player/ItemRules.h"

#include <algorithm>

#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "player/Entity_Player.h"
#include "player/PlayerStatInputs.h"

namespace {

// Up to twice the damage at six hits, plus half a point per hit up to three.
void RageDamage(const Entity_Player& player, const PlayerStatInputs&, float& damage)
{
    const float hits = static_cast<float>(player.Collectible157Hits);
    damage = damage * std::clamp(hits / 3.0f, 1.0f, 2.0f) + std::min(3.0f, 0.5f * hits);
}

// An eighth more for each hit in a row.
void DeadEyeFactor(const Entity_Player& player, const PlayerStatInputs&, float& factor)
{
    factor *= 1.0f + 0.125f * static_cast<float>(player.Stats.DeadEyeCharge);
}

constexpr ItemHookRow kRows[] = {
    {ItemHook::Damage, CollectibleHitRage, RageDamage},
    {ItemHook::DamageFactor, CollectibleFocusCharge, DeadEyeFactor},
};

} // namespace

std::span<const ItemHookRow> ItemHookFamilies::HitCounters()
{
    return kRows;
}
