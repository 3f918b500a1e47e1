/*
 * Carries out the active items that redraw, duplicate, absorb or store what the player or the room
 * holds. UseRerollingItem is the way in: it returns false for an id it does not handle, and sends
 * most of the others to UseMainOnlyItem once the player is known to be a main one. Some items work
 * by using other items through the player's UseActiveItem. Room changes are handed to the room
 * service, while absorbed items and stored pickups stay in lists on the player from one use to the
 * next. Stat steps are changed first and then made to count by setting cache flags and calling
 * EvaluateItems.
 */
#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "items/ItemHistory.h"

namespace {

constexpr int32_t kDrawsPerCopy = 3;
constexpr int32_t kWaveDifficulty = 2;
constexpr uint32_t kRockShiftIdx = 17;
constexpr uint32_t kPickerShiftIdx = 3;
constexpr int32_t kAbsorbCapacity = 64;
constexpr uint32_t kAbsorbCacheFlags = 0x41f;
constexpr int32_t kAbsorbedHeldCooldown = 8;
constexpr int32_t kAbsorbedHeldFlashFrames = 15;
constexpr int32_t kStoreReleaseSound = 249;

// Ids the reroll of the player's own items leaves alone.
constexpr int32_t kNeverRerolled[] = {10, 81, 258, 474, 238, 239, 327, 328};
// Exempt only from difficulty 2 upwards; below that it is rerolled like other items.
constexpr int32_t kWaveNeverRerolled = 376;
// Absorbed items that act once and are then forgotten.
constexpr int32_t kAbsorbedOnce[] = {127, 297, 347, 475, 490, 483, 422, 515};

// The items the picking item may use, each with the giant-book page it shows (-1 none).
struct PickedUse
{
    int32_t Id;
    int32_t Page;
};
constexpr PickedUse kPickedUses[] = {{105, -1}, {166, -1}, {284, 17}, {283, 28}, {285, 18}, {406, 36}, {386, 37}};

bool Contains(const int32_t* first, const int32_t* last, int32_t id)
{
    return std::find(first, last, id) != last;
}

const ItemConfig::Item* Collectible(const Entity_Player& player, int32_t id)
{
    const ItemConfig* items = player.Items();
    return items != nullptr ? items->GetCollectible(id) : nullptr;
}

// An id without an item record counts as not active, so DrawReplacement accepts it and Absorb
// turns it into stat steps.
bool IsActive(const Entity_Player& player, int32_t id)
{
    const ItemConfig::Item* item = Collectible(player, id);
    return item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE;
}

// The pool the first record of the id in the run's history came from; 0 without one.
int32_t FirstPoolOf(int32_t id)
{
    // A missing history and an id without a record both give pool 0. If an item was recorded more
    // than once, the later records are ignored.
    if (const ItemHistory* history = Pools().RunItemHistory())
        for (const ItemHistoryEntry& entry : history->GetEntries())
            if (entry.ItemID == id)
                return entry.ItemPoolType;
    return 0;
}

// One copy drawn again: the first of up to three draws that is not an active item; 0 when
// every draw was one.
int32_t DrawReplacement(Entity_Player& player, int32_t pool)
{
    // The generator belongs to this fixed id, whichever item started the reroll. Rejected draws
    // advance it too, so a copy that needs three draws shifts the results of the copies after it.
    RNG& rng = player.GetCollectibleRNG(CollectibleFloorGlitchUse);
    for (int32_t draw = 0; draw < kDrawsPerCopy; ++draw)
    {
        const int32_t id = Pools().DrawCollectibleFromPool(pool, rng.Next());
        if (id != 0 && !IsActive(player, id))
            return id;
    }
    return 0;
}

// What the second pocket slot or trinket slot held by grace of an item goes once the item does.
void DropWhatTheItemHeld(Entity_Player& player, int32_t id)
{
    PlayerInventory& inventory = player.Inventory;
    // These two ids concern the pocket slot and return before the trinket test. Any other id that
    // has run out reaches that test.
    if (id == 251 || id == 252)
    {
        const PlayerPocket::PocketItem held = player.Pocket.PocketItems[1];
        if (held.Id == 0)
            return;
        ActiveRoom().Spawn(EntPickup, held.IsCard ? PickupCard : PickupPill, FreeSpot(player), {}, nullptr, held.Id,
                           Random());
        player.Pocket.PocketItems[1] = {};
        return;
    }
    // The second trinket stays while either item that grants the slot is still held, or when the
    // slot is empty. It is dropped once both are gone.
    if (player.Inventory.HasCollectible(CollectibleSecondTrinketA) ||
        player.Inventory.HasCollectible(CollectibleSecondTrinketB) || inventory.Trinkets[1] == 0)
        return;
    ActiveRoom().Spawn(EntPickup, PickupTrinket, FreeSpot(player), {}, nullptr, inventory.TakeTrinketSlot(1), Random());
}

// Challenge 0 means none is running. Otherwise the challenge's starting items are protected from
// the reroll.
bool IsChallengeStartingItem(int32_t id)
{
    if (CurrentStepFacts().Challenge == 0)
        return false;
    const ChallengeStart start = Run::ChallengeStartRules();
    return std::find(start.Items.begin(), start.Items.end(), id) != start.Items.end();
}

bool IsNeverRerolled(int32_t id)
{
    if (Contains(std::begin(kNeverRerolled), std::end(kNeverRerolled), id))
        return true;
    return id == kWaveNeverRerolled && CurrentStepFacts().Difficulty >= kWaveDifficulty;
}

// The held copies of one id drawn again; the draws kept are appended to drawn.
void RerollHeldCopies(Entity_Player& player, int32_t id, bool keepActive, std::vector<int32_t>& drawn)
{
    const ItemConfig::Item* item = Collectible(player, id);
    if (IsChallengeStartingItem(id))
    {
        // RerollOwnItems cleared the costumes beforehand, so an item that stays must have its
        // costume put on again. The same holds for the other two Add calls in this function.
        player.Costumes.Add(item, false);
        return;
    }
    // Read once before the loop, because the count goes down as copies are replaced.
    const int32_t held = player.Inventory.CollectibleNum[id];
    if (held <= 0)
        return;
    if (keepActive && IsActive(player, id))
    {
        player.Costumes.Add(item, false);
        return;
    }
    const int32_t pool = FirstPoolOf(id);
    // A copy whose draws all fail stays with the player. With three copies and one failure, two
    // replacements are appended, the count ends at 1 and the costume returns. At 0 the slot the
    // item granted is emptied instead.
    for (int32_t copy = 0; copy < held; ++copy)
        if (const int32_t replacement = DrawReplacement(player, pool); replacement != 0)
        {
            drawn.push_back(replacement);
            --player.Inventory.CollectibleNum[id];
        }
    if (player.Inventory.CollectibleNum[id] > 0)
        player.Costumes.Add(item, false);
    else
        DropWhatTheItemHeld(player, id);
}

// Clears looks and stat steps first, then draws replacements, and adds them at the end. The cache
// flags must be set before EvaluateItems, which then works out the stats from the new items.
void RerollOwnItems(Entity_Player& player, const ActiveUse& use)
{
    player.Costumes.Clear();
    player.CoOp.UpdateSkinSprite();
    std::fill(std::begin(player.Stats.StatSteps), std::end(player.Stats.StatSteps), 0);
    if (!use.KeepActiveItem)
        player.Actives.ActiveItems[0] = 0;
    if (Entity* weapon = player.Weapons.WeaponEntity.Get())
        weapon->Remove();
    player.ResetItemState();
    const ItemConfig* items = player.Items();
    // The smaller of the configured item count and the inventory array size, so ids index both
    // within range. Without a configuration it is 0 and nothing is rerolled.
    const int32_t end = items != nullptr ? static_cast<int32_t>(std::min<size_t>(
                                               items->GetCollectibles().size(), PlayerInventory::kCollectibleCount))
                                         : 0;
    // Draws are collected here and added after the loop. Adding them at once would let a new item
    // with a higher id be rerolled again when the loop reached it.
    std::vector<int32_t> drawn;
    for (int32_t id = 1; id < end; ++id)
        if (!IsNeverRerolled(id))
            RerollHeldCopies(player, id, use.KeepActiveItem, drawn);
    // Moves each step by -1, 0 or 1. This happens before the drawn items are added, so only a copy
    // that survived the reroll counts.
    if (player.Inventory.HasCollectible(CollectibleGlitchStats))
        for (int32_t& step : player.Stats.StatSteps)
            step += static_cast<int32_t>(Random() % 3) - 1;
    Log(LOG_INFO, "Added %d Collectibles\n", static_cast<int32_t>(drawn.size()));
    if (IsMainPlayer(player))
        for (int32_t id : drawn)
        {
            player.AddCollectible(id, 0, true);
            Pools().RemoveCollectibleFromPool(id);
        }
    // Clearing the costumes also took off the form looks, so each form whose counter is at least
    // three is put back.
    for (int32_t form = 0; form < PlayerInventory::kPlayerFormCount; ++form)
        if (player.Inventory.PlayerFormCounters[form] >= 3)
            player.Costumes.AddPlayerForm(form);
    player.Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    player.EvaluateItems();
}

// The picking item: one of seven rerolling items, drawn from a copy of the item's generator.
void UsePickedItem(Entity_Player& player, const ActiveUse& use)
{
    RNG& itemRng = player.GetCollectibleRNG(use.Id);
    RNG picker;
    // Seeding a separate generator with another shift leaves the item's own one where it was. The
    // same seed therefore gives the same pick, until the Next call below moves it on for the
    // following use.
    picker.SetSeed(itemRng.GetSeed(), kPickerShiftIdx);
    const PickedUse& picked = kPickedUses[picker.RandomInt(static_cast<uint32_t>(std::size(kPickedUses)))];
    player.Actives.UseActiveItem(player, picked.Id, true, true, false, true);
    // Page 0 would be valid, so -1 marks the items without a book. Picking 284 shows page 17,
    // picking 105 shows none.
    if (picked.Page >= 0)
        Feedback().PlayGiantBook(picked.Page, 0);
    itemRng.Next();
    player.Actives.RefreshRequested = true;
}

void RerollRocks(Entity_Player& player, const ActiveUse& use)
{
    RNG rng;
    rng.SetSeed(player.GetCollectibleRNG(use.Id).Next(), kRockShiftIdx);
    ActiveRoom().RerollRoomRocks(rng);
    PlayPickupAnimation(player, use);
}

// An absorbed item that is not used: two of the six stats, picked by a shuffle, rise one step.
void RaiseTwoStats(Entity_Player& player, RNG& rng)
{
    // Shuffling the indexes and taking the first two gives two different stats. If the order
    // begins 3, 1, steps 3 and 1 rise, and no stat can rise twice in one call.
    int order[PlayerStats::kStatCount];
    for (int i = 0; i < PlayerStats::kStatCount; ++i)
        order[i] = i;
    ShuffleInts(std::begin(order), std::end(order), rng);
    ++player.Stats.StatSteps[order[0]];
    ++player.Stats.StatSteps[order[1]];
}

// The held item absorbed: a short guard with the player's flash.
void GuardBriefly(Entity_Player& player)
{
    // A guard at least this long is left alone, so it is neither shortened nor flashed again. A
    // cooldown of 5 is raised to 8; one of 20 stays.
    if (player.GetDamageCooldown() >= kAbsorbedHeldCooldown)
        return;
    player.SetMinDamageCooldown(kAbsorbedHeldCooldown);
    player.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 64.0f / 255.0f, 64.0f / 255.0f, 128.0f / 255.0f),
                    kAbsorbedHeldFlashFrames, 255, true, true);
    player.AddEntityFlags(EntityFlag::DrawDuringDamageBlink);
}

