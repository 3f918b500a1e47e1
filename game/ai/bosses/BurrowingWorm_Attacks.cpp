// The burrowing worm's attacks: surfacing, it spits or fires a volley at its target, or aims a
// beam that tracks the target, lasts a set time or counts down; the revived kind's are stronger.
#include "ai/bosses/BurrowingWorm.h"

#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/VectorDirection.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace BurrowingWorm;

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;

// In steps of 45 degrees from -180, with negative angles pointing up the screen. AimAnimation
// relies on this order.
const char* const kAimAnimations[8] = {"Attack3ShootLeft",      "Attack3ShootUpLeft", "Attack3ShootUp",
                                       "Attack3ShootUpRight",   "Attack3ShootRight",  "Attack3ShootDownRight",
                                       "Attack3ShootDown",      "Attack3ShootDownLeft"};

// The upper half of I2, sign-extended. The setter must keep the lower half, or the worm would lose
// its revival count and with it the stronger attacks.
int32_t BeamCountdown(const Entity_NPC& npc)
{
    return static_cast<int16_t>((static_cast<uint32_t>(npc.I2) >> 16) & 0xFFFFu);
}

void SetBeamCountdown(Entity_NPC& npc, int32_t countdown)
{
    npc.I2 = static_cast<int32_t>((static_cast<uint32_t>(npc.I2) & 0xFFFFu) | (static_cast<uint32_t>(countdown) << 16));
}

// SpitOrVolley calls this on each frame, so hiding the head after the animation has to come later
// in the same call.
void Surface(Entity_NPC& head, Entity_NPC& tail)
{
    tail.Visible = false;
    head.SetEntityCollisionClass(EntityCollisionClass::All);
    head.Visible = true;
    head.ShadowSize = 0.0f;
    head.Velocity = Vector2();
    head.PositionOffset.Y = 0.0f;
}

void BackToDeciding(Entity_NPC& head)
{
    // Takes the target's position afresh, so the next leap aims at where it is now rather than
    // where it was when the attack began.
    head.State = kStateDecide;
    head.TargetPosition = head.CalcTargetPosition(0.0f);
    head.StateFrame = 0;
    Submerge(head);
}

void FireVolley(Entity_NPC& head)
{
    head.PlaySound(SoundHeadShot, 1.0f, 2, false, 1.0f);
    head.PlaySound(SoundWormBeamFire, 1.0f, 2, false, 1.0f);
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = -40.0f;
    // The reviving kind passes a zero vector in place of a target; the others aim at the player.
    if (head.Variant == BurrowingWormReviving)
    {
        params.BulletFlags |= ProjectileFlag(ProjectileSparesPlayers) | ProjectileFlag(ProjectileDeathCreepDark);
        params.Color = ColorMod(0.3f, 0.8f, 0.8f, 1.0f, 0.5490196f, 0.5490196f, 0.5490196f);
        head.FireBossProjectiles(12, Vector2(), 7.0f, params);
    }
    else
    {
        head.FireBossProjectiles(15, TargetOf(head), 0.0f, params);
    }
}

