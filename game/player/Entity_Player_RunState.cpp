/*
 * Writes a player's run state into a PlayerRecord and reads it back. StoreGameState splits the
 * saving between a health and pocket half and an item half, and adds a short health record for the
 * sub-player if there is one. RestoreGameState works the other way and checks saved ids against
 * the item tables configured now, so a record from a different item set still loads.
 * RestoreFamiliars has to run after it: it evaluates the restored items and then sets
 * StartingStateDone, which the stage and room hooks wait for.
 */
#include <algorithm>

#include "System/Log.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerRecord.h"

namespace {

// Takes the getter as a member pointer, so one helper measures the collectible, trinket and card
// tables. Without a configuration the size is 0, and then each id compared with it counts as not
// configured.
template <typename T>
size_t TableSize(const ItemConfig* items, const T& (ItemConfig::*table)() const)
{
    return items != nullptr ? (items->*table)().size() : 0;
}

// Position i of the result is the seed of generator i, so RestoreSeeds can match them by index
// alone. Only the current seed is kept, not the shift.
std::vector<uint32_t> SeedsOf(const std::vector<RNG>& generators)
{
    std::vector<uint32_t> seeds(generators.size());
    std::transform(generators.begin(), generators.end(), seeds.begin(), [](const RNG& rng) { return rng.GetSeed(); });
    return seeds;
}

// Only the generators both the player and the record have: a record made with more items
// than are configured now leaves the rest out.
void RestoreSeeds(std::vector<RNG>& generators, const std::vector<uint32_t>& seeds)
{
    // The record holds no shift, so the four generator lists that are restored share this one.
    // With another value the same saved seeds would lead to different draws after loading.
    constexpr uint32_t kItemShift = 35;
    const size_t count = std::min(generators.size(), seeds.size());
    for (size_t i = 0; i < count; ++i)
        generators[i].SetSeed(seeds[i], kItemShift);
}

// Turns a saved pair of kind and id back into the item it named. Null items and trinkets have
// tables of their own; the remaining accepted kinds are looked up among the collectibles. A kind
// outside 0 to ITEM_FAMILIAR, or a missing configuration, gives null, and the caller then skips
// the costume.
const ItemConfig::Item* CostumeItem(const ItemConfig* items, const PlayerRecord::Costume& costume)
{
    if (items == nullptr || costume.Type < 0 || costume.Type > ItemConfig::ITEM_FAMILIAR)
        return nullptr;
    if (costume.Type == ItemConfig::ITEM_NULL)
        return items->GetNullItem(costume.Id);
    if (costume.Type == ItemConfig::ITEM_TRINKET)
        return items->GetTrinket(costume.Id);
    return items->GetCollectible(costume.Id);
}

} // namespace

// The short form of a player's health, used for the sub-player. Counts are narrowed to 16 bits,
// while the black heart and bone heart masks are copied without a cast. For a co-op baby, Type
// carries the skin instead of the player type, and the eternal hearts are written as 0.
CoPlayerRecord Entity_Player::StoreHealthRecord() const
{
    CoPlayerRecord record;
    const bool baby = Variant == PlayerCoopBaby;
    record.Type = static_cast<int16_t>(baby ? CoOp.BabySkin : PlayerType);
    record.Hearts = static_cast<int16_t>(Health.Hearts);
    record.MaxHearts = static_cast<int16_t>(Health.MaxHearts);
    record.SoulHearts = static_cast<int16_t>(Health.SoulHearts);
    record.EternalHearts = static_cast<int16_t>(baby ? 0 : Health.EternalHearts);
    record.GoldenHearts = static_cast<int16_t>(Health.GoldenHearts);
    record.GoldenHeartsShown = static_cast<int16_t>(Health.GoldenHeartsShown);
    record.BoneHearts = static_cast<int16_t>(Health.BoneHearts);
    record.BlackHearts = Health.BlackHearts;
    record.BoneHeartMask = Health.BoneHeartMask;
    return record;
}

// Writes the health fields only. The record's Type is not applied, so the player keeps the type or
// skin it already has.
void Entity_Player::RestoreHealthRecord(const CoPlayerRecord& record)
{
    Health.Hearts = record.Hearts;
    Health.MaxHearts = record.MaxHearts;
    Health.SoulHearts = record.SoulHearts;
    Health.BlackHearts = record.BlackHearts;
    Health.EternalHearts = record.EternalHearts;
    Health.GoldenHearts = record.GoldenHearts;
    Health.GoldenHeartsShown = record.GoldenHeartsShown;
    Health.BoneHearts = record.BoneHearts;
    Health.BoneHeartMask = record.BoneHeartMask;
}

