/*
 * Turns a request for a pickup into a concrete one and gives it its sprite, price and first
 * animation. Init drives the work: a random variant is rolled from a table, pills and cards are
 * exchanged, a subtype is drawn, and the first player's holdings upgrade the result. The variant
 * and subtype pass through these steps by reference, so a later step can overturn an earlier
 * choice. The steps share one generator seeded from the pickup's seed, so adding, dropping or
 * reordering a roll changes what a given seed yields.
 */
#include "pickups/Entity_Pickup.h"

#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "pickups/Entity_Pickup_Rules.h"

using namespace PickupRules;

namespace {

constexpr uint32_t kInitShiftIdx = 35;
constexpr uint64_t kPickupEntityFlag = 0x4000000;
constexpr uint32_t kCurseBlindItems = 0x40;
// Used when the item configuration or the card's record is missing.
constexpr int32_t kDefaultCardLook = 2;

// The heart a super secret room's layout variant offers; 0 keeps the drawn one.
int32_t SuperSecretHeart(int32_t layoutVariant)
{
    // Layout 0 offers a full heart in every difficulty; the other layouts are read differently in
    // the wave modes, so the difficulty is checked next.
    if (layoutVariant == 0)
        return HeartFull;
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    if (!IsWaveDifficulty(difficulty))
        return layoutVariant == SuperSecretLayoutEternal ? HeartEternal
               : layoutVariant == SuperSecretLayoutBlack ? HeartBlack
                                                         : 0;
    switch (layoutVariant)
    {
    case SuperSecretLayoutWaveEternal: return HeartEternal;
    case SuperSecretLayoutWaveHalf: return HeartHalf;
    case SuperSecretLayoutWaveSoul: return HeartSoul;
    case SuperSecretLayoutWaveBlack: return HeartBlack;
    default: return 0;
    }
}

// One row of a random-variant table: the roll below which it wins, the variant, and the
// trinket that must be held for the row to count (0 for none).
struct VariantRow
{
    // The limits are cumulative, not weights: a row's share is its limit minus the limit of the
    // row before it.
    float Below;
    int32_t Variant;
    int32_t Trinket;
};

// Keys normally take the rolls from 0.3 to 0.35. Without the coin trinket its row is skipped and a
// roll of 0.25 falls through to the key row, so keys then get 15 percent instead of 5. The closing
// limit of 2.0 catches whatever roll is left.
constexpr VariantRow kClassOne[] = {
    {0.2f, PickupCoin, 0},   {0.3f, PickupCoin, TrinketMoreCoins}, {0.35f, PickupKey, 0}, {0.5f, PickupBomb, 0},
    {0.55f, PickupBattery, 0}, {0.65f, PickupPill, 0}, {0.7f, PickupCard, 0}, {0.72f, PickupTrinket, 0},
    {2.0f, PickupHeart, 0}};
// Two rows here depend on trinkets. Without the battery one, rolls from 0.75 to 0.77 pass to
// pills, which then get 4 percent instead of 2.
constexpr VariantRow kClassTwo[] = {
    {0.15f, PickupCoin, 0},  {0.2f, PickupCoin, TrinketMoreCoins}, {0.35f, PickupKey, 0},
    {0.5f, PickupBomb, 0},   {0.55f, PickupChest, 0},           {0.6f, PickupLockedChest, 0},
    {0.65f, PickupBombChest, 0}, {0.75f, PickupBattery, 0},     {0.77f, PickupBattery, TrinketMoreBatteries},
    {0.79f, PickupPill, 0},  {0.83f, PickupCard, 0},            {0.84f, PickupTrinket, 0},
    {2.0f, PickupHeart, 0}};
constexpr VariantRow kClassThree[] = {
    {0.2f, PickupKey, 0},  {0.5f, PickupBomb, 0},     {0.55f, PickupBattery, 0}, {0.65f, PickupPill, 0},
    {0.7f, PickupCard, 0}, {0.72f, PickupTrinket, 0}, {2.0f, PickupHeart, 0}};
constexpr VariantRow kClassFour[] = {
    {0.2f, PickupCoin, 0}, {0.3f, PickupCoin, TrinketMoreCoins}, {0.35f, PickupKey, 0}, {0.55f, PickupBomb, 0},
    {0.6f, PickupBattery, 0}, {0.7f, PickupPill, 0}, {0.75f, PickupCard, 0}, {2.0f, PickupHeart, 0}};
// The only table that can yield a collectible, for rolls from 0.99 up, which is 1 percent.
constexpr VariantRow kGeneral[] = {
    {0.15f, PickupHeart, 0},   {0.3f, PickupCoin, 0},     {0.35f, PickupCoin, TrinketMoreCoins},
    {0.5f, PickupKey, 0},      {0.65f, PickupBomb, 0},    {0.7f, PickupChest, 0},
    {0.75f, PickupLockedChest, 0}, {0.8f, PickupBombChest, 0}, {0.9f, PickupBattery, 0},
    {0.92f, PickupBattery, TrinketMoreBatteries}, {0.94f, PickupPill, 0}, {0.98f, PickupCard, 0},
    {0.99f, PickupTrinket, 0}, {2.0f, PickupCollectible, 0}};

template <size_t N>
int32_t PickRow(const VariantRow (&rows)[N], float roll)
{
    // The first matching row wins, so the rows of a table must stay in ascending order of their
    // limits.
    for (const VariantRow& row : rows)
        if (roll < row.Below && (row.Trinket == 0 || FirstHasTrinket(row.Trinket)))
            return row.Variant;
    return rows[N - 1].Variant;
}

// Each call uses up one random number. Where it stands before an achievement test in a condition,
// the number is drawn whether or not the achievement is unlocked, so later rolls are not shifted
// by it.
bool OneIn(RNG& rng, uint32_t n)
{
    return rng.RandomInt(n) == 0;
}

// A divisor halved while the first player's active item is the battery pack.
uint32_t BatteryHalved(uint32_t n)
{
    // Only the first active slot counts; a chance of 1 in 30 becomes 1 in 15. With no player the
    // divisor stays as it is.
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->GetActiveItem(0) == CollectibleBatteryPack ? n / 2 : n;
}

const ItemConfig::Item* CollectibleRecord(int32_t id)
{
    const ItemConfig* items = Run::ItemConfiguration();
    return items != nullptr ? items->GetCollectible(id) : nullptr;
}

// An unknown item, or a missing configuration, counts as having no charges.
int32_t MaxChargesOf(int32_t id)
{
    const ItemConfig::Item* item = CollectibleRecord(id);
    return item != nullptr ? item->MaxCharges : 0;
}

int32_t CardLook(int32_t card)
{
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Card* record = items != nullptr ? items->GetCard(card) : nullptr;
    return record != nullptr ? record->CardType : kDefaultCardLook;
}

} // namespace