void Spit(Entity_NPC& head)
{
    head.PlaySound(SoundHeadShot, 1.0f, 2, false, 1.0f);
    if (head.Variant == 0)
        head.PlaySound(SoundWormSpit, 0.8f, 2, false, 1.0f);
    else
        head.PlaySound(SoundWormBurst, 1.0f, 2, false, 1.0f);
    if (head.Variant == 0 && head.SubType == BurrowingWormSpitsRing)
    {
        head.FireProjectiles(head.Position + Vector2(0.0f, -20.0f), Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
        return;
    }
    // The shot is changed after it has been fired, so a failed spawn must be caught before its
    // fields are touched.
    auto* shot = Entity_Projectile::From(
        head.FireBossProjectiles(1, TargetOf(head), 10.0f, Entity_NPC::ProjectileParams()));
    if (shot == nullptr)
        return;
    shot->FallingAccel = -0.3f;
    shot->ProjectileFlags |= ProjectileFlag(ProjectileExplosive);
    shot->Scale = 1.6f;
    shot->FallingSpeed = shot->FallingSpeed * 0.7f - 13.0f;
    shot->AddHeight(-40.0f);
    shot->Velocity *= 0.55f;
}

bool IsSpitFrame(const Entity_NPC& head)
{
    // The long worm spits on three frames in a row, the others once. It works because SpitOrVolley
    // adds exactly 1 to StateFrame while the attack runs.
    return head.StateFrame == 46 || (head.Variant == BurrowingWormLong && (head.StateFrame == 47 || head.StateFrame == 48));
}

void PlaceBeam(Entity& laser, float angle)
{
    const int direction = Vector::ToDirection(Vector2(std::cos(angle / kDegreesPerRadian), std::sin(angle / kDegreesPerRadian)));
    const float x = direction == 2 ? 20.0f : direction == 0 ? -30.0f : -5.0f;
    laser.PositionOffset = Vector2(x, -70.0f);
    // An upward beam has a negative angle and is drawn behind the head; the others are drawn well
    // in front.
    laser.DepthOffset = angle < 0.0f ? -10.0f : 3000.0f;
}

void ShowGlow(Entity_NPC& head, bool visible)
{
    ANM2& sprite = head.GetSprite();
    for (const char* name : {"Effect1", "EyesGlow"})
    {
        if (AnmLayerState* layer = sprite.GetLayerByName(name))
            layer->Visible = visible;
    }
}

void TrackingBeam(Entity_NPC& head, float aimDegrees)
{
    // The countdown starts at 80 and the beam is made with a time of 60, so steering ends at 20
    // along with the beam. Without this check a new beam would be fired once the first had gone.
    if (BeamCountdown(head) <= 20)
        return;
    auto* laser = Entity_Laser::From(head.GetEntityRef());
    const bool fresh = laser == nullptr;
    if (fresh)
    {
        laser = ShootAngle(LaserBeam, head.Position, head.V2.X, 60, Vector2(), &head);
        head.SetEntityRef(laser);
    }
    if (laser == nullptr)
        return;
    // Turns 5 percent of the remaining angle per frame: a beam 40 degrees off its aim moves by 2,
    // so quick sideways movement outruns it.
    laser->SetAngle(NormalizeAngle(LerpAngle(laser->AngleDegrees, aimDegrees, 0.05f)));
    PlaceBeam(*laser, laser->AngleDegrees);
    if (fresh)
        laser->Update();
}

void TimedBeam(Entity_NPC& head, float aimDegrees)
{
    const int32_t countdown = BeamCountdown(head);
    // The aim is fixed 10 frames before each shot, which gives the player time to step aside. From
    // a start of 120 the beams come at 100 and 50, with the glow on from 10 frames before each
    // until 10 after.
    if (countdown == 60 || countdown == 110)
        head.V2.X = aimDegrees;
    if (countdown == 50 || countdown == 100)
    {
        Entity_Laser* laser = ShootAngle(LaserBeam, head.Position, head.V2.X, 20, Vector2(), &head);
        head.SetEntityRef(laser);
        if (laser != nullptr)
            PlaceBeam(*laser, head.V2.X);
    }
    ShowGlow(head, (countdown >= 90 && countdown <= 110) || (countdown >= 40 && countdown <= 60));
}

void CountDownBeam(Entity_NPC& head, float aimDegrees)
{
    if (head.State == kStateSpit)
        TrackingBeam(head, aimDegrees);
    else
        TimedBeam(head, aimDegrees);
    SetBeamCountdown(head, BeamCountdown(head) - 1);
    if (BeamCountdown(head) > 0)
        return;
    // Phase 3 of BeamAttack plays the closing animation. The glow layers are turned on again
    // because TimedBeam leaves them hidden.
    head.StateFrame = 3;
    head.GetSprite().Play("Attack3End", false);
    ShowGlow(head, true);
}

void AimAnimation(Entity_NPC& head, float facing)
{
    // Adding 22.5 degrees centres each sector on its direction: facing 0 gives 202, index 4,
    // right; facing -90 gives 112, index 2, up. The clamp keeps a sum of 360 from reading past the
    // last name.
    const int32_t sector = std::clamp(static_cast<int32_t>(NormalizeAngle(facing + 45.0f - 22.5f) + 180.0f), 0, 359);
    MakeCurrentIfNew(head, kAimAnimations[sector / 45]);
}

// --- The head's leaps ------------------------------------------------------------------------

} // namespace

