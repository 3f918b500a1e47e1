/*
 * Runs the active items that pay something out: coins for a hit, a box that depends on the stage,
 * a gamble for a pedestal, the held card or pill, a new pocket item and a free pickup. UseGiftItem
 * picks the effect by item id and reports whether the id belongs here; the effects run for the
 * main player only. Many results are drawn from the item's own generator, taken with
 * GetCollectibleRNG, so the order of draws decides what appears. UseHeldCard can also change the
 * ActiveUse through its LateAnimation field.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/ActiveLateIds.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/PocketCardIds.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "items/ItemPool.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kWaveDifficulty = 2;
constexpr uint32_t kSelfHurtFlags = 0x42020;
// Differs from kSelfHurtFlags by the single extra bit 0x800, used under ChallengeFear; a change to
// the shared bits belongs in both constants.
constexpr uint32_t kSelfHurtChallengeFlags = 0x42820;
constexpr int32_t kSelfHurtCountdown = 30;
constexpr int32_t kGambleParticles = 15;
constexpr float kGambleParticleSpeed = 0.2f;

// What the box gives on one floor: up to two rows, each a pickup or (pool >= 0) a pedestal
// from that pool, or (item > 0) a pedestal of that item.
struct BoxRow
{
    int32_t Count = 0;
    int32_t Variant = 0;
    int32_t SubType = 0;
    int32_t Pool = -1;
};
// A row left out keeps Count 0 and spawns nothing, so gifts of one row need no special case. Known
// set to false marks a stage without an entry, which differs from a known stage with no rows.
struct BoxGift
{
    BoxRow Rows[2];
    bool Known = true;
    bool Achievement = false;
};

constexpr BoxRow Pickups(int32_t count, int32_t variant, int32_t subtype)
{
    return BoxRow{count, variant, subtype, -1};
}
constexpr BoxRow Pedestals(int32_t count, int32_t pool)
{
    return BoxRow{count, PickupCollectible, 0, pool};
}
constexpr BoxRow Item(int32_t id)
{
    return BoxRow{1, PickupCollectible, id, -1};
}

BoxGift OrdinaryBoxGift(int32_t stage)
{
    switch (stage)
    {
    case 1: return {{Pickups(2, PickupKey, 1), Pickups(2, PickupBomb, 1)}};
    case 2: return {{Pedestals(1, 2), Pickups(2, PickupHeart, 3)}};
    case 3: return {{Pickups(20, PickupCoin, 1)}};
    case 4: return {{Pedestals(2, 2)}};
    case 5: return {{Pedestals(1, 3), Pickups(1, PickupHeart, 6)}};
    case 6:
    case 7: return {{Pickups(1, PickupCoin, 1)}};
    default: return {{}, false};
    }
}

// Stage 9 has no entry and falls to the default. Stages 10 and 11 also depend on stageType: stage
// 11 with type 0 gives no pickups, only the achievement mark.
BoxGift WaveBoxGift(int32_t stage, int32_t stageType)
{
    switch (stage)
    {
    case 1: return {{Pickups(2, PickupHeart, 3)}};
    case 2: return {{Pickups(2, PickupKey, 1), Pickups(2, PickupBomb, 1)}};
    case 3: return {{Pedestals(1, 2)}};
    case 4: return {{Pedestals(1, 2), Pickups(2, PickupHeart, 3)}};
    case 5: return {{Pickups(4, PickupHeart, 3)}};
    case 6: return {{Pickups(20, PickupCoin, 1)}};
    case 7: return {{Pedestals(2, 2)}};
    case 8: return {{Item(CollectibleUpgradeBook)}};
    case 10:
        return stageType != 0 ? BoxGift{{Pedestals(1, 4), Pickups(1, PickupHeart, 4)}}
                              : BoxGift{{Pedestals(1, 3), Pickups(1, PickupHeart, 6)}};
    case 11: return stageType != 0 ? BoxGift{{Pickups(1, PickupCoin, 1)}} : BoxGift{{}, true, true};
    default: return {{}, false};
    }
}

void GiveRow(Entity_Player& player, const BoxRow& row, RNG& rng)
{
    for (int32_t i = 0; i < row.Count; ++i)
    {
        // The spawn seed is drawn before the pool seed, so a pool row takes two numbers per gift
        // and a fixed row one. Swapping the draws would change what a given generator state
        // yields.
        const uint32_t seed = rng.Next();
        const int32_t subtype = row.Pool >= 0 ? Pools().TakeCollectibleFromPool(row.Pool, rng.Next()) : row.SubType;
        ActiveRoom().Spawn(EntPickup, row.Variant, FreeSpot(player), Vector2(), &player, subtype, seed);
    }
}

// The box: gifts by the floor's stage, the item going with its use.
void OpenBox(Entity_Player& player, const ActiveUse& use)
{
    player.RemoveCollectible(use.Id);
    const StepFacts facts = CurrentStepFacts();
    const BoxGift gift = facts.Difficulty >= kWaveDifficulty ? WaveBoxGift(facts.Stage, facts.StageType)
                                                             : OrdinaryBoxGift(facts.Stage);
    // A stage without an entry is only logged: its rows are empty, so nothing spawns, though the
    // box is already removed and the animation step still follows.
    if (!gift.Known)
        Log(LOG_INFO, "[warn] Hollow Candle, can't generate a specific collectible for the current stage %d\n",
            facts.Stage);
    if (gift.Achievement)
        Run::UnlockAchievement(AchievementLastStage);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    for (const BoxRow& row : gift.Rows)
        GiveRow(player, row, rng);
    PlayPickupAnimation(player, use);
}

// How many coins a self-inflicted hit pays.
int32_t PaidCoins(const Entity_Player& player)
{
    const bool bonus = player.Inventory.HasCollectible(CollectibleExtraCoinDonation);
    // Player types other than PlayerTypeCoinHealth get 1 or 2 coins, or 2 or 3 with the bonus.
    if (player.PlayerType != PlayerTypeCoinHealth)
        return static_cast<int32_t>(Random() & 1) + 1 + (bonus ? 1 : 0);
    int32_t coins = bonus && Random() % 2 == 0 ? 1 : 0;
    float f = RandomFloat();
    // Doubling the roll makes both limits harder to meet: a raw 0.3 would pass 0.5, but as 0.6 it
    // fails. The else below keeps a coin just raised from 0 to 1 from being raised again, so 2
    // needs the bonus coin first.
    if (player.Inventory.HasCollectible(CollectibleHitCoins))
        f *= 2.0f;
    if (coins == 0 && f <= 0.5f)
        coins = 1;
    else if (coins == 1 && f <= 0.25f)
        coins = 2;
    return coins;
}

void HurtForCoins(Entity_Player& player, const ActiveUse& use)
{
    player.ResetDamageCooldown();
    const uint32_t flags = CurrentStepFacts().Challenge == ChallengeFear ? kSelfHurtChallengeFlags : kSelfHurtFlags;
    player.TakeDamage(1.0f, flags, EntityRef(), kSelfHurtCountdown);
    const int32_t coins = PaidCoins(player);
    for (int32_t i = 0; i < coins; ++i)
        ActiveRoom().Spawn(EntPickup, PickupCoin, FreeSpot(player), Vector2(), &player, 0, Random());
    PlayUseAnimation(player, use);
}

// The gamble: a pedestal of one of two fixed items, or of the pool, with its sound.
void Gamble(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    // Luck widens the range, so the two fixed items, draws 0 and 1, get rarer as it rises: luck 0
    // gives 12 outcomes, luck 8.7 gives 20. At luck -10 or lower the floor of 2 leaves just the
    // fixed items.
    const int32_t outcomes = std::max(2, static_cast<int32_t>(std::trunc(player.LuckStat())) + 12);
    const uint32_t r = rng.RandomInt(static_cast<uint32_t>(outcomes));
    // Found once, before the spawn, so the pedestal and its particles share one place.
    const Vector2 spot = FreeSpot(player);
    constexpr int32_t kItems[] = {36, 132, 0};
    constexpr int32_t kSounds[] = {37, 267, 268};
    // Draws from 2 up fold into index 2, so kItems and kSounds must keep the same order, with the
    // catch-all entry last.
    const size_t outcome = std::min<size_t>(r, 2);
    PlayActiveSound(kSounds[outcome]);
    ActiveRoom().Spawn(EntPickup, PickupCollectible, spot, Vector2(), &player, kItems[outcome], rng.Next());
    // The dark sparkle marks the losing draw; both others sparkle dull grey.
    const ColorMod sparkle = outcome == 1 ? ColorMod::FromBytes(0, 0, 0, 255, 0, 0, 0)
                                          : ColorMod::FromBytes(70, 70, 70, 255, 15, 15, 15);
    ActiveRoom().SpawnColoredParticles(spot, kGambleParticles, 1, kGambleParticleSpeed, sparkle, RandomFloat());
    player.RemoveCollectible(use.Id);
    PlayUseAnimation(player, use);
}

// The held card is used; the swapping card moves the pocket up and ends the use quietly.
void UseHeldCard(Entity_Player& player, ActiveUse& use)
{
    // Read before UseCard, since the tests after it need the card that was used, whatever the slot
    // holds by then.
    const int32_t card = player.Pocket.GetCard(0);
    if (card == 0 || (card == CardNumberWish && player.GetActiveItem() == CollectibleAbsorber))
    {
        PlayPickupAnimation(player, use);
        return;
    }
    player.Pocket.UseCard(player, card);
    if (card == CardNumberWish)
    {
        player.Pocket.ShiftSlots();
        use.LateAnimation = false;
        return;
    }
    if (card == CardReverse)
        Run::UnlockAchievement(AchievementReverseCard);
    PlayPickupAnimation(player, use);
}

// The held pill is taken, the player's familiars hearing of the use first.
void UseHeldPill(Entity_Player& player, const ActiveUse& use)
{
    const int32_t colour = player.Pocket.GetPill(0);
    if (colour != 0)
    {
        Entity_Familiar::RunForRoom(&player, &Entity_Familiar::OnActiveItemUsed);
        player.Pocket.UsePill(player, Pools().PillEffectOfColour(colour), colour, 0);
    }
    PlayPickupAnimation(player, use);
}

// A card or a pill goes into the pocket, drawn with the item's generator; the swapping item
// held turns the one into the other.
void GivePocketItem(Entity_Player& player, const ActiveUse& use, bool pillFirst)
{
    const int32_t swapper = pillFirst ? ActiveRefCardForPill : ActiveRefPillForCard;
    // Unequal means a pill: id 102 comes with pillFirst true and gives a pill unless
    // ActiveRefCardForPill is held; id 85 comes with false and gives a card unless
    // ActiveRefPillForCard is held.
    const bool pill = player.Inventory.HasCollectible(swapper) != pillFirst;
    RNG& rng = player.GetCollectibleRNG(use.Id);
    if (pill)
    {
        const int32_t colour = ItemPool::GetPill(rng.Next());
        player.Pocket.AddPill(player, colour);
        if (use.Animate)
            player.Look.AnimatePill(colour, "Pickup");
        return;
    }
    const int32_t card = Pools().DrawCard(rng.Next(), true, false, false);
    player.Pocket.AddCard(player, card);
    player.Look.AnimateCard(card, "Pickup");
}

} // namespace

// True means the id was recognised, not that something happened: for a player other than the main
// one, these ids do nothing beyond the box's animation.
bool UseGiftItem(Entity_Player& player, ActiveUse& use)
{
    const bool main = IsMainPlayer(player);
    switch (use.Id)
    {
    case 135:
        if (main)
            HurtForCoins(player, use);
        return true;
    case 297:
        if (main)
            OpenBox(player, use);
        else
            player.Look.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
        return true;
    case 515:
        if (main)
            Gamble(player, use);
        return true;
    case 286:
        if (main)
            UseHeldCard(player, use);
        return true;
    case 348:
        if (main)
            UseHeldPill(player, use);
        return true;
    case 85:
    case 102:
        if (main)
            GivePocketItem(player, use, use.Id == 102);
        return true;
    case ActiveLatePriceCutter:
        if (main)
        {
            ActiveRoom().MakeRandomPickupFree(player.GetCollectibleRNG(use.Id));
            PlayUseAnimation(player, use);
        }
        return true;
    default: return false;
    }
}