// For a random pickup the requested subtype names the table to roll on; a value that is none of
// the four classes uses the general table.
int32_t Entity_Pickup::ChooseRandomVariant(int32_t subtypeClass, float roll) const
{
    switch (subtypeClass)
    {
    case RandomClassPlain: return PickRow(kClassOne, roll);
    case RandomClassWithChests: return PickRow(kClassTwo, roll);
    case RandomClassNoCoins: return PickRow(kClassThree, roll);
    case RandomClassNoTrinkets: return PickRow(kClassFour, roll);
    default: return PickRow(kGeneral, roll);
    }
}

void Entity_Pickup::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Price = 0;
    // -1 rather than slot 0, so that a pickup outside a shop never matches the slot on sale.
    ShopItemId = -1;
    // -1 means that no countdown runs; TakeCollectible refuses a pickup whose Timeout is 0 or
    // more.
    Timeout = -1;
    Wait = 0;
    CloseCountdown = 0;
    Touched = false;
    TouchCooldown = 0;
    PushFromDoorState = 0;
    CamouflageColor = ColorMod(0, 0, 0, 0, 0, 0, 0);
    CamouflageColor.SetColorize(0, 0, 0, 0);
    EndSequenceState = 0;
    AutoUpdatePrice = true;
    ChestCounter = 0;
    FamiliarRerolled = false;
    // Cleared before the subtype is chosen, because ChooseSubType fills it in for collectibles.
    Charge = 0;
    RNG rng;
    rng.SetSeed(seed, kInitShiftIdx);

    if (variant == PickupRandom)
    {
        const float roll = rng.RandomFloat();
        variant = ChooseRandomVariant(subtype, roll);
        // A class number has done its job once the variant is rolled and must not be taken for a
        // real subtype; 0 lets the next steps draw one. Other values are passed on as they are.
        if (subtype >= RandomClassFirst && subtype <= RandomClassLast)
            subtype = 0;
    }
    // The exchange comes before the subtype draw because it can leave a pill with subtype 0, which
    // the draw then fills. The upgrades come last because they look for settled subtypes such as
    // KeyOne.
    ExchangePillsAndCards(rng, variant, subtype);
    ChooseSubType(rng, variant, subtype);
    ApplyPlayerUpgrades(variant, subtype);
    LuaCallbacks::PostPickupSelection(this, variant, subtype);

    const bool card = variant == PickupCard;
    // A card is initialised with its look in place of its subtype, so that cards of one type share
    // an appearance.
    Entity::Init(type, variant, card ? CardLook(subtype) : subtype, seed);
    // Puts the real card id in place after the look was passed above. It must precede
    // LoadPickupSprite, which finds trinkets and collectibles by SubType.
    SubType = subtype;
    LoadPickupSprite();
    if (IsCollectibleVariant(variant) || variant == PickupShopItem || variant == PickupBigChest ||
        variant == PickupTrophy || variant == PickupBed)
        AddEntityFlags(kPickupEntityFlag);
    PlayFirstAnimation();
    TheresOptionsPickup = false;
    const StepFacts facts = CurrentStepFacts();
    // Under this seed coins, chests, shop items, big chests, trophies and beds keep a price of 0.
    if (facts.HasSeedEffect(SeedEverythingForSale) && variant != PickupCoin && !IsChest(variant) &&
        variant != PickupShopItem && variant != PickupBigChest && variant != PickupTrophy && variant != PickupBed)
        Price = CurrentShopPrice();
    SetPrice(Price);
    const bool inStartRoom = Floor().CurrentRoomIndex() == Floor().StartingRoomIndex();
    // In the second challenge a trophy survives only in the starting room of stage 1.
    if ((facts.Challenge == ChallengeAllChampions && variant == PickupHeart) ||
        (facts.Challenge == ChallengeBossRoomStart && variant == PickupTrophy && (facts.Stage != 1 || !inStartRoom)))
    {
        // Returning here means that PostPickupInit is not sent for a pickup that has just been
        // removed, although PostPickupSelection already was.
        Remove();
        return;
    }
    LuaCallbacks::PostPickupInit(this);
}

