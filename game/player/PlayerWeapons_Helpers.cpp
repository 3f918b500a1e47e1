/*
 * Spawns objects for weapons and items: a knife, a laser blast, ring lasers, and a tear with creep
 * pools. The methods mostly share one pattern: spawn through the room, stop if that fails, then
 * fill in damage, look and flags. Stats are read at that moment, so a later stat change is not
 * passed on here. Knife, blast and void ring are returned for the caller to adjust, and the caller
 * must expect null.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "audio/SFXManager.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "player/Entity_Player_EffectCalls.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kVoidRingSound = 426;
constexpr float kVoidRingBlackHeartChance = 0.05f;
constexpr float kBlastRingRadius = 80.0f;

// The ring laser that follows a blast of the ring item.
void SpawnBlastRing(PlayerView& player, Entity& blast, const Vector2& positionOffset, float damage)
{
    auto* ring = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, LaserLight, blast.Position, Vector2(), &player,
                                                                LaserSubTypeFollowingRing, Random()));
    if (ring == nullptr)
        return;
    ring->SetColor(player.GetStats().LaserColor, -1, 255, false, true);
    ring->PositionOffset = positionOffset;
    // The blast is the parent because the ring follows it, while the player stays the spawner.
    ring->SetParent(&blast);
    ring->DepthOffset = 3000.0f;
    ring->SetTearFlags(player.GetStats().TearFlags);
    ring->SetCollisionDamage(damage);
    ring->Radius = kBlastRingRadius;
    ring->SetSpawnerEntity(&player);
}

} // namespace

Entity_Knife* PlayerWeapons::SpawnKnife(Entity* parent, int32_t variant, bool extraFlag, float rotationOffset)
{
    auto* knife = Entity_Knife::From(
        ActiveRoom().Spawn(EntKnife, variant, m_owner.Position, Vector2(), &m_owner, 0, Random()));
    if (knife == nullptr)
        return nullptr;
    knife->SetParent(parent);
    knife->PositionOffset = Vector2(0.0f, -10.0f);
    // A flying player is drawn with an offset, so the knife is moved along with it. The offset is
    // divided by 0.65 before the usual -10 is added: a Y of -13 gives -20 - 10 = -30.
    if (m_stats.CanFly)
    {
        const Vector2 o = m_owner.GetFlyingOffset();
        knife->PositionOffset = Vector2(o.X / 0.65f, o.Y / 0.65f - 10.0f);
    }
    knife->SetColor(m_stats.TearColor, -1, 255, false, true);
    knife->TearFlags = m_stats.TearFlags;
    knife->SetCollisionDamage(m_stats.Damage);
    // Brings the angle into the range -180 to 180: 350 becomes -10, and 725 becomes 5 by the
    // remainder alone. The remainder keeps its sign, so both ends need a check.
    float r = rotationOffset;
    if (std::fabs(r) > 360.0f)
        r = std::fmod(r, 360.0f);
    if (r > 180.0f)
        r -= 360.0f;
    else if (r < -180.0f)
        r += 360.0f;
    knife->RotationOffset = r;
    if (extraFlag)
        knife->AddEntityFlags(0x200000ull);
    return knife;
}

Entity* PlayerWeapons::SpawnLaserBlast(const Vector2& position, const Vector2& velocity, const Vector2& positionOffset)
{
    // Damage comes from the hit parameters for this weapon type, while colour and flags are taken
    // straight from the stats.
    const TearParams p = GetTearHitParams(WeaponTypeBloodBeam, 1.0f, 1);
    Entity* blast = ActiveRoom().Spawn(EntEffect, EffectTearOrb, position, velocity, &m_owner, 0, Random());
    if (blast == nullptr)
        return nullptr;
    blast->SetParent(&m_owner);
    blast->SetColor(m_stats.LaserColor, -1, 255, false, true);
    blast->SetCollisionDamage(p.TearDamage);
    blast->PositionOffset = positionOffset;
    blast->SetTimeout(36);
    blast->DepthOffset = 3000.0f;
    PlayerEffectCalls::CarryOrbTearFlags(*blast, m_stats.TearFlags);
    // The ring needs the blast as its parent, so it is made after it, with the same offset and
    // damage. It is not returned; a caller gets the blast alone.
    if (m_inventory.HasCollectible(CollectibleLaserB))
        SpawnBlastRing(m_owner, *blast, positionOffset, p.TearDamage);
    return blast;
}

Entity_Laser* PlayerWeapons::SpawnVoidRing(int32_t timeout)
{
    // The sound starts before the spawn, so it plays even when no ring can be made.
    Run::PlaySound(kVoidRingSound, 1.0f, 2, false, 1.0f);
    auto* laser = Entity_Laser::From(
        ActiveRoom().Spawn(EntLaser, LaserBeam, m_owner.Position, Vector2(), &m_owner, LaserSubTypeFollowingRing, Random()));
    if (laser == nullptr)
        return nullptr;
    laser->PositionOffset = Vector2(0.0f, -20.0f);
    laser->SetParent(&m_owner);
    laser->DepthOffset = 3000.0f;
    // The throb bit is added to a copy of the player's flags, so the stats themselves stay
    // unchanged.
    laser->SetTearFlags(m_stats.TearFlags | TearFlagBit(TearFlagSizeThrob));
    laser->SetCollisionDamage(m_stats.Damage);
    laser->SetTimeout(timeout);
    laser->SetSpawnerEntity(&m_owner);
    laser->BlackHpDropChance = kVoidRingBlackHeartChance;
    return laser;
}

// The distance of the pools does not depend on the length of direction, but the tear's speed does:
// a unit vector gives a base speed of 10 before movement and shot speed are counted.
void PlayerWeapons::DoZitEffect(const Vector2& direction)
{
    const int32_t pools = static_cast<int32_t>(Random() % 3) + 1;
    const float length = direction.Length();
    for (int32_t i = 0; i < pools; ++i)
    {
        const uint32_t seed = Random();
        // Scales a 32-bit random number to between 0 and 1, which puts a pool 10 to 85 units out
        // along the direction.
        const float r = static_cast<float>(Random()) * 2.3283064e-10f;
        // A zero direction is used as it is, which avoids dividing by zero and leaves the pool at
        // the player's position.
        const Vector2 offset = length > 0.0f ? direction * ((r * 75.0f + 10.0f) / length) : direction;
        ActiveRoom().Spawn(EntEffect, EffectPlayerCreep, m_owner.Position + offset, Vector2(), nullptr, 0, seed);
    }
    const Vector2 velocity = (direction * 10.0f + GetTearMovementInheritance(direction)) * m_stats.ShotSpeed;
    auto* tear =
        Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearRegular, m_owner.Position, velocity, &m_owner, 0, Random()));
    if (tear == nullptr)
        return;
    ColorMod color;
    color.SetTint(0.3f, 0.3f, 0.3f, 1.0f);
    color.SetOffset(0.7f, 0.7f, 0.7f);
    tear->SetColor(color, -1, 255, false, true);
    // The tear is half size yet deals double damage: a player damage of 3.5 gives 7.
    tear->CollisionDamage = tear->BaseDamage = 2.0f * m_stats.Damage;
    // The flags are set outright, so the player's own tear flags are not passed to this tear.
    tear->SetTearFlags(0x8);
    tear->Scale = tear->BaseScale = 0.5f;
    tear->ResetSpriteScale();
    tear->Update();
}

