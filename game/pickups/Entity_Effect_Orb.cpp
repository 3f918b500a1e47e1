/*
 * Drives an orb that damages what it overlaps and whose path, size and strength follow the tear
 * flags stored in Orb. UpdateOrb turns the starting Size into Orb.Scale once, lets the flags alter
 * scale, damage and velocity, and only then writes Size and the sprite scale back. On alternate
 * frames it hands over to HitWithOrb, which rolls OrbHitCharms once and deals the damage. A false
 * return means the effect has already removed itself.
 */
#include "pickups/Entity_Effect.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kLeastOrbValue = 0.1f;
constexpr uint32_t kHitFlags = 0x8;
constexpr uint32_t kCharmHitFlags = 0x4008;
constexpr uint32_t kAllPartitions = 255;
constexpr uint64_t kProjectileFlag = 0x2;
constexpr int32_t kFormedPlayerForm = 0;
constexpr int32_t kBlueFliesForCharm = 30;

bool IsCritter(int32_t variant)
{
    return variant == EffectCrawlingInsect || variant == EffectAmbientFly || variant == EffectWorm ||
           variant == EffectWalkingFly;
}

bool IsOrbDestructible(int32_t type)
{
    return type == NpcFireplace || type == NpcBarrel || type == NpcGoldenStatue;
}

} // namespace

// An orb that hurts what it touches every other frame with the player's tear effects.
bool Entity_Effect::UpdateOrb()
{
    const float baseSize = GetConfig() != nullptr ? GetConfig()->CollisionRadius : 1.0f;
    // Scale is relative to the configured radius: Size 20 over a radius of 10 gives 2, or 3 with
    // the dwindle flag. State keeps this to one run, because Size is rewritten from Scale below
    // and a repeat would multiply the 1.5 in again.
    if (State == 0)
    {
        State = 1;
        Orb.Damage = CollisionDamage;
        Orb.Scale = Size / baseSize * (HasTearFlag(Orb.TearFlags, TearFlagDwindle) ? 1.5f : 1.0f);
    }
    // Death only starts the fade: until the animation ends, a dead orb still moves, resizes and
    // hits through the code below. An unloaded sprite ends the orb at once, as it has no animation
    // to wait for.
    if (m_dead)
    {
        PlayIfPresent("Disappear", false);
        m_sprite.Color.Tint[3] *= 0.8f;
        if (m_sprite.IsFinished("Disappear") || !m_sprite.Loaded)
        {
            Remove();
            return false;
        }
    }
    else if (m_sprite.IsFinished(""))
        PlayIfPresent("Idle", true);
    if (HasTearFlag(Orb.TearFlags, TearFlagPullEntities))
    {
        ActiveRoom().UpdateStrangeAttractor(Position);
        ActiveRoom().UpdateStrangeAttractor(Position);
    }
    if (HasTearFlag(Orb.TearFlags, TearFlagSeekTarget))
        SeekWithOrb();
    if (HasTearFlag(Orb.TearFlags, TearFlagGrowInFlight))
    {
        CollisionDamage += 0.014f;
        Orb.Scale += 0.01f;
    }
    if (HasTearFlag(Orb.TearFlags, TearFlagDwindle))
    {
        // From scale 1.5 this takes about 40 updates to reach 0.1, or about 56 if the orb also
        // grows by 0.01 each time. At the floor std::max yields the constant itself, so the
        // comparison below is met exactly.
        Orb.Scale = std::max(kLeastOrbValue, Orb.Scale - 0.035f);
        CollisionDamage = std::max(kLeastOrbValue, CollisionDamage - 0.08f);
        if (Orb.Scale <= kLeastOrbValue)
            Die();
    }
    Size = baseSize * Orb.Scale;
    m_sprite.Scale = Vector2(Orb.Scale, Orb.Scale);
    if (Velocity.Length() > 1.0f)
        Friction *= 0.9f;
    if (IsFrame(2, 0))
        HitWithOrb();
    return true;
}