void Entity_Pickup::ExchangePillsAndCards(RNG& rng, int32_t& variant, int32_t& subtype) const
{
    // With both exchange items held, pills become cards and cards stay cards, since the second
    // branch is barred; otherwise the two would undo each other. The subtype of an exchanged pill
    // or card is dropped.
    if (variant == PickupPill && FirstHasCollectible(CollectiblePillsToCards))
    {
        variant = PickupCard;
        subtype = Pools().DrawCard(rng.Next(), true, true, false);
    }
    else if (variant == PickupCard && FirstHasCollectible(CollectibleCardsToPills) &&
             !FirstHasCollectible(CollectiblePillsToCards))
    {
        variant = PickupPill;
        // Left at 0 so that ChooseSubType draws the pill.
        subtype = 0;
    }
    else if (variant == PickupCard && subtype == 0)
        subtype = Pools().DrawCard(rng.Next(), true, true, false);
}

void Entity_Pickup::ChooseSubType(RNG& rng, int32_t& variant, int32_t& subtype)
{
    switch (variant)
    {
    case PickupHeart:
        if (subtype == 0)
            ChooseHeartSubType(rng, subtype);
        // Runs for a requested heart as well as a drawn one, so a super secret layout can replace
        // either.
        ApplyHeartRoomRules(subtype);
        break;
    case PickupCoin:
        ChooseCoinSubType(rng, subtype);
        break;
    case PickupKey:
        if (subtype == 0)
        {
            subtype = KeyOne;
            // The charged key is rolled only when the golden one fails, which makes it slightly
            // rarer than 1 in 50.
            if (OneIn(rng, 50))
                subtype = KeyGolden;
            else if (OneIn(rng, 50) && Run::IsAchievementUnlocked(AchievementChargedKeys))
                subtype = KeyCharged;
        }
        break;
    case PickupBomb:
        if (subtype == 0)
        {
            // Each later success overwrites the earlier ones, so the order sets the real odds. A
            // troll bomb comes out 1 time in 10, while a mega troll bomb needs its own roll and a
            // failed troll roll: 1/50 of 9/10, or 1.8 percent.
            subtype = BombOne;
            if (OneIn(rng, 7))
                subtype = BombDouble;
            if (OneIn(rng, 100) && Run::IsAchievementUnlocked(AchievementBombGolden))
                subtype = BombGolden;
            if (OneIn(rng, 50))
                subtype = BombMegaTroll;
            if (OneIn(rng, 10))
                subtype = BombTroll;
        }
        break;
    case PickupChest: case PickupBombChest: case PickupSpikedChest: case PickupCountingChest:
    case PickupHiddenChest: case PickupLockedChest:
        // May change the variant as well, even to a sack.
        ChooseChestVariant(rng, variant, subtype);
        break;
    case PickupPill:
        if (subtype == 0)
            subtype = ItemPool::GetPill(rng.Next());
        break;
    case PickupCollectible:
        ChooseCollectible(rng, subtype);
        break;
    case PickupFixedCollectible:
        subtype = CollectibleFixedPedestal;
        // The fixed pedestal ignores the requested subtype and starts with full charges.
        Charge = MaxChargesOf(subtype);
        break;
    case PickupShopItem:
        ChooseShopItem(rng, variant, subtype);
        break;
    case PickupTrinket:
        if (subtype == 0)
        {
            subtype = Pools().DrawTrinket();
            // A draw of 0 means no trinket was available, so a card takes its place.
            // ExchangePillsAndCards has already run by now, which is why its card-to-pill rule is
            // repeated here.
            if (subtype == 0)
            {
                variant = PickupCard;
                subtype = Pools().DrawCard(rng.Next(), true, true, false);
                if (FirstHasCollectible(CollectibleCardsToPills) && !FirstHasCollectible(CollectiblePillsToCards))
                {
                    variant = PickupPill;
                    subtype = ItemPool::GetPill(rng.Next());
                }
            }
        }
        break;
    case PickupEternalChest:
        subtype = ChestClosed;
        if (FirstHasTrinket(TrinketRedChests))
            variant = PickupEternalChest;
        break;
    // These keep the subtype they came with; a card has already been given one by
    // ExchangePillsAndCards.
    case PickupCard: case PickupSack: case PickupBattery: case PickupBigChest: case PickupTrophy: case PickupBed:
        break;
    default:
        Log(LOG_WARN, "[warn] Pickup variant %d not implemented yet!\n", variant);
        break;
    }
}

