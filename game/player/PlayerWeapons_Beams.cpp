/*
 * Runs the laser weapon kinds for one weapon step, reading the input, aim and volley from the
 * WeaponStep and writing the new charge or fire delay back to it. FireThickBeam gathers charge
 * while the input is held and releases the beams once it is let go; FireThinBeams fires when the
 * fire delay has run out. With the tear chain item both hand over to a steered ring instead.
 * WeaponEntity links one step to the next: it tracks the leading thick beam or the ring, so a
 * later step can find, steer or remove it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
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

// A charge that is not full shows &m_owner many frames of the charging look.
constexpr int32_t kChargeLookFrames = 18;
constexpr float kRingLeash = 100.0f;
constexpr float kRingPull = 0.15f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Animation names by direction: left, up, right, down.
using DirectionalNames = const char* const[4];
constexpr DirectionalNames kHeadNames = {"HeadLeft", "HeadUp", "HeadRight", "HeadDown"};
constexpr DirectionalNames kChargeNames = {"HeadLeftCharge", "HeadUpCharge", "HeadRightCharge", "HeadDownCharge"};
constexpr DirectionalNames kChargeFullNames = {"HeadLeftChargeFull", "HeadUpChargeFull", "HeadRightChargeFull",
                                               "HeadDownChargeFull"};
constexpr DirectionalNames kShootNames = {"HeadLeftShoot", "HeadUpShoot", "HeadRightShoot", "HeadDownShoot"};

// Sideways when the direction leans more sideways than up or down.
const char* DirectionalName(const Vector2& v, DirectionalNames& names)
{
    // The comparison is strict, so a tie counts as up or down: (-3, 2) gives left, (2, -2) gives
    // up, and a zero vector gives down.
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? names[0] : names[2];
    return v.Y < 0.0f ? names[1] : names[3];
}

// The beam's looks show on the beam item's costume while it is held, else on the head's; from
// the start (frame -1) they ask for the fallback when no costume shows them.
void PlayBeamLook(PlayerView& player, const char* animation, int32_t frame)
{
    const bool fromStart = frame == -1;
    if (player.GetInventory().HasCollectible(CollectibleBeam))
        player.GetCostumes().PlayAnimation(CollectibleBeam, false, animation, frame, fromStart);
    else
        player.GetCostumes().PlayHeadAnimation(animation, frame, fromStart);
}

// The charging look runs through its frames as the charge fills, then the full one plays.
void ShowBeamCharge(PlayerView& player, const Vector2& aim)
{
    const int32_t maxDelay = player.GetStats().MaxFireDelay;
    if (player.GetWeapons().WeaponCharge < maxDelay)
    {
        // Multiplying before the integer division keeps the fraction: charge 5 of 10 gives 18 * 5
        // / 10 = frame 9. As the charge is below the maximum here, the frame stays within 0 to 17;
        // the two clamps cover a negative charge and a divisor below 1.
        const int32_t frame = kChargeLookFrames * std::max(player.GetWeapons().WeaponCharge, 0) / std::max(maxDelay, 1);
        PlayBeamLook(player, DirectionalName(aim, kChargeNames), frame);
        return;
    }
    PlayBeamLook(player, DirectionalName(aim, kChargeFullNames), -1);
    player.GetWeapons().PulseBabyFiringColor();
}

// The held swirl item lets the charge go as one swirl of the beam's colour at the mouth.
void SpawnBeamSwirl(PlayerView& player, const Vector2& direction)
{
    Entity* swirl = ActiveRoom().Spawn(EntEffect, EffectBeamSwirl, player.Position, Vector2(), nullptr, 0, Random());
    if (swirl == nullptr)
        return;
    swirl->PositionOffset = player.GetWeapons().GetLaserOffset(MuzzleSpotMouth, direction);
    swirl->SetRotation(direction.GetAngleDegrees());
    swirl->SetColor(player.GetStats().LaserColor, -1, 255, false, true);
    swirl->Update();
}

bool LuckChance(int32_t start, float factor, float luck)
{
    // The chance is one in d, and luck shrinks d: start 8, factor 1 and luck 5 give one in 3, luck
    // 7 or more makes it certain, and negative luck makes it rarer. The floor of 1 keeps the
    // modulo from dividing by zero.
    const int32_t d = std::max(1, start - static_cast<int32_t>(factor * luck));
    return Random() % static_cast<uint32_t>(d) == 0;
}

Vector2 RandomDirection()
{
    const float angle = kTwoPi * RandomFloat();
    return Vector2(std::cos(angle), std::sin(angle));
}

int32_t ScatterCount()
{
    // The remainder is 0, 1 or 2, so 3 to 5 shots are scattered.
    return 3 + static_cast<int32_t>(Random() % 3);
}

Vector2 BeamDirection(PlayerView& player, const Vector2& aim)
{
    // Free aim keeps the exact angle and drops the length, so a half-pushed stick aims like a full
    // one.
    if (player.GetInventory().HasCollectible(CollectibleFreeAim))
        return aim.Normalized();
    return MajorAxisWithSign(aim);
}

// The backward and sideways shots of the extra-direction items, drawn by luck.
bool ExtraBackward(PlayerView& player, bool& sideways)
{
    const float luck = player.GetStats().Luck;
    sideways = false;
    if (player.GetInventory().HasCollectible(CollectibleTurretBackShot) && LuckChance(2, 0.5f, luck))
        return true;
    // Reached when the back-shot item is missing or its draw failed, so a successful back shot
    // rules out the sideways pair for this shot.
    if (player.GetInventory().HasCollectible(CollectibleTurretFourWay) && LuckChance(8, 1.0f, luck))
    {
        sideways = true;
        return true;
    }
    return false;
}

void FireExtraThickBeams(PlayerView& player, const Vector2& direction)
{
    bool sideways = false;
    if (!ExtraBackward(player, sideways))
        return;
    // The backward turn must stay first, because a draw without sideways shots takes just that
    // entry. For direction (1, 0) the turns are (-1, 0), (0, 1) and (0, -1).
    const Vector2 turns[] = {direction * -1.0f, Vector2(-direction.Y, direction.X), Vector2(direction.Y, -direction.X)};
    for (int32_t i = 0; i < (sideways ? 3 : 1); ++i)
        if (Entity_Laser* beam = player.GetWeapons().FireBloodBeam(turns[i]))
        {
            // WeaponEntity holds the volley's first beam by now, which is why the extra beams are
            // fired after the volley.
            beam->SetParent(player.GetWeapons().WeaponEntity.Get());
            beam->Update();
        }
}

void ReleaseThickBeam(PlayerView& player, WeaponStep& step)
{
    // The input is already released when this runs, so the direction comes from the player's last
    // one and not from the step's aim.
    const Vector2 direction = BeamDirection(player, player.LastMoveDirection());
    if (player.GetInventory().HasCollectible(CollectibleSwirl))
    {
        SpawnBeamSwirl(player, direction);
        // The swirl uses up the charge in place of the volley, and no beam is fired or tracked.
        step.Charge = 0;
        return;
    }
    PlayBeamLook(player, DirectionalName(direction, kShootNames), -1);
    player.GetWeapons().HeadAnimName = DirectionalName(direction, kHeadNames);
    Entity* first = nullptr;
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
            i, WeaponTypeBloodBeam, direction, player.GetStats().ShotSpeed, step.Volley);
        Entity_Laser* beam = player.GetWeapons().FireBloodBeam(pv.Velocity);
        if (beam == nullptr)
            continue;
        beam->Update();
        if (first == nullptr)
        {
            // The first beam that actually spawns leads: it is tracked as the weapon entity and
            // the later ones become its children. Going by the loop index instead would leave the
            // volley without a leader if shot 0 failed to spawn.
            first = beam;
            Entity::SetTracked(player.GetWeapons().WeaponEntity, beam);
        }
        else
            beam->SetParent(first);
    }
    if (player.GetInventory().HasCollectible(CollectibleScatterFew))
        for (int32_t i = ScatterCount(); i > 0; --i)
            if (Entity_Laser* beam = player.GetWeapons().FireBloodBeam(RandomDirection()))
                beam->Update();
    FireExtraThickBeams(player, direction);
    step.Charge = 0;
}

void FireExtraThinBeams(PlayerView& player, const Vector2& direction)
{
    bool sideways = false;
    if (!ExtraBackward(player, sideways))
        return;
    const Vector2 turns[] = {direction * -1.0f, Vector2(-direction.Y, direction.X), Vector2(direction.Y, -direction.X)};
    for (int32_t i = 0; i < (sideways ? 3 : 1); ++i)
        if (Entity_Laser* laser = player.GetWeapons().FireTechLaser(player.Position, MuzzleSpotBack, turns[i], true, true))
            laser->Update();
}

bool IsSteeredRing(const Entity* entity, int32_t variant)
{
    // The variant is part of the test so that a ring left by the other beam kind is replaced, not
    // reused. A match also justifies the caller's static cast to Entity_Laser.
    return entity != nullptr && entity->Type == EntLaser && entity->Variant == variant &&
           entity->SubType == LaserSubTypeDriftingRing;
}

// Applied at the spawn and again on every step the ring lives, so changes to the player's flags,
// laser colour or damage reach a ring already in flight.
void DressSteeredRing(PlayerView& player, Entity_Laser& ring)
{
    ring.SetTearFlags(player.GetStats().TearFlags);
    ring.SetColor(player.GetStats().LaserColor, -1, 255, false, true);
    ring.SetCollisionDamage(player.GetStats().Damage);
}

// With no enemies left a ring far from the player drifts back to it.
void PullRingHome(PlayerView& player, Entity_Laser& ring)
{
    const EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || list->GetAliveEnemiesCount() > 0)
        return;
    const Vector2 home = player.Position - ring.Position;
    // Comparing squares avoids a square root. At 150 units away the ring gains 0.15 of speed
    // towards the player per step, however far it is; at 100 or less it is left alone.
    if (home.LengthSquared() <= kRingLeash * kRingLeash)
        return;
    ring.AddVelocity(home.Normalized() * kRingPull);
}

// The ring laser that the guiding item puts in place of the beams: the input pushes it about.
void FireSteeredRing(PlayerView& player, const WeaponStep& step, int32_t variant)
{
    Entity* held = player.GetWeapons().WeaponEntity.Get();
    // Another weapon entity, such as a thick beam fired before the item was picked up, is removed
    // and untracked first, since the ring takes over the same handle.
    if (held != nullptr && !IsSteeredRing(held, variant))
    {
        held->Remove();
        Entity::SetTracked(player.GetWeapons().WeaponEntity, nullptr);
        held = nullptr;
    }
    auto* ring = static_cast<Entity_Laser*>(held);
    if (ring != nullptr && !ring->IsDead())
    {
        if (!step.Shooting)
            PullRingHome(player, *ring);
        else if (ring->Friction != 0.0f)
        {
            // An aim longer than 1 is cut to length 1 while a weaker push keeps its strength. With
            // aim (3, 4) and Friction 0.5 the ring gains (0.6, 0.8) / 0.5 = (1.2, 1.6); the test
            // above keeps a zero Friction out of the division.
            const Vector2 d = step.Aim.Length() > 1.0f ? step.Aim.Normalized() : step.Aim;
            ring->Velocity += d / ring->Friction;
        }
        DressSteeredRing(player, *ring);
        return;
    }
    // Reached with no ring or a dead one, whether or not the input is held, so the player has a
    // ring before shooting starts. A failed spawn is tried again on the next step.
    ring = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, variant, player.Position, Vector2(), &player,
                                                          LaserSubTypeDriftingRing, Random()));
    if (ring == nullptr)
        return;
    ring->PositionOffset = Vector2(0.0f, -20.0f);
    ring->SetParent(&player);
    ring->DepthOffset = 3000.0f;
    DressSteeredRing(player, *ring);
    ring->Update();
    Entity::SetTracked(player.GetWeapons().WeaponEntity, ring);
}

} // namespace

void PlayerWeapons::FireThickBeam(WeaponStep& step)
{
    PlayerView& player = m_owner;
    if (m_inventory.HasCollectible(CollectibleTearChain))
    {
        FireSteeredRing(player, step, LaserBeam);
        return;
    }
    if (step.Shooting)
    {
        // Starting a new charge cuts off the beam still tracked from the last release; its handle
        // is cleared with it.
        if (Entity* held = player.GetWeapons().WeaponEntity.Get())
            held->Remove();
        Entity::SetTracked(player.GetWeapons().WeaponEntity, nullptr);
        ShowBeamCharge(player, step.Aim);
        // Interpolation updates leave the charge as it is, so they do not make it fill faster.
        if (!player.HasEntityFlags(EntityFlag::InterpolationUpdate))
            step.Charge = player.GetWeapons().WeaponCharge + 1;
        player.GetWeapons().HeadFrameDelay = 1;
        return;
    }
    // Let go short of a full charge: nothing fires and the charge is lost.
    if (player.GetWeapons().WeaponCharge < player.GetStats().MaxFireDelay)
    {
        step.Charge = 0;
        // This branch also runs on idle steps after a release, when the charge is back at 0. The
        // animations are left running while a beam is still out, so its shooting look is not cut
        // short.
        if (player.GetWeapons().WeaponEntity.Get() == nullptr)
            m_costumes.StopAnimations();
        return;
    }
    ReleaseThickBeam(player, step);
}

void PlayerWeapons::FireThinBeams(WeaponStep& step)
{
    PlayerView& player = m_owner;
    if (m_inventory.HasCollectible(CollectibleTearChain))
    {
        FireSteeredRing(player, step, LaserLight);
        return;
    }
    // A delay of 0 still blocks the shot; the timer has to drop below zero first.
    if (!step.Shooting || player.GetStats().FireDelay >= 0)
        return;
    const int32_t maxDelay = player.GetStats().MaxFireDelay;
    step.FireDelay = maxDelay;
    // Subtracting the negative product lengthens the look with the delay: for a maximum of 10,
    // -4.5 is cut to -4 and the head keeps its shooting look for 7 + 4 = 11 frames.
    player.GetWeapons().HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(maxDelay));
    const Vector2 direction = BeamDirection(player, step.Aim);
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
            i, WeaponTypeTechLaser, direction, player.GetStats().ShotSpeed, step.Volley);
        // Unlike the thick volley, the thin one also uses the position from the multi-shot spread,
        // so its beams start side by side where the spread asks for it.
        if (Entity_Laser* laser = player.GetWeapons().FireTechLaser(player.Position + pv.Position, 0, pv.Velocity, true, true))
            laser->Update();
    }
    if (player.GetInventory().HasCollectible(CollectibleScatterFew))
        for (int32_t i = ScatterCount(); i > 0; --i)
            if (Entity_Laser* laser = player.GetWeapons().FireTechLaser(player.Position, 0, RandomDirection(), true, false))
                laser->Update();
    // The extra beams turn from the base direction, not from the spread velocities of the volley.
    FireExtraThinBeams(player, direction);
}
