/*
 * Applies the active items that change the player: health, stats, trinkets, damage taken and the
 * borrowed collectible. UsePlayerChangingItem returns true when the id belongs here, even if the
 * use had no effect, and false otherwise. Ids in kMainOnlyItems go to UseMainOnly, whose result
 * says whether to play the animation; the borrowing item is handled before them and the rest
 * after. Stat changes follow one pattern: write the value, set the matching cache flags, then call
 * EvaluateItems. BorrowedActiveItem links one use of the borrowing item to the next, so that the
 * earlier loan ends before a new one begins.
 */
#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/ActiveLateIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"
#include "player/TemporaryEffects.h"

namespace {

constexpr float kSelfHurtDamage = 2.0f;
constexpr uint32_t kSelfHurtFlags = 0x20;
constexpr uint32_t kSelfSourceFlags = 0x200000;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kPickupBlockFrames = 450;
// The shot-catching item works this long past what the battery holds.
constexpr int32_t kShotCatchFrames = 100;
constexpr int32_t kSoulHalvesNeeded = 4;
constexpr float kContainerDamageBonus = 0.2f;
constexpr int32_t kMultiplierBalanceRounds = 5;
// The slowing item's own effect, recorded once the use ends, sets the music to this pitch.
constexpr float kSlowedMusicPitch = 0.7f;
constexpr float kSwappedMusicPitchBase = 0.5f;
constexpr int32_t kStatSwapShared = 418;
constexpr int32_t kBorrowDraws = 15;
// Ids in the collectible range that name no item, and the ones the borrowing item never lends.
constexpr int32_t kUnusedCollectibles[] = {43, 59, 61, 235, 263};
constexpr int32_t kNeverBorrowed[] = {488, 475, 422};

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
    // A cooldown left from an earlier hit could block this damage, so it is cleared first.
    player.ResetDamageCooldown();
    player.TakeDamage(kSelfHurtDamage, kSelfHurtFlags, EntityRef(), kHitCountdown);
}

// Four soul-heart halves become a heart container and red health; black ones are used first.
bool UseSoulToContainer(Entity_Player& player)
{
    PlayerHealth& health = player.Health;
    // With fewer than four halves nothing is spent, and the false result suppresses the animation.
    if (health.SoulHearts < kSoulHalvesNeeded)
        return false;
    // Looks at four positions from the top down, before the halves are subtracted: with 6 halves
    // it checks 6, 5, 4 and 3. Each black heart found is removed and sets off one use of the book
    // item.
    for (int32_t i = health.SoulHearts; i >= health.SoulHearts - 3; --i)
        if (player.Health.IsBlackHeart(i))
        {
            player.Health.RemoveBlackHeart(i);
            player.Actives.UseActiveItem(player, ActiveBookUseItem, false, true, false, true);
        }
    health.SoulHearts -= kSoulHalvesNeeded;
    // This player type gets a bone heart on the sub-player instead of a container. If the trade
    // used the last soul heart, the two change places.
    if (player.PlayerType == PlayerTypeWithSubPlayer && player.SubPlayer != nullptr)
    {
        player.SubPlayer->Health.AddBoneHearts(1);
        if (health.SoulHearts == 0)
            player.CoOp.SwapWithSubPlayer();
    }
    else
    {
        player.Health.AddMaxHearts(2, false);
    }
    if (CurrentStepFacts().Challenge != ActiveChallengeNoRedHearts)
        player.Health.AddHearts(2);
    return true;
}

// The four values are balanced as numbers from 0 to 1 with a target sum of 2, and then stretched
// to multipliers from 0.5 to 2. A gain in one stat is thus largely paid for by the others.
void UseRandomMultipliers(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    float* values = player.Stats.StatMultipliers;
    for (int32_t i = 0; i < 4; ++i)
        values[i] = rng.RandomFloat();
    // Clamping can spoil the sum, so the shift is repeated. Values 0.9, 0.1, 0.1, 0.1 sum to 1.2
    // and shift by 0.2 to 1.0, 0.3, 0.3, 0.3, the first cut from 1.1. The sum is now 1.9, and the
    // next round brings it to 1.975.
    for (int32_t round = 0; round < kMultiplierBalanceRounds; ++round)
    {
        const float shift = (2.0f - (values[0] + values[1] + values[2] + values[3])) / 4.0f;
        for (int32_t i = 0; i < 4; ++i)
            values[i] = std::clamp(values[i] + shift, 0.0f, 1.0f);
    }
    // Both halves of the scale meet at 1: 0 gives 0.5, 0.5 gives 1 and 1 gives 2. The average
    // value therefore leaves a stat unchanged.
    for (int32_t i = 0; i < 4; ++i)
        values[i] = values[i] < 0.5f ? values[i] + 0.5f : values[i] * 2.0f;
    player.Stats.CacheFlags |= CacheBalanced;
    player.EvaluateItems();
}