void Entity_Pickup::ChooseHeartSubType(RNG& rng, int32_t& subtype) const
{
    const int32_t playerType = FirstPlayerType();
    // The rolls run from common to rare and the last success wins, so a heart that becomes both
    // scared and eternal ends up eternal.
    subtype = HeartFull;
    if (OneIn(rng, 2))
        subtype = HeartHalf;
    if (OneIn(rng, 40))
        subtype = HeartScared;
    if (OneIn(rng, 100))
        subtype = HeartMixed;
    // Each holding adds a chance of its own, and rolling stops at the first success. With the
    // trinket alone the odds are about 5.3 percent; the battery pack turns its 1 in 30 into 1 in
    // 15 and lifts them to about 8.5.
    if (OneIn(rng, 50) || (FirstHasTrinket(TrinketEternalChance) && OneIn(rng, BatteryHalved(30))) ||
        (FirstHasCollectible(CollectibleEternalChanceA) && OneIn(rng, 40)) ||
        (FirstHasCollectible(CollectibleEternalChanceB) && OneIn(rng, 40)))
        subtype = HeartEternal;
    // The base chance is 10 percent; with the soul heart collectible it is 1 - 0.9 * 0.5, or 55
    // percent.
    const bool soul = OneIn(rng, 10) || (FirstHasCollectible(CollectibleSoulHearts) && OneIn(rng, 2)) ||
                      (FirstHasTrinket(TrinketSoulBoost) && OneIn(rng, BatteryHalved(10))) ||
                      (playerType == PlayerTypeMoreSoulHearts && OneIn(rng, 16));
    if (soul)
    {
        // Replaces even an eternal heart chosen above. The rolls inside refine the soul heart,
        // again with the last success winning.
        subtype = HeartSoul;
        if (OneIn(rng, 4) && Run::IsAchievementUnlocked(AchievementHalfSoulHearts))
            subtype = HeartHalfSoul;
        if (OneIn(rng, 20) && Run::IsAchievementUnlocked(AchievementBoneHearts))
            subtype = HeartBone;
        if (OneIn(rng, 20) || (FirstHasTrinket(TrinketSoulChance) && OneIn(rng, BatteryHalved(10))))
            subtype = HeartBlack;
        if (OneIn(rng, 5) && (playerType == PlayerTypeBoneHalf || playerType == PlayerTypeSoulHalf))
            subtype = HeartBone;
    }
    if (OneIn(rng, 160) && Run::IsAchievementUnlocked(AchievementEternalHearts))
        subtype = HeartGolden;
    // Overrides every roll above except in a super secret room, where the layout may still decide
    // the heart.
    if (FirstHasTrinket(TrinketFewerHearts) && CurrentStepFacts().RoomType != ROOM_SUPERSECRET)
        subtype = HeartBlack;
}

