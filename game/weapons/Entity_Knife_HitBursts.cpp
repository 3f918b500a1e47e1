/*
 * Makes the side effects of a knife hit that need more than one bone tear: a bomb-like blast and a
 * burst of blood tears with trails. Both take the knife's tear flags, damage and colour. Each
 * spawn may yield null, and then that piece is skipped while the rest goes on.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBlastRadius = 60.0f;
constexpr float kBlastDamageShare = 0.5f;
// A blast's damage flag, added to those of the hit.
constexpr uint32_t kBlastDamage = 0x4;
constexpr int32_t kSprayLeast = 6;
constexpr uint32_t kSprayExtra = 6;
constexpr float kSprayHeight = -15.0f;
constexpr float kSprayFall = 1.3f;
constexpr float kSprayWeakening = 1.5f;
constexpr float kSprayTrailSpeed = 1.1f;
constexpr int32_t kSprayTrailDepth = -400;

// The list holds flag numbers, not masks; TearFlagBit turns each into its bit.
uint64_t Without(uint64_t flags, std::initializer_list<int> removed)
{
    for (int flag : removed)
        flags &= ~TearFlagBit(flag);
    return flags;
}

} // namespace

// The flag effects and the damage are applied directly to the room at the edge point, and the
// spawned entities come afterwards. A hit of 10 gives a blast of 5 over a radius of 60.
void Entity_Knife::SpawnHitBlast(const Vector2& edge, float damage, uint32_t damageFlags)
{
    ActiveRoom().BombTearflagEffects(edge, kBlastRadius, TearFlags, this);
    ActiveRoom().BombDamage(edge, damage * kBlastDamageShare, kBlastRadius, true, TearFlags,
                            damageFlags | kBlastDamage);
    if (HasTearFlag(TearFlags, TearFlagPoison))
        if (Entity* cloud = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, edge, Vector2(), nullptr, 0, Random()))
        {
            // The splat is drawn at one to two times its size, with the same factor on both axes
            // to keep its shape.
            const float k = 1.0f + RandomFloat();
            cloud->GetSprite().Scale = Vector2(k, k);
            cloud->SetColor(ColorMod(0.02f, 0.9f, 0.02f, 1.0f, 0.0f, 1.0f / 3.0f, 0.0f), -1, 255, false, true);
            cloud->Update();
        }
    if (Entity* blast = ActiveRoom().Spawn(EntEffect, EffectExplosion, edge, Vector2(), nullptr, 0, Random()))
    {
        // The explosion takes the knife's drawing offset, so it appears at the height at which the
        // knife is drawn.
        blast->PositionOffset = PositionOffset;
        blast->SetColor(GetColor(), -1, 255, false, true);
    }
}

// The owner is a reference, so the caller must have checked for null. The shot supplies the launch
// speed and the height from which the fall is worked out.
void Entity_Knife::SpawnSpearSpray(const Vector2& from, Entity& owner, const BoneShot& shot)
{
    const float s = m_sprite.Scale.Y;
    // The tears inherit the knife's flags except these four.
    const uint64_t flags = Without(TearFlags, {TearFlagDetonate, TearFlagPauseAndRelaunch, TearFlagHoverMergeBurst,
                                               TearFlagGuided});
    // The remainder runs from 0 to 5, so a spray has 6 to 11 tears.
    const int32_t count = kSprayLeast + static_cast<int32_t>(Random() % kSprayExtra);
    for (int32_t i = 0; i < count; ++i)
    {
        const float angle = RandomFloat() * 2.0f * std::numbers::pi_v<float>;
        const Vector2 velocity = Vector2(std::cos(angle), std::sin(angle)) * shot.Speed;
        auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearBlood, from, velocity, &owner, 0, Random()));
        if (tear == nullptr)
            continue;
        // A spray tear hits for two thirds of the club, a quarter more or less.
        const float k = RandomFloat() * 0.5f + 0.75f;
        tear->SetTearFlags(flags);
        // One random factor serves both damage and scale, so a bigger tear also hits harder. With
        // a knife damage of 12 the result lies between 6 and 10.
        tear->SetCollisionDamage(CollisionDamage / kSprayWeakening * k);
        tear->SetScale(std::max(s / kSprayWeakening * k, 0.01f));
        // Set while it does not fall yet, so it is drawn higher, as a floating tear.
        tear->SetHeight(kSprayHeight);
        tear->FallingAcceleration = kSprayFall;
        // The starting fall speed is a quarter to five eighths of the shot height: a height of -24
        // gives -6 to -15, which is upward, against the positive acceleration.
        tear->FallingSpeed = (RandomFloat() * 0.75f + 0.5f) * shot.Height * 0.5f;
        tear->SetColor(GetColor(), -1, 255, false, true);
        // The tear takes its first step before the trail is made, so the trail copies the
        // position, velocity and offset from after that step.
        tear->Update();
        Entity* trail = ActiveRoom().Spawn(EntEffect, EffectTearTrail, tear->Position, tear->Velocity * kSprayTrailSpeed,
                                           nullptr, 0, Random());
        if (trail == nullptr)
            continue;
        trail->GetSprite().SetPlaybackSpeed(RandomFloat() * 0.6f + 0.5f);
        // The trail is 0.3 to 0.6 times as large as its tear.
        const float size = (RandomFloat() * 0.6f + 0.6f) * tear->Scale * 0.5f;
        trail->GetSprite().Scale = Vector2(size, size);
        trail->PositionOffset = tear->PositionOffset;
        trail->RenderZOffset = kSprayTrailDepth;
        trail->SetColor(GetColor(), -1, 255, false, true);
        trail->Update();
    }
}
