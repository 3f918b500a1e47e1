/*
 * Decides what happens when a tear lands, hits or dies. PlayEnd is the centre: it first settles
 * whether the tear bounces, then picks one splash, may turn it into an explosion, plays the sound,
 * spawns split and scattered shots, and removes the tear if it is still dead. TriggerImpactEffects
 * handles side shots, shards and light beams separately. New tears inherit color and reduced
 * damage, and lose the flags that would make them repeat the same effect without end. Heights are
 * negative above the floor, and a negative falling speed means rising.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"
#include "weapons/Entity_Tear_Variants.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBlastRadius = 60.0f;
constexpr uint32_t kBlastDamageFlags = 0x4;
// A blast that may also send a blue fly.
constexpr uint32_t kFlyBlastDamageFlags = 0x4004;
constexpr int32_t kMaxBlueFlies = 30;
constexpr int32_t kFlyForm = 0;
constexpr float kMinScale = 0.01f;

// What the end of a tear spawns and plays.
struct EndSplash
{
    int32_t Effect = 0;
    int32_t EffectSubType = 0;
    int32_t Sound = 0;
    float Volume = 1.0f;
    float Pitch = 1.0f;
};

float RandomAngle()
{
    return RandomFloat() * 360.0f;
}

Entity* SpawnEffect(int32_t variant, const Vector2& position, int32_t subtype = 0)
{
    return ActiveRoom().Spawn(EntEffect, variant, position, Vector2(), nullptr, subtype, Random());
}

void SetBaseColor(Entity& entity, const ColorMod& color)
{
    entity.SetColor(color, -1, 255, false, true);
}

// The splash of the tear's size: small tears patter, a tear on the floor leaves a puddle.
void ChooseSplashBySize(float scale, float height, EndSplash& splash)
{
    // The limits are exclusive, so a scale of exactly 0.8 counts as full size. Height matters only
    // from there on: -3 leaves a puddle, -20 gives a splash in the air.
    if (scale < 0.4f)
    {
        splash = {EffectTinyTearSplash, 0, SoundShotSplat, 0.7f, 1.0f};
        return;
    }
    if (scale < 0.8f)
    {
        splash = {EffectSmallTearSplash, 0, SoundShotSplat, 0.85f, 1.0f};
        return;
    }
    if (height > -5.0f)
        splash = {EffectTearPuddle, 0, SoundShotSplat, 1.0f, 1.0f};
    else
        splash = {EffectTearSplash, 0, SoundShotPop, 1.0f, 1.0f};
}

int32_t TwoOrThree()
{
    return 2 + static_cast<int32_t>(Random() % 2);
}

float ChipSpeed()
{
    return 2.0f + 3.0f * RandomFloat();
}

} // namespace

void Entity_Tear::UpdatePuddle()
{
    // A guided tear leaves a trail at 5-frame intervals while it lives; other tears leave a single
    // puddle when they die. A tear that ends in a blast leaves none at its death.
    const bool periodic = HasTearFlag(TearFlagGuided) && IsFrame(5, Index);
    if (!IsDead() && !periodic)
        return;
    if (IsDead() && (HasTearFlag(TearFlagDetonate) || Variant == TearExplosive))
        return;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const Vector2 at = grid != nullptr ? grid->ClampPosition(Position, 15.0f, 15.0f, 15.0f, 15.0f) : Position;
    Entity* puddle = SpawnEffect(EffectCreep, at);
    if (puddle == nullptr)
        return;
    puddle->GetSprite().SetScale(Vector2(0.4f * Scale, 0.4f * Scale));
    puddle->Update();
}

// Returns true while the tear lives on, which includes a bounce, and false once it has been
// removed. A bounce does not end the method early: splash, sound, cross split and scatter still
// follow, mostly weakened through bouncedNow.
bool Entity_Tear::PlayEnd()
{
    bool bouncedNow = false;
    // The comparison is exact, so a tear that died for another reason, or for several at once,
    // does not bounce.
    if (HasTearFlag(TearFlagBounceOffFloor) && DeathFlags == kDeathFloor)
    {
        bool bounces = true;
        if (!HasTearFlag(TearFlagGuided))
        {
            const bool heavy = GetTearVariantTraits(Variant).ScattersShots || HasTearFlag(TearFlagDetonate) ||
                               HasTearFlag(TearFlagCrossSplit);
            const float threshold = heavy ? -20.0f : -10.0f;
            // The first landing always bounces, because a speed above the limit is set to it: 3
            // becomes -10, or -20 for a heavy tear. Later landings bounce only if the speed is
            // already at or below the limit. Guided tears skip this test, since their height
            // follows the pulse and not the falling speed.
            if (FallingSpeed > threshold && BounceCount == 0)
                FallingSpeed = threshold;
            bounces = FallingSpeed <= threshold;
        }
        if (bounces)
        {
            ++BounceCount;
            bouncedNow = true;
            CancelDeath();
            // Each bounce also strikes enemies around the landing point for a quarter of the
            // damage.
            DamageEnemiesInRadius(Position, this, Size + 20.0f, CollisionDamage * 0.25f, TearFlags);
        }
    }

    EndSplash splash;
    const TearVariantTraits& traits = GetTearVariantTraits(Variant);
    switch (traits.Splash)
    {
    case TearSplash::Blood:
        splash = {EffectBloodSplash, 0, SoundShotPop, 1.0f, 1.0f};
        break;
    case TearSplash::Tooth:
    case TearSplash::DarkTooth:
        splash = {EffectChipSplash, 0, SoundChip, 0.5f, 1.0f + 0.2f * RandomFloat()};
        ActiveRoom().SpawnParticles(Position, EffectToothChip, 8, ChipSpeed());
        break;
    case TearSplash::Bone:
        splash = {EffectChipSplash, 0, SoundTearCrack, 0.3f, 3.0f + 0.5f * RandomFloat()};
        ActiveRoom().SpawnParticles(Position, EffectToothChip, 4, ChipSpeed());
        break;
    case TearSplash::Coin:
        splash = {EffectCoinSplash, 0, SoundShotPop, 1.0f, 1.0f};
        break;
    case TearSplash::StoneChips:
        splash = {EffectChipSplash, 0, SoundTearCrack, 0.3f, 2.0f + 0.5f * RandomFloat()};
        ActiveRoom().SpawnParticles(Position, EffectStoneChip, TwoOrThree(), ChipSpeed());
        break;
    case TearSplash::StoneShards:
        splash = {EffectChipSplash, 0, SoundTearCrack, 0.3f, 2.0f + 0.5f * RandomFloat()};
        ActiveRoom().SpawnParticles(Position, EffectStoneShard, TwoOrThree(), ChipSpeed());
        break;
    case TearSplash::Gold:
        splash = {EffectChipSplash, 0, SoundTearCrack, 0.3f, 2.0f + 0.5f * RandomFloat()};
        ActiveRoom().SpawnParticles(Position, EffectGoldChip, 4 + static_cast<int32_t>(Random() % 2), ChipSpeed());
        break;
    case TearSplash::BySize:
        ChooseSplashBySize(Scale, Height, splash);
        break;
    case TearSplash::None:
        break;
    }

    // BounceCount was already raised above, so a guided tear passes its first bounce with a count
    // of 1 and explodes from the second on. Bit 2 of SubType holds back the blast of a detonating
    // tear, but not that of an explosive one.
    const bool explodes = Variant == TearExplosive ||
                          (HasTearFlag(TearFlagDetonate) && (SubType & 2) == 0 &&
                           (!HasTearFlag(TearFlagGuided) || BounceCount > 1));
    if (explodes)
    {
        splash.Effect = EffectExplosion;
        TearOutside::BombTearflagEffects(Position, kBlastRadius, TearFlags, this);
        const float damage = bouncedNow ? CollisionDamage * 0.5f : CollisionDamage;
        uint32_t damageFlags = kBlastDamageFlags;
        if (const Entity* player = Run::FirstPlayerIfAny())
        {
            const bool formed = TearOutside::HasPlayerForm(*player, kFlyForm);
            const bool flyItem = formed || player->HoldsCollectible(CollectibleFlyTears);
            // The chance is one in six, and a familiar's tear never gets it. Holding the form
            // counts as having the item and also grants the fly without luck, as long as fewer
            // than 30 are out.
            const bool chance = SpawnerType != EntFamiliar && Random() % 6 == 0;
            if (flyItem && (chance || (formed && player->BlueFlyCount() < kMaxBlueFlies)))
                damageFlags = kFlyBlastDamageFlags;
        }
        ActiveRoom().BombDamage(Position, damage, kBlastRadius, true, TearFlags, damageFlags);
        if (HasTearFlag(TearFlagPoison))
        {
            if (Entity* cloud = SpawnEffect(EffectBloodSplat, Position))
            {
                const float size = 1.0f + RandomFloat();
                cloud->GetSprite().SetScale(Vector2(size, size));
                SetBaseColor(*cloud, ColorMod(0.02f, 0.9f, 0.02f, 1.0f, 0.0f, 0.333f, 0.0f));
                cloud->Update();
            }
        }
    }
    // An Effect of 0 means that nothing is drawn; the sound chosen above still plays.
    if (HasTearFlag(TearFlagCarryLaser) && splash.Effect != EffectExplosion)
        splash.Effect = 0;
    if (bouncedNow && splash.Effect != EffectExplosion)
    {
        splash.Volume *= 0.5f;
        // The subtype has to be read from the old effect before the next line replaces it. An
        // effect cleared above also becomes a bounce splash here, so a tear that carries a beam
        // still shows its bounces.
        splash.EffectSubType = splash.Effect == EffectBloodSplash ? 1 : 0;
        splash.Effect = EffectBounceSplash;
    }
    if (splash.Sound != 0)
        Run::PlaySound(splash.Sound, splash.Volume, 2, false, splash.Pitch);
    if (HasTearFlag(TearFlagCrossSplit))
        SpawnCrossSplit(bouncedNow);
    if (traits.ScattersShots)
        ScatterShots(bouncedNow);
    if (splash.Effect != 0)
        SpawnSplashEffect(splash.Effect, splash.EffectSubType);
    if (traits.Droplets)
        SpawnDroplets();
    // Only a bounce that called off the death gets out here; for a dead tear everything has been
    // spawned by now, so it can go.
    if (!IsDead())
        return true;
    Remove();
    return false;
}

// Bounce splashes are sized from Size, so 20 gives a scale of 1 and 6 gives 0.5, and they lie on
// the floor with no vertical offset. Small and tiny splashes and explosions keep their own size.
// The others follow Scale, at 0.4 or 0.8 of it.
void Entity_Tear::SpawnSplashEffect(int32_t effect, int32_t subtype)
{
    Entity* splash = SpawnEffect(effect, Position, subtype);
    if (splash == nullptr)
        return;
    splash->PositionOffset = PositionOffset;
    const TearVariantTraits& traits = GetTearVariantTraits(Variant);
    if (effect == EffectBounceSplash)
    {
        const float size = (Size + 8.0f) / 28.0f;
        splash->GetSprite().SetScale(Vector2(size, size));
        splash->PositionOffset = Vector2(PositionOffset.X, 0.0f);
        splash->GetSprite().SetRotation(90.0f * static_cast<float>(Random() % 4));
    }
    else if (effect != EffectExplosion && effect != EffectSmallTearSplash && effect != EffectTinyTearSplash)
    {
        const float size = Scale * (effect == EffectCoinSplash || traits.SmallSplash ? 0.4f : 0.8f);
        splash->GetSprite().SetScale(Vector2(size, size));
        splash->GetSprite().SetRotation(90.0f * static_cast<float>(Random() % 4));
    }
    SetBaseColor(*splash, GetColor() * traits.SplashTint);
}

void Entity_Tear::SpawnDroplets()
{
    // Gives 0 to 4 droplets, and 3 or 4 for dark stone.
    int32_t count = static_cast<int32_t>(Random() % 5);
    if (Variant == TearDarkStone)
        count = std::max(count, 3);
    const Entity* player = Run::FirstPlayerIfAny();
    for (int32_t i = 0; i < count; ++i)
    {
        const float r = 24.0f * RandomFloat();
        Entity* droplet = SpawnEffect(EffectBloodSplat, Position + Vector2::FromAngle(RandomAngle()) * r);
        if (droplet == nullptr)
            continue;
        droplet->GetSprite().SetScale(Vector2(0.3f, 0.3f));
        // The first match below decides the color, so the dark stone variant wins over the
        // player's items, and these win over the blood streak variants. With no match the droplet
        // stays almost invisible.
        ColorMod color(0.0f, 0.0f, 0.0f, 0.08f, 0.0f, 0.0f, 0.0f);
        if (Variant == TearDarkStone)
            color = ColorMod(0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f);
        else if (player != nullptr && player->HoldsCollectible(CollectibleShadowDroplets))
            color = ColorMod(0.0f, 0.0f, 0.0f, 0.2f + 0.3f * RandomFloat(), 0.0f, 0.0f, 0.0f);
        else if (player != nullptr && player->HoldsCollectible(CollectibleDarkDroplets))
            color = ColorMod(0.0f, 0.0f, 0.0f, 0.5f, 150.0f / 255.0f, 150.0f / 255.0f, 0.0f);
        else if (Variant == TearBloodStreak || Variant == TearBloodStreakLarge)
            color = ColorMod(0.0f, 0.0f, 0.0f, 0.1f, 150.0f / 255.0f, 0.0f, 0.0f);
        SetBaseColor(*droplet, color);
        droplet->Update();
    }
}

// Sends four tears out in a cross turned by a random angle: a base of (10, 0) gives (10, 0), (-10,
// 0), (0, -10) and (0, 10). They keep the tear's speed, or take 10 if it hardly moves, since they
// would otherwise stay on the spot. Each has half the damage and 0.6 of the scale.
void Entity_Tear::SpawnCrossSplit(bool bouncedNow)
{
    const float speed = Velocity.LengthSquared() < 0.1f ? 10.0f : Velocity.Length();
    const Vector2 b = Vector2::FromAngle(RandomAngle()) * speed;
    const Vector2 directions[4] = {b, b * -1.0f, Vector2(b.Y, -b.X), Vector2(-b.Y, b.X)};
    const Entity* player = Run::FirstPlayerIfAny();
    uint64_t flags = TearFlags & ~(TearFlagBit(TearFlagSplitSideways) | TearFlagBit(TearFlagCrossSplit) |
                                   TearFlagBit(TearFlagShardsOnLanding) | TearFlagBit(TearFlagHoverMergeBurst) |
                                   TearFlagBit(TearFlagBounceOffFloor) | TearFlagBit(TearFlagGuided));
    // The parent lives on after a bounce and may split again at the next one, so these tears do
    // not explode.
    if (bouncedNow)
        flags &= ~TearFlagBit(TearFlagDetonate);
    for (const Vector2& velocity : directions)
    {
        auto* tear = Entity_Tear::From(
            ActiveRoom().Spawn(Type, Variant, Position - Velocity, velocity, GetParent(), 0, Random()));
        if (tear == nullptr)
            continue;
        const float tearHeight = player != nullptr ? player->ShotStatsNow().TearHeight : -23.75f;
        float fallSpeed = player != nullptr ? player->ShotStatsNow().TearFallingSpeed : 0.0f;
        // Only a positive stat is damped. A stat of 1 becomes 0.3 and leads to a speed between
        // -0.3 and -0.1, a slight rise at the start.
        if (fallSpeed > 0.0f)
            fallSpeed *= 0.3f;
        tear->FallingAcceleration = HasTearFlag(TearFlagBounceOffFloor) && player != nullptr
                                        ? player->ShotStatsNow().TearFallingAcceleration
                                        : FallingAcceleration;
        tear->SetHeight(tearHeight * 0.5f);
        tear->FallingSpeed = 0.2f * RandomFloat() - fallSpeed;
        tear->SetCollisionDamage(CollisionDamage * 0.5f);
        tear->SetTearFlags(flags);
        tear->SetScale(std::max(Scale * 0.6f, kMinScale));
        CopyColorTo(*tear);
        tear->SetParent(GetParent());
        tear->Update();
    }
}

// Side shots, shards and beams need a tear that is still in the air, with a Height below -5. Only
// the side shots also accept a dead bouncing tear with a negative falling speed. UpdateBouncePulse
// calls Die before this method so that the check for that case can succeed.
void Entity_Tear::TriggerImpactEffects()
{
    const bool floatingBounce = IsDead() && HasTearFlag(TearFlagBounceOffFloor) && FallingSpeed < 0.0f;
    if (HasTearFlag(TearFlagSplitSideways) && CollisionDamage > 1.0f && (Height < -5.0f || floatingBounce))
        SpawnSideSplit(floatingBounce);
    if (HasTearFlag(TearFlagShardsOnLanding) && Height < -5.0f)
        SpawnShards(floatingBounce);
    if (HasTearFlag(TearFlagBeamsOnLanding) && Height < -5.0f)
        SpawnLightBeams();
}

// The two shots fly at right angles to the tear at its speed: (3, 4) gives (4, -3) and (-4, 3).
// They keep the flag that splits them, and the damage limit in TriggerImpactEffects ends the
// chain: 3.5 becomes 1.75, then 0.875, which no longer splits.
void Entity_Tear::SpawnSideSplit(bool floatingBounce)
{
    const Vector2 directions[2] = {Vector2(Velocity.Y, -Velocity.X), Vector2(-Velocity.Y, Velocity.X)};
    uint64_t flags = TearFlags & ~(TearFlagBit(TearFlagHoverMergeBurst) | TearFlagBit(TearFlagBounceOffFloor) |
                                   TearFlagBit(TearFlagGuided));
    if (floatingBounce)
        flags &= ~TearFlagBit(TearFlagDetonate);
    for (const Vector2& velocity : directions)
    {
        auto* tear = Entity_Tear::From(
            ActiveRoom().Spawn(EntTear, TearRegular, Position - Velocity, velocity, GetParent(), 0, Random()));
        if (tear == nullptr)
            continue;
        if (floatingBounce)
        {
            // Just beyond the limit of -5, so the new tear still counts as being in the air.
            tear->Height = -5.1f;
            // This reads the acceleration the tear was spawned with, so it has to stay above the
            // line that sets it to 2.
            tear->PositionOffset.Y = tear->FallingAcceleration <= 0.001f ? -5.99f : -5.1f;
            tear->FallingSpeed = FallingSpeed;
            tear->FallingAcceleration = 2.0f;
            tear->SetCollisionDamage(CollisionDamage * 0.25f);
        }
        else
        {
            tear->SetHeight(Height / 1.5f);
            tear->FallingSpeed = FallingSpeed;
            tear->SetCollisionDamage(CollisionDamage * 0.5f);
        }
        tear->SetScale(std::max(Scale * 0.5f, kMinScale));
        tear->SetTearFlags(flags);
        CopyColorTo(*tear);
        tear->SetParent(GetParent());
        tear->Update();
    }
}

// Two shards leave in random directions at the tear's speed, from its present height. Their own
// shard flag is cleared, or they would break up again on every impact in the air.
void Entity_Tear::SpawnShards(bool floatingBounce)
{
    uint64_t flags = TearFlags & ~(TearFlagBit(TearFlagShardsOnLanding) | TearFlagBit(TearFlagGuided));
    if (floatingBounce)
        flags &= ~TearFlagBit(TearFlagDetonate);
    const float speed = Velocity.Length();
    for (int32_t i = 0; i < 2; ++i)
    {
        const Vector2 velocity = Vector2::FromAngle(RandomAngle()) * speed;
        auto* tear = Entity_Tear::From(
            ActiveRoom().Spawn(EntTear, Variant, Position - Velocity, velocity, GetParent(), 0, Random()));
        if (tear == nullptr)
            continue;
        // Layer 0 can be replaced only if the sprite has a layer at all.
        if (Variant == TearBone && tear->GetSprite().GetLayerCount() > 0)
        {
            tear->GetSprite().ReplaceSpritesheet(0, "gfx/tears_brokenbone.png");
            tear->GetSprite().LoadGraphics();
        }
        tear->SetHeight(Height);
        tear->FallingSpeed = FallingSpeed;
        tear->SetCollisionDamage(CollisionDamage * 0.5f);
        tear->SetTearFlags(flags);
        CopyColorTo(*tear);
        tear->SetParent(GetParent());
        tear->Update();
    }
}

// Fires one or two beams at half the tear's damage. Without a grid the position is not clamped,
// and the angle stays fully random.
void Entity_Tear::SpawnLightBeams()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const int32_t count = 1 + static_cast<int32_t>(Random() % 2);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 p = grid != nullptr ? grid->ClampPosition(Position, 1.0f, 1.0f, 1.0f, 1.0f) : Position;
        float angle = RandomFloat() * 360.0f - 180.0f;
        // The clamp moved the point, so the tear lies outside the permitted area. The beam then
        // aims back inside, up to 90 degrees to either side. The sum can leave the range of half a
        // turn and is wrapped: 150 plus 80 is 230, which becomes -130.
        if (!(p == Position))
        {
            angle = (p - Position).GetAngleDegrees() + RandomFloat() * 180.0f - 90.0f;
            if (angle > 180.0f)
                angle -= 360.0f;
            else if (angle < -180.0f)
                angle += 360.0f;
        }
        Entity* laser = Entity_Laser::ShootAngle(LaserLight, p, angle, 3, PositionOffset, GetParent());
        if (laser == nullptr)
            continue;
        SetBaseColor(*laser, ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.784f, 0.784f, 1.0f));
        laser->TargetPosition = p;
        laser->CollisionDamage = CollisionDamage * 0.5f;
        laser->Update();
    }
}

// The count runs from base to twice base less one: 6 to 11, 4 to 7 or 3 to 5. A bounce halves it,
// rounded up, so 11 becomes 6 and 3 becomes 2, and at least two shots remain.
void Entity_Tear::ScatterShots(bool halve)
{
    Entity* player = Run::FirstPlayerIfAny();
    int32_t base = 6;
    if (player != nullptr)
    {
        if (player->HoldsCollectible(CollectibleScatterFew) || player->HoldsCollectible(CollectibleLaserB))
            base = 3;
        else if (player->HoldsCollectible(CollectibleBeam))
            base = 4;
        else if (player->HoldsCollectible(CollectibleFewerScatterShots))
            base = 3;
    }
    int32_t count = base + static_cast<int32_t>(Random() % static_cast<uint32_t>(base));
    if (halve)
        count = (count + 1) / 2;
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* shot = SpawnScatterShot(player, RandomAngle());
        if (shot != nullptr)
            shot->Update();
    }
}

// The first matching case decides the kind of shot: beam, bomb, circle laser, straight laser, and
// otherwise a plain tear. The order differs from the one in ScatterShots, so a player holding both
// CollectibleLaserB and CollectibleBeam gets the small count but fires beams. The result may be
// null, which the caller has to check.
Entity* Entity_Tear::SpawnScatterShot(Entity* player, float angle)
{
    const Vector2 direction = Vector2::FromAngle(angle);
    const float shotSpeed = player != nullptr ? player->ShotStatsNow().ShotSpeed : 1.0f;
    if (player != nullptr && player->HoldsCollectible(CollectibleBeam))
    {
        Entity* beam = TearOutside::FireDelayedBloodBeam(*player, RandomAngle());
        if (beam != nullptr)
        {
            beam->TargetPosition = Position;
            CopyColorTo(*beam);
        }
        return beam;
    }
    if (Variant == TearTrailBomb && player != nullptr)
    {
        const Vector2 at = Position + Vector2::FromAngle(RandomAngle()) * (RandomFloat() * 10.0f);
        Entity* bomb = TearOutside::FireBomb(*player, at, direction * (shotSpeed * 5.0f));
        if (bomb != nullptr)
            CopyColorTo(*bomb);
        return bomb;
    }
    if (player != nullptr && player->HoldsCollectible(CollectibleLaserB))
        return TearOutside::FireCircleLaser(*player, Position, direction * (shotSpeed * 10.0f), 20.0f + 60.0f * RandomFloat());
    if (player != nullptr && player->HoldsCollectible(CollectibleLaserA))
    {
        Entity* laser = TearOutside::FireTechLaser(*player, Position, 1, direction, false);
        if (laser != nullptr)
        {
            laser->CollisionDamage /= 1.5f;
            laser->TargetPosition = Position;
            CopyColorTo(*laser);
        }
        return laser;
    }
    auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearBlood, Position,
                                                               direction * (shotSpeed * 10.0f), GetParent(), 0, Random()));
    if (tear == nullptr)
        return nullptr;
    tear->SetTearFlags(tear->TearFlags & ~(TearFlagBit(TearFlagHoverMergeBurst) | TearFlagBit(TearFlagGuided)));
    // One random factor from 0.75 to 1.25 sets both damage and scale, so stronger shots are also
    // larger. Damage 3.5 gives about 1.75 to 2.9.
    const float g = 0.75f + 0.5f * RandomFloat();
    tear->SetCollisionDamage(CollisionDamage / 1.5f * g);
    tear->BaseScale = tear->Scale = std::max(Scale * g * 0.55f, kMinScale);
    tear->ResetSpriteScale();
    // Starts the shot at least 6 above the floor: -2 becomes -6, while -20 stays.
    tear->SetHeight(std::min(Height, -6.0f));
    tear->FallingAcceleration = 1.3f;
    const float tearHeight = player != nullptr ? player->ShotStatsNow().TearHeight : -23.75f;
    // With a tear height of -23.75 the speed lies between about -5.9 and -14.8, so the shot is
    // thrown upward first and the acceleration of 1.3 then brings it down.
    tear->FallingSpeed = tearHeight * 0.5f * (0.5f + 0.75f * RandomFloat());
    CopyColorTo(*tear);
    CopyMarksTo(*tear);
    return tear;
}
