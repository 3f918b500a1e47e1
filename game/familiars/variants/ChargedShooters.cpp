/*
 * Lets familiars charge while their player aims and fire when the aim is let go, and makes the
 * weapon copier fire its player's weapons. FireCooldown is the charge: it falls by one per aimed
 * frame and is put back in frames without aim, so a release has to be judged before that reset.
 * LastDirection keeps the aimed direction for the release, HeadFrameDelay holds a pose, and
 * SecondTimer is the knife's charge, which counts upward. WeaponCopier picks its routines by the
 * player's weapon types, while ChargeAndRelease serves the beam and fan chargers.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kChargeFrames = 30;
constexpr int32_t kChargePoseFrames = 8;
constexpr float kShotSpeed = 10.0f;
constexpr float kPlayerSpeedShare = 0.6f * 2.0f;
constexpr int32_t kFanTears = 12;
constexpr float kFanSpeed = 0.7f;
constexpr int32_t kFanPoseFrames = 15;
constexpr int32_t kBeamPoseFrames = 30;
constexpr int32_t kRingPoseFrames = 7;
constexpr int32_t kKnifePoseFrames = 5;
constexpr float kBeamDamage = 3.5f;
constexpr int32_t kBeamTimeout = 10;
constexpr float kFrontDepth = 3000.0f;
constexpr float kBackDepth = -10.0f;
constexpr float kRingRadius = 30.0f;
constexpr float kScatterDegrees = 25.0f;
constexpr float kBombShotScale = 0.7f;
constexpr float kKnifeRange = 300.0f;
constexpr float kFarKnifeRange = 100000.0f;
constexpr float kPi = 3.14159265f;

const ColorMod kPurpleLaser(0.4f, 0.15f, 0.38f, 1.0f, 90.0f / 255.0f, 0.0f, 180.0f / 255.0f);
const ColorMod kPurpleShot(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);

// Indices run 0 left, 1 up, 2 right, 3 down, with Y growing downward. Values outside that range,
// -1 among them, give the zero vector.
Vector2 DirectionVector(int32_t direction)
{
    constexpr Vector2 kVectors[] = {Vector2(-1.0f, 0.0f), Vector2(0.0f, -1.0f), Vector2(1.0f, 0.0f),
                                    Vector2(0.0f, 1.0f)};
    return direction >= 0 && direction <= 3 ? kVectors[direction] : Vector2();
}

// The direction index a vector points along most: 0 or 2 when it is more across than along.
int32_t DirectionIndex(const Vector2& v)
{
    // A tie counts as vertical, so (1, 1) gives 3, and so does the zero vector.
    if (std::fabs(v.X) > std::fabs(v.Y))
        return v.X < 0.0f ? 0 : 2;
    return v.Y < 0.0f ? 1 : 3;
}

// The shot velocity of the copied weapons: the player's run carried in, at least 10 units.
Vector2 CarriedVelocity(const Entity& player, const Vector2& direction)
{
    // Same reckoning as in FireProjectile: with the player running at (5, 0), a shot to the right
    // flies at 6 + 10 = 16, and one to the left comes to -4 and is raised to -10.
    Vector2 v = player.Velocity * kPlayerSpeedShare + direction * kShotSpeed;
    if (v.LengthSquared() < kShotSpeed * kShotSpeed)
        v = v.Normalized() * kShotSpeed;
    return v;
}

int32_t RandomSign()
{
    return (Random() & 1) != 0 ? 1 : -1;
}

Entity_Player* AsPlayer(Entity* entity)
{
    return entity != nullptr && entity->IsPlayer() ? static_cast<Entity_Player*>(entity) : nullptr;
}

bool Holds(const Entity_Familiar& familiar, int32_t collectible)
{
    const Entity* player = familiar.GetPlayer();
    return player != nullptr && player->HoldsCollectible(collectible);
}

bool HoldsTrinket(const Entity_Familiar& familiar, int32_t trinket)
{
    const Entity* player = familiar.GetPlayer();
    return player != nullptr && player->HoldsTrinket(trinket);
}

Entity* FireBeam(Entity_Familiar& f, const Vector2& u);
Entity* FireRingLaser(Entity_Familiar& f, const Vector2& u, int32_t laserVariant);
Entity* FireBombShot(Entity_Familiar& f, const Vector2& u);
Entity* FireLaserMimic(Entity_Familiar& f, const Vector2& u);
void ReleaseCopiedLasers(Entity_Familiar& f, const Vector2& u);
void FireBurstTear(Entity_Familiar& f, Entity_Player& player, const Vector2& velocity, float power);
Entity_Knife* HoldCopiedKnife(Entity_Familiar& f, Entity_Player& player, float rotation);
void ThrowCopiedKnife(Entity_Familiar& f, Entity_Player& player, Entity_Knife& knife, const Entity::ShotStats& stats);

bool ReadChargeAim(const Entity_Familiar& f, int32_t& direction)
{
    direction = -1;
    const Entity* entity = f.GetPlayer();
    if (entity == nullptr || !entity->IsPlayer())
        return false;
    const auto& player = static_cast<const Entity_Player&>(*entity);
    const int32_t fire = player.Weapons.FireDirection;
    // Two opposite directions held together can cancel the aim vector, so they count as aiming on
    // their own; a fire direction is needed in both cases.
    const bool aiming =
        (player.Weapons.AimDirection.Length() >= 0.5f || player.Weapons.AreOpposingShootDirectionsPressed()) && fire != -1;
    if (aiming)
        direction = fire;
    return aiming;
}

// The charge phase: while the player aims, one more frame of charge toward its fire direction.
bool ChargeWhileAiming(Entity_Familiar& f)
{
    int32_t direction = -1;
    if (!ReadChargeAim(f, direction))
        return false;
    // Nothing stops the count at zero: a negative value is what UpdateChargeRelease and
    // UpdateBurstMimic take as fully charged.
    --f.FireCooldown;
    f.LastDirection = direction;
    return true;
}

void UpdateChargePose(Entity_Familiar& f, bool aiming)
{
    // A beam sets the delay to 30, so its shooting pose lasts through 22 calls while the delay
    // falls to 8; the next call chooses a pose again. From then on the pose is chosen anew in each
    // call.
    if (f.HeadFrameDelay > kChargePoseFrames)
    {
        --f.HeadFrameDelay;
        return;
    }
    if (!aiming)
    {
        const Entity_Player* first = AsPlayer(Run::Player(0));
        f.PlayFloatAnim(first != nullptr ? first->Weapons.HeadDirection : 3);
    }
    else
        f.PlayChargeAnim(f.LastDirection);
    f.HeadFrameDelay = kChargePoseFrames;
}

void UpdateChargeRelease(Entity_Familiar& f)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    const bool aiming = ChargeWhileAiming(f);
    if (!aiming)
    {
        // From 30 it takes 31 aimed frames to get below zero. Letting go earlier fires nothing,
        // and the reset below throws the partial charge away.
        if (f.FireCooldown < 0 && f.LastDirection != -1)
        {
            const Vector2 u = DirectionVector(f.LastDirection);
            if (f.Variant == FamiliarWeaponCopier)
                ReleaseCopiedLasers(f, u);
            else if (f.Variant == FamiliarFanCharger)
            {
                // Each call draws its own scatter, size and fall in SprayShot, so twelve equal
                // calls make a loose spray.
                for (int32_t i = 0; i < kFanTears; ++i)
                    f.FireProjectile(u * kFanSpeed, false);
                Run::PlaySound((Random() & 1) != 0 ? SoundFanSplashA : SoundFanSplashB, 0.7f, 2, false, 1.0f);
                f.HeadFrameDelay = kFanPoseFrames;
                f.PlayShootAnim(f.LastDirection);
            }
            else
                FireBeam(f, u);
        }
        // Runs in every frame without aim, fired or not, which also keeps one release from firing
        // twice. With MaxFireDelay 10 the copier starts at 11 and needs 12 aimed frames.
        f.FireCooldown = f.Variant == FamiliarWeaponCopier && player != nullptr ? player->ShotStatsNow().MaxFireDelay + 1
                                                                          : kChargeFrames;
    }
    UpdateChargePose(f, aiming);
}

void ReleaseCopiedLasers(Entity_Familiar& f, const Vector2& u)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr)
        return;
    const MultiShotParams params = player->Weapons.GetMultiShotParams();
    for (const int32_t kind : {WeaponTypeCircleLaser, WeaponTypeBloodBeam})
    {
        if (!player->HasWeaponType(kind))
            continue;
        for (int32_t i = 0; i < params.NumTears; ++i)
        {
            // The lanes are laid out for a velocity of 10 units; the factor 0.1 below turns each
            // lane's velocity back into a direction of about length 1, which is what FireBeam and
            // FireLaserMimic take.
            const PlayerWeapons::PosVel lane =
                PlayerWeapons::GetMultiShotPositionVelocity(i, kind, u * kShotSpeed, 1.0f, params);
            Entity* laser = kind == WeaponTypeCircleLaser ? FireLaserMimic(f, lane.Velocity * 0.1f)
                                                          : FireBeam(f, lane.Velocity * 0.1f);
            if (laser != nullptr)
                laser->Position += lane.Position;
        }
    }
}

Entity* FireLaserMimic(Entity_Familiar& f, const Vector2& u)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr || player->IsDead())
        return nullptr;
    const bool scatter = player->HoldsCollectible(CollectibleScatterFew);
    if (player->HasWeaponType(WeaponTypeCircleLaser))
    {
        const int32_t variant =
            player->HoldsCollectible(CollectibleBeam) ? CopierThinRingVariant : CopierThickRingVariant;
        if (scatter)
        {
            // Three to five extra rings, each turned by up to 25 degrees either way. The caller
            // moves only the returned ring to its lane, so these start at the familiar itself.
            const uint32_t extra = Random() % 3 + 3;
            for (uint32_t i = 0; i < extra; ++i)
                FireRingLaser(f, u.Rotated((RandomFloat() * 2.0f - 1.0f) * kScatterDegrees), variant);
        }
        return FireRingLaser(f, u, variant);
    }
    if (scatter)
    {
        const uint32_t extra = Random() % 3 + 3;
        for (uint32_t i = 0; i < extra; ++i)
            FireBeam(f, RandomVector());
    }
    return FireBeam(f, u);
}

void MarkPurpleLaser(const Entity_Familiar& f, Entity& laser)
{
    if (!HoldsTrinket(f, TrinketPurpleShots))
        return;
    laser.SetColor(kPurpleLaser, -1, 255, false, false);
    // The cast relies on callers passing only lasers. They call this before the laser's first
    // Update, so that step already runs with the homing flag.
    static_cast<Entity_Laser&>(laser).SetTearFlags(TearFlagBit(TearFlagSeekTarget));
}

Entity* FireBeam(Entity_Familiar& f, const Vector2& u)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr || player->IsDead())
        return nullptr;
    // Shifts the start toward the shot: to the right it is (10, -23), straight up or down (0,
    // -19).
    const Vector2 offset(u.X * 10.0f, -19.0f - std::fabs(u.X) * 4.0f);
    const float power = Holds(f, CollectibleFamiliarPower) ? 2.0f : 1.0f;
    Entity_Laser* laser = nullptr;
    if (f.Variant == FamiliarWeaponCopier)
    {
        laser = player->Weapons.FireBloodBeam(u);
        if (laser == nullptr)
            return nullptr;
        // The beam fired by the player's weapons brings its own damage, so that is multiplied,
        // whereas the plain beam below is set to 3.5, or 7 with the power collectible.
        laser->CollisionDamage *= power;
        laser->GetSprite().Scale = Vector2(0.5f, 1.0f);
        laser->SetParent(&f);
        laser->PositionOffset = offset;
    }
    else
    {
        // Turns the index into degrees: 0 gives -180 (left), 1 gives -90 (up), 2 gives 0 (right)
        // and 3 gives 90 (down).
        const float angle = static_cast<float>(f.LastDirection) * 90.0f - 180.0f;
        laser = Entity_Laser::ShootAngle(CopierBeamVariant, f.Position, angle, kBeamTimeout, offset, &f);
        if (laser == nullptr)
            return nullptr;
        laser->CollisionDamage = kBeamDamage * power;
        laser->GetSprite().Scale = Vector2(0.5f, 1.0f);
        // A beam pointing up gets the small negative depth, the others the large one.
        laser->DepthOffset = u.Y >= -0.5f ? kFrontDepth : kBackDepth;
    }
    MarkPurpleLaser(f, *laser);
    laser->Update();
    f.HeadFrameDelay = kBeamPoseFrames;
    f.PlayShootAnim(DirectionIndex(u));
    return laser;
}

Entity* FireRingLaser(Entity_Familiar& f, const Vector2& u, int32_t laserVariant)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr || player->IsDead())
        return nullptr;
    // The shot speed stat multiplies after the minimum is applied, so a ring may be slower than 10
    // units: at a stat of 0.8 the minimum becomes 8.
    const Vector2 velocity = CarriedVelocity(*player, u) * player->ShotStatsNow().ShotSpeed;
    auto* laser = Entity_Laser::From(
        ActiveRoom().Spawn(EntLaser, laserVariant, f.Position, velocity, player, CopierRingSubType, Random()));
    if (laser == nullptr)
        return nullptr;
    laser->PositionOffset = Vector2(0.0f, -20.0f);
    laser->SetParent(&f);
    laser->DepthOffset = kFrontDepth;
    const float damage = player->Weapons.GetTearHitParams(WeaponTypeCircleLaser, 1.0f, RandomSign()).TearDamage;
    laser->CollisionDamage = damage * (Holds(f, CollectibleFamiliarPower) ? 2.0f : 1.0f);
    laser->Radius = kRingRadius;
    laser->SoundMuted = true;
    MarkPurpleLaser(f, *laser);
    laser->Update();
    f.HeadFrameDelay = kRingPoseFrames;
    f.PlayShootAnim(DirectionIndex(u));
    return laser;
}

Entity* FireBombShot(Entity_Familiar& f, const Vector2& u)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr || player->IsDead())
        return nullptr;
    Entity_Bomb* bomb = player->Weapons.FireBomb(f.Position, CarriedVelocity(*player, u));
    if (bomb == nullptr)
        return nullptr;
    if (Holds(f, CollectibleFamiliarPower))
        bomb->ExplosionDamage *= 2.0f;
    bomb->SetParent(&f);
    bomb->GetSprite().Scale *= kBombShotScale;
    if (HoldsTrinket(f, TrinketPurpleShots))
    {
        bomb->Flags = TearFlagBit(TearFlagSeekTarget);
        bomb->UpdateSpriteLayers();
    }
    bomb->Update();
    return bomb;
}

void UpdateBurstMimic(Entity_Familiar& f)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (ChargeWhileAiming(f))
    {
        UpdateChargePose(f, true);
        return;
    }
    if (player != nullptr && f.FireCooldown < 0 && f.LastDirection != -1)
    {
        const bool bombs = player->HoldsCollectible(CollectibleFewerScatterShots);
        const int32_t burst = bombs ? 5 : 12;
        const Vector2 base = CarriedVelocity(*player, DirectionVector(f.LastDirection));
        const float power = Holds(f, CollectibleFamiliarPower) ? 2.0f : 1.0f;
        const MultiShotParams params = player->Weapons.GetMultiShotParams();
        const int32_t lanes = std::max(params.NumLanes, 1);
        // The cut comes out negative, so it adds shots. With one tear, 12 / -5 is -2.4, truncated
        // to -2, which makes 14 shots; with two tears in two lanes it is -4, and 16 shots make 8
        // per lane. Bombs with one tear come to 6.
        const auto cut = static_cast<int32_t>(static_cast<float>(burst) / -5.0f * static_cast<float>(params.NumTears));
        const auto perLane =
            static_cast<int32_t>(std::ceil(static_cast<float>(burst - cut) / static_cast<float>(lanes)));
        const float shotSpeed = player->ShotStatsNow().ShotSpeed;
        for (int32_t j = 0; j < lanes; ++j)
        {
            const float spread = params.SpreadAngleTears;
            // Lanes spread evenly from -spread to +spread: three lanes at 10 degrees give -10, 0
            // and 10. A single lane is handled apart because lanes - 1 would divide by zero.
            const float angle =
                lanes == 1 ? 0.0f : -spread + 2.0f * spread * static_cast<float>(j) / static_cast<float>(lanes - 1);
            const Vector2 lane = base.Rotated(angle);
            for (int32_t s = 0; s < perLane; ++s)
            {
                const float r = RandomFloat();
                const float a = RandomFloat() * 2.0f * kPi;
                const Vector2 w = lane * shotSpeed + Vector2(std::cos(a), std::sin(a)) * (r * 3.5f);
                // FireBombShot takes a direction and adds the player's run and the shot speed
                // itself, so only the heading of w survives; a burst tear takes w as its finished
                // velocity.
                if (bombs)
                    FireBombShot(f, w.Normalized());
                else
                    FireBurstTear(f, *player, w, power);
            }
        }
    }
    f.FireCooldown = player != nullptr ? player->ShotStatsNow().MaxFireDelay + 1 : kChargeFrames;
    UpdateChargePose(f, false);
}

void FireBurstTear(Entity_Familiar& f, Entity_Player& player, const Vector2& velocity, float power)
{
    Entity_Tear* tear = player.Weapons.FireTearInternal(f.Position, 0, &f, velocity);
    if (tear == nullptr)
        return;
    if (!player.HoldsCollectible(CollectibleExplodingTears))
    {
        tear->FallingAcceleration += 0.5f;
        // With RandomFloat between 0 and 1 the falling speed moves by +5 to -10, and the size
        // factor below is about 0.9 to 0.95 or 1.3 to 1.35.
        tear->FallingSpeed = tear->FallingSpeed - RandomFloat() * 15.0f + 5.0f;
        const float big = static_cast<float>(Random() & 1) * 0.4f;
        const float scale = std::max(0.01f, (big + 0.9f + RandomFloat() * 0.05f) * tear->Scale);
        tear->Scale = tear->BaseScale = scale;
        tear->ResetSpriteScale();
    }
    tear->SetTearFlags(tear->TearFlags & ~TearFlagBit(TearFlagGuided));
    tear->CollisionDamage *= power;
    tear->BaseDamage *= power;
    if (HoldsTrinket(f, TrinketPurpleShots) && !tear->HasTearFlag(TearFlagSeekTarget))
    {
        tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
        tear->SetColor(kPurpleShot, -1, 255, false, false);
    }
}

void UpdateChargedTearMimic(Entity_Familiar& f)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (ChargeWhileAiming(f))
    {
        UpdateChargePose(f, true);
        return;
    }
    const int32_t fullCharge = player != nullptr ? player->ShotStatsNow().MaxFireDelay + 1 : kChargeFrames;
    // One aimed frame is enough to fire, unlike with the lasers and the burst; how much was
    // charged only sets the damage.
    if (player != nullptr && f.FireCooldown < fullCharge && f.LastDirection != -1)
    {
        const MultiShotParams params = player->Weapons.GetMultiShotParams();
        const Vector2 u = DirectionVector(f.LastDirection);
        for (int32_t i = 0; i < params.NumTears; ++i)
        {
            const PlayerWeapons::PosVel lane =
                PlayerWeapons::GetMultiShotPositionVelocity(i, WeaponTypeTears, u * kShotSpeed, 1.0f, params);
            // FireProjectile reads FireCooldown for its damage factor, so the cooldown may be put
            // back only after this loop. With MaxFireDelay 10, six aimed frames leave 5 and give a
            // charge factor of 2; eleven leave 0 and give 4.
            if (Entity* tear = f.FireProjectile(lane.Velocity * 0.1f, true))
                tear->Position += lane.Position;
        }
    }
    f.FireCooldown = fullCharge;
    UpdateChargePose(f, false);
}

void UpdateKnifeMimic(Entity_Familiar& f)
{
    Entity_Player* player = AsPlayer(f.GetPlayer());
    if (player == nullptr || player->IsDead())
        return;
    // The linked knife is used again from frame to frame, and a new one is made only when the link
    // gives none. If that fails, knife stays null and the next frame tries again.
    auto* knife = Entity_Knife::From(f.GetLinkedWeapon());
    if (knife == nullptr)
    {
        knife = HoldCopiedKnife(f, *player, 0.0f);
        f.SetLinkedWeapon(knife);
    }
    int32_t direction = -1;
    const bool aiming = ReadChargeAim(f, direction);
    const Entity::ShotStats stats = player->ShotStatsNow();
    if (!aiming)
    {
        // The throw must come before the timer is cleared, since ThrowCopiedKnife takes its charge
        // from it.
        if (f.LastDirection != -1 && f.SecondTimer > 0 && knife != nullptr)
            ThrowCopiedKnife(f, *player, *knife, stats);
        f.SecondTimer = 0;
    }
    // While the knife is out, neither charge nor rotation changes here, so a new charge begins
    // only once it is back.
    if (knife != nullptr && knife->IsFlying())
    {
        f.HeadFrameDelay = kKnifePoseFrames;
        return;
    }
    Vector2 aim;
    if (aiming)
    {
        ++f.SecondTimer;
        f.LastDirection = direction;
        aim = player->Weapons.AimDirection;
    }
    else
    {
        direction = player->Weapons.HeadDirection;
        aim = DirectionVector(direction);
    }
    if (direction == -1)
    {
        f.GetSprite().Play("FloatDown", false);
        f.GetSprite().FlipX = false;
    }
    else
        f.PlayFloatAnim(direction);
    if (knife != nullptr)
        knife->Rotation = aim.GetAngleDegrees();
}

Entity_Knife* HoldCopiedKnife(Entity_Familiar& f, Entity_Player& player, float rotation)
{
    Entity_Knife* knife = player.Weapons.FireKnife(&f, rotation, false, 0);
    if (knife == nullptr)
        return nullptr;
    knife->PositionOffset = Vector2(0.0f, -20.0f);
    knife->GetSprite().Scale = Vector2(0.75f, 0.75f);
    knife->Update();
    return knife;
}

void ThrowCopiedKnife(Entity_Familiar& f, Entity_Player& player, Entity_Knife& knife, const Entity::ShotStats& stats)
{
    // A full charge takes four times the fire delay: at MaxFireDelay 10 it is 40 frames, so 20
    // frames throw at 0.5. The lower bound of 1 keeps the division below defined.
    const int32_t fullCharge = std::max(stats.MaxFireDelay * 4, 1);
    f.SecondTimer = std::min(f.SecondTimer, fullCharge);
    const float range = player.HoldsCollectible(CollectibleLongReach) ? kFarKnifeRange : kKnifeRange;
    const MultiShotParams params = player.Weapons.GetMultiShotParams();
    const int32_t middle = params.NumTears / 2;
    for (int32_t i = 0; i < params.NumTears; ++i)
    {
        const PlayerWeapons::PosVel lane =
            PlayerWeapons::GetMultiShotPositionVelocity(i, WeaponTypeKnife, player.LastDirection, 1.0f, params);
        // The middle lane belongs to the linked knife thrown below; of three lanes, 0 and 2 get
        // knives of their own, and a single lane needs none.
        if (i == middle)
            continue;
        HoldCopiedKnife(f, player, lane.Velocity.GetAngleDegrees());
    }
    knife.Rotation = player.LastDirection.GetAngleDegrees();
    // The reach is the tear height times -10, kept between 0.1 and the range: a height of -20
    // gives 200, and -40 stops at 300 unless the long reach collectible lifts the limit.
    knife.Shoot(static_cast<float>(f.SecondTimer) / static_cast<float>(fullCharge),
                std::max(0.1f, std::min(range, -10.0f * stats.TearHeight)));
}

// Follows and fires its charge when the player lets go of the fire direction.
void ChargeAndRelease(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    UpdateChargeRelease(familiar);
}

// Follows and fires what its player fires: lasers on release, bursts, a knife of its own,
// charged tears or plain ones.
void WeaponCopier(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    // Lasers come before the burst because both charge through FireCooldown and would count and
    // reset it twice per frame. The knife has its own timer and can run beside either.
    const bool lasers =
        familiar.HasWeaponType(WeaponTypeBloodBeam) || familiar.HasWeaponType(WeaponTypeCircleLaser);
    const bool burst = familiar.HasWeaponType(WeaponTypeChargedBurst);
    const bool knife = familiar.HasWeaponType(WeaponTypeKnife);
    if (lasers)
        UpdateChargeRelease(familiar);
    else if (burst)
        UpdateBurstMimic(familiar);
    if (knife)
        UpdateKnifeMimic(familiar);
    if (lasers || burst || knife)
        return;
    const Entity* first = Run::Player(0);
    if (familiar.HasWeaponType(WeaponTypeTears) && first != nullptr &&
        first->HoldsCollectible(CollectibleChargedTears))
        UpdateChargedTearMimic(familiar);
    else
        familiar.Shoot();
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarBeamCharger, &ChargeAndRelease);
    // Each call runs even after a refusal, because Register stands before && ok.
    ok = FamiliarVariantTable::Register(FamiliarFanCharger, &ChargeAndRelease) && ok;
    ok = FamiliarVariantTable::Register(FamiliarWeaponCopier, &WeaponCopier) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