void Entity_Player::StoreGameState(PlayerRecord& record) const
{
    record.PlayerType = PlayerType;
    StoreHealthAndPocket(record);
    StoreItems(record);
    // The flag tells the reader whether the SubPlayer part means anything. Without a sub-player
    // that part is not written, so a reused record may still hold old values there.
    record.HasSubPlayer = SubPlayer != nullptr ? 1 : 0;
    if (SubPlayer != nullptr)
        record.SubPlayer = SubPlayer->StoreHealthRecord();
}

// RestoreHealthAndPocket is the counterpart and reads the same fields. A field added to one has to
// be added to the other, or it is lost or overwritten on loading.
void Entity_Player::StoreHealthAndPocket(PlayerRecord& record) const
{
    record.Hearts = Health.Hearts;
    record.MaxHearts = Health.MaxHearts;
    record.SoulHearts = Health.SoulHearts;
    record.BlackHearts = Health.BlackHearts;
    record.EternalHearts = Health.EternalHearts;
    record.JarHearts = Health.JarHearts;
    record.JarFlies = JarFlies;
    record.GoldenHearts = Health.GoldenHearts;
    record.GoldenHeartsShown = Health.GoldenHeartsShown;
    record.BoneHearts = Health.BoneHearts;
    record.BoneHeartMask = Health.BoneHeartMask;
    record.Coins = Pocket.GetNumCoins();
    record.Keys = Pocket.GetNumKeys();
    record.Bombs = Pocket.GetNumBombs();
    record.GoldenKey = Pocket.HasGoldenKey() ? 1 : 0;
    record.GoldenBomb = Pocket.HasGoldenBomb() ? 1 : 0;
    record.Trinket20Hits = Trinket20Hits;
    record.DamagedInRoom = DamagedInRoom ? 1 : 0;
    record.Trinket97Hits = Trinket97Hits;
    record.BonusFamiliars = BonusFamiliars;
    record.Collectible157Hits = Collectible157Hits;
    record.TotalDamageTaken = TotalDamageTaken;
    std::copy(std::begin(Stats.StatSteps), std::end(Stats.StatSteps), record.StatWords.begin());
    // The stat array is followed by two extra words: DonationLuck at kStatCount and Trinket19Timer
    // right after it. The restore reads them at the same offsets, so StatWords needs room for at
    // least kStatCount + 2 entries.
    record.StatWords[PlayerStats::kStatCount] = Stats.DonationLuck;
    record.StatWords[PlayerStats::kStatCount + 1] = Inventory.Trinket19Timer;
    std::copy(std::begin(Stats.StatModifiers), std::end(Stats.StatModifiers), record.StatModifiers.begin());
    std::copy(std::begin(Stats.StatMultipliers), std::end(Stats.StatMultipliers), record.StatMultipliers.begin());
    std::copy(std::begin(Stats.ItemStateWords), std::end(Stats.ItemStateWords), record.ItemStateWords.begin());
    record.ActiveDamageBonus = Stats.ActiveDamageBonus;
    record.BonusTearSteps = Stats.BonusTearSteps;
    record.SpriteScale = m_spriteScale;
    // Only variant 0 saves its size scales, and the restore makes the same test, so other variants
    // neither write nor read these two fields. The sprite scale above is saved for all variants.
    if (Variant == 0)
    {
        record.SizeScaleB = SizeScaleB;
        record.SizeScaleA = SizeScaleA;
    }
    // The braces fill the follower by position, so the order of the six values matters. Extra goes
    // in fourth place, which the restore reads as ChampionColor.
    record.FriendBallEnemy = PlayerRecord::Follower{FriendBallEnemy.Type,      FriendBallEnemy.Variant,
                                                    FriendBallEnemy.SubType,   FriendBallEnemy.Extra,
                                                    FriendBallEnemy.HitPoints, FriendBallEnemy.MaxHitPoints};
}

