// The per-frame rules of ItemFrameRules.h that follow the player's own breath and stride: the
// beam breathed out of the mouth and the clouds a grown form kicks up.
#include "player/ItemFrameRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ItemFrameIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

// A beam is started only while more than this many frames remain, and it is timed to end this many
// frames before the countdown does.
constexpr int32_t kBeamLeadFrames = 15;
constexpr float kBeamDamageFactor = 5.0f;
constexpr float kBeamTurnShare = 0.3f;
constexpr float kBeamFrontDepth = 3000.0f;
constexpr float kBeamBackDepth = -10.0f;
constexpr float kBeamRecoil = 0.85f;
constexpr int32_t kBeamHeadHoldFrames = 7;
constexpr int32_t kPuffIntervalFrames = 5;
constexpr float kPuffSpread = 20.0f;
constexpr float kPuffDrag = 0.7f;
constexpr float kPuffSpin = 5.0f;
constexpr int32_t kPuffLeastFrames = 15;

// Where the beam points: the aim, or where the head looks when nothing is aimed.
Vector2 BeamDirection(const Entity_Player& player)
{
    // Even the slightest nonzero aim wins over the head direction, and it is returned as it is,
    // without being normalised.
    if (player.Weapons.AimDirection.X != 0.0f || player.Weapons.AimDirection.Y != 0.0f)
        return player.Weapons.AimDirection;
    switch (player.Weapons.HeadDirection)
    {
    case 0: return Vector2(-1.0f, 0.0f);
    case 1: return Vector2(0.0f, -1.0f);
    case 2: return Vector2(1.0f, 0.0f);
    case 3: return Vector2(0.0f, 1.0f);
    default: return Vector2();
    }
}

void StartMouthBeam(Entity_Player& player, const PlayerWeapons::TearParams& params, float angle)
{
    // The caller starts a beam only above the lead, so the timeout is at least 1 here: a timer of
    // 59 gives 44 frames.
    const int32_t timeout = std::max(player.PickupBlockTimer - kBeamLeadFrames, 0);
    Entity_Laser* beam = Entity_Laser::ShootAngle(LaserWideBeam, player.Position, angle, timeout,
                                                  Vector2(0.0f, -30.0f), &player);
    if (beam == nullptr)
        return;
    beam->CollisionDamage = kBeamDamageFactor * params.TearDamage;
    beam->SetTearFlags(params.TearFlags);
    // Damage and flags must be set before this first update so that it already runs with them.
    beam->Update();
    // The tracked reference is how the next frame finds this beam and turns it instead of starting
    // a second one.
    Entity::SetTracked(player.MouthBeam, beam);
}

// The beam turns smoothly toward where the player looks now.
void TurnMouthBeam(Entity_Player& player, Entity_Laser& beam, const PlayerWeapons::TearParams& params,
                   const Vector2& direction, float angle)
{
    // The old angle has to be saved before the next line overwrites it.
    beam.LastAngleDegrees = beam.AngleDegrees;
    // Each frame closes 0.3 of the remaining gap: 90 degrees shrinks by 27, then by 18.9 of the 63
    // left.
    beam.AngleDegrees = LerpAngle(beam.AngleDegrees, angle, kBeamTurnShare);
    beam.GetSprite().SetRotation(beam.AngleDegrees - 90.0f);
    beam.PositionOffset = player.Weapons.GetLaserOffset(MuzzleSpotMouth, direction);
    // Flags and colour follow the player's current tear parameters every frame, while the damage
    // stays as it was set at the start.
    beam.SetTearFlags(params.TearFlags);
    beam.SetColor(params.TearColor, -1, 255, false, true);
    // An aim that points mostly up, such as Y = -1, puts the beam behind the player; sideways and
    // downward aims draw it in front.
    beam.DepthOffset = direction.Y > -0.5f ? kBeamFrontDepth : kBeamBackDepth;
}

} // namespace

namespace ItemFrameRules {

void BreatheMouthBeam(Entity_Player& player)
{
    // Disabled controls pause the countdown rather than use it up.
    if (player.PickupBlockTimer <= 0 || !player.AreControlsEnabled())
        return;
    --player.PickupBlockTimer;
    const int32_t eye = (Random() & 1u) != 0 ? 1 : -1;
    const PlayerWeapons::TearParams params = player.Weapons.GetTearHitParams(WeaponTypeTechLaser, 1.0f, eye);
    const Vector2 direction = BeamDirection(player);
    const float angle = direction.GetAngleDegrees();
    auto* beam = Entity_Laser::From(player.MouthBeam.Get());
    // A beam that is lost during the last 15 frames is not replaced.
    if (beam == nullptr && player.PickupBlockTimer > kBeamLeadFrames)
        StartMouthBeam(player, params, angle);
    else if (beam != nullptr)
        TurnMouthBeam(player, *beam, params, direction, angle);
    // The push applies on every frame of the countdown, with or without a beam, and grows with the
    // length of the aim vector.
    player.AddVelocity(direction * -kBeamRecoil);
    player.Weapons.HeadFrameDelay = kBeamHeadHoldFrames;
    // The early return above stops further calls at zero, so this runs once per countdown, on the
    // frame that reaches it.
    if (player.PickupBlockTimer == 0)
        player.Costumes.TryRemoveNull(ActiveNullPickupBlock);
}

void PuffFormClouds(Entity_Player& player)
{
    // The squared length spares a square root; the player must move faster than 1 unit per frame.
    if (!player.HasPlayerForm(PlayerFormGrown) || player.Velocity.LengthSquared() <= 1.0f ||
        !player.IsFrame(kPuffIntervalFrames, 0))
        return;
    const float reach = RandomFloat();
    const uint32_t seed = Random();
    const float turn = 2.0f * std::numbers::pi_v<float> * RandomFloat();
    // The offset is a random direction times a share of 20 units, so a reach of 0.5 puts the cloud
    // 10 units away.
    const Vector2 at = player.Position + Vector2(std::cos(turn), std::sin(turn)) * (kPuffSpread * reach);
    Entity* cloud = ActiveRoom().Spawn(EntEffect, EffectCloudPuff, at, player.Velocity * kPuffDrag, nullptr, 0, seed);
    if (cloud == nullptr)
        return;
    const float spin = kPuffSpin * RandomFloat();
    cloud->SetRotation((Random() & 1u) != 0 ? -spin : spin);
    // The remainder is 0 to 14, so a cloud lasts 15 to 29 frames.
    cloud->SetTimeout(kPuffLeastFrames + static_cast<int32_t>(Random() % kPuffLeastFrames));
    cloud->Update();
}

} // namespace ItemFrameRules
