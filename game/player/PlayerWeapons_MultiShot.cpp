/*
 * Works out how many shots a volley has and where each one starts and heads. GetMultiShotParams
 * condenses item counts, temporary effects and form counters into a number of shots, groups, lanes
 * and spread angles. GetMultiShotPositionVelocity then takes that result and is meant to be called
 * with each index from 0 to NumTears - 1. GetTearMovementInheritance is independent of both and
 * supplies the part of the player's movement that a shot takes along.
 */
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/WeaponIds.h"

using ZIRK::Math::Vector2;

namespace {

// Weapon items whose copies beyond the first add shots.
constexpr int32_t kWeaponItems[] = {118, 68, 114, 52, 168, 329, 395};
constexpr int32_t kTripleShotPlayer = 14;
constexpr int32_t kDoubleShotForm = 10;
constexpr int32_t kDiagonalForm = 7;
constexpr int32_t kFormThreshold = 3;
constexpr int32_t kMaxTears = 16;
// Half of kMaxTears, so capping the shots can never leave a group without a lane.
constexpr int32_t kMaxGroups = 8;
constexpr float kMaxSpread = 90.0f;

float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// The order of the blocks matters: later ones scale, round or cap what earlier ones added. Because
// of the random roll below, two calls may disagree, so one volley should use a single result.
MultiShotParams PlayerWeapons::GetMultiShotParams()
{
    auto count = [this](int32_t id) {
        // Ids outside the collectible table count as zero copies, which keeps the array access in
        // range.
        return id > 0 && id < PlayerInventory::kCollectibleCount ? m_inventory.CollectibleNum[id] : 0;
    };
    auto effect = [this](int32_t id) { return m_effects.HasCollectibleEffect(id) ? 1 : 0; };
    MultiShotParams p;
    p.NumTears = 0;
    p.NumLanes = 0;
    int32_t extra = 0;
    // Copies are pooled over the whole list: two copies each of two different weapons make an
    // extra of 2 and thus three shots.
    for (int32_t id : kWeaponItems)
        extra += std::max(0, count(id) - 1);
    if (extra > 0)
    {
        p.NumTears += extra + 1;
        p.SpreadAngleLaser += 2.333f * static_cast<float>(extra);
        p.SpreadAngleTears += 2.167f * static_cast<float>(extra);
    }
    // As above, the first copy is the weapon itself and just the further ones count, at five shots
    // each.
    const int32_t burst = std::max(0, count(CollectibleScatterFew) - 1);
    if (burst > 0)
    {
        p.NumTears += 5 * burst;
        p.SpreadAngleLaser += 2.7f * static_cast<float>(burst);
        p.SpreadAngleTears += 2.4f * static_cast<float>(burst);
    }
    const int32_t quad = count(CollectibleQuadShot);
    if (quad > 0)
    {
        p.NumTears += 4 * quad;
        p.SpreadAngleLaser += 7.0f * static_cast<float>(quad);
        p.SpreadAngleTears += 6.5f * static_cast<float>(quad);
    }
    // Owned copies, the temporary effect and the player type stack: two of these sources together
    // give six shots.
    const int32_t triple = count(CollectibleTripleShot) + effect(CollectibleTripleShot) + (m_owner.GetPlayerType() == kTripleShotPlayer ? 1 : 0);
    if (triple > 0)
    {
        p.NumTears += 3 * triple;
        p.SpreadAngleLaser += 7.0f * static_cast<float>(triple);
        p.SpreadAngleTears += 6.5f * static_cast<float>(triple);
    }
    // The roll is made only once the counter reaches the threshold, so players below it do not
    // advance the random sequence here.
    const bool formDouble =
        m_inventory.PlayerFormCounters[kDoubleShotForm] >= kFormThreshold && Random() % 4 == 0;
    const int32_t twin = count(CollectibleDoubleShot) + effect(CollectibleDoubleShot) + (formDouble ? 1 : 0);
    if (twin > 0)
    {
        p.NumTears += 2 * twin;
        // Narrows the tear spread gathered so far, once however many copies there are; anything
        // added after this line would escape it. The laser spread grows instead.
        p.SpreadAngleTears *= 0.4f;
        p.SpreadAngleLaser += 2.0f * static_cast<float>(twin);
    }
    const int32_t twoWay = count(CollectibleTwoWay) + effect(CollectibleTwoWay);
    if (twoWay > 0)
    {
        p.NumTears += 2 * twoWay;
        p.NumGroups = std::min(2 * twoWay, kMaxGroups);
        p.SpreadAngleLaser += 3.0f * static_cast<float>(twoWay);
        // Rounds up so that the groups are equally full: a triple shot with one two-way item has 5
        // shots in 2 groups, which becomes 6.
        p.NumTears = (p.NumTears + p.NumGroups - 1) / p.NumGroups * p.NumGroups;
        // One copy opens the groups to 45 degrees on each side; a second would reach 90 but stops
        // at 55.
        p.GroupSpreadAngle = std::min(45.0f * static_cast<float>(twoWay), 55.0f);
    }
    // A player with none of these items still fires one shot.
    p.NumTears = std::max(p.NumTears, 1);
    if (m_inventory.PlayerFormCounters[kDiagonalForm] >= kFormThreshold)
    {
        p.NumTears += 2;
        // The fixed diagonal pair is used only without groups. Otherwise the two shots simply join
        // the lanes.
        p.DiagonalPair = twoWay == 0;
    }
    p.NumTears = std::min(p.NumTears, kMaxTears);
    p.NumLanes = p.NumTears / p.NumGroups;
    // Rounds down after the cap to keep the grid complete: 16 shots in 6 groups leave 2 lanes, so
    // 12 are fired.
    p.NumTears = p.NumLanes * p.NumGroups;
    // Derived before the tear and laser spreads are capped. A tear spread of 50 gives 120 here,
    // which its own cap then brings to 90.
    p.SpreadAngleCircleLaser = p.SpreadAngleTears * 2.4f;
    p.SpreadAngleKnife = p.SpreadAngleLaser * 2.14f;
    p.SpreadAngleTears = std::min(p.SpreadAngleTears, kMaxSpread);
    p.SpreadAngleLaser = std::min(p.SpreadAngleLaser, kMaxSpread);
    p.SpreadAngleCircleLaser = std::min(p.SpreadAngleCircleLaser, kMaxSpread);
    return p;
}

// Maps one shot's index to a starting offset and a velocity. Groups split the volley into separate
// directions, and lanes fan out within each group.
PlayerWeapons::PosVel PlayerWeapons::GetMultiShotPositionVelocity(int32_t loopIndex, int32_t weaponType,
                                                                  const Vector2& direction, float shotSpeed,
                                                                  const MultiShotParams& params)
{
    PosVel result;
    const int32_t groups = std::max(params.NumGroups, 1);
    // Indices go across the groups first: with 2 groups, index 3 is group 1, lane 1.
    const int32_t group = loopIndex % groups;
    const int32_t lane = loopIndex / groups;
    float spread = params.SpreadAngleTears;
    if (weaponType == WeaponTypeBloodBeam || weaponType == WeaponTypeTechLaser)
        spread = params.SpreadAngleLaser;
    else if (weaponType == WeaponTypeCircleLaser)
        spread = params.SpreadAngleCircleLaser;
    else if (weaponType == WeaponTypeKnife)
        spread = params.SpreadAngleKnife;
    else if (weaponType == WeaponTypeSwingingKnife)
        spread = 3.0f * params.SpreadAngleKnife;

    // The last two indices leave at 45 degrees to either side, straight from the origin and
    // outside the lane layout.
    if (params.DiagonalPair && loopIndex >= params.NumTears - 2)
    {
        result.Velocity = direction.Rotated(loopIndex == params.NumTears - 1 ? 45.0f : -45.0f) * shotSpeed;
        return result;
    }
    // Spaces the groups evenly from one side to the other: two sit at the extremes, and a third
    // would point straight ahead. A single group has no span to divide by, hence the separate
    // case.
    const float groupAngle =
        groups < 2 ? 0.0f
                   : Lerp(-params.GroupSpreadAngle, params.GroupSpreadAngle,
                          Clamp01(static_cast<float>(group) / static_cast<float>(groups - 1)));
    const Vector2 groupDirection = direction.Rotated(groupAngle);
    result.Velocity = groupDirection * shotSpeed;
    if (params.NumLanes <= 1)
        return result;
    // At least two lanes exist here, so the divisor cannot be zero. The first lane gives 0 and the
    // last 1.
    const float t = Clamp01(static_cast<float>(lane) / static_cast<float>(params.NumLanes - 1));
    if (weaponType == WeaponTypeTears || weaponType == WeaponTypeBombs || weaponType == WeaponTypeCircleLaser)
    {
        // The lanes of a group sit on a half-ellipse in front of the origin.
        const float length = groupDirection.Length();
        // Maps the lanes to -90 up to 90 degrees. For a direction of length 10 the middle lane
        // starts 11.5 ahead and the outer ones 8 to the sides. Beams and knives skip this and
        // share one origin.
        const float b = (180.0f * t - 90.0f) * static_cast<float>(M_PI) / 180.0f;
        const Vector2 local(1.15f * length * std::cos(b), 0.8f * length * std::sin(b));
        const float heading = std::atan2(groupDirection.Y, groupDirection.X) * 180.0f / static_cast<float>(M_PI);
        result.Position = local.Rotated(heading);
    }
    // Fans the lanes evenly: three lanes with a spread of 10 turn by -10, 0 and 10 degrees from
    // the group's direction.
    result.Velocity = result.Velocity.Rotated(Lerp(-spread, spread, t));
    return result;
}

Vector2 PlayerWeapons::GetTearMovementInheritance(const Vector2& direction) const
{
    // While a target mark is active with this item, shots take no movement along, so walking does
    // not pull them off their course.
    if (m_inventory.HasCollectible(CollectibleChargeKeeperA))
        if (const Entity* mark = WeaponEntity.Get(); mark != nullptr && mark->Type == EntEffect &&
                                                     mark->Variant == EffectTargetMark)
            return Vector2();
    Vector2 movement = m_owner.GetVelocityBeforeUpdate() * 1.2f;
    const float length = direction.Length();
    // A zero direction stays as it is, avoiding a division by zero; the part along it is then zero
    // and the movement passes through whole.
    const Vector2 unit = length > 0.0f ? direction * (1.0f / length) : direction;
    const Vector2 along = unit * movement.Dot(unit);
    // A shot never carries movement that points back along its own direction.
    if (along.Dot(direction) < 0.0f)
        movement = movement - along;
    return movement;
}
