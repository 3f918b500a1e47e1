/*
 * Keeps a player's pocket slots, each holding a card or a pill told apart by IsCard, with Id 0
 * meaning empty. A new item enters slot 0; the item already there moves to the second slot if that
 * one is usable and free, and otherwise is dropped as a pickup. Use also takes from slot 0, after
 * which slot 1 moves forward. Methods that change the slots ask for a redraw, except ShiftSlots,
 * which leaves that to its caller.
 */
#include "player/PlayerPocket.h"

#include <utility>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDroppedPocketState = 4;

// IsCard chooses the kind of pickup, and Id says which card or pill it is. A caller that uses the
// result must test it for null, as DropPocketItem does.
Entity* SpawnPocketPickup(PlayerView& player, PlayerPocket::PocketItem item, const Vector2& position)
{
    return ActiveRoom().Spawn(EntPickup, item.IsCard ? PickupCard : PickupPill, position, Vector2(), &player, item.Id,
                              Random());
}

// The pill's entry in the collection, and the sets it may complete.
void MarkPillCollection()
{
    // Marked before the tests, so that a set completed by this entry unlocks at once.
    Pools().MarkCollectibleSeen(CollectionPillUsed);
    if (Pools().IsCollectibleSeen(CollectionPillTrioA) && Pools().IsCollectibleSeen(CollectionPillTrioB) &&
        Pools().IsCollectibleSeen(CollectionPillTrioC))
        Run::UnlockAchievement(AchievementPillTrio);
    if (Pools().IsCollectibleSeen(CollectionPillPairA) && Pools().IsCollectibleSeen(CollectionPillPairB))
        Run::UnlockAchievement(AchievementPillPair);
}

} // namespace

// Gives a copy, so changing the result leaves the slot alone. A slot out of range is logged and
// gives a default item instead of reading past the array.
PlayerPocket::PocketItem PlayerPocket::GetPocketItem(int32_t slot) const
{
    if (slot < 0 || slot >= kPocketSlots)
    {
        Log(LOG_ERROR, "Pocket slot %d out of range!\n", slot);
        return PocketItem();
    }
    return PocketItems[slot];
}

// 0 stands for a slot that holds a pill as well as for an empty one.
int32_t PlayerPocket::GetCard(int32_t slot) const
{
    const PocketItem item = GetPocketItem(slot);
    return item.IsCard ? item.Id : 0;
}

int32_t PlayerPocket::GetPill(int32_t slot) const
{
    const PocketItem item = GetPocketItem(slot);
    return item.IsCard ? 0 : item.Id;
}

// Overwrites the slot without dropping what it held. A slot out of range is ignored without the
// log line that the getters write.
void PlayerPocket::SetCard(int32_t slot, int32_t card)
{
    if (slot < 0 || slot >= kPocketSlots)
        return;
    PocketItems[slot] = PocketItem{card, true};
    Feedback().RedrawPocketItems();
}

void PlayerPocket::SetPill(int32_t slot, int32_t colour)
{
    if (slot < 0 || slot >= kPocketSlots)
        return;
    PocketItems[slot] = PocketItem{colour, false};
    Feedback().RedrawPocketItems();
}

void PlayerPocket::ShiftSlots()
{
    PocketItems[0] = PocketItems[1];
    // Clearing Id is enough to empty the slot; IsCard keeps its old value, which has no meaning
    // while Id is 0.
    PocketItems[1].Id = 0;
}

void PlayerPocket::SwapSlots()
{
    // Swapping with an empty second slot would leave nothing in slot 0, the one UseFirstItem
    // reads.
    if (PocketItems[1].Id == 0)
        return;
    std::swap(PocketItems[0], PocketItems[1]);
    Feedback().RedrawPocketItems();
}

// One of the four collectibles is enough, and holding several still gives 2.
int32_t PlayerPocket::UsableSlots(const PlayerView& player)
{
    for (int32_t id : {CollectibleSecondPocketA, CollectibleSecondPocketB, CollectibleSecondPocketC,
                       CollectibleSecondPocketD})
        if (player.GetInventory().HasCollectible(id))
            return 2;
    return 1;
}

void PlayerPocket::AddCard(PlayerView& player, int32_t card)
{
    PushPocketItem(player, card, true);
}

void PlayerPocket::AddPill(PlayerView& player, int32_t colour)
{
    PushPocketItem(player, colour, false);
}

void PlayerPocket::PushPocketItem(PlayerView& player, int32_t id, bool isCard)
{
    const int32_t usable = UsableSlots(player);
    // The front item is dropped only when no usable slot is free. With one usable slot, usable - 1
    // is 0 and both tests read the same slot.
    if (PocketItems[0].Id != 0 && PocketItems[usable - 1].Id != 0)
        DropPocketItem(player, 0, player.Position);
    // With A in slot 0 and slot 1 free, adding B gives B, A. Adding C then drops B above, and
    // because slot 1 is still full nothing moves here, so the result is C, A.
    if (PocketItems[usable - 1].Id == 0 && usable > 1)
        PocketItems[1] = PocketItems[0];
    PocketItems[0] = PocketItem{id, isCard};
    Feedback().RedrawPocketItems();
}

void PlayerPocket::DropPocketItem(PlayerView& player, int32_t slot, const Vector2& position)
{
    const PocketItem item = GetPocketItem(slot);
    if (item.Id == 0)
        return;
    // The pickup's state word tells the mods the card or pill was dropped, not found.
    if (Entity* pickup = SpawnPocketPickup(player, item, position))
        pickup->SetPickupState(kDroppedPocketState);
    PocketItems[slot].Id = 0;
    Feedback().RedrawPocketItems();
}

void PlayerPocket::UseFirstItem(PlayerView& player)
{
    // Copied, because ShiftSlots overwrites slot 0 before UseCard needs the id.
    const PocketItem used = PocketItems[0];
    if (used.Id == 0)
        return;
    // The trinket is tested first, so its RNG is drawn from only while it is held. The copy is
    // spawned before the item takes effect, and it does not get the dropped state that
    // DropPocketItem sets.
    if (player.GetInventory().HasTrinket(TrinketCopiesPocket) && player.GetTrinketRNG(TrinketCopiesPocket).RandomInt(4) == 0)
        SpawnPocketPickup(player, used, ActiveRoom().FreePickupSpawnPosition(player.Position, 40.0f, false));
    if (used.IsCard)
    {
        Pools().MarkCollectibleSeen(CollectionCardUsed);
        Records().IncreaseEventCounter(EventCardsUsed, 1);
        // The card leaves its slot before its effect runs, so an item that the effect adds finds
        // room instead of pushing out the used card.
        ShiftSlots();
        UseCard(player, used.Id);
    }
    else
    {
        UsePocketPill(player, used.Id);
        ShiftSlots();
    }
    Feedback().RedrawPocketItems();
}

void PlayerPocket::UsePocketPill(PlayerView& player, int32_t colour)
{
    // Only this player's familiars are told, and they hear of it before the pill takes effect.
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            if (auto* familiar = Entity_Familiar::From(entity); familiar != nullptr && familiar->GetPlayer() == &player)
                familiar->OnActiveItemUsed();
    Records().IncreaseEventCounter(EventPillsUsed, 1);
    MarkPillCollection();
    // The slot stores only the colour; the pools turn it into an effect at the moment of use.
    UsePill(player, Pools().PillEffectOfColour(colour), colour, 0);
    // A pill that changes a statistic changes it for the co-op babies at once.
    player.SharePillStatsWithCoopBabies();
}