void MakeTrinketsPermanent(Entity_Player& player)
{
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        // A reference into the slot, so the final assignment empties it. The id has to be used as
        // an index before that. Slots holding 0 or less are skipped.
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
    // Without a container to pay there is no bonus, and the false result means no animation.
    if (health.MaxHearts <= 0)
        return false;
    player.Health.AddMaxHearts(-2, false);
    player.Stats.ActiveDamageBonus += kContainerDamageBonus;
    ++player.Inventory.CollectibleNum[ActiveRefExtraDamageCopy];
    player.Stats.CacheFlags |= CacheDamage | CacheFamiliars;
    player.EvaluateItems();
    // Paying with the last container can leave no hearts of any kind, and then the player dies.
    // With MaxHearts at 2 and no soul or bone hearts, the payment reaches 0 and Kill is called,
    // with the damage source cleared first.
    if (health.MaxHearts == 0 && health.SoulHearts == 0 && health.BoneHearts == 0)
    {
        player.LastDamageSource = EntityRef();
        player.Kill();
    }
    player.GetEffects().AddCollectibleEffect(ActiveRefPainEffect, true);
    return true;
}

void SlideMusicPitch(float pitch)
{
    // There may be no running music, in which case the pitch change is dropped.
    if (Music* music = Run::RunningMusic())
        music->PitchSlide(pitch);
}

// One statistic step moves to another, picked by a shuffle of the six.
void SwapStatSteps(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    int32_t order[PlayerStats::kStatCount];
    for (int32_t i = 0; i < PlayerStats::kStatCount; ++i)
        order[i] = i;
    // The shuffle makes the two stats different, so one gains a step, another loses one and the
    // total stays the same.
    ShuffleInts(std::begin(order), std::end(order), rng);
    ++player.Stats.StatSteps[order[0]];
    --player.Stats.StatSteps[order[1]];
    player.Stats.CacheFlags |= CacheDamage | CacheFireDelay | CacheShotSpeed | CacheRange | CacheSpeed | CacheLuck;
    player.EvaluateItems();
    // Drawn from the same generator after the shuffle, giving a pitch between 0.5 and 1.5.
    SlideMusicPitch(kSwappedMusicPitchBase + rng.RandomFloat());
    player.GetEffects().AddCollectibleEffect(CollectibleUpsideDown, true);
}

bool IsBorrowable(const ItemConfig& items, int32_t id)
{
    // The merged item is the last collectible the game ships.
    if (id < 1 || id > CollectibleMerged || items.GetCollectible(id) == nullptr)
        return false;
    // A generic lambda, because the two lists have different lengths and so different array types.
    const auto listed = [id](const auto& list) {
        return std::find(std::begin(list), std::end(list), id) != std::end(list);
    };
    return !listed(kUnusedCollectibles) && !listed(kNeverBorrowed);
}

// The collectible lent by the previous use goes back.
void ReturnBorrowedItem(Entity_Player& player, const ItemConfig& items)
{
    // Zero means nothing is on loan. Effects, item state and costume are undone here; bombs, keys,
    // coins and hearts from GrantPickupGifts are not taken back.
    const int32_t id = player.Actives.BorrowedActiveItem;
    if (id == 0)
        return;
    TemporaryEffects& effects = player.GetEffects();
    effects.RemoveCollectibleEffect(CollectibleThirdActiveSlot);
    effects.RemoveCollectibleEffect(id);
    // Item 107 acts through a separate effect, added by UseStrength, so removing the effect of 107
    // itself would leave the strength in place. It stays if the player holds the collectible of
    // that id.
    if (id == 107 && !player.Inventory.HasCollectible(ActiveRefStrengthEffect))
        effects.RemoveCollectibleEffect(ActiveRefStrengthEffect);
    const ItemConfig::Item* item = items.GetCollectible(id);
    if (item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE)
        player.ResetItemState();
    player.Actives.BorrowedActiveItem = 0;
    // The costume stays on when the player also owns the item.
    if (item != nullptr && !player.Inventory.HasCollectible(id))
        player.Costumes.Remove(item);
}

// What a passive item gives when picked up, without holding it.
void GrantPickupGifts(Entity_Player& player, const ItemConfig::Item& item)
{
    player.Costumes.Add(&item, false);
    if (item.AddBombs != 0)
        player.AddBombs(item.AddBombs);
    if (item.AddKeys != 0)
        player.AddKeys(item.AddKeys);
    if (item.AddCoins != 0)
        player.AddCoins(item.AddCoins);
    // Containers are added before red hearts so that the hearts have room to fill.
    if (item.AddMaxHearts != 0)
        player.Health.AddMaxHearts(item.AddMaxHearts, false);
    if (item.AddHearts != 0 && CurrentStepFacts().Challenge != ActiveChallengeNoRedHearts)
        player.Health.AddHearts(item.AddHearts);
    if (item.AddSoulHearts != 0)
        player.Health.AddSoulHearts(item.AddSoulHearts);
    if (item.AddBlackHearts != 0)
        player.Health.AddBlackHearts(item.AddBlackHearts);
}

