/*
 * Gathers the player's weapon kinds, charge and items into one facts record for the charge bars,
 * and pulses the colour of a co-op baby. The bar drawing gets that record with the sprites and the
 * screen position, so it needs no access to the player itself.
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
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kPulsePriority = 1;

ChargeBar::Facts ChargeBarFacts(const Entity_Player& player)
{
    ChargeBar::Facts facts;
    // Each weapon kind held sets its own bit, so kinds 1 and 3 together give 2 + 8 = 10. The shift
    // needs kWeaponTypeCount to stay within 32.
    for (int32_t kind = 0; kind < Entity_Player::kWeaponTypeCount; ++kind)
        if (player.HasWeaponType(kind))
            facts.WeaponKinds |= 1u << kind;
    facts.Charge = player.WeaponCharge;
    facts.MaxFireDelay = player.Stats.MaxFireDelay;
    facts.ChargeItem = player.Inventory.HasCollectible(CollectibleChargedTears);
    facts.SmallTearsItem = player.Inventory.HasCollectible(CollectibleSmallTears);
    facts.StreamItem = player.Inventory.HasCollectible(CollectibleLowHealthCharge);
    facts.BeamItem = player.Inventory.HasCollectible(CollectibleBeam);
    facts.ScatterItem = player.Inventory.HasCollectible(CollectibleScatterFew);
    return facts;
}

} // namespace

void Entity_Player::UpdateChargeBar(const ZIRK::Math::Vector2& screenPosition)
{
    // With the option off the sprites keep their state.
    if (!Feedback().ShowsChargeBars())
        return;
    // Without the maw item its counter goes in as -1, which keeps that case apart from a count of
    // 0.
    ChargeBar::Draw(ChargeBarSprite, MawChargeBarSprite, ChargeBarFacts(*this),
                    Inventory.HasCollectible(CollectibleMaw) ? ShootCounterB : -1, screenPosition, m_sprite.Scale.Y);
}

void Entity_Player::PulseBabyFiringColor()
{
    if (Variant != PlayerCoopBaby)
        return;
    // a swings between 0 and 1 about every 63 frames (2 pi / 0.1). Red stays at 1 while green
    // falls to 0.25 and blue to 0, so the tint runs from white to orange-red.
    const float a = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
    SetColor(ColorMod(1.0f, 1.0f - 0.75f * a, 1.0f - a, 1.0f, 0.0f, 0.0f, 0.0f), 1, kPulsePriority, false, true);
}
