/*
 * Decides which trinkets a player counts as holding, and carries out gaining, removing and
 * dropping them. HasTrinket widens the plain holdings with trinkets lent by the date, the frame
 * count, the room or a timer, while the other methods change the slots and permanent marks
 * themselves. AddTrinket applies the pool shares and the shield effect that TriggerTrinketRemoved
 * takes back, so the two have to stay in step. Gains and drops collect cache flags and then let
 * EvaluateItems run. Adding and removing are passed on to the co-op babies, whose own calls pass
 * nothing further.
 */
#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/ItemPoolIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/FeedbackServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

// Trinkets a daily date makes everyone hold.
constexpr int32_t kDateHeldTrinkets[] = {9, 10, 11, 12, 26, 27, 64, 65, 66, 96};
// The cycling trinket's stand-ins, one per 90 frames.
constexpr int32_t kCycleTrinkets[] = {9, 11, 65, 27, 10, 12, 26, 66};
constexpr int32_t kCycleFrames = 90;
// Trinkets whose permanent mark goes with their slot.
constexpr int32_t kSlotBoundPermanents[] = {13, 20, 23, 104, 105, 108};
// The floor state flag that keeps the shielding trinket from granting its effect.
constexpr uint32_t kFloorShieldFlag = 15;
constexpr int32_t kDroppedTrinketBlock = 4;
// What the angel's trinket adds to the shop's and the library's share of the book.
constexpr int32_t kAngelPoolUpgrade = 5;

// A negative amount takes the share back; both pools move by the same amount.
void ShareAngelUpgrade(int32_t amount)
{
    Pools().AddPoolUpgrade(amount, PoolShop);
    Pools().AddPoolUpgrade(amount, PoolLibrary);
}

} // namespace

bool Entity_Player::HoldsTrinketPlainly(int32_t id) const
{
    if (id <= 0)
        return false;
    if (Inventory.HasTrinketInSlots(id, GetMaxTrinkets()) || Inventory.HasPermanentTrinket(id))
        return true;
    // A trinket still waiting in the item queue counts as held before it has a slot.
    return QueuedItem.Item != nullptr && QueuedItem.Item->IsTrinket() && QueuedItem.Item->ID == id;
}

bool Entity_Player::HasTrinket(int32_t id) const
{
    if (id <= 0)
        return false;
    const int32_t date = RunState().DailySpecialDate();
    if (date == DateAllTrinkets &&
        std::find(std::begin(kDateHeldTrinkets), std::end(kDateHeldTrinkets), id) != std::end(kDateHeldTrinkets))
        return true;
    // The three shifting trinkets are not looked up through one another, and the checks inside ask
    // HoldsTrinketPlainly instead of HasTrinket, so the lookup cannot call itself.
    if (id != TrinketFlicker && id != TrinketCycle && id != TrinketRoomImitator)
    {
        // Of every four frames, remainder 2 lends the first flicker trinket, remainder 3 the
        // second, and 0 and 1 lend neither. For the cycling trinket, frame 200 gives 200 / 90 = 2
        // and so entry 2, trinket 65; at frame 720 the list starts over.
        const int32_t frame = CurrentStepFacts().FrameCount;
        if (HoldsTrinketPlainly(TrinketFlicker) &&
            ((frame % 4 == 2 && id == TrinketFlickerA) || (frame % 4 == 3 && id == TrinketFlickerB)))
            return true;
        if (HoldsTrinketPlainly(TrinketCycle) && kCycleTrinkets[(frame / kCycleFrames) % 8] == id)
            return true;
        if (HoldsTrinketPlainly(TrinketRoomImitator) && RoomImitatedTrinket() == id)
            return true;
    }
    // UpdateCountdowns runs both timers down, and the loan ends when its timer reaches 0.
    if ((id == TrinketTimedA && Inventory.Trinket24Timer > 0) || (id == TrinketTimedB && Inventory.Trinket19Timer > 0))
        return true;
    return HoldsTrinketPlainly(id);
}

int32_t Entity_Player::GetMaxTrinkets() const
{
    return HasCollectible(CollectibleSecondTrinketA) || HasCollectible(CollectibleSecondTrinketB) ? 2 : 1;
}

