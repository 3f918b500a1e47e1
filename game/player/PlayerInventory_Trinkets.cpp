#include "player/PlayerInventory.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/ItemPoolIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "items/PoolServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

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
// The imitating trinket picks one of this many trinkets per room, from the room's seed.
constexpr uint32_t kImitatedTrinketSpread = 128;
constexpr uint32_t kImitationShift = 13;

// Called with 5 when the trinket is added and -5 when it ends; the two amounts must match for the
// pools to return to where they were.
void ShareAngelUpgrade(int32_t amount)
{
    Pools().AddPoolUpgrade(amount, PoolShop);
    Pools().AddPoolUpgrade(amount, PoolLibrary);
}

} // namespace

bool PlayerInventory::IsCoopBaby() const
{
    return Owner != nullptr && Owner->Variant == PlayerCoopBaby;
}

bool PlayerInventory::HoldsTrinketPlainly(int32_t id) const
{
    // Keeps id 0 from matching an owner whose queue reports 0.
    if (id <= 0)
        return false;
    if (HasTrinketInSlots(id, GetMaxTrinkets()) || HasPermanentTrinket(id))
        return true;
    return Owner != nullptr && Owner->QueuedTrinket() == id;
}

bool PlayerInventory::HasTrinket(int32_t id) const
{
    if (id <= 0)
        return false;
    const int32_t date = RunState().DailySpecialDate();
    if (date == DateAllTrinkets &&
        std::find(std::begin(kDateHeldTrinkets), std::end(kDateHeldTrinkets), id) != std::end(kDateHeldTrinkets))
        return true;
    if (id != TrinketFlicker && id != TrinketCycle && id != TrinketRoomImitator)
    {
        const int32_t frame = CurrentStepFacts().FrameCount;
        if (HoldsTrinketPlainly(TrinketFlicker) &&
            ((frame % 4 == 2 && id == TrinketFlickerA) || (frame % 4 == 3 && id == TrinketFlickerB)))
            return true;
        // Frames 0 to 89 give trinket 9, 90 to 179 give 11, and frame 720 starts again at 9. The 8
        // is the length of kCycleTrinkets and must change with it.
        if (HoldsTrinketPlainly(TrinketCycle) && kCycleTrinkets[(frame / kCycleFrames) % 8] == id)
            return true;
        if (HoldsTrinketPlainly(TrinketRoomImitator) && RoomImitatedTrinket() == id)
            return true;
    }
    if ((id == TrinketTimedA && Trinket24Timer > 0) || (id == TrinketTimedB && Trinket19Timer > 0))
        return true;
    return HoldsTrinketPlainly(id);
}

// Narrower than HasTrinket: the date, timers, flicker and cycle do not count, and the imitating
// trinket must sit in a usable slot.
bool PlayerInventory::CountsAsHoldingTrinket(int32_t id) const
{
    if (HasTrinketInSlots(id, GetMaxTrinkets()) || HasPermanentTrinket(id))
        return true;
    if (Owner != nullptr && id != 0 && Owner->QueuedTrinket() == id)
        return true;
    return HasTrinketInSlots(TrinketRoomImitator, GetMaxTrinkets()) && RoomImitatedTrinket() == id;
}

int32_t PlayerInventory::RoomImitatedTrinket()
{
    const uint32_t seed = ActiveRoom().RoomSpawnSeed();
    if (seed == 0)
        return 0;
    // The same seed and shift go into a new generator on each call, so the room keeps naming one
    // trinket. Adding 1 keeps 0 free to mean none.
    RNG rng;
    rng.SetSeed(seed, kImitationShift);
    return 1 + static_cast<int32_t>(rng.RandomInt(kImitatedTrinketSpread));
}

int32_t PlayerInventory::GetMaxTrinkets() const
{
    // Losing these items does not empty the second slot; a trinket left there merely stops
    // counting as held in a slot.
    return HasCollectible(CollectibleSecondTrinketA) || HasCollectible(CollectibleSecondTrinketB) ? 2 : 1;
}

int32_t PlayerInventory::GetTrinketMultiplier() const
{
    return Owner != nullptr && Owner->GetActives().GetActiveItem(0) == CollectibleTrinketBoost ? 2 : 1;
}

