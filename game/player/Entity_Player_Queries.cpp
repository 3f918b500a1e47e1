/*
 * Answers questions about the player for code that works through general entity calls, and carries
 * out a few small requests such as paying a key or gaining coins. Most methods pass straight on to
 * the inventory, the effects, the stats or another method of the player. The rest hold a rule of
 * their own: which slots count as carried, who stands in as a target, when the player can be
 * carried off, and how hearts are reported to pickups.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <iterator>

#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/PickupNeeds.h"
#include "familiars/Entity_Familiar.h"
#include "items/ItemConfig.h"

namespace {

// The item that opens the third active slot while its effect holds.
constexpr int32_t kThirdSlotEffect = 488;
constexpr int32_t kJarKillLimit = 20;

} // namespace

bool Entity_Player::HoldsCollectible(int32_t id) const
{
    return Inventory.HasCollectible(id);
}

bool Entity_Player::HoldsCollectibleEffect(int32_t id) const
{
    return GetEffects().HasCollectibleEffect(id);
}

int32_t Entity_Player::CollectibleEffectCooldown(int32_t id) const
{
    return GetEffects().GetCollectibleEffectCooldown(id);
}

bool Entity_Player::HoldsTrinket(int32_t id) const
{
    return Inventory.HasTrinket(id);
}

int32_t Entity_Player::HeldActiveItem() const
{
    return GetActiveItem();
}

// Wider than HoldsCollectible, since the active slots count too. The third slot counts only while
// its effect holds; an item left there without the effect is ignored unless the inventory also has
// it.
bool Entity_Player::CarriesItem(int32_t id) const
{
    return GetActiveItem(0) == id || GetActiveItem(1) == id ||
           (GetActiveItem(2) == id && GetEffects().HasCollectibleEffect(kThirdSlotEffect)) || Inventory.HasCollectible(id);
}

float Entity_Player::LuckStat() const
{
    return Stats.Luck;
}

Entity::ShotStats Entity_Player::ShotStatsNow() const
{
    // The values are matched by position, so their order must follow ShotStats; a field added
    // there needs its place here.
    return {Stats.MaxFireDelay, Stats.ShotSpeed, Stats.Damage, Stats.TearHeight, Stats.TearFallingSpeed,
            Stats.TearFallingAcceleration, Stats.TearFlags, Stats.TearColor};
}

int32_t Entity_Player::CoinCount() const
{
    return GetNumCoins();
}

void Entity_Player::GainCoins(int32_t amount)
{
    AddCoins(amount);
}

bool Entity_Player::HoldsGoldenKey() const
{
    return HasGoldenKey();
}

bool Entity_Player::TryPayKey()
{
    return TryUseKey();
}

int32_t Entity_Player::HeldItemState() const
{
    return Actives.ItemState;
}

int32_t Entity_Player::WalkDirection() const
{
    return MovementDirection;
}

ZIRK::Math::Vector2 Entity_Player::AimingDirection() const
{
    return Weapons.AimDirection;
}

ZIRK::Math::Vector2 Entity_Player::LastMoveDirection() const
{
    return LastDirection;
}

bool Entity_Player::UsesWeaponType(int32_t weaponType) const
{
    return HasWeaponType(weaponType);
}

// The opposite of the finished test in Look, so callers need not negate it.
bool Entity_Player::IsPlayingExtraAnimation() const
{
    return !Look.IsExtraAnimationFinished();
}

Entity* Entity_Player::TargetStandIn() const
{
    for (auto slot = std::rbegin(TargetStandIns); slot != std::rend(TargetStandIns); ++slot)
        if (Entity* standIn = slot->Get())
            return standIn;
    return nullptr;
}

bool Entity_Player::IsInvincibleNow() const
{
    return HasInvincibility();
}

// A true result means the grab has already been carried out, not merely that it is possible. On
// false nothing has changed.
bool Entity_Player::TryCarryOff()
{
    if (!ControlsEnabled || HasInvincibility())
        return false;
    OnGrabbedByNPC();
    return true;
}

void Entity_Player::ThrowBlueSpiderFrom(const ZIRK::Math::Vector2& position)
{
    // The counter rises with each call, before the spider is thrown.
    ++SpiderKills;
    Entity_Familiar::ThrowBlueSpider(this, position, ZIRK::Math::Vector2());
}

void Entity_Player::AddJarKill()
{
    // Stops at the limit: 19 becomes 20, and 20 stays 20. The refresh is requested even when the
    // number no longer changes.
    JarFlies = std::min(JarFlies + 1, kJarKillLimit);
    Actives.RefreshRequested = true;
}

void Entity_Player::FullChargeActiveItem()
{
    Actives.FullCharge(*this);
}

void Entity_Player::SendBlueFlyAt(Entity* target)
{
    // Sends a single fly from the player's own position.
    AddBlueFlies(1, Position, target);
}

bool Entity_Player::TurnsRoomUpsideDown() const
{
    return ShowsRoomUpsideDown();
}

int32_t Entity_Player::StatusDurationFactorOnOthers() const
{
    return StatusDurationFactor();
}

float Entity_Player::StatusTickDamage() const
{
    return Stats.TearPoisonDamage;
}

bool Entity_Player::BreaksRocksWithItems() const
{
    return BreaksRocks();
}

bool Entity_Player::OpensSecretDoors() const
{
    return OpensSpecialDoors();
}

bool Entity_Player::MeetsEnemyProjectilesWithTears() const
{
    return TearsMeetEnemyProjectiles();
}

bool Entity_Player::DescribePickupNeeds(PickupNeeds& needs) const
{
    // These characters keep no bone hearts among their containers.
    const bool boneless =
        PlayerType == PlayerTypeSoulOnly || PlayerType == PlayerTypeBoneless || PlayerType == PlayerTypeWithSubPlayer;
    needs.Hearts = Health.Hearts;
    needs.HeartContainers = Health.MaxHearts;
    // Each bone heart adds two to the maximum: 6 in containers and two bone hearts make 10. For
    // the boneless characters it stays 6.
    needs.EffectiveMaxHearts = Health.MaxHearts + (boneless ? 0 : 2 * Health.BoneHearts);
    needs.SoulHearts = Health.SoulHearts;
    needs.Keys = GetNumKeys();
    needs.Bombs = GetNumBombs();
    needs.Coins = GetNumCoins();
    // Not built yet: no item of the player refuses trinkets; answers false.
    needs.RefusesTrinket = false;
    // Tells the caller that the needs have been filled in.
    return true;
}
