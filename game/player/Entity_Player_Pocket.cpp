#include "player/Entity_Player.h"

#include <optional>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPocketAction = 10;
constexpr int32_t kDropAction = 11;
// Frames the drop action is held before the trinkets and pocket items fall.
constexpr int32_t kDropHoldFrames = 121;
constexpr uint32_t kPocketTrigger = 0x8;
constexpr uint32_t kDropTrigger = 0x20;
constexpr int32_t kDroppedPocketState = 4;

using PocketItem = PlayerInventory::PocketItem;

bool IsActionTriggered(Entity_Player& player, int32_t action)
{
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(&player, LuaCallbacks::kHookActionTriggered, action);
    return answer ? *answer : ZIRK::Input::g_InputManager.IsActionTriggered(action, player.ControllerIndex);
}

bool IsActionPressed(Entity_Player& player, int32_t action)
{
    const std::optional<bool> answer = LuaCallbacks::PreActionHookB(&player, LuaCallbacks::kHookActionPressed, action);
    return answer ? *answer : ZIRK::Input::g_InputManager.IsActionPressed(action, player.ControllerIndex);
}

Entity* SpawnPocketPickup(Entity_Player& player, PocketItem item, const Vector2& position)
{
    return ActiveRoom().Spawn(EntPickup, item.IsCard ? PickupCard : PickupPill, position, Vector2(), &player, item.Id,
                              Random());
}

// Slot 0 is used or gone: the second slot moves up.
void ShiftPocket(PocketItem (&slots)[PlayerInventory::kPocketSlots])
{
    slots[0] = slots[1];
    slots[1].Id = 0;
}

bool IsDroppableTrinket(int32_t trinket, const StepFacts& facts, int32_t date)
{
    if (trinket == 0 || trinket == TrinketNeverDropped)
        return false;
    if (trinket == TrinketBoundInChallenge && facts.Challenge == ChallengeBoundTrinket)
        return false;
    return trinket != TrinketDateBound || date != DateBoundTrinket;
}

// The pill's entry in the collection, and the sets it may complete.
void MarkPillCollection()
{
    Pools().MarkCollectibleSeen(CollectionPillUsed);
    if (Pools().IsCollectibleSeen(CollectionPillTrioA) && Pools().IsCollectibleSeen(CollectionPillTrioB) &&
        Pools().IsCollectibleSeen(CollectionPillTrioC))
        Run::UnlockAchievement(AchievementPillTrio);
    if (Pools().IsCollectibleSeen(CollectionPillPairA) && Pools().IsCollectibleSeen(CollectionPillPairB))
        Run::UnlockAchievement(AchievementPillPair);
}

} // namespace

int32_t Entity_Player::GetMaxPoketItems() const
{
    for (int32_t id : {CollectibleSecondPocketA, CollectibleSecondPocketB, CollectibleSecondPocketC,
                       CollectibleSecondPocketD})
        if (HasCollectible(id))
            return 2;
    return 1;
}

void Entity_Player::AddCard(int32_t card)
{
    PushPocketItem(card, true);
}

void Entity_Player::AddPill(int32_t colour)
{
    PushPocketItem(colour, false);
}

void Entity_Player::PushPocketItem(int32_t id, bool isCard)
{
    PocketItem(&slots)[PlayerInventory::kPocketSlots] = Inventory.PocketItems;
    const int32_t usable = GetMaxPoketItems();
    if (slots[0].Id != 0 && slots[usable - 1].Id != 0)
        DropPoketItem(0, Position);
    if (slots[usable - 1].Id == 0 && usable > 1)
        slots[1] = slots[0];
    slots[0] = PocketItem{id, isCard};
    Feedback().RedrawPocketItems();
}

int32_t Entity_Player::GetCard(int32_t slot) const
{
    const PocketItem item = GetPocketItem(slot);
    return item.IsCard ? item.Id : 0;
}

int32_t Entity_Player::GetPill(int32_t slot) const
{
    const PocketItem item = GetPocketItem(slot);
    return item.IsCard ? 0 : item.Id;
}

void Entity_Player::SetCard(int32_t slot, int32_t card)
{
    if (slot < 0 || slot >= PlayerInventory::kPocketSlots)
        return;
    Inventory.PocketItems[slot] = PocketItem{card, true};
    Feedback().RedrawPocketItems();
}

void Entity_Player::SetPill(int32_t slot, int32_t colour)
{
    if (slot < 0 || slot >= PlayerInventory::kPocketSlots)
        return;
    Inventory.PocketItems[slot] = PocketItem{colour, false};
    Feedback().RedrawPocketItems();
}

