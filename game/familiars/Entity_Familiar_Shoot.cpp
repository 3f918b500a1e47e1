/*
 * Makes a familiar shoot when the player does and chooses the matching animations. Shoot counts
 * FireCooldown down, takes the player's direction, picks the kind of attack from Variant and
 * SubType, and then shows a firing or floating pose according to HeadFrameDelay. Directions are
 * indices, 0 left, 1 up, 2 right and 3 down, with -1 for not shooting, and the pose tables are
 * read by the same index. PickEnemyTarget finds the target for launched flies, and PlayChargeAnim
 * turns the remaining cooldown into a frame of a charging animation.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>

#include "Math/Directions.h"
#include "core/Run.h"
#include "core/ids/FamiliarIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kShotCooldownFrames = 30;
constexpr int32_t kQuickShotCooldownFrames = 15;
constexpr int32_t kSlowShotCooldownFrames = 60;
constexpr int32_t kShootPoseFrames = 18;
constexpr int32_t kFacingPoseFrames = 8;

// One animation name per direction index 0..3, and whether the left one is mirrored.
struct PoseNames
{
    const char* Names[4];
    bool MirrorLeft;
};
constexpr PoseNames kFloatPoses{{"FloatSide", "FloatUp", "FloatSide", "FloatDown"}, true};
constexpr PoseNames kFloatPosesTwoSided{{"FloatSide2", "FloatUp", "FloatSide", "FloatDown"}, false};
constexpr PoseNames kStoppedPoses{{"StoppedSide", "StoppedUp", "StoppedSide", "StoppedDown"}, true};
constexpr PoseNames kShootPoses{{"FloatShootSide", "FloatShootUp", "FloatShootSide", "FloatShootDown"}, true};
constexpr PoseNames kShootPosesTwoSided{{"FloatShootSide2", "FloatShootUp", "FloatShootSide", "FloatShootDown"},
                                        false};
constexpr PoseNames kChargePoses{{"FloatChargeSide", "FloatChargeUp", "FloatChargeSide", "FloatChargeDown"}, true};
// The laser shooters show the left side on a sheet of its own.
constexpr int32_t kTwoSidedVariants[] = {6, 53};

bool IsTwoSided(int32_t variant)
{
    return std::find(std::begin(kTwoSidedVariants), std::end(kTwoSidedVariants), variant) !=
           std::end(kTwoSidedVariants);
}

int32_t ShotCooldown(const Entity_Familiar& familiar, const Entity& player)
{
    if (familiar.Variant == FamiliarQuickShooter)
        return kQuickShotCooldownFrames;
    if (familiar.Variant == FamiliarSlowShooter)
        return kSlowShotCooldownFrames;
    // PlayChargeAnim uses the same sum as its full charge, so the two have to change together.
    if (familiar.Variant == FamiliarWeaponCopier)
        return player.ShotStatsNow().MaxFireDelay + 1;
    return kShotCooldownFrames;
}

} // namespace

// Does nothing without a living player, so the cooldown stands still then too. When the player is
// not shooting it returns early, after letting the last pose run out.
void Entity_Familiar::Shoot()
{
    Entity* player = GetPlayer();
    if (player == nullptr || player->IsDead())
        return;
    if (FireCooldown > 0)
        --FireCooldown;
    int32_t direction = player->ShootDirection();
    if (direction == -1)
    {
        // The equality with -1 holds for one step only, so the resting animation is started once
        // and not again on later idle steps. The variant test comes after the decrement, so the
        // coin hoarder's counter runs down as well.
        if (HeadFrameDelay >= 0 && --HeadFrameDelay == -1 && Variant != FamiliarCoinHoarder)
        {
            m_sprite.FlipX = false;
            m_sprite.Play(Variant == FamiliarShotBouncer ? "Float" : "FloatDown", false);
        }
        return;
    }
    // The guardian ignores where the player aims and faces the player instead; its projectile
    // below flies the same way.
    if (Variant == FamiliarGuardian)
        direction = Vector::ToDirection(player->Position - Position);
    // The pose methods below set FlipX again, except that PlayFloatAnim leaves the coin hoarder
    // untouched, so for that variant this value remains.
    m_sprite.FlipX = direction == 0;
    bool shot = true;
    if (FireCooldown <= 0)
    {
        if (Variant == FamiliarLaserShooter || (Variant == FamiliarQuickShooter && SubType == FamiliarCopiesLaser))
            FireLaser(DirectionToVector(direction));
        else if (Variant == FamiliarFlyShooter || (Variant == FamiliarQuickShooter && SubType == FamiliarCopiesFly))
        {
            // The linked entity slot holds the last fly, and no new one is launched while it is
            // filled. The cooldown is then not restarted, so the launch is tried again on the next
            // shooting step.
            shot = GetLinkedEntity() == nullptr;
            if (shot)
            {
                PickEnemyTarget(200.0f, 1);
                SetLinkedEntity(player->AddBlueFliesAt(1, Position, GetTarget()));
            }
        }
        else if (Variant == FamiliarFourWayShooter)
        {
            // The modulo wraps the turn: from direction 3 the shots go 3, 0, 1, 2.
            for (int32_t i = 0; i < 4; ++i)
                FireInDirection((direction + i) % 4);
        }
        else if (Variant == FamiliarGuardian)
            FireProjectile((player->Position - Position).Normalized(), false);
        else
            FireInDirection(direction);
        if (shot)
        {
            FireCooldown = ShotCooldown(*this, *player);
            HeadFrameDelay = kShootPoseFrames;
        }
        // The changing shooter moves on also when a living fly held its shot back.
        AdvanceCopiedEffect();
    }
    // After a shot the delay falls from 18 to 8 over ten steps of firing pose. It is then held at
    // 8 for as long as the player shoots, which leaves nine steps of facing that way after
    // release.
    if (HeadFrameDelay > kFacingPoseFrames)
    {
        PlayShootAnim(direction);
        --HeadFrameDelay;
    }
    else
    {
        PlayFloatAnim(direction);
        HeadFrameDelay = kFacingPoseFrames;
    }
}

Entity* Entity_Familiar::FireInDirection(int32_t direction)
{
    return FireProjectile(DirectionToVector(direction), false);
}

// Keeps a target that is still a vulnerable enemy and searches only when there is none. The search
// is skipped on steps where IsFrame does not match the interval.
void Entity_Familiar::PickEnemyTarget(float range, int32_t frameInterval)
{
    const Entity* current = GetTarget();
    if (current != nullptr && !current->IsVulnerableEnemy())
        SetTarget(nullptr);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || GetTarget() != nullptr || !IsFrame(frameInterval, Index))
        return;
    const Entity* player = GetPlayer();
    // Without a player both distances below are the same, and the nearest enemy to the familiar
    // wins.
    const Vector2 playerPosition = player != nullptr ? player->Position : Position;
    float best = range * range;
    for (Entity* candidate : list->QueryRadius(Position, range, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (!candidate->IsVulnerableEnemy() || candidate->HasEntityFlags(EntityFlag::Friendly))
            continue;
        const float toFamiliar = candidate->Position.DistanceSquared(Position);
        const float toPlayer = candidate->Position.DistanceSquared(playerPosition);
        // Being near either the familiar or the player counts. With range 200, an enemy 150 from
        // the familiar and 50 from the player lowers best from 40000 to 2500; a later one 60 from
        // both, at 3600, does not replace it.
        if (toFamiliar < best || toPlayer < best)
        {
            SetTarget(candidate);
            best = std::min(toFamiliar, toPlayer);
        }
    }
}

void Entity_Familiar::PlayFloatAnim(int32_t direction)
{
    if (Variant == FamiliarCoinHoarder)
        return;
    m_sprite.FlipX = false;
    if (Variant == FamiliarShotBouncer)
    {
        m_sprite.Play("Float", false);
        return;
    }
    if (direction < 0 || direction > 3)
        return;
    const Entity* player = GetPlayer();
    const bool stopped = Variant == FamiliarStopper && player != nullptr && player->ShootDirection() != -1;
    // The two-sided sheets take precedence over the stopped poses. They have a left side of their
    // own, so mirroring is off for them.
    const PoseNames& poses = IsTwoSided(Variant) ? kFloatPosesTwoSided : stopped ? kStoppedPoses : kFloatPoses;
    m_sprite.FlipX = poses.MirrorLeft && direction == 0;
    m_sprite.Play(poses.Names[direction], false);
}

void Entity_Familiar::PlayShootAnim(int32_t direction)
{
    m_sprite.FlipX = false;
    if (Variant == FamiliarShotBouncer)
    {
        m_sprite.Play("Shoot", false);
        return;
    }
    if (Variant == FamiliarCoinHoarder)
    {
        // Plays only if the sprite could switch to this animation; otherwise the current one goes
        // on.
        if (m_sprite.SetAnimation("Level3Shoot"))
            m_sprite.Play("Level3Shoot", true);
        m_sprite.FlipX = direction == 0;
        return;
    }
    if (direction < 0 || direction > 3)
        return;
    const PoseNames& poses = IsTwoSided(Variant) ? kShootPosesTwoSided : kShootPoses;
    m_sprite.FlipX = poses.MirrorLeft && direction == 0;
    m_sprite.Play(poses.Names[direction], false);
}

void Entity_Familiar::PlayChargeAnim(int32_t direction)
{
    m_sprite.FlipX = false;
    const Entity* player = GetPlayer();
    const int32_t fullCharge = Variant == FamiliarWeaponCopier && player != nullptr
                                   ? player->ShotStatsNow().MaxFireDelay + 1
                                   : kShotCooldownFrames;
    // The length and name are read before SetAnimation below may switch the animation. The first
    // call from another animation therefore starts at frame 0.
    const int32_t frames = m_sprite.MainAnimation.GetFrameCount();
    const bool charging = m_sprite.MainAnimation.GetName().find("Charge") != std::string_view::npos;
    // The frame grows as the cooldown falls: with a full charge of 30, ten frames and a cooldown
    // of 15 it is 5, and at 0 it is 10. The lower bound of 1 keeps the division from being by
    // zero.
    const int32_t frame =
        charging ? static_cast<int32_t>((1.0f - static_cast<float>(FireCooldown) / std::max(fullCharge, 1)) * frames)
                 : 0;
    if (direction >= 0 && direction <= 3 && m_sprite.SetAnimation(kChargePoses.Names[direction]))
    {
        m_sprite.FlipX = direction == 0;
        m_sprite.SetFrame(static_cast<float>(frame));
    }
    // Flashes red once the charge is complete. Shoot stops counting at 0, so this needs a caller
    // that takes FireCooldown below zero; the pause and interpolation tests keep the flash to real
    // game steps.
    if (frame >= frames && FireCooldown < 0 && !HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
        CurrentStepFacts().FrameCount % 5 == 0)
        SetColor(ColorMod(1.0f, 0.5f, 0.5f, 1.0f, 50.0f / 255.0f, 0.0f, 0.0f), 2, 0, true, true);
}