// Lends a random collectible until the next use or the room's exit.
void BorrowRandomItem(Entity_Player& player, const ActiveUse& use)
{
    const ItemConfig* items = player.Items();
    if (items == nullptr)
    {
        PlayUseAnimation(player, use);
        return;
    }
    // The old loan ends before the draw, so one item at most is lent at a time and the same one
    // may come up again.
    ReturnBorrowedItem(player, *items);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    const uint32_t count = static_cast<uint32_t>(items->GetCollectibles().size());
    int32_t id = 0;
    for (int32_t draw = 0; draw < kBorrowDraws && id == 0; ++draw)
    {
        // Shifts the range to skip id 0: with 700 entries it gives 1 to 699.
        const int32_t drawn = static_cast<int32_t>(rng.RandomInt(count - 1) + 1);
        if (IsBorrowable(*items, drawn))
            id = drawn;
    }
    // After fifteen unusable draws the use ends with nothing on loan, and the animation shows the
    // borrowing item itself.
    if (id == 0)
    {
        Log(LOG_INFO, "[warn] No Collectible found for Bramble Goblet!\n");
        PlayUseAnimation(player, use);
        return;
    }
    player.Actives.BorrowedActiveItem = id;
    Log(LOG_INFO, "Bramble Goblet Collectible %d\n", id);
    // Can be dereferenced because IsBorrowable has already rejected ids without a record.
    const ItemConfig::Item& item = *items->GetCollectible(id);
    if (item.Type == ItemConfig::ITEM_ACTIVE)
        player.Actives.UseActiveItem(player, id, true, true, false, true);
    else
        GrantPickupGifts(player, item);
    // Shows the lent item, so the player can see what was drawn.
    if (use.Animate)
        player.Look.AnimateCollectible(id, "UseItem", "PlayerPickupSparkle");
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
        // Chooses nothing while another item state is active, though the use still counts and
        // animates.
        if (player.Actives.ItemState == 0)
            player.Actives.UseActiveItem(player, kRandomUseItems[Random() % std::size(kRandomUseItems)], false, true, false, true);
        return true;
    case 292:
        player.Health.AddBlackHearts(2);
        return true;
    case 296:
        return UseSoulToContainer(player);
    case 479:
        MakeTrinketsPermanent(player);
        return true;
    case 487:
        return UseContainerForDamage(player);
    case CollectibleUpsideDown:
        SwapStatSteps(player, use);
        return true;
    default:
        return true;
    }
}

// Must match the cases in UseMainOnly. A case missing from this list would not be reached, and a
// listed id without a case would animate and do nothing else.
constexpr int32_t kMainOnlyItems[] = {107, 124, 126, 292, 296, 479, 487, CollectibleUpsideDown};

} // namespace

bool UsePlayerChangingItem(Entity_Player& player, ActiveUse& use)
{
    if (use.Id == CollectibleThirdActiveSlot)
    {
        if (IsMainPlayer(player))
            BorrowRandomItem(player, use);
        return true;
    }
    if (std::find(std::begin(kMainOnlyItems), std::end(kMainOnlyItems), use.Id) != std::end(kMainOnlyItems))
    {
        const bool main = IsMainPlayer(player);
        const bool refusable = use.Id == 296 || use.Id == 487;
        // A main player's animation depends on how the use went. Other players get it without the
        // effect, except for 296 and 487, the two items that can be refused.
        const bool animated = main ? UseMainOnly(player, use) : !refusable;
        // Every player the swap reaches shares its effect, babies included.
        if (use.Id == CollectibleUpsideDown)
            player.GetEffects().AddCollectibleEffect(kStatSwapShared, false);
        if (animated)
            PlayUseAnimation(player, use);
        return true;
    }
    switch (use.Id)
    {
    case 66:
        PlayUseAnimation(player, use);
        SlideMusicPitch(kSlowedMusicPitch);
        return true;
    case 406:
        UseRandomMultipliers(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 441:
        player.PickupBlockTimer = kPickupBlockFrames;
        if (const ItemConfig* items = player.Items())
            player.Costumes.Add(items->GetNullItem(ActiveNullPickupBlock), false);
        return true;
    case 486:
        // The player is named as the source, and unlike UseSelfHurt this does not clear the damage
        // cooldown first.
        player.TakeDamage(kSelfHurtDamage, kSelfSourceFlags, EntityRef::FromEntity(&player), kHitCountdown);
        PlayUseAnimation(player, use);
        return true;
    case ActiveRefCountedCharge:
        // The stored charge lengthens the effect frame for frame: a battery charge of 60 gives 160
        // frames.
        player.ItemTimerC = player.Actives.BatteryCharge + kShotCatchFrames;
        PlayUseAnimation(player, use);
        return true;
    case ActiveLateTypeChanger:
        if (IsMainPlayer(player))
            ChangePlayerTypeAtRandom(player, use);
        else
            PlayUseAnimation(player, use);
        return true;
    default:
        return false;
    }
}