void Entity_Player::DropPoketItem(int32_t slot, const Vector2& position)
{
    const PocketItem item = GetPocketItem(slot);
    if (item.Id == 0)
        return;
    // The pickup's state word tells the mods the card or pill was dropped, not found.
    if (Entity* pickup = SpawnPocketPickup(*this, item, position))
        pickup->SetPickupState(kDroppedPocketState);
    Inventory.PocketItems[slot].Id = 0;
    Feedback().RedrawPocketItems();
}

void Entity_Player::TryUsePocketItem()
{
    if (!AreControlsEnabled() || !IsActionTriggered(*this, kPocketAction) || ExtraAnimSprite.IsPlaying("UseItem"))
        return;
    Log(LOG_INFO, "Action PillCard Triggered\n");
    PocketItem(&slots)[PlayerInventory::kPocketSlots] = Inventory.PocketItems;
    const PocketItem used = slots[0];
    if (used.Id == 0)
        return;
    LastActionTriggers |= kPocketTrigger;
    if (HasTrinket(TrinketCopiesPocket) && GetTrinketRNG(TrinketCopiesPocket).RandomInt(4) == 0)
        SpawnPocketPickup(*this, used, ActiveRoom().FreePickupSpawnPosition(Position, 40.0f, false));
    if (used.IsCard)
    {
        Pools().MarkCollectibleSeen(CollectionCardUsed);
        Records().IncreaseEventCounter(EventCardsUsed, 1);
        ShiftPocket(slots);
        UseCard(used.Id);
    }
    else
    {
        UsePocketPill(used.Id);
        ShiftPocket(slots);
    }
    Feedback().RedrawPocketItems();
}

void Entity_Player::UsePocketPill(int32_t colour)
{
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            if (auto* familiar = Entity_Familiar::From(entity); familiar != nullptr && familiar->GetPlayer() == this)
                familiar->OnActiveItemUsed();
    Records().IncreaseEventCounter(EventPillsUsed, 1);
    MarkPillCollection();
    UsePill(Pools().PillEffectOfColour(colour), colour, 0);
    // A pill that changes a statistic changes it for the co-op babies at once.
    SharePillStatsWithCoopBabies();
}

void Entity_Player::TryDropItems()
{
    if (Variant != PlayerMain)
        return;
    // The counts are of logic frames: the extra pass between two of them only watches the taps.
    const bool logicFrame = !HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (DropCooldown > 0 && logicFrame)
        --DropCooldown;
    if (IsActionTriggered(*this, kDropAction) && !SwapWithSubPlayer())
    {
        PocketItem(&slots)[PlayerInventory::kPocketSlots] = Inventory.PocketItems;
        if (slots[1].Id != 0)
        {
            std::swap(slots[0], slots[1]);
            Feedback().RedrawPocketItems();
        }
        Actives.SwapActiveItems(*this);
    }
    if (!IsActionPressed(*this, kDropAction))
    {
        DropHoldFrames = 0;
        return;
    }
    if (!logicFrame)
        return;
    ++DropHoldFrames;
    if (DropHoldFrames < kDropHoldFrames || RunState().DailySpecialDate() == DateNoDrops)
        return;
    DropHoldFrames = 0;
    DropEverythingHeld();
}

void Entity_Player::DropEverythingHeld()
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t date = RunState().DailySpecialDate();
    const int32_t usablePockets = GetMaxPoketItems();
    bool anything = false;
    for (int32_t trinket : Inventory.Trinkets)
        anything = anything || IsDroppableTrinket(trinket, facts, date);
    for (int32_t slot = 0; slot < usablePockets; ++slot)
        anything = anything || Inventory.PocketItems[slot].Id != 0;
    if (!anything)
        return;
    Feedback().RedrawPocketItems();
    LastActionTriggers |= kDropTrigger;
    PlayerManager* players = Run::Players();
    for (int32_t drop = 0; drop < 2; ++drop)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false);
        DropTrinket(spot, false);
        for (int32_t i = 0; players != nullptr && i < players->GetNumPlayers(); ++i)
            if (Entity_Player* other = players->GetPlayer(i); other != nullptr && other != this &&
                                                                other->Variant == PlayerCoopBaby)
                other->DropTrinket(spot, false);
    }
    for (int32_t slot = 0; slot < usablePockets; ++slot)
        DropPoketItem(slot, ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false));
}
