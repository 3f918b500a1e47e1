/*
 * Builds the state a player begins a run with, in two stages. InitFromPlayerConfig assigns health
 * and pickup counts from the type's config, then lets the random roll, the challenge and the seed
 * effects adjust them. GiveStartingItems adds pocket items, collectibles and trinkets by type,
 * date, challenge and counter. The first stage assigns hearts outright, so running it after the
 * second would wipe health gained from items. Both stages seed their generator from InitSeed,
 * which ties the random parts to the player's seed.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <vector>

#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/PlayerConfig.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"

namespace {

// The starting generator's shift triple (1, 5, 19).
constexpr uint32_t kStartShift = 2;
constexpr uint64_t kTypeFlag = 0x10000;
constexpr int32_t kMarkedCostume = 15;
// Collectibles the randomized type and the extra-item counter never draw.
constexpr int32_t kExcludedDraws[] = {43, 59, 61, 235, 238, 239, 263};
// Bounds the draw loops, since a draw that lands on an excluded or locked id is thrown away and
// tried again.
constexpr int32_t kDraws = 100;
constexpr int32_t kMaxExtraItems = 10;
constexpr int32_t kShuffledItems = 10;
constexpr int32_t kDailyKeyPieces[] = {238, 239};

struct TypeExtra
{
    int32_t PlayerType;
    // Ignored in kAlwaysAllowed, where only the type and the id are compared.
    int32_t Achievement;
    int32_t Id;
};

// Collectibles a type gains once an achievement is unlocked.
constexpr TypeExtra kTypeItems[] = {{14, 236, 349}, {5, 248, 126}, {10, 250, 313}, {8, 331, 214}};
// Items a type is given even while their achievement is locked.
constexpr TypeExtra kAlwaysAllowed[] = {{6, 0, 157}, {13, 0, 357}, {13, 0, 412}, {15, 0, 477}, {14, 0, 349},
                                        {5, 0, 126}};
// The trinket a type without one gains once an achievement is unlocked.
constexpr TypeExtra kTypeTrinkets[] = {{14, 237, 83}, {2, 245, 19}, {6, 334, 34}};

struct DateItems
{
    int32_t Date;
    // How many entries of Items are in use; the rest are zeros and must not reach the starting
    // list.
    int32_t Count;
    int32_t Items[6];
};

// Collectibles the special dates of daily runs add to the starting list.
constexpr DateItems kDateItems[] = {
    {3, 3, {382, 200, 63}},
    {6, 3, {138, 7, 83}},
    {8, 3, {31, 41, 55}},
    {9, 6, {163, 67, 8, 268, 265, 247}},
    {10, 3, {175, 170, 116}},
    {11, 3, {191, 418, 174}},
    {12, 2, {52, 366}},
    {47, 2, {52, 366}},
    {13, 1, {424}},
    {14, 1, {81}},
    {16, 1, {48}},
    {17, 2, {132, 173}},
    {18, 1, {93}},
    {19, 2, {132, 74}},
    {20, 3, {145, 134, 212}},
    {22, 4, {378, 6, 209, 291}},
    {23, 3, {150, 446, 86}},
    {24, 2, {330, 436}},
    {25, 5, {372, 116, 63, 356, 139}},
    {26, 3, {413, 390, 499}},
    {27, 3, {104, 397, 457}},
    {29, 6, {67, 8, 163, 99, 100, 322}},
    {30, 5, {273, 316, 371, 81, 129}},
    {31, 4, {180, 447, 484, 116}},
    {32, 2, {68, 400}},
    {33, 2, {282, 314}},
    {34, 2, {424, 166}},
    {35, 1, {286}},
    {36, 3, {210, 36, 376}},
    {37, 1, {18}},
    {38, 1, {127}},
    {39, 3, {480, 151, 268}},
    {40, 3, {245, 123, 95}},
    {41, 5, {118, 38, 221, 313, 3}},
    {43, 3, {182, 179, 374}},
    {44, 2, {232, 337}},
    {46, 2, {314, 129}},
    {48, 1, {402}},
    {49, 4, {156, 286, 74, 75}},
    {50, 4, {316, 371, 366, 273}},
    {51, 3, {286, 75, 156}},
    {52, 2, {249, 414}},
};

constexpr int32_t kDateBombs = 1;
constexpr int32_t kDateLuck = 3;
constexpr int32_t kDateGreenPills = 5;
constexpr int32_t kDateHeadCostume = 18;
constexpr int32_t kDateKey = 19;
constexpr uint32_t kPillColours = 13;
struct DateCard
{
    int32_t Date;
    int32_t Card;
};
constexpr DateCard kDateCards[] = {{35, 3}, {40, 49}, {49, 21}, {51, 12}};

bool IsExcludedDraw(int32_t id)
{
    return std::find(std::begin(kExcludedDraws), std::end(kExcludedDraws), id) != std::end(kExcludedDraws);
}

const ItemConfig::Item* Collectible(const ItemConfig* items, int32_t id)
{
    return items != nullptr ? items->GetCollectible(id) : nullptr;
}

int32_t CollectibleTableSize(const ItemConfig* items)
{
    return items != nullptr ? static_cast<int32_t>(items->GetCollectibles().size()) : 0;
}

// The colour a seed gives a starting pill: the mods' choice, else one of the 13 colours.
int32_t StartingPillColour(uint32_t seed)
{
    // A 0 from the callback means it made no choice. Seed 27 then gives 27 % 13 + 1 = 2, so the
    // result runs from 1 to 13 and is never 0.
    const int32_t chosen = LuaCallbacks::GetPill(seed);
    return chosen != 0 ? chosen : static_cast<int32_t>(seed % kPillColours) + 1;
}

// The card or pill of the player type; a type with neither may earn its pill.
void GiveTypePocketItem(Entity_Player& player, const PlayerConfig& config)
{
    // A positive value names a fixed card or pill, a negative one asks for a draw from InitSeed,
    // and 0 means none. The card is tested first, so a type configured with both gets only the
    // card.
    if (config.Card > 0)
        player.Pocket.AddCard(player, config.Card);
    else if (config.Card < 0)
        player.Pocket.AddCard(player, Pools().DrawCard(player.InitSeed, true, true, false));
    else if (config.Pill > 0)
        player.Pocket.AddPill(player, config.Pill);
    else if (config.Pill < 0)
        player.Pocket.AddPill(player, StartingPillColour(player.InitSeed));
    // A type without a card or pill starts with this pill effect once the achievement is earned.
    else if (player.PlayerType == PlayerTypeEarnedPill && Run::IsAchievementUnlocked(AchievementEarnedPill))
        player.Pocket.AddPill(player, Run::ForcePillEffect(PillEffectEarned));
}

// The cards some special dates give a type that starts without one.
void GiveDateCard(Entity_Player& player, const PlayerConfig& config, int32_t date)
{
    if (config.Card != 0)
        return;
    for (const DateCard& gift : kDateCards)
        if (gift.Date == date)
            player.Pocket.AddCard(player, gift.Card);
}

// The challenge's pill, known from the start, and its card (-1 a random one).
void GiveChallengePocketItems(Entity_Player& player, const ChallengeStart& challenge, RNG& rng)
{
    // The two fields use -1 differently: here it means no pill, while for the card below it asks
    // for a random one and 0 means none.
    if (challenge.Pill != -1)
    {
        const int32_t colour = Run::ForcePillEffect(challenge.Pill);
        player.Pocket.AddPill(player, colour);
        Pools().IdentifyPill(colour);
    }
    if (challenge.Card == -1)
        player.Pocket.AddCard(player, Pools().DrawCard(rng.Next(), false, false, false));
    else if (challenge.Card != 0)
        player.Pocket.AddCard(player, challenge.Card);
}

} // namespace

bool Entity_Player::IsStartingItemAllowed(int32_t id) const
{
    // A negative AchievementID marks an item that needs no unlocking. An id without a config entry
    // is refused, which is why callers can read the item's Type or charges after this returns
    // true.
    const ItemConfig::Item* item = Collectible(Items(), id);
    return item != nullptr && (item->AchievementID < 0 || Run::IsAchievementUnlocked(item->AchievementID));
}

void Entity_Player::InitFromPlayerConfig()
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(PlayerType);
    if (config.Id != PlayerType)
        Log(LOG_ASSERT, "Could not load config for player type %d\n", PlayerType);
    Name = config.Name;
    if (PlayerType == PlayerTypeGhost)
        AddEntityFlags(kTypeFlag);
    Health.MaxHearts = Health.Hearts = config.Hp;
    Health.SoulHearts = config.Armor;
    if (PlayerType == PlayerTypeBoneHalf)
    {
        // This type trades its containers for bone hearts, and config.Armor is dropped with them.
        // A bone heart holds two halves, so an Hp of 4 becomes two bone hearts and four halves of
        // red health. The bone hearts are added first so that there is something for the red
        // health to fill.
        Health.MaxHearts = Health.Hearts = Health.SoulHearts = 0;
        Health.AddBoneHearts(config.Hp / 2);
        Health.AddHearts(config.Hp);
        AddEntityFlags(kTypeFlag);
    }
    if (PlayerType == PlayerTypeBoneHalf || PlayerType == PlayerTypeSoulHalf)
        CoOp.InitSubPlayer();
    Health.AddBlackHearts(config.Black);
    const bool merchantCoin = PlayerType == PlayerTypeCoinHealth && Run::IsAchievementUnlocked(AchievementMerchantCoin);
    Pocket.SetStartingCounts(config.Keys, config.Coins + (merchantCoin ? 1 : 0), config.Bombs);
    RNG rng;
    rng.SetSeed(InitSeed, kStartShift);
    // The roll assigns hearts instead of adding to them, so it has to come before the challenge's
    // adjustments.
    if (config.Id == PlayerTypeRandomStats)
        RollRandomizedStart(rng);
    if (Run::Facts().Challenge != 0)
        ApplyChallengeHearts(Run::ChallengeStartRules());
    ApplySeedStart();
}

void Entity_Player::RollRandomizedStart(RNG& rng)
{
    // Hearts are counted in halves, hence the doubling. With one container, RandomInt(3) yields 0
    // to 2 soul hearts; with three it yields 0, so containers and soul hearts together do not
    // exceed three.
    const uint32_t containers = rng.Next() % 4;
    Health.MaxHearts = Health.Hearts = 2 * static_cast<int32_t>(containers);
    Health.SoulHearts = 2 * static_cast<int32_t>(rng.RandomInt(4 - containers));
    // A start without containers and with at most one soul heart is raised to two soul hearts.
    if (Health.Hearts == 0 && Health.SoulHearts <= 2)
        Health.SoulHearts = 4;
    // Passes one time in three: 2/3 for the first draw times 1/2 for the second. The second number
    // is only drawn when the first test passes, so the draws that follow depend on the outcome.
    if (rng.Next() % 3 != 0 && (rng.Next() & 1u) != 0)
    {
        switch (rng.Next() % 3)
        {
        case 0:
            // The arguments are keys, coins and bombs. The current counts are passed back for the
            // two that this case leaves alone.
            Pocket.SetStartingCounts(GetNumKeys(), static_cast<int32_t>(rng.Next() % 5) + 1, GetNumBombs());
            break;
        case 1:
            Pocket.SetStartingCounts(1, GetNumCoins(), GetNumBombs());
            break;
        default:
            Pocket.SetStartingCounts(GetNumKeys(), GetNumCoins(), static_cast<int32_t>(rng.RandomInt(2)) + 1);
            break;
        }
    }
    float* modifiers = Stats.StatModifiers;
    // Each modifier is centred on zero, so a draw of 0.5 changes nothing: for speed, 0.5 * 0.3 -
    // 0.15 = 0. The order of these lines decides which random number each stat gets, so moving one
    // changes the start a seed produces.
    modifiers[PlayerStats::kDamageStep] = rng.RandomFloat() * 2.0f - 1.0f;
    modifiers[PlayerStats::kSpeedStep] = rng.RandomFloat() * 0.3f - 0.15f;
    modifiers[PlayerStats::kTearsStep] = rng.RandomFloat() * 1.5f - 0.75f;
    modifiers[PlayerStats::kRangeStep] = rng.RandomFloat() * 10.0f - 5.0f;
    modifiers[PlayerStats::kShotSpeedStep] = rng.RandomFloat() * 0.5f - 0.25f;
    modifiers[PlayerStats::kLuckStep] = rng.RandomFloat() * 2.0f - 1.0f;
}

void Entity_Player::ApplyChallengeHearts(const ChallengeStart& challenge)
{
    // Containers go first so that the red health after them has room. Negative values pass for
    // these two, whereas soul and black hearts are only ever added.
    if (challenge.MaxHp != 0)
        Health.AddMaxHearts(challenge.MaxHp, false);
    if (challenge.RedHp != 0)
        Health.AddHearts(challenge.RedHp);
    if (challenge.SoulHp > 0)
        Health.AddSoulHearts(challenge.SoulHp);
    if (challenge.BlackHp > 0)
        Health.AddBlackHearts(challenge.BlackHp);
    if (challenge.Coins != 0)
        AddCoins(challenge.Coins);
    // Runs once the soul and black hearts are both final.
    Health.NormaliseBlackHearts();
}

void Entity_Player::ApplySeedStart()
{
    const StepFacts facts = Run::Facts();
    if (facts.HasSeedEffect(SeedRichStart))
        AddCoins(69);
    // Only variant 0 is scaled. With both size seeds active the factors multiply, 3.0 * 0.5 = 1.5.
    if (Variant == 0 && facts.HasSeedEffect(SeedGiantPlayer))
        SizeScaleB = SizeScaleB * 3.0f;
    if (Variant == 0 && facts.HasSeedEffect(SeedTinyPlayer))
        SizeScaleB = SizeScaleB * 0.5f;
    if (facts.HasSeedEffect(SeedMarkedPlayer))
        Costumes.AddNull(kMarkedCostume);
}

void Entity_Player::GiveStartingItems()
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(PlayerType);
    const StepFacts facts = Run::Facts();
    const int32_t date = RunState().DailySpecialDate();
    RNG rng;
    // Restarts the same sequence InitFromPlayerConfig used. This one generator is handed from step
    // to step below, so an extra draw in one step shifts the results of the steps after it.
    rng.SetSeed(InitSeed, kStartShift);
    GiveTypePocketItem(*this, config);
    // Player type 0 gets none of its own collectibles in a challenge. The date's extras are
    // skipped along with them, because they are applied inside this call; the trinket and the date
    // card are not affected.
    if (!(PlayerType == 0 && facts.Challenge != 0))
        GiveTypeCollectibles(config, date);
    GiveTypeTrinket(config, date);
    GiveDateCard(*this, config, date);
    if (config.Id == PlayerTypeRandomStats)
        GiveRandomizedItems(rng);
    // Fetched before the challenge test because the key pieces depend on their own flag, not on a
    // challenge being active.
    const ChallengeStart challenge = Run::ChallengeStartRules();
    if (challenge.DailyKeyPieces)
        for (int32_t id : kDailyKeyPieces)
            GiveStartingCollectible(id, 0);
    // Counter items are left to ordinary runs: neither a challenge nor a daily run spends the
    // counter.
    if (facts.Challenge != 0)
    {
        GiveChallengeItems(challenge);
        GiveChallengePocketItems(*this, challenge, rng);
    }
    else if (!Run::IsDailyRun())
        GiveCounterItems(rng);
    // Sets the count directly, so GiveStartingCollectible and its pool removal play no part here.
    if (IsWaveDifficulty(facts.Difficulty))
        Inventory.CollectibleNum[CollectibleRoomSight] = 1;
    EvaluateItems();
    // Only this type consumes the draw. The item leaves the pool for 1023 of 1024 outcomes and
    // stays in it for the remaining one.
    if (PlayerType == PlayerTypeCoinHealth && rng.Next() % 1024 != 0)
        Pools().RemoveCollectibleFromPool(CollectibleBetterPoop);
    if (facts.Challenge == ChallengeBossRoomStart)
        GiveShuffledItems(rng);
    StartingStateDone = true;
}

void Entity_Player::GiveStartingCollectible(int32_t id, int32_t charge)
{
    // An id the config doesn't know is skipped before it can touch the inventory or the pool.
    if (Collectible(Items(), id) == nullptr)
        return;
    AddCollectible(id, charge, true);
    Pools().RemoveCollectibleFromPool(id);
}

void Entity_Player::GiveStartingTrinket(int32_t id)
{
    Inventory.AddTrinket(id);
    Pools().RemoveTrinketFromPool(id);
}

void Entity_Player::GiveTypeCollectibles(const PlayerConfig& config, int32_t date)
{
    // A copy, because the achievement and date extras belong to this run and must not end up in
    // the shared config.
    std::vector<int32_t> items = config.Items;
    for (const TypeExtra& extra : kTypeItems)
        if (extra.PlayerType == PlayerType && Run::IsAchievementUnlocked(extra.Achievement))
            items.push_back(extra.Id);
    // Has to follow the achievement extras, since one date empties the whole list, those extras
    // included.
    ApplyDateItems(items, date);
    for (int32_t id : items)
    {
        // Being forced only lifts the achievement lock. Type 6 gets 157 while it is locked, but an
        // id without a config entry is still skipped.
        const bool forced = std::any_of(std::begin(kAlwaysAllowed), std::end(kAlwaysAllowed), [&](const TypeExtra& e) {
            return e.PlayerType == PlayerType && e.Id == id;
        });
        const ItemConfig::Item* item = Collectible(Items(), id);
        if (item == nullptr || (!forced && !IsStartingItemAllowed(id)))
            continue;
        GiveStartingCollectible(id, item->MaxCharges);
        m_effects.RemoveEffect(item);
    }
    if (PlayerType == PlayerTypeLightHitter)
        Costumes.Remove(Collectible(Items(), 122));
}

void Entity_Player::ApplyDateItems(std::vector<int32_t>& items, int32_t date)
{
    if (date == kDateBombs)
        AddBombs(99);
    if (date == kDateLuck)
        Stats.StatSteps[PlayerStats::kLuckStep] += 7;
    if (date == kDateGreenPills)
        ShowDateGreen();
    // Clears before the date rows are appended below; in the other order it would also discard
    // what the date adds.
    if (date == DateOnlyOneItem)
        items.clear();
    if (date == kDateHeadCostume)
        Costumes.AddNull(35);
    if (date == kDateKey)
        AddKeys(1);
    // Copies just the used part of the row: date 13 appends 424 and leaves the zeros behind it.
    for (const DateItems& entry : kDateItems)
        if (entry.Date == date)
            items.insert(items.end(), entry.Items, entry.Items + entry.Count);
}

void Entity_Player::ShowDateGreen()
{
    // Raises the use count by 18 without taking a pill, provided the table reaches that effect.
    // The luck flag below then asks for the stat to be worked out again.
    if (Inventory.PillEffectUses.size() > PillEffectLuckUp)
        Inventory.PillEffectUses[PillEffectLuckUp] += 18;
    Stats.AddCacheFlags(CacheLuck);
    ColorMod green;
    green.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    green.SetColorize(0.0f, 1.0f, 0.0f, 0.6f);
    PlayerColor = green;
    SetColor(green, 1, 255, false, false);
}

void Entity_Player::GiveTypeTrinket(const PlayerConfig& config, int32_t date)
{
    // A trinket in the config settles the matter, so neither achievements nor the date are looked
    // at.
    if (config.Trinket != 0)
    {
        GiveStartingTrinket(config.Trinket);
        return;
    }
    int32_t trinket = 0;
    for (const TypeExtra& extra : kTypeTrinkets)
        if (extra.PlayerType == PlayerType && Run::IsAchievementUnlocked(extra.Achievement))
            trinket = extra.Id;
    // Runs after the achievement lookup, so a date's trinket replaces the one the type has earned.
    switch (date)
    {
    case 4: trinket = 61; break;
    case 18: trinket = 8; break;
    case 25:
        // This date gives two trinkets: 72 here and 3 through the common path at the end.
        GiveStartingTrinket(72);
        trinket = 3;
        break;
    case 30:
    case 50: trinket = 53; break;
    case 35: trinket = 16; break;
    default: break;
    }
    if (trinket != 0)
        Inventory.AddTrinket(trinket);
}

int32_t Entity_Player::DrawStartingCollectible(RNG& rng, bool skipActive) const
{
    const int32_t count = CollectibleTableSize(Items());
    for (int32_t draw = 0; draw < kDraws; ++draw)
    {
        // Index 0 is never drawn: a table of 500 entries gives 1 to 499. A table of one entry or
        // none takes the fixed 1, which also avoids a remainder by zero.
        const int32_t n = count > 1 ? static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(count - 1)) + 1 : 1;
        if (n < 1 || n > CollectibleBoneBody || IsExcludedDraw(n) || !IsStartingItemAllowed(n))
            continue;
        // The item can't be null here, as IsStartingItemAllowed has already turned down ids
        // without an entry.
        if (skipActive && Collectible(Items(), n)->Type == ItemConfig::ITEM_ACTIVE)
            continue;
        return n;
    }
    // Every draw was rejected; callers must treat 0 as no item.
    return 0;
}

void Entity_Player::GiveRandomizedItems(RNG& rng)
{
    // One third of starts get a trinket, one third a pocket item and one third neither. The pocket
    // item is split evenly between a pill and a card.
    if (rng.Next() % 3 == 0)
        Inventory.AddTrinket(Pools().DrawTrinket());
    else if ((rng.Next() & 1u) == 0)
    {
        if ((rng.Next() & 1u) != 0)
            Pocket.AddPill(*this, StartingPillColour(rng.Next()));
        else
            Pocket.AddCard(*this, Pools().DrawCard(rng.Next(), false, false, false));
    }
    const int32_t count = CollectibleTableSize(Items());
    int32_t active = 0;
    int32_t other = 0;
    // Keeps going after both slots are filled, so the number of draws consumed doesn't depend on
    // what was found.
    for (int32_t draw = 0; draw < kDraws; ++draw)
    {
        const int32_t n = count > 1 ? static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(count - 1)) + 1 : 1;
        if (n < 1 || n > CollectibleBoneBody || IsExcludedDraw(n) || !IsStartingItemAllowed(n))
            continue;
        // The first accepted id of each kind wins, which leaves at most one active and one other
        // item.
        int32_t& slot = Collectible(Items(), n)->Type == ItemConfig::ITEM_ACTIVE ? active : other;
        if (slot == 0)
            slot = n;
    }
    for (int32_t id : {active, other})
        if (id != 0)
            GiveStartingCollectible(id, Collectible(Items(), id)->MaxCharges);
}

void Entity_Player::GiveChallengeItems(const ChallengeStart& challenge)
{
    for (int32_t id : challenge.Items)
        if (const ItemConfig::Item* item = Collectible(Items(), id))
            GiveStartingCollectible(id, item->MaxCharges);
    for (int32_t id : challenge.Trinkets)
        GiveStartingTrinket(id);
}

void Entity_Player::GiveCounterItems(RNG& rng)
{
    // A counter of 14 grants ten attempts and keeps 4 for later. A counter of zero or less gives
    // nothing and is left as it is.
    const int32_t n = std::min(Records().EventCounter(EventCounterCollectibleC), kMaxExtraItems);
    for (int32_t i = 0; i < n; ++i)
    {
        // Asked again for each item: once the player holds an active item, whether from the type
        // or from this loop, later draws skip actives.
        const int32_t id = DrawStartingCollectible(rng, GetActiveItem() != 0);
        if (id != 0)
            GiveStartingCollectible(id, Collectible(Items(), id)->MaxCharges);
    }
    // Charges for the attempts, including one whose draws all failed.
    if (n > 0)
        Records().IncreaseEventCounter(EventCounterCollectibleC, -n);
}

void Entity_Player::GiveShuffledItems(RNG& rng)
{
    std::vector<int32_t> candidates;
    // The starting draws take nothing past the bone body.
    const int32_t last = std::min<int32_t>(CollectibleBoneBody, CollectibleTableSize(Items()) - 1);
    for (int32_t id = 1; id <= last; ++id)
        if (!IsExcludedDraw(id) && IsStartingItemAllowed(id) && Collectible(Items(), id)->Type != ItemConfig::ITEM_ACTIVE)
            candidates.push_back(id);
    // Stops early when the candidates run out, which also keeps RandomInt from being called with
    // 0.
    for (int32_t i = 0; i < kShuffledItems && !candidates.empty(); ++i)
    {
        const size_t k = rng.RandomInt(static_cast<uint32_t>(candidates.size()));
        // Swapping the pick to the end makes its removal cheap and rules out repeats. From A, B, C
        // with k = 0 the list becomes C, B, A; A is given and C, B remain.
        std::swap(candidates[k], candidates.back());
        GiveStartingCollectible(candidates.back(), 0);
        candidates.pop_back();
    }
}