namespace BurrowingWorm {

Vector2 TargetOf(Entity_NPC& npc)
{
    // With no target the worm's own position is returned. Tunnel then sees a distance of 0 and
    // never meets its condition to come up.
    Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

void SpitOrVolley(Entity_NPC& head, Entity_NPC& tail)
{
    Surface(head, tail);
    const int32_t volleyFrame = head.Variant == BurrowingWormReviving ? 47 : 20;
    if (head.State == kStateVolley && head.StateFrame == volleyFrame)
    {
        FireVolley(head);
        ++head.StateFrame;
        return;
    }
    if (head.State == kStateSpit && IsSpitFrame(head))
    {
        Spit(head);
        ++head.StateFrame;
        return;
    }
    if (head.StateFrame > 104)
        BackToDeciding(head);
    else if (head.GetSprite().IsFinished(""))
        Submerge(head);
    ++head.StateFrame;
}

void BeamAttack(Entity_NPC& head, Entity_NPC& tail)
{
    // StateFrame is a phase here, not a frame count: 0 opening, 1 charging, 2 firing, 3 closing.
    // Phases 0, 1 and 3 end with their animation, phase 2 when CountDownBeam reaches 0.
    const Vector2 d = head.CalcTargetPosition(0.0f) - head.Position;
    const float aimDegrees = std::atan2(d.Y, d.X) * kDegreesPerRadian;
    const auto* held = Entity_Laser::From(head.GetEntityRef());
    // While a beam is held the head faces along it, not at the player, whom the beam may trail
    // behind.
    const float facing = held != nullptr ? held->AngleDegrees : aimDegrees;
    if (head.StateFrame == 0)
    {
        head.GetSprite().Play("Attack3Start", false);
        Surface(head, tail);
    }
    if (head.StateFrame == 2)
        CountDownBeam(head, aimDegrees);
    if (head.GetSprite().IsFinished(""))
    {
        if (head.StateFrame == 0)
        {
            head.GetSprite().Play("Attack3Charge", false);
            head.StateFrame = 1;
            head.V2.X = aimDegrees;
            head.PlaySound(SoundWormBeamCharge, 1.0f, 2, false, 1.0f);
        }
        else if (head.StateFrame == 1)
        {
            SetBeamCountdown(head, head.State == kStateSpit ? 80 : 120);
            head.StateFrame = 2;
            head.PlaySound(SoundWormBeamFire, 1.0f, 2, false, 1.0f);
            AimAnimation(head, facing);
        }
        else if (head.StateFrame == 2)
        {
            AimAnimation(head, facing);
        }
        else
        {
            BackToDeciding(head);
        }
    }
    head.Velocity = Vector2();
}

void StartAttack(Entity_NPC& head)
{
    const char* animation = "Attack1";
    int32_t state = kStateSpit;
    // The long worm picks a volley or a spit evenly. A revived one takes a volley half the time,
    // else a tracking or a timed beam, a quarter each; straight after a volley just the two beams
    // remain. Other worms always spit.
    if ((head.Variant == BurrowingWormLong || Revived(head)) && (Random() & 1) == 0 && head.I1 != kStateVolley)
    {
        state = kStateVolley;
        animation = "Attack2";
    }
    else if (Revived(head))
    {
        state = (Random() & 1) == 0 ? kStateSpit : kStateBeam;
        animation = "Attack3Start";
    }
    head.State = state;
    head.I1 = state;
    MakeCurrentIfNew(head, animation);
    head.StateFrame = 0;
}

} // namespace BurrowingWorm
