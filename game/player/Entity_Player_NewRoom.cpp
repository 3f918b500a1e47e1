/*
 * Renews the player's effects when a room is entered, according to the items and trinkets held and
 * to the state of the hearts. TriggerNewRoom runs the helpers in sequence and then adds a
 * trinket's shield and an aura itself. They all work on the player's one set of temporary effects,
 * with costumes, colour and scales kept in step. ShieldStoppedHit links the steps to what happened
 * before: the shield step reads it, and it is cleared last.
 */
#include <cstdint>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/RoomIds.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"

// The effects that each room entered starts afresh.
namespace {

constexpr float kShrinkFactor = 0.8f;
constexpr float kLargerBodyFactor = 1.25f;
constexpr float kSmallerBodyFactor = 0.8f;
constexpr int32_t kShieldBrokenForFloorFlag = 15;
constexpr int32_t kTopColorPriority = 255;
// The effects the room-borrowing trinket lends, by a draw of 0 to 3.
constexpr int32_t kBorrowedRoomEffects[] = {CollectibleFloorCompass, CollectibleRoomShrink, CollectibleRoomLarger,
                                            CollectibleRoomSmaller};

// The answer depends on the first player, who need not be the one entering with the trinket. The
// null and type tests must precede the cast.
bool FirstPlayerDoubles()
{
    const Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() &&
           static_cast<const Entity_Player*>(first)->GetActiveItem() == CollectibleBatteryDouble;
}

// The costume is taken off only when no shield effect remains after the removal, so another one
// still active keeps its look.
void RemoveOneShield(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    effects.RemoveCollectibleEffect(CollectibleRoomShield);
    if (!effects.HasCollectibleEffect(CollectibleRoomShield))
        player.Costumes.TryRemoveCollectible(CollectibleRoomShield, false);
}

void BorrowRoomEffect(Entity_Player& player)
{
    // The chance is one in four, or one in two when the first player doubles it. Without the
    // trinket the test stops early and draws no number.
    if (!player.Inventory.HasTrinket(TrinketRoomBorrow) || RandomInt(FirstPlayerDoubles() ? 2 : 4) != 0)
        return;
    // The mask fits a table of exactly four entries: a draw of 6 gives index 2,
    // CollectibleRoomLarger. A longer table would need another way to pick.
    const int32_t id = kBorrowedRoomEffects[player.GetTrinketRNG(TrinketRoomBorrow).Next() & 3u];
    player.GetEffects().AddCollectibleEffect(id, true);
    if (id == CollectibleFloorCompass)
        FloorChanges().ApplyCompassEffect(false);
    // Other variants keep the borrowed effect but are not resized.
    if (player.Variant != PlayerMain)
        return;
    if (id == CollectibleRoomShrink)
        player.MultiplySpriteScale(kShrinkFactor);
    else if (id == CollectibleRoomLarger)
        player.SizeScaleB = player.SizeScaleB * kLargerBodyFactor;
    else if (id == CollectibleRoomSmaller)
        player.SizeScaleB = player.SizeScaleB * kSmallerBodyFactor;
}

// After a stopped hit one shield is removed and this step renews none. The flag is cleared at the
// end of TriggerNewRoom, so the next room renews it again unless another hit is stopped.
void RenewShield(Entity_Player& player)
{
    if (player.ShieldStoppedHit)
    {
        RemoveOneShield(player);
        return;
    }
    TemporaryEffects& effects = player.GetEffects();
    if (player.Inventory.HasCollectible(CollectibleRoomShield) && !effects.HasCollectibleEffect(CollectibleRoomShield))
        effects.AddCollectibleEffect(CollectibleRoomShield, true);
    // Unlike the test above, this one ignores a shield already active, so holding both items in a
    // boss room can add the effect twice.
    if (player.Inventory.HasCollectible(CollectibleBossRoomShield) && ActiveRoom().RoomType() == RoomTypeBoss)
        effects.AddCollectibleEffect(CollectibleRoomShield, true);
}

// The ramp and colour are reset on every entry, but the effect is added only on the first visit;
// coming back to a room just loses the ramp.
void RenewSpeedRamp(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleSpeedRampShield) &&
        player.GetZodiacEffect() != CollectibleSpeedRampShield)
        return;
    player.Stats.SpeedRamp = 0.0f;
    player.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), -1, kTopColorPriority, false, false);
    if (ActiveRoom().IsRoomFirstVisit())
        player.GetEffects().AddCollectibleEffect(CollectibleSpeedRampShield, true);
}

