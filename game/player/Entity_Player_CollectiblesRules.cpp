/*
 * Carries out what particular collectibles do at the moment they are added. AddCollectible first
 * runs the pickup rules, which babies skip, then the rules for every player, where single steps
 * leave babies out. Both are handed the collectible's own generator, so the number and order of
 * draws decide what a seed yields. The rules mostly change counts, steps and cache flags and leave
 * the evaluation to AddCollectible. The merge rule goes further and calls RemoveCollectible and
 * AddCollectible from inside the first call.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/ItemPoolIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "audio/Music.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kSpawnRadius = 40.0f;

// A pickup rule that only spawns: count pickups of a variant and subtype.
struct SpawnRule
{
    int32_t Collectible;
    int32_t Variant;
    int32_t SubType;
    int32_t Count;
};

// An id may have several rows, and each matching row runs in order: 451 and 537 give a card and
// then a pill.
constexpr SpawnRule kSpawnRules[] = {
    {75, PickupPill, 0, 1},       {141, PickupCoin, 0, 7},
    {195, PickupPill, 0, 4},      {196, PickupHeart, HeartSoul, 2}, {251, PickupCard, 0, 1},
    {252, PickupPill, 0, 1},      {343, PickupKey, 0, 2},       {344, PickupBomb, 0, 3},
    {354, PickupTrinket, 0, 1},   {458, PickupTrinket, 0, 1},   {424, PickupGrabBag, 0, 1},
    {451, PickupCard, 0, 1},      {451, PickupPill, 0, 1},      {537, PickupCard, 0, 1},
    {537, PickupPill, 0, 1},      {455, PickupCoin, CoinLucky, 1}, {538, PickupTrinket, 0, 3},
    {541, PickupHeart, HeartFull, 3},
};

// The variants of the one-of-each and random-pickup rules.
constexpr int32_t kEachVariant[] = {PickupTrinket, PickupPill, PickupCoin, PickupHeart, PickupCard, PickupKey, PickupBomb};
constexpr int32_t kRandomVariant[] = {PickupTrinket, PickupPill, PickupCoin, PickupHeart,
                                      PickupCard,    PickupKey,  PickupBomb, PickupBlackBag};
constexpr int32_t kHeartMixSubTypes[] = {HeartFull, HeartSoul, HeartBlended};
// Sprite growth of the size items.
struct ScaleRule
{
    int32_t Collectible;
    float Factor;
};
// Factors multiply with the scale already reached: 12 and then 302 give 1.25 * 1.2 = 1.5.
constexpr ScaleRule kScaleRules[] = {{12, 1.25f}, {302, 1.2f}, {438, 0.8f}};

constexpr int32_t kSmallForm = 13;
constexpr uint32_t kTearsCacheFlag = 0x2;
constexpr int32_t kChargeFrameBase = 450;
constexpr int32_t kChargeFrameStep = 30;
constexpr uint32_t kChargeFrameSpread = 15;
constexpr int32_t kDarkHeartsGift = 12;
constexpr int32_t kBoneHeartsGift = 6;
constexpr int32_t kBookUpgradeAmount = 5;
constexpr uint32_t kDarknessCurse = 1;
constexpr int32_t kFirstPillColour = 1;
constexpr int32_t kLastPillColour = 13;

} // namespace

// Takes one draw from the generator as the pickup's seed, on top of any draw the caller made to
// choose what to spawn.
void Entity_Player::SpawnPickupNear(int32_t variant, int32_t subtype, RNG& rng)
{
    RoomServices& room = ActiveRoom();
    const Vector2 at = room.FreePickupSpawnPosition(Position, kSpawnRadius, true);
    room.Spawn(EntPickup, variant, at, Vector2(), this, subtype, rng.Next());
}

// Runs the spawn and scale tables first and then the switch, so an id found in more than one of
// them gets each effect. An id found nowhere does nothing.
void Entity_Player::RunPickupRules(int32_t id, RNG& rng)
{
    for (const SpawnRule& rule : kSpawnRules)
        if (rule.Collectible == id)
            for (int32_t i = 0; i < rule.Count; ++i)
                SpawnPickupNear(rule.Variant, rule.SubType, rng);
    for (const ScaleRule& rule : kScaleRules)
        if (rule.Collectible == id)
            MultiplySpriteScale(rule.Factor);
    switch (id)
    {
    case CollectibleGrowA:
    case CollectibleGrowB:
        // The counter is compared with exactly 3, so the form is announced once and not again by
        // later items.
        if (++Inventory.PlayerFormCounters[kSmallForm] == 3)
            AnnouncePlayerForm(kSmallForm);
        break;
    case CollectibleSeeRooms:
    case CollectibleLightRooms:
        Floor().UpdateLevelVisibility();
        break;
    case CollectibleFloorPlan: FloorChanges().ApplyCompassEffect(true); break;
    case CollectibleCompassMap: FloorChanges().ApplyMapEffect(); break;
    case CollectibleEveryMap:
        FloorChanges().ApplyMapEffect();
        FloorChanges().ApplyCompassEffect(true);
        FloorChanges().ApplyBlueMapEffect();
        break;
    case CollectibleBlueMap: FloorChanges().ApplyBlueMapEffect(); break;
    case CollectibleCurseImmunity: FloorActions().RemoveLevelCurses(); break;
    case CollectibleSpotLight: FloorActions().RemoveCurse(kDarknessCurse); break;
    case CollectibleBookUpgrade: Pools().AddPoolUpgrade(kBookUpgradeAmount, PoolAll); break;
    case CollectibleKnowsPills:
        for (int32_t colour = kFirstPillColour; colour <= kLastPillColour; ++colour)
            Pools().IdentifyPill(colour);
        break;
    // The card is drawn before SpawnPickupNear runs, so it uses the first draw and the pickup's
    // seed the second.
    case CollectiblePlayingCard: SpawnPickupNear(PickupCard, Pools().DrawCard(rng.Next(), true, false, false), rng); break;
    case CollectibleSlowTimeA:
        if (Music* music = Run::RunningMusic())
            music->PitchSlide(GetMusicPitch());
        break;
    case CollectiblePillsToCards:
    case CollectibleCardsToPills: SwapPocketKinds(id == CollectiblePillsToCards, rng); break;
    case CollectibleNineLives: GiveNineLives(); break;
    case CollectibleFillsCharge:
        if (const ItemConfig::Item* active = Items()->GetCollectible(Actives.ActiveItems[0]))
            Actives.SetActiveCharge(*this, active->MaxCharges);
        break;
    case CollectibleShieldEffectA: m_effects.AddCollectibleEffect(id, true); break;
    case CollectiblePoopSound: Run::PlaySound(SoundPoopNoise, 1.0f, 2, false, 1.0f); break;
    case CollectibleEternalGift: Health.AddEternalHearts(1); break;
    case CollectibleDarkHearts:
        Health.ClearRedHearts();
        Health.AddBlackHearts(kDarkHeartsGift);
        break;
    case CollectibleHolyShield:
        m_effects.AddCollectibleEffect(id, true);
        Costumes.PlayAnimation(id, true, "Shimmer", -1, false);
        break;
    case CollectibleOneOfEach:
        for (int32_t variant : kEachVariant)
            SpawnPickupNear(variant, 0, rng);
        break;
    case CollectibleHeartMix:
        for (int32_t i = 0; i < 3; ++i)
            SpawnPickupNear(PickupHeart, kHeartMixSubTypes[rng.RandomInt(3)], rng);
        break;
    case CollectibleRandomThree:
        for (int32_t i = 0; i < 3; ++i)
            SpawnPickupNear(kRandomVariant[rng.RandomInt(8)], 0, rng);
        break;
    case CollectibleRandomPickups:
        // The count is drawn once, before the loop: a RandomInt(6) of 0 to 5 gives 1 to 6 pickups.
        // Each then draws its variant and its seed.
        for (int32_t i = 0, n = 1 + static_cast<int32_t>(rng.RandomInt(6)); i < n; ++i)
            SpawnPickupNear(kRandomVariant[rng.RandomInt(8)], 0, rng);
        break;
    case CollectibleCountedC: Records().IncreaseEventCounter(EventCounterCollectibleC, 1); break;
    case CollectibleConceptionA:
        // Each conception item clears its own word, 2 here and 1 for the other, before the state
        // is updated. The bits GetCollectibleNum reads are in word 3.
        Stats.ItemStateWords[2] = 0;
        UpdateConceptionState(true);
        break;
    case CollectibleConceptionB:
        Stats.ItemStateWords[1] = 0;
        UpdateConceptionState(false);
        break;
    case CollectiblePillOrCard: SpawnPickupNear(rng.RandomInt(2) == 0 ? PickupPill : PickupCard, 0, rng); break;
    case CollectibleBoneHeartA: Health.AddBoneHearts(1); break;
    case CollectibleBoneHeartB:
        Health.AddBoneHearts(1);
        if (Run::IsAchievementUnlocked(AchievementFlickerTrinket))
            SpawnPickupNear(PickupTrinket, TrinketFlicker, rng);
        break;
    case CollectibleBoneBody: GiveBoneBody(); break;
    case CollectibleMergeB: MergeCollectibles(); break;
    default: break;
    }
}

// Replaces pocket items of one kind with newly drawn ones of the other. Empty slots and items
// already of the target kind are skipped and use no draw. Going from pills to cards, the slots
// pill, empty, card end as a new card, empty and the same card.
void Entity_Player::SwapPocketKinds(bool pillsToCards, RNG& rng)
{
    for (PocketItem& item : Pocket.PocketItems)
    {
        if (item.Id == 0 || item.IsCard == pillsToCards)
            continue;
        item.Id = pillsToCards ? Pools().DrawCard(rng.Next(), true, false, false) : ItemPool::GetPill(rng.Next());
        item.IsCard = pillsToCards;
    }
}

void Entity_Player::GiveNineLives()
{
    // AddCollectible has already counted one copy, so a first pickup goes from 1 to 9.
    constexpr int32_t kExtraCopies = 8;
    Inventory.CollectibleNum[CollectibleNineLives] += kExtraCopies;
    switch (PlayerType)
    {
    case PlayerTypeSoulOnly:
    case PlayerTypeSoulHalf:
        Health.SoulHearts = 2;
        Health.NormaliseBlackHearts();
        Health.AddHearts(2);
        break;
    case PlayerTypeGhost: Health.AddHearts(2); break;
    case PlayerTypeBoneHalf:
        Health.BoneHearts = 0;
        Health.AddBoneHearts(1);
        Health.AddHearts(2);
        break;
    default:
        Health.MaxHearts = 0;
        Health.AddMaxHearts(2, false);
        Health.AddHearts(2);
        break;
    }
}

// The ghost and coin types get a tear step and the flag that has it evaluated; the others lose
// their red hearts. Both groups get the same bone hearts.
void Entity_Player::GiveBoneBody()
{
    if (PlayerType == PlayerTypeGhost || PlayerType == PlayerTypeCoinHealth)
    {
        ++Stats.BonusTearSteps;
        Stats.CacheFlags |= kTearsCacheFlag;
    }
    else
    {
        Health.ClearRedHearts();
    }
    Health.AddBoneHearts(kBoneHeartsGift);
}

// Turns the two halves into the merged item, and does nothing while the first half is not held.
// The second is already counted when this runs, because AddCollectible raises the count before the
// rules.
void Entity_Player::MergeCollectibles()
{
    if (!Inventory.HasCollectible(CollectibleMergeA))
        return;
    // Read before the removal, which empties the slot. From the first slot, a charge of 4 with 2
    // in the battery carries 6 over; the second slot gives its plain charge.
    int32_t charge = 0;
    if (Actives.ActiveItems[0] == CollectibleMergeA)
        charge = Actives.ActiveCharge + Actives.BatteryCharge;
    else if (Actives.SecondaryActiveItem.Item == CollectibleMergeA)
        charge = Actives.SecondaryActiveItem.Charge;
    RemoveCollectible(CollectibleMergeA);
    RemoveCollectible(CollectibleMergeB);
    AddCollectible(CollectibleMerged, 0, false);
    if (Actives.ActiveItems[0] == CollectibleMerged)
        Actives.SetActiveCharge(*this, charge);
}

void Entity_Player::RunEveryPlayerRules(int32_t id, RNG& rng)
{
    const bool baby = Variant == PlayerCoopBaby;
    switch (id)
    {
    // Counts a second time on top of AddCollectible, so one pickup adds 2.
    case CollectiblePrettyFly: ++Inventory.CollectibleNum[id]; break;
    case CollectibleShrink:
        if (!baby)
            MultiplySpriteScale(0.8f);
        break;
    case CollectibleSmallerBody:
    case CollectibleLargerBody:
        // The factors multiply, so a smaller and a larger body together give 0.9 * 1.1 = 0.99, not
        // 1.
        if (!baby)
            SizeScaleB = SizeScaleB * (id == CollectibleSmallerBody ? 0.9f : 1.1f);
        break;
    case CollectibleShuffleStats: ShuffleStats(rng); break;
    case CollectibleGlitchStats:
        // Babies skip the floor use and the flicker, but their stat steps still roll below, each
        // by -1, 0 or +1.
        if (!baby)
        {
            Actives.UseActiveItem(*this, CollectibleFloorGlitchUse, false, true, false, true);
            Look.PlayExtraAnimation("Glitch");
        }
        for (int32_t& step : Stats.StatSteps)
            step += static_cast<int32_t>(rng.RandomInt(3)) - 1;
        break;
    case CollectiblePillShrink:
        MultiplySpriteScale(0.9f);
        if (!baby)
            Pocket.AddPill(*this, ItemPool::GetPill(rng.Next()));
        break;
    case CollectibleZodiac:
        // The zodiac item acts as the collectible in ZodiacEffect, which GetCollectibleNum also
        // counts, so that one's flags are needed.
        if (const ItemConfig::Item* zodiac = Items()->GetCollectible(ZodiacEffect))
            Stats.CacheFlags |= zodiac->CacheFlags;
        break;
    case CollectiblePurity:
        Stats.ItemStateWords[0] = static_cast<int32_t>(rng.RandomInt(4));
        m_effects.AddCollectibleEffect(id, true);
        Costumes.AddNull(NullItemPurityGlow);
        UpdatePurityState();
        break;
    case CollectibleGlowCrown:
        m_effects.AddCollectibleEffect(id, true);
        Look.GlowCrownSprite.Play("FloatGlow", true);
        break;
    case CollectibleDarkCrown:
        Look.DarkCrownSprite.Play("FloatNoGlow", true);
        [[fallthrough]];
    case CollectibleChargedShot:
        // Adds 450 frames plus 0 to 14 steps of 30, so the next charge frame lies 450 to 870
        // frames ahead. The number comes from Random(), not from the collectible's generator.
        Weapons.NextChargeFrame = CurrentStepFacts().FrameCount + kChargeFrameStep * static_cast<int32_t>(Random() % kChargeFrameSpread) +
                          kChargeFrameBase;
        break;
    default: break;
    }
}

// Shuffles seven entries and uses the first six: ranks 0 to 3 go up by one, ranks 4 and 5 go down
// and the last is left alone. With the order 3, 0, 5, 1, 6, 2, 4, stats 3, 5 and 1 rise, a
// container is gained, 6 and 2 fall, and 4 keeps its value.
void Entity_Player::ShuffleStats(RNG& rng)
{
    // Index 0 is the heart containers, 1..6 the stat steps.
    int order[7] = {0, 1, 2, 3, 4, 5, 6};
    ShuffleInts(std::begin(order), std::end(order), rng);
    const bool first = Run::FirstPlayerIfAny() == this;
    for (int32_t rank = 0; rank < 6; ++rank)
    {
        const int32_t change = rank < 4 ? 1 : -1;
        if (order[rank] != 0)
        {
            Stats.StatSteps[order[rank] - 1] += change;
            continue;
        }
        // MaxHearts 2 with no soul or bone hearts sums to 2, so nothing is taken; with MaxHearts 4
        // the loss goes ahead. A gain needs no such test, and players other than the first skip
        // both.
        const bool canLose = Health.SoulHearts + 2 * Health.BoneHearts + Health.MaxHearts > 2;
        if (first && (change > 0 || canLose))
            Health.AddMaxHearts(2 * change, false);
    }
}