// What is gathered here is read back in three places: RestoreGameState itself, RestoreTrinkets and
// RestoreActives.
void Entity_Player::StoreItems(PlayerRecord& record) const
{
    record.HealingKills = Actives.HealingKills;
    record.ChargingKills = Actives.ChargingKills;
    record.ActiveItem = Actives.ActiveItems[0];
    record.ActiveCharge = Actives.ActiveCharge;
    record.BatteryCharge = Actives.BatteryCharge;
    // The order is item, charge, battery charge; RestoreActives reads them by the indices 0, 1 and
    // 2.
    record.SecondaryActiveItem = {Actives.SecondaryActiveItem.Item, Actives.SecondaryActiveItem.Charge,
                                  Actives.SecondaryActiveItem.BatteryCharge};
    for (size_t slot = 0; slot < record.Pockets.size(); ++slot)
        record.Pockets[slot] = PlayerRecord::PocketSlot{static_cast<uint8_t>(Pocket.PocketItems[slot].IsCard ? 1 : 0),
                                                        Pocket.PocketItems[slot].Id};
    std::copy(std::begin(Inventory.PlayerFormCounters), std::end(Inventory.PlayerFormCounters),
              record.FormCounters.begin());
    record.Trinket24Timer = Inventory.Trinket24Timer;
    record.LastPillColor = Inventory.LastPillColor;
    // The smaller of the configured table and the player's fixed array. With 600 configured items
    // and an array of 550, for example, 550 counts are saved, and the pointer range below does not
    // run past CollectibleNum.
    const size_t collectibles = std::min(TableSize(Items(), &ItemConfig::GetCollectibles),
                                         static_cast<size_t>(PlayerInventory::kCollectibleCount));
    record.CollectibleCounts.assign(Inventory.CollectibleNum, Inventory.CollectibleNum + collectibles);
    record.AbsorbedItems = AbsorbedItems;
    record.ChargedItems = ChargedItems;
    std::copy(std::begin(Inventory.Trinkets), std::end(Inventory.Trinkets), record.Trinkets.begin());
    record.PermanentTrinkets.assign(Inventory.PermanentTrinkets.begin(), Inventory.PermanentTrinkets.end());
    // Cleared first because the loop appends, so a reused record would otherwise keep its old
    // costumes. Entries without an item have no kind or id to save and are left out; the others
    // keep their order.
    record.Costumes.clear();
    for (const PlayerCostumes::Entry& costume : Costumes.Entries)
        if (costume.Item != nullptr)
            record.Costumes.push_back(PlayerRecord::Costume{costume.Item->Type, costume.Item->ID});
    // Saving the seeds lets the random sequences go on from where they stood instead of starting
    // over on loading.
    record.CollectibleSeeds = SeedsOf(Inventory.CollectibleRNGs);
    record.TrinketSeeds = SeedsOf(Inventory.TrinketRNGs);
    record.PillSeeds = SeedsOf(Inventory.PillRNGs);
    record.CardSeeds = SeedsOf(Inventory.CardRNGs);
    record.PillEffectUses = Inventory.PillEffectUses;
}