void Absorb(Entity_Player& player, const ActiveUse& use)
{
    int32_t ids[kAbsorbCapacity];
    const int32_t count = ActiveRoom().AbsorbRoomPedestals(ids, kAbsorbCapacity);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    for (int32_t i = 0; i < count; ++i)
    {
        // The storing item, 523, is active but is still turned into stat steps, as are passive
        // items. Active items join the list and are used below, including those absorbed by
        // earlier uses.
        if (IsActive(player, ids[i]) && ids[i] != 523)
            player.AbsorbedItems.push_back(ids[i]);
        else
            RaiseTwoStats(player, rng);
    }
    player.Stats.CacheFlags |= kAbsorbCacheFlags;
    player.EvaluateItems();
    // Works by index with a copied id, since a nested use that grew the list could leave an
    // iterator dangling. The absorbing item's own id is skipped because using it here would enter
    // this function again.
    for (size_t i = 0; i < player.AbsorbedItems.size(); ++i)
    {
        const int32_t id = player.AbsorbedItems[i];
        if (id == 326)
            GuardBriefly(player);
        else if (id != use.Id)
        {
            player.Actives.UseActiveItem(player, id, false, true, false, false);
            player.Costumes.Add(Collectible(player, id), true);
        }
    }
    // Done after the loop so that these ids get their one use. The rest stay in the list and act
    // again at each later use.
    std::erase_if(player.AbsorbedItems,
                  [](int32_t id) { return Contains(std::begin(kAbsorbedOnce), std::end(kAbsorbedOnce), id); });
    if (player.Actives.ItemState != 0)
        player.Actives.DischargeActiveItem(player);
    const int32_t roomType = CurrentStepFacts().RoomType;
    // Taking pedestals in these rooms starts the fight, as this function has removed what the
    // player would have picked up. Absorbing nothing does not.
    if (count > 0 && (roomType == ROOM_CHALLENGE || roomType == ROOM_BOSSRUSH))
        FloorActions().StartRoomAmbush();
}

