#include "entity/FeedbackServices.h"
#include "player/ChargeBar.h"
#include "player/Entity_Player.h"

namespace {

// The items that change how the charge bars fill.
constexpr int32_t kBarChargeItem = 69;
constexpr int32_t kBarSmallTearsItem = 330;
constexpr int32_t kBarStreamItem = 316;
constexpr int32_t kBarBeamItem = 118;
constexpr int32_t kBarScatterItem = 229;
constexpr int32_t kBarCounterItem = 399;

ChargeBar::Facts ChargeBarFacts(const Entity_Player& player)
{
    ChargeBar::Facts facts;
    for (int32_t kind = 0; kind < Entity_Player::kWeaponTypeCount; ++kind)
        if (player.HasWeaponType(kind))
            facts.WeaponKinds |= 1u << kind;
    facts.Charge = player.WeaponCharge;
    facts.MaxFireDelay = player.Stats.MaxFireDelay;
    facts.ChargeItem = player.HasCollectible(kBarChargeItem);
    facts.SmallTearsItem = player.HasCollectible(kBarSmallTearsItem);
    facts.StreamItem = player.HasCollectible(kBarStreamItem);
    facts.BeamItem = player.HasCollectible(kBarBeamItem);
    facts.ScatterItem = player.HasCollectible(kBarScatterItem);
    return facts;
}

} // namespace

void Entity_Player::UpdateChargeBar(const ZIRK::Math::Vector2& screenPosition)
{
    // With the option off the sprites keep their state.
    if (!Feedback().ShowsChargeBars())
        return;
    ChargeBar::Draw(ChargeBarSprite, MawChargeBarSprite, ChargeBarFacts(*this),
                    HasCollectible(kBarCounterItem) ? ShootCounterB : -1, screenPosition, m_sprite.Scale.Y);
}
