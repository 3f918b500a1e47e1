/*
 * Decides on a weapon step whether the player's tears are fired, charged up or held back, and
 * sends them out. Fire settles the aim and whether the player counts as shooting, then hands over
 * to Charge, which builds and shows the charge, or to FireVolley, which makes the tears and lets
 * FireExtraDirections add more. With a charging item, holding the aim builds charge and letting go
 * fires. Delay, charge and the end flag are written to the step, while eye side, head timing and
 * release count change directly in player.Weapons.
 */
#include "player/WeaponTears.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "entity/EntityFlag.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kTwinPlayer = 2;
constexpr int32_t kAngledBabySkin = 8;
constexpr int32_t kStreamReleaseShots = 4;
constexpr float kHeavyMass = 1000.0f;
constexpr float kMarkSteer = 8.0f;
constexpr int32_t kMinHeadFrameDelay = 11;
constexpr int32_t kCentredHeadFrameDelay = 16;

// Enemies or bosses of the room are still standing.
bool RoomHasEnemiesLeft()
{
    const EntityList* entities = ActiveRoom().RoomEntities();
    const int32_t enemies = entities != nullptr ? entities->GetAliveEnemiesCount() : 0;
    return enemies + ActiveRoom().RoomAliveBossCount() > 0;
}

// Along the larger axis with its sign; a zero sign counts as positive, equal axes go vertical.
Vector2 SnapToMajorAxis(const Vector2& v)
{
    // A zero aim falls through to the second return and gives (0, 1), so the result has length 1
    // for any input.
    if (std::fabs(v.X) > std::fabs(v.Y))
        return Vector2(v.X >= 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, v.Y >= 0.0f ? 1.0f : -1.0f);
}

const char* HeadName(const Vector2& v)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? "HeadLeft" : "HeadRight";
    return v.Y < 0.0f ? "HeadUp" : "HeadDown";
}

// True with a chance of 1 in d. With start 8 and factor 1, luck 0 gives 1 in 8, luck 5 gives 1 in
// 3, and luck 7 or more hits on any roll; negative luck raises d. The floor of 1 also keeps the
// modulo from dividing by zero.
bool LuckChance(int32_t start, float factor, float luck)
{
    const int32_t d = std::max(1, start - static_cast<int32_t>(factor * luck));
    return Random() % static_cast<uint32_t>(d) == 0;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

Vector2 DirectionVector(int32_t direction)
{
    constexpr Vector2 kUnits[] = {Vector2(-1, 0), Vector2(0, -1), Vector2(1, 0), Vector2(0, 1)};
    return direction >= 0 && direction < 4 ? kUnits[direction] : Vector2();
}

} // namespace

// On entry shooting says whether the player steers the mark, on return whether the weapon keeps
// shooting at it. If no mark can be spawned, the plain aim comes back and shooting is left
// untouched.
Vector2 WeaponTears::AimAtMark(Entity_Player& player, const Vector2& aim, bool& shooting, bool charge, bool stream)
{
    Entity* mark = player.Weapons.WeaponEntity.Get();
    if (mark != nullptr && (mark->Type != EntEffect || mark->Variant != EffectTargetMark))
    {
        mark->Remove();
        mark = nullptr;
    }
    if (mark == nullptr)
    {
        // The mark starts at the world point in the middle of the screen.
        const Vector2 scroll = ActiveRoom().RoomScrollOffset();
        const Vector2 centre(320.0f - scroll.X / 0.65f, 280.0f - scroll.Y / 0.65f);
        mark = ActiveRoom().Spawn(EntEffect, EffectTargetMark, centre, Vector2(), &player, 0, Random());
        if (mark == nullptr)
            return aim;
        mark->SetTimeout(0);
        Entity::SetTracked(player.Weapons.WeaponEntity, mark);
    }
    // Steering has to be read before shooting is overwritten below. Normalizing keeps a diagonal
    // (1, 1) from pushing the mark harder than (1, 0).
    if (shooting)
        mark->Velocity = mark->Velocity + (aim.Length() > 1.0f ? aim.Normalized() : aim) * kMarkSteer;
    shooting = true;
    const float distance = player.Position.Distance(mark->Position);
    const float t = Clamp01((distance - 50.0f) / 250.0f);
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    // The nearer the mark, the sooner a charge is let go. With maxDelay 23, a distance up to 50
    // releases from charge 5, distance 175 (t 0.5) from 14, and 300 or more from 23.
    if (charge && static_cast<int32_t>(static_cast<float>(maxDelay - 5) * t + 5.0f) - 1 < player.Weapons.WeaponCharge)
        shooting = false;
    if (stream && player.Weapons.ChargeReleaseFrames > 0)
        shooting = false;
    if (player.Inventory.HasCollectible(CollectibleHeavyStill) && player.Mass == kHeavyMass)
        shooting = false;
    // Avoids dividing by zero when the player stands exactly on the mark; the head direction then
    // stands in, and without one the result is the zero vector.
    Vector2 toMark = distance > 0.0f ? (mark->Position - player.Position) * (1.0f / distance) : Vector2();
    if (distance <= 0.0f && player.Weapons.HeadDirection != -1)
        toMark = DirectionVector(player.Weapons.HeadDirection);
    return toMark;
}