void Entity_Player::AddTrinket(int32_t id)
{
    const ItemConfig* items = Items();
    const ItemConfig::Item* trinket = items != nullptr ? items->GetTrinket(id) : nullptr;
    // An id without a config entry is turned away before anything changes.
    if (trinket == nullptr)
        return;
    AddCostume(trinket, false);
    // The first empty slot within the current maximum takes the trinket, and its cache flags are
    // added only when it gets one.
    for (int32_t slot = 0; slot < GetMaxTrinkets(); ++slot)
    {
        if (Inventory.Trinkets[slot] != 0)
            continue;
        Inventory.Trinkets[slot] = id;
        Stats.CacheFlags |= trinket->CacheFlags;
        break;
    }
    if (Stats.CacheFlags != 0)
        EvaluateItems();
    // Babies get their trinket through the loop below. Without this check each of them would raise
    // the pool shares by another 5.
    const bool baby = Variant == PlayerCoopBaby;
    if (!baby && id == TrinketAngel)
        ShareAngelUpgrade(kAngelPoolUpgrade);
    if (!baby && id == TrinketFloorShield && !Floor().LevelStateFlag(kFloorShieldFlag))
        m_effects.AddCollectibleEffect(CollectibleHolyShield, true);
    Inventory.CheckCollectibleAchievements(*this);
    if (!baby)
        for (Entity_Player* other : CoopBabies())
            other->AddTrinket(id);
    Feedback().RedrawPocketItems();
}

bool Entity_Player::TryRemoveTrinket(int32_t id)
{
    if (Variant != PlayerCoopBaby)
    {
        // The babies lose theirs first, whether or not this player has the trinket in a slot.
        for (Entity_Player* other : CoopBabies())
            other->TryRemoveTrinket(id);
        if (std::find(std::begin(kSlotBoundPermanents), std::end(kSlotBoundPermanents), id) !=
            std::end(kSlotBoundPermanents))
            Inventory.SetPermanentTrinket(id, false);
    }
    // EndTrinket runs only after a slot was really emptied; otherwise repeated calls would lower
    // the pool shares again and again.
    if (!Inventory.RemoveTrinketFromSlots(id, GetMaxTrinkets()))
        return false;
    EndTrinket(id);
    return true;
}

void Entity_Player::EndTrinket(int32_t id)
{
    TriggerTrinketRemoved(id);
    TryRemoveTrinketCostume(id);
}

void Entity_Player::TriggerTrinketRemoved(int32_t id)
{
    if (Variant == PlayerCoopBaby)
        return;
    if (id == TrinketAngel)
        ShareAngelUpgrade(-kAngelPoolUpgrade);
    // A player who owns the shield collectible keeps its effect and costume when the trinket goes.
    if (id == TrinketFloorShield && !HasCollectible(CollectibleHolyShield))
    {
        m_effects.RemoveCollectibleEffect(CollectibleHolyShield);
        TryRemoveCollectibleCostume(CollectibleHolyShield, false);
    }
}

void Entity_Player::DropTrinket(const Vector2& position, bool force)
{
    // The queue is flushed first, so the slots are read after any change that makes.
    FlushQueueItem();
    int32_t slot = -1;
    // Picks the first trinket that is not bound and stops at the first empty slot.
    for (int32_t i = 0; i < PlayerInventory::kTrinketSlots && Inventory.Trinkets[i] != 0; ++i)
        if (!PlayerInventory::IsTrinketBound(Inventory.Trinkets[i]))
        {
            slot = i;
            break;
        }
    // With force, TrinketBound may go too, but only when the first search found nothing.
    if (slot < 0 && force)
        for (int32_t i = 0; i < PlayerInventory::kTrinketSlots && slot < 0; ++i)
            if (Inventory.Trinkets[i] == TrinketBound)
                slot = i;
    if (slot < 0)
        return;
    // The slot is emptied before EvaluateItems runs at the end, so the stats named by the
    // trinket's cache flags are worked out without it. A baby spawns no pickup; its trinket is
    // simply gone.
    const int32_t id = Inventory.TakeTrinketSlot(slot);
    const ItemConfig* items = Items();
    if (const ItemConfig::Item* trinket = id != 0 && items != nullptr ? items->GetTrinket(id) : nullptr)
        Stats.CacheFlags |= trinket->CacheFlags;
    if (id != 0)
    {
        // The dropper does not take it back at once.
        if (Variant != PlayerCoopBaby)
            if (Entity* dropped = ActiveRoom().Spawn(EntPickup, PickupTrinket, position, Vector2(), this, id, Random()))
                dropped->BlockPlayerTouch(kDroppedTrinketBlock);
        EndTrinket(id);
    }
    if (Stats.CacheFlags != 0)
        EvaluateItems();
}
