/*
 * Gathers the player's charge state for the charge bar and tints a co-op baby. The drawing half
 * copies weapon kinds, charge and items into a plain record, so ChargeBar::Draw is handed values
 * for these. The tint is worked out from the global frame count, so it needs no timer of its own.
 */
#include <cmath>

#include "entity/FeedbackServices.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "player/ChargeBar.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"

namespace {

constexpr int32_t kPulsePriority = 1;

ChargeBar::Facts ChargeBarFacts(PlayerView& player)
{
    ChargeBar::Facts facts;
    // A held kind sets the bit of its own number, so kinds 0 and 3 give 9. The shift works on a
    // 32-bit value, so there must be no more than 32 kinds.
    for (int32_t kind = 0; kind < PlayerWeapons::kWeaponTypeCount; ++kind)
        if (player.GetWeapons().HasWeaponType(kind))
            facts.WeaponKinds |= 1u << kind;
    facts.Charge = player.GetWeapons().WeaponCharge;
    facts.MaxFireDelay = player.GetStats().MaxFireDelay;
    facts.ChargeItem = player.GetInventory().HasCollectible(CollectibleChargedTears);
    facts.SmallTearsItem = player.GetInventory().HasCollectible(CollectibleSmallTears);
    facts.StreamItem = player.GetInventory().HasCollectible(CollectibleLowHealthCharge);
    facts.BeamItem = player.GetInventory().HasCollectible(CollectibleBeam);
    facts.ScatterItem = player.GetInventory().HasCollectible(CollectibleScatterFew);
    return facts;
}

} // namespace

void PlayerWeapons::UpdateChargeBar(const ZIRK::Math::Vector2& screenPosition)
{
    // With the option off the sprites keep their state.
    if (!Feedback().ShowsChargeBars())
        return;
    // Without the item -1 is passed, which differs from a counter that is in use but still at 0.
    ChargeBar::Draw(ChargeBarSprite, MawChargeBarSprite, ChargeBarFacts(m_owner),
                    m_inventory.HasCollectible(CollectibleMaw) ? ShootCounterB : -1, screenPosition, m_owner.GetSprite().Scale.Y);
}

void PlayerWeapons::PulseBabyFiringColor()
{
    if (m_owner.Variant != PlayerCoopBaby)
        return;
    // The sine is moved into the range 0 to 1 and repeats after about 63 frames. At 0 the tint is
    // white; at 1 green falls to 0.25 and blue to 0, which gives a reddish orange.
    const float a = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
    m_owner.SetColor(ColorMod(1.0f, 1.0f - 0.75f * a, 1.0f - a, 1.0f, 0.0f, 0.0f, 0.0f), 1, kPulsePriority, false, true);
}
