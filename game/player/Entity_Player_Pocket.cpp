/*
 * Handles the pocket item and drop actions of a player. Using an item takes one press and goes to
 * the first pocket slot. The drop action has two meanings: a tap swaps slots, while a long hold
 * ends in DropEverythingHeld, which lets trinkets and pocket items fall. Scripts can answer for
 * the input in both cases, and the bits set in LastActionTriggers record what was done.
 */
#include "player/Entity_Player.h"

#include <optional>

#include "Input/Manager.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPocketAction = 10;
constexpr int32_t kDropAction = 11;
// Frames the drop action is held before the trinkets and pocket items fall.
constexpr int32_t kDropHoldFrames = 121;
constexpr uint32_t kPocketTrigger = 0x8;
constexpr uint32_t kDropTrigger = 0x20;

// A script's answer wins whether it is true or false; the input manager is asked only when no
// answer comes back.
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

// An empty slot counts as not droppable. Two further trinkets are bound only under a condition:
// one in its challenge, the other on its special date.
bool IsDroppableTrinket(int32_t trinket, const StepFacts& facts, int32_t date)
{
    if (trinket == 0 || trinket == TrinketNeverDropped)
        return false;
    if (trinket == TrinketBoundInChallenge && facts.Challenge == ChallengeBoundTrinket)
        return false;
    return trinket != TrinketDateBound || date != DateBoundTrinket;
}

} // namespace

void Entity_Player::TryUsePocketItem()
{
    if (!AreControlsEnabled() || !IsActionTriggered(*this, kPocketAction) || Look.ExtraAnimSprite.IsPlaying("UseItem"))
        return;
    Log(LOG_INFO, "Action PillCard Triggered\n");
    if (Pocket.PocketItems[0].Id == 0)
        return;
    LastActionTriggers |= kPocketTrigger;
    Pocket.UseFirstItem(*this);
}

void Entity_Player::TryDropItems()
{
    if (Variant != PlayerMain)
        return;
    // The counts are of logic frames: the extra pass between two of them only watches the taps.
    const bool logicFrame = !HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (DropCooldown > 0 && logicFrame)
        --DropCooldown;
    // Taps are read on the extra pass too. If the swap with the sub-player succeeds, it uses up
    // the tap and the slots stay as they are.
    if (IsActionTriggered(*this, kDropAction) && !CoOp.SwapWithSubPlayer())
    {
        Pocket.SwapSlots();
        Actives.SwapActiveItems(*this);
    }
    if (!IsActionPressed(*this, kDropAction))
    {
        DropHoldFrames = 0;
        return;
    }
    if (!logicFrame)
        return;
    // Letting go at any point resets the count, so only an unbroken hold gets there: 120 logic
    // frames do nothing and the 121st drops.
    ++DropHoldFrames;
    if (DropHoldFrames < kDropHoldFrames || RunState().DailySpecialDate() == DateNoDrops)
        return;
    // Starting again from 0 means that holding on needs another full count before the next drop.
    DropHoldFrames = 0;
    DropEverythingHeld();
}

void Entity_Player::DropEverythingHeld()
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t date = RunState().DailySpecialDate();
    const int32_t usablePockets = PlayerPocket::UsableSlots(*this);
    bool anything = false;
    // Looks before acting: with nothing droppable in this player's own slots, there is no redraw
    // and no trigger bit.
    for (int32_t trinket : Inventory.Trinkets)
        anything = anything || IsDroppableTrinket(trinket, facts, date);
    for (int32_t slot = 0; slot < usablePockets; ++slot)
        anything = anything || Pocket.PocketItems[slot].Id != 0;
    if (!anything)
        return;
    Feedback().RedrawPocketItems();
    LastActionTriggers |= kDropTrigger;
    PlayerManager* players = Run::Players();
    // Each of the two rounds searches one spot, which this player shares with the other players
    // that are co-op babies.
    for (int32_t drop = 0; drop < 2; ++drop)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false);
        Inventory.DropTrinket(spot, false);
        for (int32_t i = 0; players != nullptr && i < players->GetNumPlayers(); ++i)
            if (Entity_Player* other = players->GetPlayer(i); other != nullptr && other != this &&
                                                                other->Variant == PlayerCoopBaby)
                other->Inventory.DropTrinket(spot, false);
    }
    for (int32_t slot = 0; slot < usablePockets; ++slot)
        Pocket.DropPocketItem(*this, slot, ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false));
}
