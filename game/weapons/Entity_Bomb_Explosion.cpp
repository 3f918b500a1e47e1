/*
 * Carries out a bomb's explosion: blast, crater and flash at its position, optional extra blasts
 * around it, then the smaller or follow-up bombs its flags ask for. Cluster splitting applies to
 * placed and fired bombs alike; afterwards a placed bomb settles its sticky and trinket effects
 * and stops, while a fired one goes on to its own splits. Child bombs are spawned with their flags
 * already reduced, and each split then sets fuse, damage and size as it needs.
 */
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

// About 2 to the power of -32, which brings a 32-bit draw into the range 0 to 1.
constexpr float kRandomUnit = 2.3283064e-10f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr uint32_t kExplosionDamageFlags = 4;
constexpr Vector2 kExtraBlastOffsets[] = {
    {-40, 0}, {-80, 0}, {40, 0}, {80, 0}, {0, -40}, {0, -80}, {0, 40}, {0, 80},
};

bool Has(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}

uint64_t Without(uint64_t flags, eTearFlagBit bit)
{
    return flags & ~(1ull << bit);
}

float UniformDraw()
{
    return static_cast<float>(Random()) * kRandomUnit;
}

// The blast radius grows with the damage: 75, 90 above 85, 105 from 105 on.
float ExplosionRadius(float damage)
{
    if (damage >= 105.0f)
        return 105.0f;
    return damage > 85.0f ? 90.0f : 75.0f;
}

// One explosion: the damage and push of the room's blast, the flash and the crater, then what
// the bomb's tear flags leave behind.
void ExplodeAt(const Vector2& position, Entity_Bomb& bomb)
{
    // The multiplier acts on the stepped radius: damage 100 gives 90, and a bomb with multiplier
    // 0.5 reaches 45.
    const float radius = ExplosionRadius(bomb.ExplosionDamage) * bomb.RadiusMultiplier;
    RoomServices& room = ActiveRoom();
    room.BombDamageFrom(position, bomb.ExplosionDamage, radius, &bomb, kExplosionDamageFlags);
    const Vector2 scale(bomb.RadiusMultiplier, bomb.RadiusMultiplier);
    if (Entity* crater = room.Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random()))
        crater->GetSprite().Scale = scale;
    if (Entity* flash = room.Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random()))
    {
        flash->SetColor(bomb.GetColor(), -1, 255, false, true);
        flash->GetSprite().Scale = scale;
    }
    ActiveRoom().BombTearflagEffects(position, radius, bomb.Flags, &bomb);
}

} // namespace

void Entity_Bomb::Explode()
{
    ExplodeAt(Position, *this);
    const bool ownSide = SpawnerType == EntPlayer || SpawnerType == EntFamiliar;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (ownSide && grid != nullptr && FirstPlayer::HasCollectible(CollectibleBlastHalving))
    {
        // Each extra point gets a full explosion, with undiminished damage and the flag effects
        // again. A point that ClampPosition would move lies outside the room and is skipped.
        for (const Vector2& offset : kExtraBlastOffsets)
        {
            const Vector2 point = Position + offset;
            if (grid->ClampPosition(point, 0, 0, 0, 0) == point)
                ExplodeAt(point, *this);
        }
    }
    SplitCluster();
    // Dying does not remove the bomb. Update keeps it until the animation started below has
    // finished; a bomb in a pit keeps the fall animation instead.
    Die();
    if (PitfallState == 0)
        m_sprite.Play("Explode", false);
    if (!IsFetus)
    {
        Entity* stuck = m_stuckTo.GetRef();
        if (Has(Flags, TearFlagStickAndDetonate) && stuck != nullptr)
            stuck->AddEntityFlags(EntityFlag::SpidersOnDeath);
        Entity* player = Run::FirstPlayerIfAny();
        // The draw stands last in the condition, so the trinket's generator moves on only for a
        // player's bomb while the trinket is held.
        if (SpawnerType == EntPlayer && player != nullptr && player->HoldsTrinket(TrinketBombRefund) &&
            player->TrinketChanceRNG(TrinketBombRefund)->RandomInt(10) == 0)
            ActiveRoom().Spawn(EntPickup, PickupBomb, Position, Vector2(), nullptr, BombOne, Random());
        return;
    }
    SplitFired();
}

