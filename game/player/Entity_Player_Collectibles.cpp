/*
 * Keeps a player's collectibles in step with counts, active slots, costumes and stats. An item
 * taken waits in QueuedItem until a flush hands it to AddCollectible, which raises the count,
 * fills the active slot, runs the item's rules and forms, and then evaluates the stats from the
 * cache flags gathered on the way. RemoveCollectible undoes the slot, effect and costume parts and
 * evaluates again. When the player at index 0 gains or loses an item, its co-op babies do so too.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <numeric>

#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kManyItemsTotal = 51;
// Frames before a new active item can be used.
constexpr int32_t kNewActiveHoldFrames = 30;
// The active items whose own cache flags count when they enter the slot.
constexpr int32_t kActivesWithCacheFlags[] = {130, 181, 439};
// Effects and costumes that stay when their active item leaves the slot.
constexpr int32_t kActivesKeepingEffects[] = {33, 58};
constexpr float kDropRadius = 40.0f;
// The shift triple of the generator that swaps a queued collectible on the swapping date.
constexpr uint32_t kSwapShiftIndex = 1;

// Bits of the fourth item-state word that count one more copy while the conception items
// are held.
struct ConceptionBit
{
    int32_t Item;
    uint32_t Bit;
};
constexpr ConceptionBit kConceptionBits[] = {{270, 0x1},  {278, 0x2},   {113, 0x4},   {360, 0x8},
                                             {275, 0x10}, {417, 0x20},  {112, 0x40},  {178, 0x80},
                                             {98, 0x100}, {363, 0x200}, {390, 0x400}};

template <size_t N>
bool Contains(const int32_t (&ids)[N], int32_t id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// What the swapping date hands out for a queued collectible: the room's seeded pick.
int32_t SwappedCollectible(int32_t id)
{
    // The id seeds the generator, so the same id hands the room the same number each time.
    RNG rng;
    rng.SetSeed(static_cast<uint32_t>(id), kSwapShiftIndex);
    return ActiveRoom().SeededCollectible(rng.Next());
}

bool InCountTable(int32_t id)
{
    return id >= 0 && id < PlayerInventory::kCollectibleCount;
}

} // namespace

// Adds one copy and runs what follows from it. An id without config or outside the count table is
// logged and changes nothing. Babies skip the consumables, history, pickup rules and forms, but
// get the count, slot, cache flags and RunEveryPlayerRules.
void Entity_Player::AddCollectible(int32_t id, int32_t charge, bool firstPickup)
{
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    if (item == nullptr || !InCountTable(id))
    {
        Log(LOG_WARN, "[warn] no config for collectible %d.\n", id);
        return;
    }
    if (item->Discharged && firstPickup)
        charge = 0;
    Log(LOG_INFO, "Adding collectible %d (%s)\n", id, item->Name.c_str());
    const bool baby = Variant == PlayerCoopBaby;
    if (!baby)
        for (Entity_Player* other : CoopBabies())
            other->AddCollectible(id, charge, firstPickup);
    Pools().MarkCollectibleSeen(id);
    ++Inventory.CollectibleNum[id];
    bool takenBefore = false;
    if (!baby)
    {
        Inventory.CheckCollectibleAchievements(*this);
        if (id == CollectibleCountedA)
            Records().IncreaseEventCounter(EventCounterCollectibleA, 1);
        if (id == CollectibleCountedB)
            Records().IncreaseEventCounter(EventCounterCollectibleB, 1);
        // Only an item that was not in the history before counts towards the player forms below.
        takenBefore = PlayerInventory::RecordInHistory(id);
        for (const PlayerCostumes::Layer& slot : Costumes.LayerMap)
            if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Costumes.Entries.size())
                Costumes.Entries[static_cast<size_t>(slot.CostumeIndex)].Played = false;
    }
    const bool active = item->Type == ItemConfig::ITEM_ACTIVE;
    // A passive item gives its consumables on each pickup, an active one only on the first, so
    // dropping and retaking it yields nothing more.
    if (!baby && (!active || firstPickup))
        GrantConsumables(*item);
    if (active)
        PlaceInActiveSlot(*item, charge);
    else
        Stats.CacheFlags |= item->CacheFlags;
    RNG& rng = GetCollectibleRNG(id);
    if (!baby)
        RunPickupRules(id, rng);
    RunEveryPlayerRules(id, rng);
    if (!baby && !takenBefore)
        RaisePlayerForms(id);
    // Runs after the slot, rules and forms, so that the cache flags they set are part of this
    // evaluation.
    EvaluateItems();
    if (ItemConfig::ShouldAddCostumeOnPickup(*item))
        Costumes.Add(item, false);
    else if (active && Actives.ItemState != 0)
        Costumes.TryRemoveCollectible(Actives.ActiveItems[0], false);
    if (Inventory.CollectibleCount() >= kManyItemsTotal)
        Run::UnlockAchievement(AchievementManyItems);
}

// Gives an empty list to anyone but the player at index 0. That stops a baby or a later player
// from passing its items on again.
std::vector<Entity_Player*> Entity_Player::CoopBabies() const
{
    std::vector<Entity_Player*> babies;
    PlayerManager* players = Run::Players();
    if (players == nullptr || players->GetPlayer(0) != this)
        return babies;
    for (int32_t i = 1; i < players->GetNumPlayers(); ++i)
        if (Entity_Player* other = players->GetPlayerAt(i); other != this && other->Variant == PlayerCoopBaby)
            babies.push_back(other);
    return babies;
}

std::vector<PlayerView*> Entity_Player::MirroringCoopBabies() const
{
    const std::vector<Entity_Player*> babies = CoopBabies();
    return std::vector<PlayerView*>(babies.begin(), babies.end());
}

// Copies this player's pill counts and pending cache flags to the babies, replacing theirs. The
// babies come before this player's own EvaluateItems, so they get the flags as they stood. With no
// flags pending nothing is shared.
void Entity_Player::SharePillStatsWithCoopBabies()
{
    if (Stats.CacheFlags == 0)
        return;
    for (Entity_Player* baby : CoopBabies())
    {
        baby->Inventory.PillEffectUses = Inventory.PillEffectUses;
        baby->Stats.CacheFlags = Stats.CacheFlags;
        baby->EvaluateItems();
    }
    EvaluateItems();
}

void Entity_Player::GrantConsumables(const ItemConfig::Item& item)
{
    AddBombs(item.AddBombs);
    AddKeys(item.AddKeys);
    AddCoins(item.AddCoins);
    // Containers come before red hearts, so the hearts have the new containers to fill. The
    // challenge withholds only the red hearts.
    Health.AddMaxHearts(item.AddMaxHearts, false);
    if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        Health.AddHearts(item.AddHearts);
    Health.AddSoulHearts(item.AddSoulHearts);
    Health.AddBlackHearts(item.AddBlackHearts);
}

// Puts a new active item in the first slot. The old one moves to the second slot only if the
// player holds the item for it and that slot is empty; otherwise it is overwritten here.
void Entity_Player::PlaceInActiveSlot(const ItemConfig::Item& item, int32_t charge)
{
    PlayerActiveItems& actives = Actives;
    const int32_t old = actives.ActiveItems[0];
    if (Inventory.HasCollectible(CollectibleSecondActiveSlot) && actives.SecondaryActiveItem.Item == 0 && old != 0)
    {
        actives.SecondaryActiveItem = ActiveItemDesc();
        actives.SecondaryActiveItem.Item = old;
        actives.SecondaryActiveItem.Charge = actives.ActiveCharge;
        actives.SecondaryActiveItem.BatteryCharge = actives.BatteryCharge;
        // The jars keep their contents outside ActiveCharge, so the second slot takes the number
        // of flies or hearts as its charge.
        if (old == CollectibleHeldJarFlies)
            actives.SecondaryActiveItem.Charge = JarFlies;
        if (old == CollectibleHeartJar)
            actives.SecondaryActiveItem.Charge = Health.JarHearts;
    }
    actives.BatteryCharge = 0;
    // Zeroing the old item's count does not lose one moved to the second slot, since
    // GetCollectibleNum counts active items by slot, not by this table.
    if (old != 0 && InCountTable(old))
        Inventory.CollectibleNum[old] = 0;
    actives.ActiveItems[0] = item.ID;
    actives.SecondaryActiveItem.Lock = true;
    Actives.SetActiveCharge(*this, charge);
    actives.SecondaryActiveItem.Lock = false;
    PlayerActiveItems::StopChargeSounds();
    ResetItemState();
    actives.ActiveUsedFlag = false;
    actives.ActiveSubCharge = 0;
    actives.ItemHoldCooldown = kNewActiveHoldFrames;
    if (Contains(kActivesWithCacheFlags, item.ID))
        Stats.CacheFlags |= item.CacheFlags;
}

// Takes away one copy, stopping at zero, and clears the slot that holds the item. The first slot
// is looked at before the second, and one call clears just one of them.
void Entity_Player::RemoveCollectible(int32_t id)
{
    if (id <= 0 || !InCountTable(id))
        return;
    if (Variant != PlayerCoopBaby)
        for (Entity_Player* other : CoopBabies())
            other->RemoveCollectible(id);
    int32_t& copies = Inventory.CollectibleNum[id];
    if (copies > 0)
        --copies;
    const bool keepsEffect = Contains(kActivesKeepingEffects, id);
    PlayerActiveItems& actives = Actives;
    if (actives.ActiveItems[0] == id)
    {
        // The slot is emptied before the jar's last use and before SwapActiveItems, which then
        // finds nothing in the first slot.
        actives.BatteryCharge = 0;
        actives.ActiveItems[0] = 0;
        if (id == CollectibleHeartJar)
            Actives.UseActiveItem(*this, id, false, true, false, true);
        if (!keepsEffect)
            m_effects.RemoveCollectibleEffect(id);
        ResetItemState();
        actives.ActiveItemTimer = 0;
        Actives.SwapActiveItems(*this);
    }
    else if (actives.SecondaryActiveItem.Item == id)
    {
        actives.SecondaryActiveItem.Item = 0;
        actives.SecondaryActiveItem.Charge = 0;
        actives.SecondaryActiveItem.BatteryCharge = 0;
        if (!keepsEffect)
            m_effects.RemoveCollectibleEffect(id);
    }
    // When the item that grants the second slot goes, what lies there is dropped as a pickup.
    if (id == CollectibleSecondActiveSlot && actives.SecondaryActiveItem.Item != 0)
        DropSecondaryActiveItem();
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    // The costume goes only with the last copy; copies refers to the table entry, so it holds the
    // lowered count.
    if (copies == 0 && !keepsEffect)
        Costumes.Remove(item);
    if (item != nullptr)
        Stats.CacheFlags |= item->CacheFlags;
    EvaluateItems();
}

void Entity_Player::DropSecondaryActiveItem()
{
    ActiveItemDesc& secondary = Actives.SecondaryActiveItem;
    RNG& rng = GetCollectibleRNG(secondary.Item);
    const Vector2 at = ActiveRoom().FreePickupSpawnPosition(Position, kDropRadius, true);
    Entity* dropped =
        ActiveRoom().Spawn(EntPickup, PickupCollectible, at, Vector2(), this, secondary.Item, rng.Next());
    if (dropped != nullptr && dropped->Type == EntPickup)
        dropped->StoreItemCharge(secondary.Charge);
    // Cleared last, because the spawn and the stored charge read the same slot through this
    // reference.
    secondary = ActiveItemDesc();
}

// Counts the copies in effect, not just those in the table. Active items start from 0 and are
// counted by slot; zodiac, conception, twin and borrowed copies are added on top. A passive item
// with two in the table and its conception bit set, while a conception item is held, gives 3.
int32_t Entity_Player::GetCollectibleNum(int32_t id) const
{
    if (!InCountTable(id) || id <= 0)
        return 0;
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    int32_t count = item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE ? 0 : Inventory.CollectibleNum[id];
    if (Inventory.CollectibleNum[CollectibleZodiac] > 0 && ZodiacEffect == id)
        ++count;
    if (Inventory.CollectibleNum[CollectibleConceptionA] > 0 || Inventory.CollectibleNum[CollectibleConceptionB] > 0)
        for (const ConceptionBit& bit : kConceptionBits)
            if (bit.Item == id && (static_cast<uint32_t>(Stats.ItemStateWords[3]) & bit.Bit) != 0)
                ++count;
    if (PlayerType == PlayerTypeFamiliarTwin && id == CollectibleTwinFamiliar)
        ++count;
    const PlayerActiveItems& actives = Actives;
    count += actives.ActiveItems[0] == id ? 1 : 0;
    count += actives.SecondaryActiveItem.Item == id ? 1 : 0;
    if (actives.BorrowedActiveItem == id && m_effects.HasCollectibleEffect(CollectibleBorrowedSlot))
        ++count;
    return count;
}

void Entity_Player::QueueItem(const ItemConfig::Item* item, int32_t charge, bool touched)
{
    // An item still waiting is granted first, so queueing another does not lose it.
    FlushQueueItem();
    QueuedItem.Item = item;
    QueuedItem.Charge = charge;
    QueuedItem.Touched = touched;
}

// Grants the waiting item and empties the queue; false means nothing was waiting. On the swapping
// date the id is replaced first. A touched item is not a first pickup, so a touched active one
// keeps its charge and gives no consumables.
bool Entity_Player::FlushQueueItem()
{
    if (QueuedItem.Item == nullptr)
        return false;
    Log(LOG_INFO, "item queue flush\n");
    const QueueItemData queued = QueuedItem;
    // The daily date that hands out something else than what was taken.
    const bool swapped = RunState().DailySpecialDate() == DateExtraArchive;
    if (queued.Item->IsCollectible())
    {
        const int32_t id = swapped ? SwappedCollectible(queued.Item->ID) : queued.Item->ID;
        AddCollectible(id, queued.Charge, !queued.Touched);
    }
    else if (queued.Item->IsTrinket())
        Inventory.AddTrinket(swapped ? Pools().DrawTrinket() : queued.Item->ID);
    QueuedItem = QueueItemData();
    return true;
}

int32_t Entity_Player::QueuedTrinket() const
{
    return QueuedItem.Item != nullptr && QueuedItem.Item->IsTrinket() ? QueuedItem.Item->ID : 0;
}

void Entity_Player::SetItemState(int32_t id)
{
    // Flushing first matters: adding an active item goes through ResetItemState, which would set a
    // state written earlier back to 0.
    FlushQueueItem();
    Actives.ItemState = id;
}

bool Entity_Player::HasAbsorbed181() const
{
    // The absorbed list counts only while the absorber sits in one of the two slots.
    const bool absorber =
        Actives.ActiveItems[0] == CollectibleAbsorber || Actives.SecondaryActiveItem.Item == CollectibleAbsorber;
    return absorber && std::find(AbsorbedItems.begin(), AbsorbedItems.end(), CollectibleAbsorbedShot) !=
                           AbsorbedItems.end();
}

bool Entity_Player::HasPlayerForm(int32_t form) const
{
    constexpr int32_t kFormReached = 3;
    return form >= 0 && form < PlayerInventory::kPlayerFormCount && Inventory.PlayerFormCounters[form] >= kFormReached;
}

void Entity_Player::ResetItemState()
{
    Actives.ItemState = 0;
    // Goes backwards, so erasing an entry does not shift those still to be visited. The layers are
    // rebuilt afterwards because they refer to entries by index.
    for (size_t i = Costumes.Entries.size(); i-- > 0;)
        if (Costumes.Entries[i].ItemStateOnly)
            Costumes.Entries.erase(Costumes.Entries.begin() + static_cast<std::ptrdiff_t>(i));
    Costumes.RebuildLayers();
}
