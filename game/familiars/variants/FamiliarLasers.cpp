/*
 * Fires one thin laser for a familiar whose player is alive. The weapon copier scales a laser
 * taken from the player's weapons, while the others shoot a short one with fixed damage along one
 * of four directions. Both paths share the trinket's tint and seeking flag and a first update;
 * null comes back when no laser was made.
 */
#include "core/ids/FamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/VectorDirection.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"

// The familiars' thin lasers: the weapon copier fires its player's, the others their own.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kThinLaserTimeout = 3;
constexpr float kLaserDamage = 3.5f;
constexpr float kFrontDepth = 3000.0f;
constexpr float kBackDepth = -10.0f;
const ColorMod kPurpleLaser(0.4f, 0.15f, 0.38f, 1.0f, 90.0f / 255.0f, 0.0f, 180.0f / 255.0f);

} // namespace

Entity* Entity_Familiar::FireLaser(const Vector2& direction)
{
    Entity* owner = GetPlayer();
    if (owner == nullptr || owner->IsDead())
        return nullptr;
    const float power = PlayerHolds(CollectibleFamiliarPower) ? 2.0f : 1.0f;
    Entity_Laser* laser = nullptr;
    auto* player = Entity_Player::From(owner);
    if (Variant == FamiliarWeaponCopier && player != nullptr)
    {
        laser = player->Weapons.FireTechLaser(Position, 0, direction, false, true);
        if (laser == nullptr)
            return nullptr;
        laser->CollisionDamage *= power;
        laser->PositionOffset =
            Vector2(2.0f * direction.X - 5.0f * direction.Y, -6.0f - 2.0f * direction.X - 23.0f);
        laser->SetParent(this);
    }
    else
    {
        // Snaps to quarter turns: direction 0 gives -180, 1 gives -90, 2 gives 0 and 3, which is
        // down, gives 90.
        const float angle = 90.0f * static_cast<float>(Vector::ToDirection(direction)) - 180.0f;
        laser = Entity_Laser::ShootAngle(
            LaserLight, Position, angle, kThinLaserTimeout,
            Vector2(2.0f * direction.X - 9.0f * direction.Y, -8.0f - 2.0f * direction.X - 23.0f), this);
        if (laser == nullptr)
            return nullptr;
        laser->OneHit = true;
        // With both doublings this comes to 3.5 * 2 * 2 = 14.
        laser->CollisionDamage = kLaserDamage * power * (Variant == FamiliarQuickShooter ? 2.0f : 1.0f);
        laser->DepthOffset = direction.Y < -0.5f || direction.X < -0.5f ? kBackDepth : kFrontDepth;
    }
    if (PlayerHoldsTrinket(TrinketPurpleShots))
    {
        laser->SetColor(kPurpleLaser, -1, 255, false, true);
        // The mask passed here holds the seeking bit alone, with no other flags merged in.
        laser->SetTearFlags(TearFlagBit(TearFlagSeekTarget));
    }
    laser->Update();
    return laser;
}
