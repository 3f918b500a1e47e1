#include "familiars/Entity_Familiar.h"

#include <algorithm>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/TearFlagIds.h"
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
constexpr float kShotSpeed = 10.0f;
constexpr float kPlayerSpeedShare = 0.6f * 2.0f;
constexpr float kDefaultShotDamage = 3.5f;
constexpr float kDefaultShotScale = 0.8f;
constexpr float kMinShotScale = 0.01f;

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
    if (familiar.Variant == FamiliarWeaponCopier)
        return player.ShotStatsNow().MaxFireDelay + 1;
    return kShotCooldownFrames;
}

} // namespace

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
        if (HeadFrameDelay >= 0 && --HeadFrameDelay == -1 && Variant != FamiliarCoinHoarder)
        {
            m_sprite.FlipX = false;
            m_sprite.Play(Variant == FamiliarShotBouncer ? "Float" : "FloatDown", false);
        }
        return;
    }
    if (Variant == FamiliarGuardian)
        direction = Vector::ToDirection(player->Position - Position);
    m_sprite.FlipX = direction == 0;
    bool shot = true;
    if (FireCooldown <= 0)
    {
        if (Variant == FamiliarLaserShooter || (Variant == FamiliarQuickShooter && SubType == FamiliarCopiesLaser))
            FireLaser(DirectionToVector(direction));
        else if (Variant == FamiliarFlyShooter || (Variant == FamiliarQuickShooter && SubType == FamiliarCopiesFly))
        {
            shot = GetLinkedEntity() == nullptr;
            if (shot)
            {
                PickEnemyTarget(200.0f, 1);
                // Not built yet: the player hands back no fly, so LinkedEntity stays empty.
                player->AddBlueFliesAt(1, Position, GetTarget());
            }
        }
        else if (Variant == FamiliarFourWayShooter)
        {
            for (int32_t i = 0; i < 4; ++i)
                FireInDirection((direction + i) % 4);
        }
        else if (Variant == FamiliarGuardian)
            FireProjectile((player->Position - Position).Normalized(), false);
        else
            // Not built yet: the weapon copier's copies of lasers, bombs and multi-shots; it fires
            // one tear as the others do.
            FireInDirection(direction);
        if (shot)
        {
            FireCooldown = ShotCooldown(*this, *player);
            HeadFrameDelay = kShootPoseFrames;
        }
        // Not built yet: the changing shooter's next copied effect.
    }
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

Entity* Entity_Familiar::FireProjectile(const Vector2& direction, bool)
{
    Entity* player = GetPlayer();
    if (player == nullptr || player->IsDead())
        return nullptr;
    const Vector2 playerShare = player->Velocity * kPlayerSpeedShare;
    Vector2 velocity = direction * kShotSpeed + (Variant == FamiliarGuardian ? playerShare * -1.0f : playerShare);
    if (velocity.LengthSquared() < kShotSpeed * kShotSpeed)
        velocity = velocity.Normalized() * kShotSpeed;
    float factor = PlayerHolds(CollectibleFamiliarPower) ? 2.0f : 1.0f;
    if (Variant == FamiliarQuickShooter)
        factor *= 2.0f;
    // Not built yet: the per-variant shot rules (variants, flags, colours); every familiar fires
    // the plain tear.
    uint64_t flags = 0;
    ColorMod color;
    if (PlayerHoldsTrinket(TrinketPurpleShots))
    {
        flags |= TearFlagBit(TearFlagSeekTarget);
        color = ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);
    }
    auto* tear = dynamic_cast<Entity_Tear*>(ActiveRoom().Spawn(EntTear, 0, Position, velocity, this, 0, Random()));
    if (tear == nullptr)
        return nullptr;
    tear->FallingSpeed = RandomFloat() * 0.2f;
    tear->FallingAcceleration = 0.0f;
    tear->CollisionDamage = tear->BaseDamage = kDefaultShotDamage * factor;
    tear->SetTearFlags(flags);
    tear->Scale = tear->BaseScale = std::max(kDefaultShotScale, kMinShotScale);
    tear->ResetSpriteScale();
    tear->SetColor(color, -1, 255, false, false);
    tear->SetParent(this);
    tear->TearIndex = static_cast<int32_t>(Random() & 1);
    return tear;
}

void Entity_Familiar::PickEnemyTarget(float range, int32_t frameInterval)
{
    const Entity* current = GetTarget();
    if (current != nullptr && !current->IsVulnerableEnemy())
        SetTarget(nullptr);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || GetTarget() != nullptr || !IsFrame(frameInterval, Index))
        return;
    const Entity* player = GetPlayer();
    const Vector2 playerPosition = player != nullptr ? player->Position : Position;
    float best = range * range;
    for (Entity* candidate : list->QueryRadius(Position, range, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (!candidate->IsVulnerableEnemy() || candidate->HasEntityFlags(EntityFlag::Friendly))
            continue;
        const float toFamiliar = candidate->Position.DistanceSquared(Position);
        const float toPlayer = candidate->Position.DistanceSquared(playerPosition);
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
    const int32_t frames = m_sprite.MainAnimation.GetFrameCount();
    const bool charging = m_sprite.MainAnimation.GetName().find("Charge") != std::string_view::npos;
    const int32_t frame =
        charging ? static_cast<int32_t>((1.0f - static_cast<float>(FireCooldown) / std::max(fullCharge, 1)) * frames)
                 : 0;
    if (direction >= 0 && direction <= 3 && m_sprite.SetAnimation(kChargePoses.Names[direction]))
    {
        m_sprite.FlipX = direction == 0;
        m_sprite.SetFrame(static_cast<float>(frame));
    }
    if (frame >= frames && FireCooldown < 0 && !HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
        CurrentStepFacts().FrameCount % 5 == 0)
        SetColor(ColorMod(1.0f, 0.5f, 0.5f, 1.0f, 50.0f / 255.0f, 0.0f, 0.0f), 2, 0, true, true);
}
