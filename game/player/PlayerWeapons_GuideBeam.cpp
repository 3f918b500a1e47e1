/*
 * Keeps a laser on the player's head in step with the held items, the weapon kind and the head
 * direction. An update tests the condition, then removes the tracked beam or spawns a missing one,
 * and afterwards places, turns and shows or hides it. TractorBeam carries the beam from one call
 * to the next.
 */
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLook.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kGuideBeamBehind = -10.0f;
constexpr float kGuideBeamInFront = 3000.0f;
constexpr int32_t kHeadUp = 1;

} // namespace

bool PlayerWeapons::HoldsGuideBeam() const
{
    return m_owner.Variant == PlayerMain && m_inventory.HasCollectible(CollectibleGuideBeam) &&
           (HasWeaponType(WeaponTypeTears) || HasWeaponType(WeaponTypeKnife) || HasWeaponType(WeaponTypeBombs) ||
            HasWeaponType(WeaponTypeChargedBurst));
}

// The beam from the head that the tears ride, pointing away from the face.
void PlayerWeapons::UpdateGuideBeam()
{
    Entity* held = TractorBeam.Get();
    if (!HoldsGuideBeam())
    {
        if (held != nullptr)
            held->Remove();
        Entity::SetTracked(TractorBeam, nullptr);
        return;
    }
    auto* beam = Entity_Laser::From(held);
    const bool fresh = beam == nullptr;
    if (fresh)
    {
        beam = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, LaserGuide, m_owner.Position, Vector2(), &m_owner, 0, Random()));
        // After a failed spawn the beam is still missing, so the next call tries again.
        if (beam == nullptr)
            return;
        beam->SetParent(&m_owner);
        Entity::SetTracked(TractorBeam, beam);
    }
    // The beam's spot on the head is looked up whatever the direction.
    beam->PositionOffset = GetLaserOffset(MuzzleSpotGuide, Vector2());
    // A new beam gets its first update after its parent and offset are set, so that update already
    // sees both.
    if (fresh)
        beam->Update();
    // Head direction 1 (up) gives 270 degrees, which points up where Y grows downward; direction 0
    // gives 180, to the left.
    beam->SetAngle(static_cast<float>(HeadDirection) * 90.0f + 180.0f);
    beam->DepthOffset = HeadDirection == kHeadUp ? kGuideBeamBehind : kGuideBeamInFront;
    beam->Visible = m_owner.GetLook().IsExtraAnimationFinished() && !m_owner.GetLook().IsHeldItemVisible();
}