Vector2 WeaponTears::ShotDirection(const Entity_Player& player, const Vector2& aim)
{
    if (player.Inventory.HasCollectible(CollectibleFreeAim))
        return aim.Normalized();
    return SnapToMajorAxis(aim);
}

void WeaponTears::Fire(Entity_Player& player, WeaponStep& step)
{
    // CollectibleSmallTears cancels the charging of CollectibleChargedTears. FireVolley repeats
    // this test, and the two must agree.
    const bool charge = player.Inventory.HasCollectible(CollectibleChargedTears) && !player.Inventory.HasCollectible(CollectibleSmallTears);
    const bool stream = player.Inventory.HasCollectible(CollectibleLowHealthCharge);
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    const bool frozen = player.HasEntityFlags(EntityFlag::InterpolationUpdate);
    Vector2 aim = step.Aim;
    bool shooting = step.Shooting;
    const bool marked = player.Inventory.HasCollectible(CollectibleChargeKeeperA) && !player.HasWeaponType(WeaponTypeBloodBeam);
    if (marked)
        aim = AimAtMark(player, aim, shooting, charge, stream);
    if (player.Weapons.ChargeTimer > 0 && ((charge && player.Weapons.WeaponCharge >= std::min(maxDelay, 5)) ||
                                   (stream && player.Weapons.ChargeReleaseFrames > 0)))
        shooting = false;
    Vector2 direction = ShotDirection(player, aim);
    // The direction to the mark is used whole, without snapping to an axis. On a release the aim
    // may already be gone, so the charged shot falls back on LastDirection and the stream on the
    // aim that Charge stored.
    if (marked)
        direction = aim;
    else if (charge)
        direction = ShotDirection(player, shooting ? aim : player.LastDirection);
    else if (stream)
        direction = ShotDirection(player, player.Weapons.ChargeDirection);

    if (shooting && (charge || stream))
    {
        Charge(player, step, charge, stream, aim, direction);
        return;
    }
    const bool attempt = shooting ? !charge && !stream : charge || stream;
    if (!attempt)
        return;
    // The delay has to pass below zero, so 0 still waits. Charging items ignore it and go by what
    // was stored: any charge above 0, or the stream shots still left.
    bool fires = player.Stats.FireDelay < 0;
    if (charge)
        fires = player.Weapons.WeaponCharge > 0;
    else if (stream)
        fires = player.Weapons.ChargeReleaseFrames > 0;
    if (fires)
    {
        // A frozen stream leaves before its charge is cleared and before a release shot is spent,
        // so both remain for a later step.
        if (stream && frozen)
        {
            step.Ended = true;
            return;
        }
        FireVolley(player, step, direction);
    }
    // Attempts that did not fire come here too, so a charge too small for one stream shot is lost
    // on letting go.
    if (charge || stream)
        step.Charge = 0;
}

// Needs charge or stream to be true. With both items the second block runs as well and lets the
// charge grow past maxDelay, up to 2 * maxDelay.
void WeaponTears::Charge(Entity_Player& player, WeaponStep& step, bool charge, bool stream, const Vector2& aim,
                         const Vector2& direction)
{
    using Look = ChargeLook;
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    const bool frozen = player.HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (charge)
    {
        if (player.Weapons.WeaponCharge < maxDelay)
        {
            ShowChargeLook(player, CollectibleChargedTears, Look::Charge, direction, ChargeLookFrame(player.Weapons.WeaponCharge, maxDelay),
                           false);
            if (!frozen)
                step.Charge = player.Weapons.WeaponCharge + 1;
        }
        else
        {
            ShowChargeLook(player, CollectibleChargedTears, Look::ChargeFull, direction, -1, true);
            player.Weapons.PulseBabyFiringColor();
        }
        player.Weapons.HeadFrameDelay = 1;
        if (!stream)
            return;
    }
    if (player.Weapons.WeaponCharge < 2 * maxDelay)
    {
        ShowChargeLook(player, CollectibleLowHealthCharge, Look::Charging, SnapToMajorAxis(aim), 0, false);
        if (!frozen)
        {
            step.Charge = player.Weapons.WeaponCharge + 1;
            // One shot per quarter of the full charge, rounded down: with maxDelay 10, a charge of
            // 4 gives 0 shots, 5 gives 1, 19 gives 3 and 20 gives 4.
            player.Weapons.ChargeReleaseFrames = kStreamReleaseShots * step.Charge / (2 * std::max(maxDelay, 1));
        }
    }
    else
    {
        ShowChargeLook(player, CollectibleLowHealthCharge, Look::Charged, SnapToMajorAxis(aim), -1, true);
        player.Weapons.PulseBabyFiringColor();
    }
    player.Weapons.HeadFrameDelay = 1;
    player.Weapons.ChargeDirection = aim;
}

