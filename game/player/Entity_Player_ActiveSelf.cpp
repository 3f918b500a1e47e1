#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"

namespace {

constexpr float kSelfHurtDamage = 2.0f;
constexpr uint32_t kSelfHurtFlags = 0x20;
constexpr uint32_t kSelfSourceFlags = 0x200000;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kPickupBlockFrames = 450;
constexpr int32_t kSoulHalvesNeeded = 4;
constexpr float kContainerDamageBonus = 0.2f;
constexpr int32_t kMultiplierBalanceRounds = 5;

// The collectibles the random-use item chooses from.
constexpr int32_t kRandomUseItems[] = {34, 35, 37, 38, 39, 40, 41, 42, 44, 45, 56, 49, 58,
                                       77, 65, 66, 78, 83, 84, 85, 86, 93, 97, 107, 102};

void UseStrength(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundRoar, 3.0f);
    player.GetEffects().AddCollectibleEffect(ActiveRefStrengthEffect, true);
}

void UseSelfHurt(Entity_Player& player)
{
    player.ResetDamageCooldown();
    player.TakeDamage(kSelfHurtDamage, kSelfHurtFlags, EntityRef(), kHitCountdown);
}

// Four soul-heart halves become a heart container and red health; black ones are used first.
bool UseSoulToContainer(Entity_Player& player)
{
    PlayerHealth& health = player.Health;
    if (health.SoulHearts < kSoulHalvesNeeded)
        return false;
    for (int32_t i = health.SoulHearts; i >= health.SoulHearts - 3; --i)
        if (player.IsBlackHeart(i))
        {
            player.RemoveBlackHeart(i);
            player.UseActiveItem(ActiveBookUseItem, false, true, false, true);
        }
    health.SoulHearts -= kSoulHalvesNeeded;
    // Not built yet: the sub-player of the bone-heart player type; every player gains a container.
    player.AddMaxHearts(2, false);
    if (CurrentStepFacts().Challenge != ActiveChallengeNoRedHearts)
        player.AddHearts(2);
    return true;
}

void UseRandomMultipliers(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    float* values = player.Stats.StatMultipliers;
    for (int32_t i = 0; i < 4; ++i)
        values[i] = rng.RandomFloat();
    for (int32_t round = 0; round < kMultiplierBalanceRounds; ++round)
    {
        const float shift = (2.0f - (values[0] + values[1] + values[2] + values[3])) / 4.0f;
        for (int32_t i = 0; i < 4; ++i)
            values[i] = std::clamp(values[i] + shift, 0.0f, 1.0f);
    }
    for (int32_t i = 0; i < 4; ++i)
        values[i] = values[i] < 0.5f ? values[i] + 0.5f : values[i] * 2.0f;
    player.Stats.CacheFlags |= CacheBalanced;
    player.EvaluateItems();
}

void MakeTrinketsPermanent(Entity_Player& player)
{
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        int32_t& trinket = player.Inventory.Trinkets[slot];
        if (trinket <= 0)
            continue;
        std::vector<bool>& permanent = player.Inventory.PermanentTrinkets;
        if (static_cast<size_t>(trinket) < permanent.size())
            permanent[static_cast<size_t>(trinket)] = true;
        trinket = 0;
    }
}

// Returns false when the use ends without an animation.
bool UseContainerForDamage(Entity_Player& player)
{
    PlayerHealth& health = player.Health;
    if (health.MaxHearts <= 0)
        return false;
    player.AddMaxHearts(-2, false);
    player.Stats.ActiveDamageBonus += kContainerDamageBonus;
    ++player.Inventory.CollectibleNum[ActiveRefExtraDamageCopy];
    player.Stats.CacheFlags |= CacheDamage | CacheFamiliars;
    player.EvaluateItems();
    if (health.MaxHearts == 0 && health.SoulHearts == 0 && health.BoneHearts == 0)
    {
        player.LastDamageSource = EntityRef();
        player.Kill();
    }
    player.GetEffects().AddCollectibleEffect(ActiveRefPainEffect, true);
    return true;
}

// Effects only main players have; false when the use ends without an animation.
bool UseMainOnly(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 107:
        UseStrength(player);
        return true;
    case 126:
        UseSelfHurt(player);
        return true;
    case 124:
        if (player.Actives.ItemState == 0)
            player.UseActiveItem(kRandomUseItems[Random() % std::size(kRandomUseItems)], false, true, false, true);
        return true;
    case 292:
        player.AddBlackHearts(2);
        return true;
    case 296:
        return UseSoulToContainer(player);
    case 479:
        MakeTrinketsPermanent(player);
        return true;
    case 487:
        return UseContainerForDamage(player);
    default:
        return true;
    }
}

constexpr int32_t kMainOnlyItems[] = {107, 124, 126, 292, 296, 479, 487};

} // namespace

bool UsePlayerChangingItem(Entity_Player& player, ActiveUse& use)
{
    if (std::find(std::begin(kMainOnlyItems), std::end(kMainOnlyItems), use.Id) != std::end(kMainOnlyItems))
    {
        const bool main = IsMainPlayer(player);
        const bool refusable = use.Id == 296 || use.Id == 487;
        if (main ? UseMainOnly(player, use) : !refusable)
            PlayUseAnimation(player, use);
        return true;
    }
    switch (use.Id)
    {
    case 66:
        // Not built yet: the music's pitch follows the player's; the music is not reachable here.
        PlayUseAnimation(player, use);
        return true;
    case 406:
        UseRandomMultipliers(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 441:
        player.PickupBlockTimer = kPickupBlockFrames;
        if (const ItemConfig* items = player.Items())
            player.AddCostume(items->GetNullItem(ActiveNullPickupBlock), false);
        return true;
    case 486:
        player.TakeDamage(kSelfHurtDamage, kSelfSourceFlags, EntityRef::FromEntity(&player), kHitCountdown);
        PlayUseAnimation(player, use);
        return true;
    default:
        return false;
    }
}