// Values go straight into the player's fields, and no item evaluation happens here; that waits for
// RestoreFamiliars. The collectible limit worked out at the start also bounds the absorbed items,
// the costumes and the active items.
void Entity_Player::RestoreGameState(const PlayerRecord& record)
{
    const ItemConfig* items = Items();
    const size_t collectibles = std::min(TableSize(items, &ItemConfig::GetCollectibles),
                                         static_cast<size_t>(PlayerInventory::kCollectibleCount));
    // The shortest of record, table and array decides. With 560 saved counts and 550 configured
    // items, 550 are copied; entries beyond the copied ones keep what the player had.
    std::copy_n(record.CollectibleCounts.begin(), std::min(record.CollectibleCounts.size(), collectibles),
                Inventory.CollectibleNum);
    RestoreTrinkets(record);
    AbsorbedItems.clear();
    for (int32_t id : record.AbsorbedItems)
        if (id >= 0 && static_cast<size_t>(id) < collectibles)
            AbsorbedItems.push_back(id);
    ChargedItems = record.ChargedItems;
    std::copy(record.FormCounters.begin(), record.FormCounters.end(), std::begin(Inventory.PlayerFormCounters));
    // The player's present costumes go first, or the saved ones would be added on top of them.
    Costumes.Clear();
    for (const PlayerRecord::Costume& costume : record.Costumes)
        if (const ItemConfig::Item* item = CostumeItem(items, costume);
            item != nullptr && costume.Id >= 0 && static_cast<size_t>(costume.Id) < collectibles)
            Costumes.Add(item, false);
    std::copy_n(record.PillEffectUses.begin(), std::min(record.PillEffectUses.size(), Inventory.PillEffectUses.size()),
                Inventory.PillEffectUses.begin());
    RestoreSeeds(Inventory.CollectibleRNGs, record.CollectibleSeeds);
    RestoreSeeds(Inventory.TrinketRNGs, record.TrinketSeeds);
    RestoreSeeds(Inventory.PillRNGs, record.PillSeeds);
    RestoreSeeds(Inventory.CardRNGs, record.CardSeeds);
    RestoreHealthAndPocket(record);
    RestoreActives(record, collectibles);
    // The sub-player is not created here. It must already exist, or its saved health is passed
    // over.
    if (record.HasSubPlayer != 0 && SubPlayer != nullptr)
        SubPlayer->RestoreHealthRecord(record.SubPlayer);
    // Checked last, once the saved health is in place. One red, soul or bone heart unit is enough
    // to live, but eternal hearts alone are not. The damage source is reset first, so the death is
    // not put down to an earlier hit.
    if (Health.Hearts <= 0 && Health.SoulHearts <= 0 && Health.BoneHearts <= 0)
    {
        LastDamageSource = EntityRef();
        Kill();
    }
}

// Slots naming a trinket that is no longer configured are emptied, the later one moving up.
void Entity_Player::RestoreTrinkets(const PlayerRecord& record)
{
    const size_t trinkets = TableSize(Items(), &ItemConfig::GetTrinkets);
    std::copy(record.Trinkets.begin(), record.Trinkets.end(), std::begin(Inventory.Trinkets));
    // Runs from the last slot down because taking a slot moves the later trinket up, and that one
    // has then already been checked. Going upwards, two unknown trinkets in a row would leave the
    // second in slot 0 unchecked.
    for (int32_t slot = PlayerInventory::kTrinketSlots - 1; slot >= 0; --slot)
    {
        const int32_t id = Inventory.Trinkets[slot];
        if (id < 0 || static_cast<size_t>(id) >= trinkets)
            Inventory.TakeTrinketSlot(slot);
    }
    // These are flags by position, not ids, so only the length both lists share is copied and
    // later entries stay as they are.
    const size_t permanent = std::min(record.PermanentTrinkets.size(), Inventory.PermanentTrinkets.size());
    for (size_t i = 0; i < permanent; ++i)
        Inventory.PermanentTrinkets[i] = record.PermanentTrinkets[i] != 0;
}

void Entity_Player::RestoreHealthAndPocket(const PlayerRecord& record)
{
    Health.Hearts = record.Hearts;
    Health.MaxHearts = record.MaxHearts;
    Health.SoulHearts = record.SoulHearts;
    Health.BlackHearts = record.BlackHearts;
    Health.EternalHearts = record.EternalHearts;
    Health.JarHearts = record.JarHearts;
    Health.GoldenHearts = record.GoldenHearts;
    Health.GoldenHeartsShown = record.GoldenHeartsShown;
    Health.BoneHearts = record.BoneHearts;
    Health.BoneHeartMask = record.BoneHeartMask;
    JarFlies = record.JarFlies;
    // This call takes keys before coins, while the record is filled with coins first; swapping the
    // arguments would trade the two counts.
    Pocket.SetStartingCounts(record.Keys, record.Coins, record.Bombs);
    // The golden key and bomb are also removed explicitly, so one the player already holds does
    // not outlast a record without it.
    if (record.GoldenKey != 0)
        Pocket.AddGoldenKey();
    else
        Pocket.RemoveGoldenKey();
    if (record.GoldenBomb != 0)
        Pocket.AddGoldenBomb();
    else
        Pocket.RemoveGoldenBomb();
    Trinket20Hits = record.Trinket20Hits;
    DamagedInRoom = record.DamagedInRoom != 0;
    Trinket97Hits = record.Trinket97Hits;
    BonusFamiliars = record.BonusFamiliars;
    Collectible157Hits = record.Collectible157Hits;
    TotalDamageTaken = record.TotalDamageTaken;
    // Copies kStatCount words rather than the whole array, because the last two are not stat steps
    // and belong to the fields below.
    std::copy_n(record.StatWords.begin(), PlayerStats::kStatCount, std::begin(Stats.StatSteps));
    Stats.DonationLuck = record.StatWords[PlayerStats::kStatCount];
    Inventory.Trinket19Timer = record.StatWords[PlayerStats::kStatCount + 1];
    std::copy(record.StatModifiers.begin(), record.StatModifiers.end(), std::begin(Stats.StatModifiers));
    std::copy(record.StatMultipliers.begin(), record.StatMultipliers.end(), std::begin(Stats.StatMultipliers));
    std::copy(record.ItemStateWords.begin(), record.ItemStateWords.end(), std::begin(Stats.ItemStateWords));
    Stats.ActiveDamageBonus = record.ActiveDamageBonus;
    Stats.BonusTearSteps = record.BonusTearSteps;
    m_spriteScale = record.SpriteScale;
    if (Variant == 0)
    {
        SizeScaleB = record.SizeScaleB;
        SizeScaleA = record.SizeScaleA;
    }
    const PlayerRecord::Follower& held = record.FriendBallEnemy;
    FriendBallEnemy = FriendBallRecord{held.Type, held.Variant, held.SubType, held.ChampionColor, held.HitPoints,
                                       held.MaxHitPoints};
}