void WeaponTears::FireVolley(Entity_Player& player, WeaponStep& step, const Vector2& direction)
{
    const bool charge = player.Inventory.HasCollectible(CollectibleChargedTears) && !player.Inventory.HasCollectible(CollectibleSmallTears);
    const bool stream = player.Inventory.HasCollectible(CollectibleLowHealthCharge);
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    step.FireDelay = maxDelay;
    player.Weapons.EyeSide = static_cast<int8_t>(-player.Weapons.EyeSide);
    if (stream && (player.PlayerType == kTwinPlayer || player.Inventory.HasCollectible(CollectibleTwin)))
        player.Weapons.EyeSide = 1;
    // Equals 7 plus the whole part of 0.45 * maxDelay: a delay of 30 gives 20, while 5 gives 9 and
    // is raised to 11.
    const int32_t headDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(maxDelay));
    player.Weapons.HeadFrameDelay = std::max(headDelay, kMinHeadFrameDelay);
    if (charge)
    {
        player.Weapons.HeadFrameDelay = 8;
        player.Weapons.HeadAnimName = HeadName(direction);
    }
    // The fire delay and eye side are already set, so an attempt without tears still costs a full
    // delay.
    bool shoots = true;
    if (player.Inventory.HasCollectible(CollectibleFlyTearsBoost))
    {
        // Only the attempts on which the eye turns to the left side make tears.
        if (player.Weapons.EyeSide >= 0 && !charge && !stream)
            shoots = false;
        else
            player.Weapons.EyeSide = -1;
    }
    if (shoots)
    {
        const float eye = static_cast<float>(player.Weapons.EyeSide);
        Vector2 turned = direction;
        if (player.Weapons.AngledTearsTimer > 0 ||
            (player.Variant == PlayerCoopBaby && player.CoOp.BabySkin == kAngledBabySkin))
            turned = direction.Rotated(eye * 45.0f);
        // ShotSpeed is not in this velocity yet; the extra tears and the volley below each bring
        // it in themselves.
        Vector2 velocity = turned * 10.0f + player.Weapons.GetTearMovementInheritance(turned);
        if (player.Inventory.HasCollectible(CollectibleExplodingTears))
            velocity = velocity * (0.7f + 0.2f * RandomFloat());
        FireExtraDirections(player, velocity);
        // Shifts the start at right angles to the flight: velocity (10, 0) with eye side 1 gives
        // (0, 3) plus the random part. The cases below move it back to the player's centre.
        Vector2 origin =
            player.Position + Vector2(-velocity.Y, velocity.X) * (eye * (0.3f + 0.2f * RandomFloat()));
        if (player.Inventory.HasCollectible(CollectibleBigClub) || player.Inventory.HasCollectible(CollectibleExplodingTears) || charge ||
            step.Volley.NumTears > 1)
            origin = player.Position;
        if (player.Inventory.HasCollectible(CollectibleDarkDroplets) || player.GetEffects().HasCollectibleEffect(CollectibleDarkDroplets) ||
            player.Inventory.HasCollectible(CollectibleChargedShot))
        {
            origin = player.Position;
            player.Weapons.HeadFrameDelay = std::max(player.Weapons.HeadFrameDelay, kCentredHeadFrameDelay);
        }
        for (int32_t i = 0; i < step.Volley.NumTears; ++i)
        {
            const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
                i, WeaponTypeTears, velocity, player.Stats.ShotSpeed, step.Volley);
            player.Weapons.FireTear(origin + pv.Position, pv.Velocity, true, false, true);
        }
        if (player.Variant == PlayerCoopBaby && player.CoOp.BabySkin == BabySkinFlyGift && Random() % 50 == 0 &&
            RoomHasEnemiesLeft())
            player.AddBlueFlies(1, player.Position, nullptr);
    }
    // Spends one stream shot; a frozen step keeps it.
    if (player.Weapons.ChargeReleaseFrames > 0 && !player.HasEntityFlags(EntityFlag::InterpolationUpdate))
        --player.Weapons.ChargeReleaseFrames;
}

void WeaponTears::FireExtraDirections(Entity_Player& player, const Vector2& velocity)
{
    const float luck = player.Stats.Luck;
    const bool fourWay = player.Inventory.HasCollectible(CollectibleTurretFourWay);
    // Either roll is enough, and the second is made only if the first missed, so the number of
    // random draws varies. With CollectibleTurretFourWay held, a hit by either roll brings all
    // three tears.
    const bool extra = (player.Inventory.HasCollectible(CollectibleTurretBackShot) && LuckChance(2, 0.5f, luck)) ||
                       (fourWay && LuckChance(8, 1.0f, luck));
    if (!extra)
        return;
    const float speed = player.Stats.ShotSpeed;
    player.Weapons.FireTear(player.Position, velocity * -speed, true, true, false);
    if (!fourWay)
        return;
    // The velocity turned a quarter each way: (10, 0) at speed 1 gives (0, 10) and (0, -10).
    player.Weapons.FireTear(player.Position, Vector2(-velocity.Y, velocity.X) * speed, true, true, false);
    player.Weapons.FireTear(player.Position, Vector2(velocity.Y, -velocity.X) * speed, true, true, false);
}
