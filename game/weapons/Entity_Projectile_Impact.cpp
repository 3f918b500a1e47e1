/*
 * Decides what a shot does when it touches something and what it leaves behind when it dies.
 * HandleCollision lets Lua answer first, then passes the target to a Strike method, which calls
 * Die and deals contact damage. Explosive shots skip that damage, because their blast comes later
 * from Pop. Pop runs from Update once the shot is dead: it makes the blast or the variant's
 * effect, then creep and child shots, and removes the shot last.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kQuarterPi = 0.78539819f;
// Same value as the landing height in the flight code; here it only chooses the sound, so keep the
// two equal.
constexpr float kLandHeight = -5.0f;
// An explosive shot's blast.
constexpr float kBlastDamage = 50.0f;
constexpr float kBlastRadius = 60.0f;
constexpr uint32_t kBlastDamageFlags = 4;
constexpr uint32_t kHeavyHitDamageFlags = 2;
constexpr int32_t kHitCountdown = 30;
// Both branches of Burst place their children a quarter turn apart, which relies on there being
// four.
constexpr int32_t kBurstChildren = 4;

void SetBaseColor(Entity& entity, const ColorMod& color)
{
    entity.SetColor(color, -1, 255, false, true);
}

ColorMod TintOffset(float r, float g, float b, float a, float ro, float go, float bo)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    color.SetOffset(ro, go, bo);
    return color;
}

Entity* SpawnEffect(int32_t variant, const Vector2& position, Entity* spawner)
{
    return ActiveRoom().Spawn(EntEffect, variant, position, Vector2(), spawner, 0, Random());
}

// HandleCollision uses this to keep shots fired by either of these two types from hurting the
// other or their own kind.
bool IsSelfBlastingType(int32_t type)
{
    return type == NpcSelfBlasting || type == NpcSelfBlastingPartner;
}

} // namespace

// Handles players and familiars when first is false and enemies when it is true. A non-zero Lua
// answer replaces all of this: positive returns true, negative returns false.
bool Entity_Projectile::HandleCollision(Entity* other, bool first)
{
    if (const int32_t answer = LuaCallbacks::PreProjectileCollision(this, other, first); answer != 0)
        return answer > 0;
    if (!first)
    {
        // Of the familiars, only these two variants can be hit.
        const bool blocker =
            other->Type == EntFamiliar && (other->Variant == FamiliarShotBlocker || other->Variant == FamiliarDecoy);
        if (other->Type != EntPlayer && !blocker)
            return false;
        // The shot is not killed here, so it lives on after touching the player or blocker.
        if (HasFlag(ProjectileSparesPlayers))
            return true;
        if (other->Type == EntPlayer)
            StrikePlayer(*other);
        else
            StrikeFamiliar(*other);
        return false;
    }
    // The parent is excluded so that a shot cannot hit the one that fired it.
    if (!HasFlag(ProjectileHitsEnemies) || !other->IsVulnerableEnemy() || other == GetParent())
        return false;
    if (HasFlag(ProjectileSparesPlayers) && other->HasEntityFlags(EntityFlag::Friendly))
        return true;
    const Entity* parent = GetParent();
    if (parent != nullptr && IsSelfBlastingType(parent->Type) && IsSelfBlastingType(other->Type))
        return false;
    StrikeEnemy(*other);
    return false;
}

void Entity_Projectile::StrikePlayer(Entity& player)
{
    // Comes before every early return, so the shot ends even when the shield or TakeDamage
    // prevents the harm.
    Die();
    if (HasFlag(ProjectileExplosive))
        return;
    const uint32_t flags = HasFlag(ProjectileHeavyHit) ? kHeavyHitDamageFlags : 0;
    // The shield cancels the damage half the time and flashes the player bluish instead.
    if (player.HoldsCollectible(CollectibleShotShield) && (Random() & 1) == 0)
    {
        player.SetColor(TintOffset(1, 1, 1, 1, 64.0f / 255.0f, 64.0f / 255.0f, 128.0f / 255.0f), 15, 255, true, true);
        return;
    }
    const bool hit = player.TakeDamage(PlayerDamage(), flags, EntityRef::FromEntity(this), kHitCountdown);
    // Coins are lost only if the damage was accepted and the player has at least one.
    if (!HasFlag(ProjectileStealsCoins) || !hit || player.CoinCount() < 1)
        return;
    player.GainCoins(-1);
    // One coin is already gone for good, and one to three more drop as pickups, limited by what is
    // left. With 2 coins, one vanishes, one drops and the player ends at 0.
    const int32_t dropped = std::min(1 + static_cast<int32_t>(Random() % 3), player.CoinCount());
    for (int32_t i = 0; i < dropped; ++i)
    {
        const Vector2 velocity = RandomVector() * (RandomFloat() * 5.0f + 2.0f);
        ActiveRoom().Spawn(EntPickup, PickupCoin, Position, velocity, nullptr, CoinPenny, Random());
    }
    player.GainCoins(-dropped);
}

void Entity_Projectile::StrikeFamiliar(Entity& familiar)
{
    Die();
    if (HasFlag(ProjectileExplosive))
        return;
    // Tests the first player's collectibles, since the familiar itself holds none of its own here.
    if (FirstPlayer::HasCollectible(CollectibleShotShield) && (Random() & 1) == 1)
        return;
    familiar.TakeDamage(PlayerDamage(), 0, EntityRef::FromEntity(this), kHitCountdown);
}

void Entity_Projectile::StrikeEnemy(Entity& enemy)
{
    Die();
    if (HasFlag(ProjectileExplosive))
        return;
    // Damage to enemies depends only on Scale, with a single jump from 5 to 10 above 1.15.
    enemy.TakeDamage(Scale > 1.15f ? 10.0f : 5.0f, 0, EntityRef::FromEntity(this), kHitCountdown);
}

void Entity_Projectile::Pop()
{
    Entity* popEffect = nullptr;
    if (HasFlag(ProjectileExplosive))
    {
        popEffect = SpawnEffect(EffectExplosion, Position, nullptr);
        Entity* parent = GetParent();
        // The blast is credited to the parent if there still is one, otherwise to the shot.
        ActiveRoom().BombDamageFrom(Position, kBlastDamage, kBlastRadius, parent != nullptr ? parent : this,
                                    kBlastDamageFlags);
        // Cleared before Burst copies the flags, or each child would explode as well.
        ProjectileFlags &= ~ProjectileFlag(ProjectileExplosive);
    }
    else
    {
        popEffect = SpawnVariantPop();
        if (HasFlag(ProjectileCreepPulse))
        {
            if (Entity* creep = SpawnEffect(EffectPulseCreep, Position, this))
            {
                creep->Update();
                creep->SetTimeout(180);
            }
        }
    }
    SpawnDeathCreep();
    Burst();
    // Colouring waits until here so that the blast and the variant effects share it. Null means
    // there is nothing left to colour.
    if (popEffect != nullptr)
    {
        SetBaseColor(*popEffect, m_sprite.Color);
        // Bone shots replace the colour just set with a fixed brown.
        if (Variant == ProjectileBone)
        {
            ColorMod dark = TintOffset(0, 0, 0, 1, 124.0f / 255.0f, 94.0f / 255.0f, 75.0f / 255.0f);
            SetBaseColor(*popEffect, dark);
        }
    }
    // Must stay last, as the steps above read the shot's position, flags and colour.
    Remove();
}

// Returns the effect for Pop to colour. Rock, glowing and streak shots return null early, having
// finished their own effects, and so skip the shared scaling and sound at the end.
Entity* Entity_Projectile::SpawnVariantPop()
{
    Entity* popEffect = nullptr;
    switch (Variant)
    {
    case ProjectileSpit:
    case ProjectileBone:
        popEffect = SpawnEffect(EffectShotPop, Position, nullptr);
        break;
    case ProjectileTear:
        popEffect = SpawnEffect(EffectShotPopLarge, Position, nullptr);
        break;
    case ProjectileSplatter:
        ActiveRoom().SpawnParticles(Position, EffectPoopGib, 4, RandomFloat() * 2.0f + 1.0f);
        popEffect = SpawnEffect(EffectPoopBurst, Position, nullptr);
        break;
    case ProjectileBlood:
        popEffect = SpawnEffect(EffectShotPopDark, Position, nullptr);
        break;
    case ProjectileRock:
        ActiveRoom().SpawnParticles(Position, EffectShotParticle, 8, RandomFloat() * 2.0f + 1.0f);
        return nullptr;
    case ProjectileGlowing:
        if (Entity* flash = SpawnEffect(EffectPoof, Position + Vector2(0, -10), nullptr))
        {
            SetBaseColor(*flash, TintOffset(163.0f / 255.0f, 0, 168.0f / 255.0f, 200.0f / 255.0f, 30.0f / 255.0f,
                                            60.0f / 255.0f, 136.0f / 255.0f));
            // Shots from this spawner use their own colour in place of the violet.
            if (SpawnerType == NpcSelfBlastingPartner)
                SetBaseColor(*flash, m_sprite.Color);
        }
        return nullptr;
    case ProjectileStreak:
        if (Entity* spark = SpawnEffect(EffectSparkPop, Position + Vector2(0, -10), nullptr))
            SetBaseColor(*spark, TintOffset(1, 1, 1, 1, 230.0f / 255.0f, 230.0f / 255.0f, 0));
        ActiveRoom().SpawnParticles(Position, EffectSparkParticle, 4 + static_cast<int32_t>(Random() & 1),
                                    RandomFloat() * 3.0f + 2.0f);
        Run::PlaySound(SoundAltRockFirst, 0.2f, 2, false, RandomFloat() * 0.5f + 2.0f);
        return nullptr;
    default:
        return nullptr;
    }
    if (popEffect != nullptr)
    {
        popEffect->PositionOffset = PositionOffset;
        popEffect->GetSprite().Scale = Vector2(0.8f * Scale, 0.8f * Scale);
        // Turns the effect by 0, 90, 180 or 270 degrees at random, so that repeated pops look less
        // alike.
        popEffect->GetSprite().Rotation = static_cast<float>(Random() & 3) * 90.0f;
    }
    // A shot that reached the floor splats, while one that died higher up pops.
    Run::PlaySound(Height > kLandHeight ? SoundShotSplat : SoundShotPop, 1.0f, 2, false, 1.0f);
    return popEffect;
}

void Entity_Projectile::SpawnDeathCreep()
{
    if (HasFlag(ProjectileDeathCreepGreen) || HasFlag(ProjectileDeathCreepRed))
    {
        // Green wins when both creep flags are set.
        const int32_t variant = HasFlag(ProjectileDeathCreepGreen) ? EffectGreenCreep : EffectSplash;
        if (Entity* creep = SpawnEffect(variant, Position, this))
        {
            creep->SpawnerType = SpawnerType;
            // Shadowed shots leave creep at half the usual scale and with a short timeout.
            if (HasFlag(ProjectileShadowed))
            {
                creep->GetSprite().Scale = Vector2(1.5f, 1.5f);
                creep->SetTimeout(10);
            }
            else
            {
                creep->GetSprite().Scale = Vector2(3.0f, 3.0f);
            }
            creep->Update();
        }
        if (Entity* splat = SpawnEffect(EffectBloodSplat, Position, nullptr))
        {
            const float size = RandomFloat() + 0.8f;
            splat->GetSprite().Scale = Vector2(size, size);
            SetBaseColor(*splat, m_sprite.Color);
            splat->Update();
        }
    }
    // Independent of the block above, so a shot can leave both kinds of creep.
    if (!HasFlag(ProjectileDeathCreepDark))
        return;
    Entity* creep = nullptr;
    if (SpawnerType == NpcHiddenOnAppear)
    {
        creep = SpawnEffect(EffectDarkCreep, Position, this);
        if (creep != nullptr)
            creep->GetSprite().Scale = Vector2(2.0f, 2.0f);
    }
    else
    {
        creep = SpawnEffect(EffectBlackCreep, Position, this);
        if (creep != nullptr)
        {
            // Creep from NpcDarkCreepShooter gets a set timeout of 150 but a smaller scale than
            // the others.
            const bool lasting = SpawnerType == NpcDarkCreepShooter;
            if (lasting)
                creep->SetTimeout(150);
            creep->GetSprite().Scale = lasting ? Vector2(2.0f, 2.0f) : Vector2(3.0f, 3.0f);
        }
    }
    if (creep != nullptr)
        creep->Update();
}

void Entity_Projectile::Burst()
{
    if (!HasFlag(ProjectileBurstOnDeath))
        return;
    // Children do not inherit the burst flag, so the burst stops after one generation.
    const uint64_t flags = ProjectileFlags & ~ProjectileFlag(ProjectileBurstOnDeath);
    Entity* parent = GetParent();
    if (SpawnerType == NpcHiddenOnAppear)
    {
        const float speed = Velocity.Length();
        // Picks a diagonal or an upright cross at random: speed 10 starts at about (7.07, 7.07) or
        // at (10, 0).
        Vector2 d = (Random() & 1) == 0 ? Vector2(speed * std::cos(kQuarterPi), speed * std::sin(kQuarterPi))
                                        : Vector2(speed, 0.0f);
        if (d.LengthSquared() < 25.0f)
            d *= 1.6f;
        for (int32_t i = 0; i < kBurstChildren; ++i)
        {
            if (Entity_Projectile* child = SpawnChild(Position - Velocity, d, nullptr, true))
            {
                // Same height and scale limits as SplitInThree: at least 23 above the floor and no
                // smaller than 1.
                child->Height = std::min(Height * 0.6f, -23.0f);
                child->Scale = std::max(Scale - 0.667f, 1.0f);
                child->ProjectileFlags = flags;
                child->FallingAccel = 0.1f;
                child->FallingSpeed = -3.0f;
                SetBaseColor(*child, m_sprite.Color);
                child->SetParent(parent);
                child->Update();
            }
            // Turns the direction by a quarter: (10, 0), (0, -10), (-10, 0), (0, 10).
            d = Vector2(d.Y, -d.X);
        }
        return;
    }
    const float a = RandomFloat() * kTwoPi;
    const float length = Velocity.Length();
    const Entity* owner = Run::FirstPlayerIfAny();
    // Height and fall of the children come from the first player's shot stats; without a player
    // both count as zero.
    const Entity::ShotStats ownerShots = owner != nullptr ? owner->ShotStatsNow() : Entity::ShotStats{};
    const float tearHeight = owner != nullptr ? ownerShots.TearHeight : 0.0f;
    const float tearFall = owner != nullptr ? ownerShots.TearFallingSpeed : 0.0f;
    for (int32_t i = 0; i < kBurstChildren; ++i)
    {
        // Two opposite pairs at right angles. With a = 0 and length 4 the children fly to (4, 0),
        // (-4, 0), (0, -4) and (0, 4).
        Vector2 direction = i < 2 ? Vector2(length * std::cos(a), length * std::sin(a))
                                  : Vector2(length * std::sin(a), -length * std::cos(a));
        if (i % 2 == 1)
            direction = direction * -1.0f;
        // The parent is passed as spawner, so the spawner fields are not copied from this shot.
        Entity_Projectile* child = SpawnChild(Position - Velocity, direction, parent, false);
        if (child == nullptr)
            continue;
        child->Height = tearHeight * 0.5f;
        child->FallingAccel = FallingAccel;
        // Starts from a random 0 to 0.2. A positive tearFall of 1 takes off 0.3, while a negative
        // one is subtracted in full and so speeds up the fall: -1 gives 1 to 1.2.
        child->FallingSpeed = RandomFloat() * 0.2f - (tearFall > 0.0f ? tearFall * 0.3f : tearFall);
        child->SetCollisionDamage(CollisionDamage * 0.5f);
        child->ProjectileFlags = flags;
        // Unlike the other branch, this has no lower limit on size.
        child->Scale = Scale * 0.6f;
        SetBaseColor(*child, m_sprite.Color);
        child->SetParent(parent);
        child->Update();
    }
}