void ReleaseStore(Entity_Player& player, const std::vector<StoredPickup>& store)
{
    // An empty store makes no sound, which lets StoreOrRelease call this without checking.
    if (store.empty())
        return;
    PlayActiveSound(kStoreReleaseSound);
    ActiveRoom().ReleaseStoredPickups(store, &player);
}

// The storing item: takes the room's pickups in, or gives back what it holds.
void StoreOrRelease(Entity_Player& player)
{
    std::vector<StoredPickup> twice;
    // Swapping leaves ChargedItems empty, so the branch below stores the room's pickups, and the
    // old contents come out last. Both happen in one use, and released pickups are not taken
    // straight back in. Without the extra item, a use does one or the other.
    if (player.Inventory.HasCollectible(ActiveRefTwiceUser))
        twice.swap(player.ChargedItems);
    if (player.ChargedItems.empty())
        ActiveRoom().StoreRoomPickups(player.ChargedItems);
    else
    {
        ReleaseStore(player, player.ChargedItems);
        player.ChargedItems.clear();
    }
    ReleaseStore(player, twice);
}

// A break leads to the shared use animation. The rock and picking items return directly, since the
// first plays its own animation and the second leaves that to the item it uses.
bool UseMainOnlyItem(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 105: ActiveRoom().RerollRoomPedestals(); break;
    case 166: ActiveRoom().RerollRoomPickups(&player); break;
    case 386: RerollRocks(player, use); return true;
    case 489: UsePickedItem(player, use); return true;
    case 347:
        player.RemoveCollectible(use.Id);
        ActiveRoom().DuplicateRoomPickups(&player, use.Id);
        break;
    case 476: ActiveRoom().CopyRandomRoomPickup(player.GetCollectibleRNG(use.Id)); break;
    case 485: ActiveRoom().GambleRoomPickups(&player, player.GetCollectibleRNG(use.Id)); break;
    case 477: Absorb(player, use); break;
    case 523: StoreOrRelease(player); break;
    default: return false;
    }
    PlayUseAnimation(player, use);
    return true;
}

} // namespace

bool UseRerollingItem(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 284:
        RerollOwnItems(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 283:
        // The order matters: the player's items are redrawn first, then pedestals, then pickups.
        // Other players run none of these but do get the animation below, whatever use.Animate
        // says.
        if (IsMainPlayer(player))
            for (int32_t id : {284, 105, 166})
                player.Actives.UseActiveItem(player, id, false, true, false, true);
        if (use.Animate || !IsMainPlayer(player))
            player.Look.AnimateCollectible(use.Id, "UseItem", "PlayerPickupSparkle");
        return true;
    case 105:
    case 166:
    case 386:
    case 489:
    case 347:
    case 476:
    case 485:
    case 477:
    // For a player who is not a main one the id still counts as handled, though nothing happens.
    case 523: return !IsMainPlayer(player) || UseMainOnlyItem(player, use);
    default: return false;
    }
}