void PlayerInventory::AddTrinket(int32_t id)
{
    if (Owner == nullptr)
        return;
    const ItemConfig* items = Owner->Items();
    const ItemConfig::Item* trinket = items != nullptr ? items->GetTrinket(id) : nullptr;
    // An id the config does not know leaves everything untouched.
    if (trinket == nullptr)
        return;
    Owner->AddCostume(trinket, false);
    // A usable slot must be free beforehand: with none the id is not stored, yet the steps below
    // still run.
    for (int32_t slot = 0; slot < GetMaxTrinkets(); ++slot)
    {
        if (Trinkets[slot] != 0)
            continue;
        Trinkets[slot] = id;
        Owner->AddCacheFlags(trinket->CacheFlags);
        break;
    }
    // Adding no flags serves as a question here: a nonzero answer means there are flags to
    // evaluate, from this trinket or from earlier.
    if (Owner->AddCacheFlags(0) != 0)
        Owner->EvaluateItems();
    const bool baby = IsCoopBaby();
    if (!baby && id == TrinketAngel)
        ShareAngelUpgrade(kAngelPoolUpgrade);
    if (!baby && id == TrinketFloorShield && !Floor().LevelStateFlag(kFloorShieldFlag))
        Owner->GetEffects().AddCollectibleEffect(CollectibleHolyShield, true);
    CheckCollectibleAchievements(*Owner);
    // A baby's own call does not get here, so the mirroring stops after one level.
    if (!baby)
        for (PlayerView* other : Owner->MirroringCoopBabies())
            other->GetInventory().AddTrinket(id);
    Feedback().RedrawPocketItems();
}

bool PlayerInventory::TryRemoveTrinket(int32_t id)
{
    if (!IsCoopBaby())
    {
        if (Owner != nullptr)
            for (PlayerView* other : Owner->MirroringCoopBabies())
                other->GetInventory().TryRemoveTrinket(id);
        // The mark goes even when no usable slot holds the trinket and the call answers false.
        if (std::find(std::begin(kSlotBoundPermanents), std::end(kSlotBoundPermanents), id) !=
            std::end(kSlotBoundPermanents))
            SetPermanentTrinket(id, false);
    }
    if (!RemoveTrinketFromSlots(id, GetMaxTrinkets()))
        return false;
    EndTrinket(id);
    return true;
}

void PlayerInventory::EndTrinket(int32_t id)
{
    // TriggerTrinketRemoved uses Owner unchecked and relies on this test.
    if (Owner == nullptr)
        return;
    TriggerTrinketRemoved(id);
    Owner->TryRemoveTrinketCostume(id);
}

void PlayerInventory::TriggerTrinketRemoved(int32_t id)
{
    if (IsCoopBaby())
        return;
    if (id == TrinketAngel)
        ShareAngelUpgrade(-kAngelPoolUpgrade);
    // The shield effect and its costume stay while the player still has the collectible that gives
    // them.
    if (id == TrinketFloorShield && !HasCollectible(CollectibleHolyShield))
    {
        Owner->GetEffects().RemoveCollectibleEffect(CollectibleHolyShield);
        Owner->TryRemoveCollectibleCostume(CollectibleHolyShield, false);
    }
}

void PlayerInventory::DropTrinket(const Vector2& position, bool force)
{
    if (Owner == nullptr)
        return;
    // Flushed before the search, so the slots are read as the flush leaves them.
    Owner->FlushQueueItem();
    int32_t slot = -1;
    // Covers both slots, usable or not, and may stop at an empty one because the slots are packed.
    // With TrinketBound first and an unbound trinket second, slot 1 is picked.
    for (int32_t i = 0; i < kTrinketSlots && Trinkets[i] != 0; ++i)
        if (!IsTrinketBound(Trinkets[i]))
        {
            slot = i;
            break;
        }
    // Force releases TrinketBound alone; trinkets bound by the challenge or the date stay.
    if (slot < 0 && force)
        for (int32_t i = 0; i < kTrinketSlots && slot < 0; ++i)
            if (Trinkets[i] == TrinketBound)
                slot = i;
    if (slot < 0)
        return;
    const int32_t id = TakeTrinketSlot(slot);
    const ItemConfig* items = Owner->Items();
    if (const ItemConfig::Item* trinket = id != 0 && items != nullptr ? items->GetTrinket(id) : nullptr)
        Owner->AddCacheFlags(trinket->CacheFlags);
    if (id != 0)
    {
        // The dropper does not take it back at once.
        if (!IsCoopBaby())
            if (Entity* dropped = ActiveRoom().Spawn(EntPickup, PickupTrinket, position, Vector2(), Owner, id, Random()))
                dropped->BlockPlayerTouch(kDroppedTrinketBlock);
        // Runs for babies too: their trinket ends here without leaving a pickup behind.
        EndTrinket(id);
    }
    if (Owner->AddCacheFlags(0) != 0)
        Owner->EvaluateItems();
}