// An active item, or a pocket card, that is no longer configured is dropped.
void Entity_Player::RestoreActives(const PlayerRecord& record, size_t collectibles)
{
    // Id 0, meaning no item, passes as long as the table is not empty, so an empty slot is
    // restored as empty. For a rejected id the whole group is skipped, and no saved charge ends up
    // on a different item.
    const auto configured = [&](int32_t id) { return id >= 0 && static_cast<size_t>(id) < collectibles; };
    Actives.HealingKills = record.HealingKills;
    Actives.ChargingKills = record.ChargingKills;
    if (configured(record.ActiveItem))
    {
        Actives.ActiveItems[0] = record.ActiveItem;
        Actives.ActiveCharge = record.ActiveCharge;
        Actives.BatteryCharge = record.BatteryCharge;
    }
    if (configured(record.SecondaryActiveItem[0]))
    {
        Actives.SecondaryActiveItem.Item = record.SecondaryActiveItem[0];
        Actives.SecondaryActiveItem.Charge = record.SecondaryActiveItem[1];
        Actives.SecondaryActiveItem.BatteryCharge = record.SecondaryActiveItem[2];
    }
    Inventory.Trinket24Timer = record.Trinket24Timer;
    Inventory.LastPillColor = record.LastPillColor;
    const size_t cards = TableSize(Items(), &ItemConfig::GetCards);
    for (size_t slot = 0; slot < record.Pockets.size(); ++slot)
        Pocket.PocketItems[slot] = PocketItem{record.Pockets[slot].Id, record.Pockets[slot].IsCard != 0};
    // Entries that are not cards stay, as do cards with id 0; a negative id or one past the card
    // table is removed and later entries move up. A, unknown, B becomes A, B, empty. Going from
    // the back means an entry that moves up was already checked.
    for (int32_t slot = PlayerPocket::kPocketSlots - 1; slot >= 0; --slot)
    {
        const PocketItem item = Pocket.PocketItems[slot];
        if (!item.IsCard || item.Id == 0 || (item.Id > 0 && static_cast<size_t>(item.Id) < cards))
            continue;
        for (int32_t later = slot; later + 1 < PlayerPocket::kPocketSlots; ++later)
            Pocket.PocketItems[later] = Pocket.PocketItems[later + 1];
        // After the shift the last slot still holds its old entry, which would now be there twice.
        // When the unknown card is in the last slot itself, nothing shifts and this line alone
        // removes it.
        Pocket.PocketItems[PlayerPocket::kPocketSlots - 1] = PocketItem{};
    }
}

// The player manager has brought the saved familiars back; the evaluation keeps those its
// items account for.
void Entity_Player::RestoreFamiliars()
{
    // All flags are set so that the evaluation recalculates every cached stat from the restored
    // items, not just those already marked.
    Stats.AddCacheFlags(PlayerStats::kAllCacheFlags);
    EvaluateItems();
    // Set only after the evaluation. Until then TriggerRoomLoad returns at once, and
    // TriggerNewStage stops after placing the player.
    StartingStateDone = true;
}
