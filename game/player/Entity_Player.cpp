#include "player/Entity_Player.h"

#include <algorithm>
#include <cmath>

#include "core/Run.h"
#include "entity/CollisionGroup.h"
#include "roomgrid/RoomGrid.h"

namespace {

// Players give way less when pushed.
constexpr float kPlayerPushShare = 0.5f;
constexpr float kBabyBobHeight = 2.0f;
constexpr float kBabyBobSpeed = 0.2f;
// The item whose effect shows the whole room upside down.
constexpr int32_t kUpsideDownEffect = 481;
// The trinket that makes status effects last longer, twice as long again with the item.
constexpr int32_t kLongerStatusTrinket = 78;
constexpr int32_t kLongerStatusItem = 439;
// Items that let the players walk through rocks, breaking them.
constexpr int32_t kRockBreakEffect = 83;
constexpr int32_t kRockBreakState = 147;
constexpr int32_t kRockBreakCollectible = 302;
constexpr int32_t kRockBreakCollectibleAlt = 314;
// The item that lets the players' tears meet enemy projectiles.
constexpr int32_t kTearsHitShots = 213;
// While held, the third active slot counts too.
constexpr int32_t kThirdSlotItem = 488;

} // namespace

bool Entity_Player::ShowsRoomUpsideDown() const
{
    return m_Effects.HasCollectibleEffect(kUpsideDownEffect);
}

int32_t Entity_Player::StatusDurationFactor() const
{
    if (!HasTrinket(kLongerStatusTrinket))
        return 1;
    return GetActiveItem() == kLongerStatusItem ? 4 : 2;
}

bool Entity_Player::BreaksRocks() const
{
    return m_Effects.HasCollectibleEffect(kRockBreakEffect) || ItemState == kRockBreakState ||
           HasCollectible(kRockBreakCollectible) || m_Effects.HasCollectibleEffect(kRockBreakCollectible) ||
           ZodiacEffect == kRockBreakCollectible || HasCollectible(kRockBreakCollectibleAlt);
}

bool Entity_Player::OpensSpecialDoors() const
{
    return ItemState == kRockBreakState;
}

bool Entity_Player::TearsMeetEnemyProjectiles() const
{
    return GetActiveItem(0) == kTearsHitShots || GetActiveItem(1) == kTearsHitShots ||
           (GetActiveItem(2) == kTearsHitShots && HasCollectible(kThirdSlotItem)) ||
           m_Effects.HasCollectibleEffect(kTearsHitShots);
}

bool Entity_Player::HandleCollision(Entity*, bool)
{
    return false;
}

void Entity_Player::UpdateMovement()
{
    if (!MoveHalfStep())
        return;
    PlayerCollideWithGrid(true);
    if (Variant != kCoopBabyVariant)
        return;
    if (const RoomGrid* grid = Run::CurrentGrid())
        Position = grid->ClampPosition(Position, Size, Size, Size, Size);
    PositionOffset.Y =
        kBabyBobHeight * std::sin((static_cast<float>(Run::FrameCount()) + 0.5f) * kBabyBobSpeed);
}

uint32_t Entity_Player::GetCollisionGroups() const
{
    return CollisionGroup::Players;
}

float Entity_Player::GetPushShare() const
{
    return kPlayerPushShare;
}

void Entity_Player::UpdateGridCollision()
{
    PlayerCollideWithGrid(false);
}

bool Entity_Player::HasCollectible(int32_t collectible) const
{
    return collectible >= 0 && collectible < kCollectibleCount && CollectibleNum[collectible] > 0;
}

bool Entity_Player::HasTrinket(int32_t trinket) const
{
    return trinket > 0 && std::find(std::begin(Trinkets), std::end(Trinkets), trinket) != std::end(Trinkets);
}

int32_t Entity_Player::GetActiveItem(int32_t slot) const
{
    return slot >= 0 && slot < kActiveSlots ? ActiveItems[slot] : 0;
}

void Entity_Player::AddBlueFlies(int32_t, const ZIRK::Math::Vector2&, Entity*)
{
}