void Entity_Effect::SeekWithOrb()
{
    if (Entity* target = GetTarget())
    {
        const float speed = Velocity.Length();
        // Resizing to the old speed turns the orb without accelerating it. At speed 5, a target
        // straight to the side bends the path by about 6 degrees per call; a faster orb bends
        // less.
        Velocity = (Velocity + (target->Position - Position).Normalized() * 0.5f).Resized(speed);
        return;
    }
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const Vector2 ahead = Position + Velocity * 5.0f;
    for (Entity* enemy : list->GetUpdateList())
    {
        if (!enemy->IsVulnerableEnemy() || enemy->HasEntityFlags(EntityFlag::Friendly))
            continue;
        // The coin toss comes first, so the global generator advances for each eligible enemy even
        // on frames that IsFrame rejects. The loop runs on after a match, so a later enemy can be
        // set over an earlier one.
        if (Random() % 2 == 0 && IsFrame(5, Index) && ahead.Distance(enemy->Position) < 100.0f)
            SetTarget(enemy);
    }
}

// The charm roll of a formed player's orb: rarer on an orb that lasts.
bool Entity_Effect::OrbHitCharms(const Entity_Player& player) const
{
    const bool formed = player.HasPlayerForm(kFormedPlayerForm);
    if (!formed && !player.Inventory.HasCollectible(CollectibleFlyTears))
        return false;
    // A lasting orb charms on 1 roll in 60, others on 1 in 6. For a formed player the second roll,
    // open only while the first player has under 30 flies, is 1 in 20, or certain when the limit
    // is 1.
    const uint32_t odds = m_timeout == -1 ? 60 : 6;
    const uint32_t formedOdds = m_timeout == -1 ? 20 : 1;
    const bool roll = RandomInt(odds) == 0;
    Entity* first = Run::FirstPlayerIfAny();
    const bool fewFlies = first != nullptr && first->IsPlayer() &&
                          static_cast<const Entity_Player*>(first)->GetNumBlueFlies() < kBlueFliesForCharm;
    return roll || (formed && fewFlies && RandomInt(formedOdds) == 0);
}

void Entity_Effect::HitWithOrb()
{
    Entity* parent = GetParent();
    auto* player = parent != nullptr && parent->IsPlayer() ? static_cast<Entity_Player*>(parent) : nullptr;
    // One roll covers the whole pass, so entities struck together share the same hit flags.
    const bool charms = player != nullptr && OrbHitCharms(*player);
    const bool turnsShots = player != nullptr && player->Inventory.HasCollectible(CollectibleTearsHitShots);
    RoomServices& room = ActiveRoom();
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
    {
        const int32_t cells = grid->GetWidth() * grid->GetHeight();
        // The reach is 15 beyond the orb's own radius, so an orb of Size 10 hurts cells whose
        // position lies closer than 25.
        for (int32_t index = 0; index < cells; ++index)
            if (grid->GetGridPosition(index).Distance(Position) < Size + 15.0f)
                room.HurtGridInCell(index, 1);
    }
    EntityList* list = room.RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(Position, Size, kAllPartitions))
    {
        if (entity->Type == EntEffect && IsCritter(entity->Variant))
        {
            entity->Die();
            continue;
        }
        if (turnsShots && entity->Type == EntProjectile && RandomInt(5) == 0)
        {
            static_cast<Entity_Projectile*>(entity)->ProjectileFlags &= ~kProjectileFlag;
            entity->Die();
            continue;
        }
        const bool destructible = IsOrbDestructible(entity->Type) &&
                                  entity->GetEntityCollisionClass() != EntityCollisionClass::None;
        if (!entity->IsVulnerableEnemy() && !destructible)
            continue;
        entity->TakeDamage(CollisionDamage, charms ? kCharmHitFlags : kHitFlags, EntityRef::FromEntity(parent), 30);
        // These flags are computed afresh for the laser weapon. Orb.TearFlags is not used here; it
        // shapes the orb's own motion, size and damage.
        if (player != nullptr)
            Entity_Tear::ApplyTearFlagEffects(entity, player->Weapons.GetTearHitParams(WeaponTypeTechLaser, 1.0f, 1).TearFlags, player, CollisionDamage);
    }
}