// A super secret room's layout decides the heart it offers; otherwise the full-hearts trinket
// makes halves whole.
void Entity_Pickup::ApplyHeartRoomRules(int32_t& subtype) const
{
    // -1 stands for a room that is not super secret, since 0 is a real layout.
    const int32_t layout = CurrentStepFacts().RoomType == ROOM_SUPERSECRET ? ActiveRoom().RoomLayoutVariant() : -1;
    const int32_t chosen = layout >= 0 ? SuperSecretHeart(layout) : 0;
    if (chosen != 0)
        subtype = chosen;
    // The wave modes' half heart is still mended.
    if ((chosen == 0 || layout == SuperSecretLayoutWaveHalf) && subtype == HeartHalf && FirstHasTrinket(TrinketFullHearts))
        subtype = HeartFull;
}

void Entity_Pickup::ChooseCoinSubType(RNG& rng, int32_t& subtype) const
{
    bool dime = false;
    if (subtype == 0)
    {
        subtype = CoinPenny;
        if (OneIn(rng, 20))
        {
            subtype = CoinNickel;
            if (OneIn(rng, 20) && Run::IsAchievementUnlocked(AchievementStickyNickels))
                subtype = CoinSticky;
        }
        // A dime replaces whatever was rolled before it. A lucky penny is tried only if the dime
        // fails and the coin is still a plain penny.
        if (OneIn(rng, 100))
        {
            subtype = CoinDime;
            dime = true;
        }
        else if (subtype == CoinPenny && OneIn(rng, 50) && Run::IsAchievementUnlocked(AchievementLuckyPennies))
            subtype = CoinLucky;
    }
    // Stands outside the draw, so on the special date requested nickels turn sticky too, without
    // the achievement.
    if (!dime && subtype == CoinNickel && RunState().DailySpecialDate() == kDateStickyNickels)
        subtype = CoinSticky;
}

