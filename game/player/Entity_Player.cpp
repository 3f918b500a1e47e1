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

} // namespace

bool Entity_Player::ShowsRoomUpsideDown() const
{
    return m_effects.HasCollectibleEffect(CollectibleUpsideDown);
}

int32_t Entity_Player::StatusDurationFactor() const
{
    if (!HasTrinket(TrinketLongerStatus))
        return 1;
    return GetActiveItem() == CollectibleLongerStatus ? 4 : 2;
}

bool Entity_Player::BreaksRocks() const
{
    return m_effects.HasCollectibleEffect(CollectibleRockBreakEffect) || ItemState == CollectibleRockBreakState ||
           HasCollectible(CollectibleRockBreaker) || m_effects.HasCollectibleEffect(CollectibleRockBreaker) ||
           ZodiacEffect == CollectibleRockBreaker || HasCollectible(CollectibleRockBreakerAlt);
}

bool Entity_Player::OpensSpecialDoors() const
{
    return ItemState == CollectibleRockBreakState;
}

bool Entity_Player::TearsMeetEnemyProjectiles() const
{
    return GetActiveItem(0) == CollectibleTearsHitShots || GetActiveItem(1) == CollectibleTearsHitShots ||
           (GetActiveItem(2) == CollectibleTearsHitShots && HasCollectible(CollectibleThirdActiveSlot)) ||
           m_effects.HasCollectibleEffect(CollectibleTearsHitShots);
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
    if (Variant != PlayerCoopBaby)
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
