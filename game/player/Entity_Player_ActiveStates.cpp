/*
 * Carries out the active items that need little code of their own. UseStateOrPlainItem looks the
 * used id up in two tables, first the items that put the player into a state, then those with a
 * sound and an animation at most, and last compares it with two ids handled by hand. It answers
 * true once an id is recognised, even if nothing visible came of the use, and false for an id it
 * does not know. Nothing is stored here; the results land on the player or the run.
 */
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/TearFlagIds.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

namespace {

enum class Ending
{
    None,
    Use,
    Pickup,
    Lift
};

// Items whose use only holds the item up in a state that a later step completes.
struct StateItem
{
    int32_t Id;
    int32_t State;
    Ending End;
};

// Two items can share a state: 181 enters state 130 and 289 enters state 164, so State must not be
// taken for the item's id.
constexpr StateItem kStateItems[] = {
    {42, 42, Ending::Lift},   {47, 47, Ending::Lift},   {49, 49, Ending::None},   {130, 130, Ending::None},
    {181, 130, Ending::None}, {147, 147, Ending::Lift}, {164, 164, Ending::Lift}, {289, 164, Ending::Lift},
    {338, 338, Ending::None}, {352, 352, Ending::Lift}, {382, 382, Ending::Lift}, {512, 512, Ending::Lift},
};

// Items whose lasting effect is their temporary effect: a sound and an animation at most.
struct PlainItem
{
    int32_t Id;
    // 0 stands for no sound.
    int32_t Sound;
    Ending End;
};

constexpr PlainItem kPlainItems[] = {
    {34, ActiveSoundPlain, Ending::Use}, {58, 0, Ending::Use},   {65, ActiveSoundChime, Ending::Use},
    {93, 0, Ending::None},               {160, 0, Ending::Pickup}, {504, 0, Ending::Use},
    {550, 0, Ending::Use},
};

void End(Entity_Player& player, const ActiveUse& use, Ending ending)
{
    if (ending == Ending::Use)
        PlayUseAnimation(player, use);
    else if (ending == Ending::Pickup)
        PlayPickupAnimation(player, use);
    else if (ending == Ending::Lift)
        PlayLift(player, use);
}

void EnterState(Entity_Player& player, const ActiveUse& use, const StateItem& entry)
{
    // A player that is not a main one gets neither the state nor the animation, yet the caller
    // still reports the use as handled.
    if (entry.State == ActiveRefJumpLikeDash && !IsMainPlayer(player))
        return;
    player.SetItemState(entry.State);
    End(player, use, entry.End);
    if (entry.Id == 47)
        player.Actives.DischargeActiveItem(player);
    if (entry.State == ActiveRefSilentCancelB)
        if (const ItemConfig* items = player.Items())
            player.Costumes.Add(items->GetNullItem(ActiveNullLoudState), false);
}

} // namespace

bool UseStateOrPlainItem(Entity_Player& player, ActiveUse& use)
{
    for (const StateItem& entry : kStateItems)
        if (entry.Id == use.Id)
        {
            EnterState(player, use, entry);
            return true;
        }
    for (const PlainItem& entry : kPlainItems)
        if (entry.Id == use.Id)
        {
            if (entry.Sound != 0)
                PlayActiveSound(entry.Sound);
            End(player, use, entry.End);
            return true;
        }
    if (use.Id == 192)
    {
        if ((player.Stats.TearFlags & TearFlagBit(TearFlagSeekTarget)) != 0)
            Run::UnlockAchievement(ActiveAchievementPiercingUse);
        PlayUseAnimation(player, use);
        return true;
    }
    if (use.Id == 325)
    {
        if (IsMainPlayer(player))
            PlayActiveSound(ActiveSoundRoar, 3.0f);
        PlayUseAnimation(player, use);
        return true;
    }
    return false;
}