// The effects whose state follows the hearts as the room is entered.
void RenewHeartEffects(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    const PlayerHealth& health = player.Health;
    if (player.Inventory.HasCollectible(CollectibleLowHealthAnger) && !effects.HasCollectibleEffect(CollectibleLowHealthAnger))
    {
        player.Costumes.TryRemoveCollectible(CollectibleLowHealthAnger, false);
        // At a Hearts value of 2 only PlayerTypeLightHitter qualifies; other types need 1 or less.
        if (health.Hearts <= (player.PlayerType == PlayerTypeLightHitter ? 2 : 1))
            effects.AddCollectibleEffect(CollectibleLowHealthAnger, true);
    }
    if (player.Inventory.HasCollectible(CollectibleNoRedFlight) && !effects.HasCollectibleEffect(CollectibleNoRedFlight))
    {
        // The costume comes off first and returns only with the effect, so entering with any red
        // hearts leaves the player without it.
        player.Costumes.TryRemoveNull(NullItemNoRedCostume);
        if (health.Hearts == 0)
        {
            effects.AddCollectibleEffect(CollectibleNoRedFlight, true);
            player.Costumes.AddNull(NullItemNoRedCostume);
        }
    }
    if (player.Inventory.HasCollectible(CollectibleLastHeartSoul))
        effects.AddCollectibleEffect(CollectibleLastHeartSoul, true);
    if (player.Inventory.HasCollectible(CollectiblePurityEffect) && !effects.HasCollectibleEffect(CollectiblePurityEffect))
    {
        effects.AddCollectibleEffect(CollectiblePurityEffect, true);
        player.Costumes.AddNull(NullItemPurityCostume);
        player.UpdatePurityState();
    }
    // Full hearts are checked on entry. The glow restarts only when the effect is newly added, not
    // while it is still active.
    if (player.Inventory.HasCollectible(CollectibleCrownEffect) && !effects.HasCollectibleEffect(CollectibleCrownEffect) &&
        player.Health.HasFullHearts())
    {
        effects.AddCollectibleEffect(CollectibleCrownEffect, true);
        player.Look.GlowCrownSprite.Play("FloatGlow", true);
    }
    // The count must be exactly 2; neither 1 nor 3 brings the effect.
    if (player.Inventory.HasCollectible(CollectibleLastRedCrown) && !effects.HasCollectibleEffect(CollectibleLastRedCrown) &&
        health.Hearts == 2)
    {
        effects.AddCollectibleEffect(CollectibleLastRedCrown, true);
        player.Look.DarkCrownSprite.Play("FloatGlow", true);
    }
}

} // namespace

void Entity_Player::TriggerNewRoom()
{
    BorrowRoomEffect(*this);
    RenewShield(*this);
    RenewSpeedRamp(*this);
    RenewHeartEffects(*this);
    // Comes after RenewShield, whose removal would otherwise take this shield away. Once the floor
    // flag is set the trinket adds nothing.
    if (Inventory.HasTrinket(TrinketFloorShield) && !Floor().LevelStateFlag(kShieldBrokenForFloorFlag))
        m_effects.AddCollectibleEffect(CollectibleRoomShield, true);
    if (Variant == PlayerMain && Inventory.HasCollectible(CollectibleRoomAura))
        m_effects.AddCollectibleEffect(CollectibleRoomAura, true);
    // Must stay behind RenewShield: cleared earlier, the shield that stopped a hit would not be
    // removed.
    ShieldStoppedHit = false;
}