void Entity_Bomb::SplitCluster()
{
    if (!Has(Flags, TearFlagClusterBlast))
        return;
    const int32_t variant = FirstPlayerBombVariant(Flags, true);
    // Two to four children, each thrown at a speed of 3 to 10 from a point up to 15 away.
    const int32_t count = static_cast<int32_t>(Random() % 3) + 2;
    for (int32_t i = 0; i < count; ++i)
    {
        const float angle = UniformDraw() * kTwoPi;
        const Vector2 direction(std::cos(angle), std::sin(angle));
        const float speed = 3.0f + UniformDraw() * 7.0f;
        const float distance = UniformDraw() * 15.0f;
        // The cluster flag is taken out, or every child would burst into further clusters without
        // end.
        Entity_Bomb* child = SpawnSplit(variant, Position + direction * distance, direction * speed, this,
                                        Without(Flags, TearFlagClusterBlast));
        if (child == nullptr)
            continue;
        // Taken from this bomb's damage, so 60 gives children of 30; their blast radius is then 75
        // times the halved multiplier.
        child->ExplosionDamage = ExplosionDamage * 0.5f;
        MakeSmall(*child);
        // Tosses the child up. Under the normal gravity of 0.8 in UpdateArc it peaks at a height
        // of -15 and lands on its twelfth update; a child with the bounce flag gets its own start
        // from FirstUpdate.
        child->HeightVelocity = -4.0f;
        child->PositionOffset = Vector2(0.0f, -3.0f);
        child->UpdateSpriteLayers();
    }
}

void Entity_Bomb::SplitFired()
{
    const int32_t variant = FirstPlayerBombVariant(Flags, true);
    if (Has(Flags, TearFlagPierceWhileStronger))
    {
        // The follow-up flies on with the same velocity but without this flag, so it happens once
        // per bomb. Its other split flags stay, and being marked as fired it can still use them.
        if (Entity_Bomb* child = SpawnSplit(variant, Position, Velocity, nullptr, Without(Flags, TearFlagPierceWhileStronger)))
        {
            child->SetExplosionCountdown(30);
            // Spawned without a spawner, the child is marked as a player's by hand; Update and
            // Explode choose their player-only steps by this type.
            child->SpawnerType = EntPlayer;
            child->IsFetus = true;
            child->UpdateSpriteLayers();
        }
    }
    if (Has(Flags, TearFlagSplitSideways))
    {
        // A quarter turn of the heading: flying along (10, 0) gives (0, -1), so the two children
        // start one Size to either side and leave at speed 5.
        const Vector2 across = Vector2(Velocity.Y, -Velocity.X).Normalized();
        for (const float side : {-1.0f, 1.0f})
        {
            Entity_Bomb* child = SpawnSplit(variant, Position + across * (side * Size), across * (side * 5.0f), nullptr,
                                            Without(Flags, TearFlagSplitSideways));
            if (child == nullptr)
                continue;
            child->SetExplosionCountdown(15);
            // Scales the damage the child was spawned with, not that of this bomb.
            child->ExplosionDamage *= 0.4f;
            child->SpawnerType = EntPlayer;
            child->IsFetus = true;
            child->UpdateSpriteLayers();
        }
    }
    if (!Has(Flags, TearFlagCrossSplit))
        return;
    const float angle = UniformDraw() * kTwoPi;
    Vector2 d(std::cos(angle), std::sin(angle));
    const float c = std::cos(kHalfPi);
    const float s = std::sin(kHalfPi);
    // Four children from a random starting angle, each a quarter turn on: (1, 0), (0, 1), (-1, 0),
    // (0, -1). They are not marked as fired here, and SplitFired runs only for bombs that are.
    for (int32_t i = 0; i < 4; ++i)
    {
        if (Entity_Bomb* child = SpawnSplit(variant, Position + d * Size, d * 6.5f, this,
                                            Without(Flags, TearFlagClusterBlast)))
        {
            child->SetExplosionCountdown(7);
            child->ExplosionDamage *= 0.35f;
            MakeSmall(*child);
            child->UpdateSpriteLayers();
        }
        d = Vector2(d.X * c - d.Y * s, d.X * s + d.Y * c);
    }
}

// Flags are written directly, without touching the sprite, so the caller must run
// UpdateSpriteLayers once it has finished with the child. Returns null when the spawn gives no
// bomb.
Entity_Bomb* Entity_Bomb::SpawnSplit(int32_t variant, const Vector2& position, const Vector2& velocity,
                                     Entity* spawner, uint64_t flags)
{
    auto* child =
        Entity_Bomb::From(ActiveRoom().Spawn(EntBomb, variant, position, velocity, spawner, 0, Random()));
    if (child != nullptr)
        child->Flags = flags;
    return child;
}

void Entity_Bomb::MakeSmall(Entity_Bomb& child) const
{
    child.GetSprite().Scale = Vector2(0.5f, 0.5f);
    // Derived from this bomb's multiplier, so it shrinks with each generation: 1, 0.5, 0.25. The
    // sprite scale is a fixed half.
    child.RadiusMultiplier = RadiusMultiplier * 0.5f;
    child.SetSize(child.Size * 0.5f, Vector2(-1.0f, -1.0f), -1);
}
