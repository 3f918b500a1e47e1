/*
 * Small player calls that read one or two fields, pass an animation name on to Look, or change a
 * counter through a bounded or saturating sum. A gift of luck has follow-up work: it raises the
 * luck cache flag and then has the items evaluated.
 */
#include "Math/SaturatingAdd.h"
#include "core/ids/EntityTypeIds.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"

namespace {

// Luck sums a few small counts with this one: held far from the ends of an int.
constexpr int32_t kDonationLuckLimit = 1000000;

} // namespace

bool Entity_Player::CanAddCollectible() const
{
    return Actives.ItemHoldCooldown == 0;
}

float Entity_Player::GetTearPoisonDamage() const
{
    return Stats.TearPoisonDamage;
}

bool Entity_Player::CanShoot() const
{
    return CanShootFlag;
}

bool Entity_Player::IsP2Appearing() const
{
    return Variant == PlayerCoopBaby && m_damageCooldown > 0;
}

bool Entity_Player::IsItemQueueEmpty() const
{
    return QueuedItem.Item == nullptr;
}

void Entity_Player::DonateLuck(int32_t amount)
{
    Stats.DonationLuck = ZIRK::Math::BoundedAdd(Stats.DonationLuck, amount, kDonationLuckLimit);
    // The new sum is stored first, then flagged, then evaluated; an earlier evaluation would work
    // from the old luck.
    AddCacheFlags(CacheLuck);
    EvaluateItems();
}

void Entity_Player::AddControlsCooldown(int32_t frames)
{
    ControlsCooldown = ZIRK::Math::SaturatingAdd(ControlsCooldown, frames);
}

Entity* Entity_Player::GetNPCTarget()
{
    Entity* standIn = TargetStandIn();
    return standIn != nullptr ? standIn : this;
}

void Entity_Player::AnimateTrapdoor()
{
    Look.PlayExtraAnimation("Trapdoor");
}

void Entity_Player::AnimateLightTravel()
{
    Look.PlayExtraAnimation("LightTravel");
}

Entity_Player* Entity_Player::GetSubPlayer() const
{
    return SubPlayer;
}