void Entity_Pickup::ChooseChestVariant(RNG& rng, int32_t& variant, int32_t& subtype) const
{
    // Only a plain chest can turn into another kind, and each roll is made only if those before it
    // failed: hidden takes 2.5 percent, eternal 1/20 of the remaining 97.5, about 4.9 percent.
    if (variant == PickupChest)
    {
        if (OneIn(rng, 40))
            variant = PickupHiddenChest;
        else if (OneIn(rng, 20))
            variant = PickupEternalChest;
        else if (OneIn(rng, 50))
            variant = PickupBombChest;
        else if (OneIn(rng, 80))
            variant = PickupSpikedChest;
        else if (OneIn(rng, 100))
        {
            variant = PickupSack;
            // Leaves early because a sack must not be given a chest's closed state or be changed
            // by the red chest trinket.
            return;
        }
    }
    if ((variant == PickupChest || variant == PickupLockedChest) && OneIn(rng, 1600))
        variant = PickupCountingChest;
    // Comes after the rolls, so the trinket overrides whichever chest they chose.
    if (FirstHasTrinket(TrinketRedChests))
        variant = PickupEternalChest;
    subtype = ChestClosed;
}

void Entity_Pickup::ChooseCollectible(RNG& rng, int32_t& subtype)
{
    if (subtype == 0)
    {
        subtype = ActiveRoom().SeededCollectible(rng.Next());
        // An id without a record is redrawn once. The second result is not tested, so the lookups
        // below must cope with a missing record; Charge is then 0.
        if (CollectibleRecord(subtype) == nullptr)
            subtype = ActiveRoom().SeededCollectible(rng.Next());
    }
    Charge = MaxChargesOf(subtype);
    // The roll is made for every collectible, not just the one that can be swapped, so the
    // generator advances equally for all of them.
    if (OneIn(rng, 10) && subtype == CollectibleHolyShellSwap && Pools().IsCollectibleSeen(CollectibleHolyShellSwap))
    {
        subtype = CollectibleHolyShellSwapped;
        Charge = MaxChargesOf(subtype);
    }
    // Looked up after the swap, so that the discharged mark is that of the final item.
    const ItemConfig::Item* item = CollectibleRecord(subtype);
    if (item != nullptr && item->Discharged)
        Charge = 0;
    // TakeCollectible refuses while Wait is above 0, so a new pedestal cannot be taken at once.
    Wait = 20;
}

