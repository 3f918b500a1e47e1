/*
 * Charges and releases ring lasers for the weapon step. While the shoot input is held, the charge
 * climbs by one a step up to three times the fire delay; letting go at one fire delay or more
 * turns the charge into a ring radius and fires the volley. The charge is read from WeaponCharge
 * but written to step.Charge, which FireWeapon copies back at its end.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "player/AimAxis.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLeastRadius = 20.0f;
constexpr float kRadiusGrowth = 60.0f;
constexpr float kRingSpeed = 10.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

Vector2 Turned(const Vector2& v, float degrees)
{
    const float a = degrees * kDegreesToRadians;
    return Vector2(v.X * std::cos(a) - v.Y * std::sin(a), v.X * std::sin(a) + v.Y * std::cos(a));
}

const char* ChargedName(int32_t headDirection)
{
    switch (headDirection)
    {
    case 0:
        return "ChargedLeft";
    case 1:
        return "ChargedUp";
    case 2:
        return "ChargedRight";
    default:
        return "ChargedDown";
    }
}

float RingLaserRadius(int32_t charge, int32_t maxFireDelay)
{
    // 20 at the least charge that fires, 80 at three times it and beyond.
    const float m = static_cast<float>(maxFireDelay);
    // maxFireDelay must be above zero, as it is the divisor below. With a delay of 10, a charge of
    // 20 gives 10 / 20 * 60 + 20 = 50.
    const float held = static_cast<float>(std::min(charge, 3 * maxFireDelay)) - m;
    return held / (2.0f * m) * kRadiusGrowth + kLeastRadius;
}

} // namespace

void PlayerWeapons::FireCircleLasers(WeaponStep& step)
{
    const int32_t maxDelay = m_stats.MaxFireDelay;
    const Vector2 d = m_inventory.HasCollectible(CollectibleFreeAim) ? m_owner.LastMoveDirection().Normalized() : MajorAxisWithSign(m_owner.LastMoveDirection());
    if (step.Shooting)
    {
        if (WeaponCharge < 3 * maxDelay)
        {
            // Interpolation updates add nothing, so the charge does not depend on how many of them
            // run.
            if (!m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate))
                step.Charge = WeaponCharge + 1;
        }
        else
        {
            m_costumes.PlayAnimation(CollectibleLaserB, false, ChargedName(HeadDirection), -1, false);
            PulseBabyFiringColor();
        }
        HeadFrameDelay = 1;
        return;
    }
    // Let go short of the fire delay: nothing fires, and the charge stays.
    if (WeaponCharge < maxDelay)
        return;
    step.FireDelay = maxDelay;
    // The cast cuts toward zero: a delay of 30 gives 7 + 13 = 20, while a delay of 10 gives 7 + 4
    // = 11, which is also the floor for shorter delays.
    HeadFrameDelay = std::max(7 - static_cast<int32_t>(-0.45f * static_cast<float>(maxDelay)), 11);
    const Vector2 v = d * kRingSpeed + GetTearMovementInheritance(d);
    const float radius = RingLaserRadius(WeaponCharge, maxDelay);
    // Three to five extra rings join the volley, each turned up to 25 degrees either way and
    // between half and full radius. Shot speed is multiplied in here because these rings bypass
    // GetMultiShotPositionVelocity, which takes it as an argument.
    if (m_inventory.HasCollectible(CollectibleScatterFew))
        for (int32_t i = 3 + static_cast<int32_t>(Random() % 3); i > 0; --i)
        {
            const float turn = 50.0f * RandomFloat() - 25.0f;
            const float size = (0.5f * RandomFloat() + 0.5f) * radius;
            if (Entity_Laser* ring = FireCircleLaser(m_owner.Position, Turned(v * m_stats.ShotSpeed, turn), size))
                ring->Update();
        }
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PosVel pv = GetMultiShotPositionVelocity(i, WeaponTypeCircleLaser, v, m_stats.ShotSpeed, step.Volley);
        if (Entity_Laser* ring = FireCircleLaser(m_owner.Position + pv.Position, pv.Velocity, radius))
            ring->Update();
    }
    m_costumes.StopAnimations();
    step.Charge = 0;
}