void Entity_Pickup::ApplyPlayerUpgrades(int32_t& variant, int32_t& subtype) const
{
    const Entity_Player* player = FirstPlayer();
    if (player == nullptr)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return;
    }
    // Works on requested and drawn subtypes alike, but only on the listed basic ones.
    if (player->Inventory.HasCollectible(CollectiblePickupUpgrade))
    {
        if (variant == PickupHeart && (subtype == HeartFull || subtype == HeartScared))
            subtype = HeartDouble;
        else if (variant == PickupCoin && subtype == CoinPenny)
            subtype = CoinDoublePenny;
        else if (variant == PickupKey && subtype == KeyOne)
            subtype = KeyDouble;
        else if (variant == PickupBomb && subtype == BombOne)
            subtype = BombDouble;
    }
    else if (variant == PickupBomb && subtype == BombOne && player->Inventory.HasCollectible(CollectibleBombUpgrade))
        subtype = BombDouble;

    // Must follow the upgrade, because the coin's value depends on it: a full heart gives a double
    // penny, but one already upgraded to a double heart gives a nickel. Coins made here skip the
    // rolls and the sticky nickel rule, which have already run.
    if (CurrentStepFacts().Challenge == ChallengeNoPoopHearts && variant == PickupHeart)
    {
        if (subtype == HeartFull)
            variant = PickupCoin, subtype = CoinDoublePenny;
        else if (subtype == HeartDouble)
            variant = PickupCoin, subtype = CoinNickel;
        else if (subtype == HeartHalf || subtype == HeartScared)
            variant = PickupCoin, subtype = CoinPenny;
    }
}

void Entity_Pickup::LoadPickupSprite()
{
    // Without a configured animation the sprite is left alone.
    if (m_config == nullptr || m_config->Anm2Path.empty())
        return;
    m_sprite.Load(m_config->Anm2Path, false);
    if (Variant == PickupTrinket)
    {
        const ItemConfig* items = Run::ItemConfiguration();
        const ItemConfig::Item* trinket = items != nullptr ? items->GetTrinket(SubType) : nullptr;
        if (trinket != nullptr && !trinket->GfxFileName.empty())
            m_sprite.ReplaceSpritesheet(0, trinket->GfxFileName);
    }
    else if (Variant == PickupCollectible || Variant == PickupFixedCollectible)
    {
        const ItemConfig::Item* item = CollectibleRecord(SubType);
        // The curse takes precedence over the item's own picture, so the pedestal does not reveal
        // what it holds.
        if ((Floor().Curses() & kCurseBlindItems) != 0)
            m_sprite.ReplaceSpritesheet(1, "gfx/Items/Collectibles/questionmark.png");
        else if (item != nullptr && !item->GfxFileName.empty())
            m_sprite.ReplaceSpritesheet(1, item->GfxFileName);
    }
    else if (Variant == PickupBed && CurrentStepFacts().RoomType == ROOM_BARREN)
        m_sprite.ReplaceSpritesheet(0, "gfx/Items/Pick Ups/VemorBed_Barren.png");
    // Comes after the sheets are replaced, as in ShowPicture, so that the chosen ones are loaded.
    m_sprite.LoadGraphics();
}

void Entity_Pickup::PlayFirstAnimation()
{
    if (IsCollectibleVariant(Variant))
    {
        m_sprite.Play("Idle", true);
        // Only a free pedestal outside the dungeon gets the overlay, and only if its animation
        // file has one.
        if (Price == 0 && CurrentStepFacts().RoomType != ROOM_DUNGEON && m_sprite.SetOverlayAnimation("Alternates"))
            m_sprite.SetOverlayFrame("Alternates", 0.0f);
        m_entityCollisionClass = EntityCollisionClass::All;
        return;
    }
    if (Variant == PickupBed)
    {
        m_sprite.Play("Idle", true);
        return;
    }
    if (!m_sprite.Loaded)
    {
        Log(LOG_WARN, "[warn] No sprite for Pickup variant %d\n", Variant);
        return;
    }
    const RoomServices& room = ActiveRoom();
    // Pickups present at frame 0 of a room visited before go straight to idle, so they do not drop
    // in again on each return. Anything spawned later plays its appearance.
    if (room.IsRoomFirstVisit() || room.RoomFrameCount() >= 1)
    {
        m_sprite.Play("Appear", true);
        // No collisions while it appears, so it cannot be touched from the start; an idle pickup
        // can.
        m_entityCollisionClass = EntityCollisionClass::None;
    }
    else
    {
        m_sprite.Play("Idle", true);
        m_entityCollisionClass = EntityCollisionClass::All;
    }
}
