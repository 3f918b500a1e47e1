/*
 * Decides what a tear does to an entity it touches and what becomes of the tear. HandleCollision
 * filters contacts, records the hit in HitIndices, sticks or deals damage, and applies on-hit
 * effects before DecideFate lets the tear live, rebound, weaken or die. ApplyTearFlagEffects turns
 * a set of flags into status effects and is shared with DamageEnemiesInRadius, so it takes the
 * flags as an argument. TearFlags can change during a hit, which makes the order of these steps
 * matter.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"
#include "weapons/Entity_Tear_Variants.h"

using ZIRK::Math::Vector2;

namespace {

// This bit and the next are passed in the flags argument of TakeDamage and are not TearFlag bits.
constexpr uint32_t kFlyDamageFlag = 0x4000;
constexpr uint32_t kClingDamageFlag = 0x400000;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kMaxBlueFlies = 30;
constexpr int32_t kFlyForm = 0;
// The familiar kind whose tears may break enemy shots.
constexpr int32_t kShotBreakingFamiliar = 80;
constexpr float kKnockbackPush = 51.0f;
constexpr float kEmpowerGrowth = 1.3f;
constexpr float kMaxEmpoweredScale = 32.0f;
constexpr float kScatterScale = 1.355f;
constexpr int32_t kScatterTears = 10;
// A child chain is walked no further than the pool of tears is long.
constexpr int32_t kMaxChainLength = 128;
constexpr uint32_t kBombAndEnemyPartition = static_cast<uint32_t>(EntityPartition::BombOrEnemy);

Entity* FirstPlayer()
{
    return Run::FirstPlayerIfAny();
}

// Spawns a pickup through the room's spawn path, beside the position when free is set.
void SpawnPickup(int32_t variant, int32_t subtype, const Vector2& position, bool free)
{
    const Vector2 at = free ? ActiveRoom().FreePickupSpawnPosition(position, 40.0f, false) : position;
    ActiveRoom().Spawn(EntPickup, variant, at, Vector2(), nullptr, subtype, Random());
}

// Returns the velocity to add to the hit entity; sources of other types than those tested here
// give zero.
Vector2 KnockbackOf(const Entity& hit, const Entity& source, float knockbackMultiplier)
{
    // A mass of zero or less counts as 1, which avoids a division by zero or a reversed push.
    const float mass = hit.Mass > 0.0f ? hit.Mass : 1.0f;
    // A tear of mass 2 hitting mass 10 with a multiplier of 1 pushes by 0.2 along its flight; a
    // knife would push the same target by 5.1.
    if (source.Type == EntTear)
        return source.Velocity.Normalized() * (source.Mass / mass * knockbackMultiplier);
    if (source.Type == EntKnife)
        return Vector2::FromAngle(source.GetSpriteRotation() + 90.0f) / mass * kKnockbackPush;
    if (source.Type == EntEffect && source.Variant == EffectTearOrb)
    {
        // An orb at rest has no direction of its own, so it pushes the target away from its
        // centre.
        const Vector2 away = source.Velocity == Vector2() ? hit.Position - source.Position : source.Velocity;
        return away.Normalized() / mass * kKnockbackPush;
    }
    return Vector2();
}

void SpawnBeamOnHit(Entity& hit, Entity* source, float damage)
{
    Entity* beam = ActiveRoom().Spawn(EntEffect, EffectLightBeamHit, hit.Position, Vector2(), source, 0, Random());
    if (beam == nullptr)
        return;
    // The beam is spawned with the hit's source but parented to the first player, with three times
    // the damage of the hit.
    beam->SetParent(Run::FirstPlayerIfAny());
    beam->SetCollisionDamage(damage * 3.0f);
    beam->SetSize(100.0f, Vector2(1.0f, 1.0f), -1);
    beam->SubType = 1;
}

ColorMod SlowColor(uint64_t flags)
{
    if ((flags & TearFlagBit(TearFlagDarkSlowTint)) != 0)
        return ColorMod::FromRGB(0.2f, 0.2f, 0.2f);
    ColorMod color;
    color.SetTint(1.0f, 1.0f, 1.3f, 1.0f);
    color.SetOffset(40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    return color;
}

} // namespace

bool Entity_Tear::HandleCollision(Entity* other, bool first)
{
    // A script can settle the contact here: positive returns true, negative returns false, and
    // zero lets the rules below run.
    const int32_t decision = LuaCallbacks::PreTearCollision(this, other, first);
    if (decision != 0)
        return decision > 0;
    if (!first || IsDead())
        return false;
    if (other->IsEnemy() && other->HasEntityFlags(EntityFlag::Friendly))
        return true;
    // A razor kills an enemy outright, bosses included, and is not used up by it; the mimic
    // instead removes the razor and gets enraged.
    if (Variant == TearRazor)
    {
        if (other->Type == NpcMimic)
        {
            Remove();
            TearOutside::EnrageMirage(*other);
            return true;
        }
        if (other->IsEnemy())
        {
            other->Kill();
            return true;
        }
    }
    // Bosses and NpcSplit fall through to the ordinary damage path.
    if (HasTearFlag(TearFlagSlayOnContact) && other->IsEnemy() && !other->IsBoss() && other->Type != NpcSplit)
    {
        other->Kill();
        return true;
    }
    if (((other->Type == NpcDarkBoss || other->Type == NpcHornedBoss) && other->IsInvincible()) ||
        other->Type == NpcSpiderEgg)
        return true;
    if (other->Type == EntBomb)
    {
        const auto* bomb = static_cast<const Entity_Bomb*>(other);
        // A negative dot product means the bomb lies behind the tear. A tear at the origin flying
        // (10, 0) ignores a bomb at (-5, 0) during its first three frames, so it can leave a bomb
        // it starts in.
        if ((bomb->Position - Position).Dot(Velocity) < 0.0f && GetFrameCount() < 3)
            return true;
        if (bomb->IsFetus && SpawnerType != EntPlayer)
            return true;
    }
    if (other->Type == EntProjectile)
    {
        // A child tear has another tear as parent, so the owner is looked up one link further.
        Entity* owner = GetParent();
        if (owner != nullptr && owner->Type == EntTear)
            owner = owner->GetParent();
        const bool breaker = owner != nullptr && (owner->Type == EntPlayer ||
                                                  (owner->Type == EntFamiliar && owner->Variant == kShotBreakingFamiliar));
        if (Variant != TearShotBreaker && !breaker)
            return true;
        // There is no return here: the tear goes on through the hit path and may itself be used up
        // by the shot.
        other->Die();
    }
    // Tears with one of these flags can overlap a target for many frames. Without the check below
    // they would hit it again on each contact; UpdateGuided empties the list for guided tears so
    // they can.
    const uint64_t piercing = TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagPassEnemies) |
                              TearFlagBit(TearFlagPierceWhileStronger) | TearFlagBit(TearFlagGridRebound) |
                              TearFlagBit(TearFlagClingAndRepeat) | TearFlagBit(TearFlagGuided);
    if (HitIndices.Contains(other->Index) && (TearFlags & piercing) != 0)
        return true;
    HitIndices.Insert(other->Index);

    // Just the first target is stored, with the offset at contact. A sticking tear without the
    // cling flag stops here and deals no contact damage; a clinging one goes on to deal it.
    if (other->IsActiveEnemy(false) && (HasTearFlag(TearFlagStickAndDetonate) || HasTearFlag(TearFlagClingAndRepeat)))
    {
        if (GetStickTarget() == nullptr)
        {
            SetTracked(m_stickTarget, other);
            StickDiff = Position - other->Position;
            StickTimer = StickFramesFor();
            if (HasTearFlag(TearFlagClingAndRepeat) && !HasTearFlag(TearFlagStickAndDetonate))
                m_sprite.Stop();
            // Ends the distance-based damage changes once the tear is attached.
            TearFlags &= ~(TearFlagBit(TearFlagGrowInFlight) | TearFlagBit(TearFlagDwindle));
        }
        if (!HasTearFlag(TearFlagClingAndRepeat))
            return true;
    }
    if (HasTearFlag(TearFlagPickupOnHit) && other->IsVulnerableEnemy())
        SpawnPickup(PickupCoin, 0, other->Position, true);
    if (HasTearFlag(TearFlagRarePickupOnHit) && other->IsVulnerableEnemy() && Random() % 20 == 0)
        SpawnPickup(PickupCoin, CoinDouble, other->Position, true);

    // Fixed before the hit is worked out: the fire roll below may set the detonate flag, and
    // DecideFate still gets this earlier value.
    const bool explosive = HasTearFlag(TearFlagDetonate) && !HasTearFlag(TearFlagGuided);
    if (!explosive)
    {
        const bool passObstacleWalker = HasTearFlag(TearFlagPassObstacles) && other->Type == NpcInvulnerableWalker;
        const auto* npc = Entity_NPC::From(other);
        // Blocking skips the damage alone; the fire, ally and status steps further down still run.
        const bool blocked = other->IsEnemy() && !HasTearFlag(TearFlagPassEnemies) && !passObstacleWalker &&
                             npc != nullptr && !npc->CanBeDamagedFromVelocity(Velocity);
        if (!blocked)
        {
            uint32_t damageFlags = 0;
            const Entity* player = FirstPlayer();
            if (player != nullptr)
            {
                const bool formed = TearOutside::HasPlayerForm(*player, kFlyForm);
                const bool flyItem = formed || player->HoldsCollectible(CollectibleFlyTears);
                // A one in six roll, closed to tears fired by familiars. The form has a second way
                // to the same flag while the player has fewer than 30 blue flies.
                const bool chance = SpawnerType != EntFamiliar && Random() % 6 == 0;
                const bool formChance = formed && player->BlueFlyCount() < kMaxBlueFlies &&
                                        (Random() % 3 == 0 || !player->HoldsCollectible(CollectibleFlyTearsBoost));
                if (flyItem && (chance || formChance))
                    damageFlags = kFlyDamageFlag;
            }
            if (HasTearFlag(TearFlagClingAndRepeat))
                damageFlags |= kClingDamageFlag;
            float multiplier = 1.0f;
            // A positive dot product means the target is moving the same general way as the tear,
            // so it is struck from behind. A standing target gives 0 and takes normal damage.
            if (player != nullptr && player->HoldsCollectible(CollectibleBackstab) && other->IsVulnerableEnemy() &&
                other->Velocity.Dot(Velocity) > 0.0f)
            {
                other->SetColor(ColorMod::FromRGBOffset(0.5f, 0.1f, 0.1f, 0.5f, 0.0f, 0.0f), 2, 255, false, true);
                if (!other->IsBoss())
                    other->AddEntityFlags(EntityFlag::Bleeding);
                multiplier = 2.0f;
            }
            other->TakeDamage(CollisionDamage * multiplier, damageFlags, EntityRef::FromEntity(this), kHitCountdown);
            if (HasTearFlag(TearFlagSlayAndScatter) && other->IsActiveEnemy(false) && !other->IsBoss() &&
                other->Type != NpcSplit)
            {
                other->Kill();
                SlayAndScatter();
            }
            if (other->IsEnemy())
            {
                CanTriggerStreakEnd = false;
                // Leaves before the status effects and DecideFate, so a clinging tear outlives the
                // hit and can repeat it.
                if (HasTearFlag(TearFlagClingAndRepeat))
                    return true;
                Entity* owner = GetParentPlayer();
                if (other->IsActiveEnemy(false) && owner != nullptr && owner->HoldsCollectible(CollectibleFocusCharge))
                    TearOutside::AddDeadEyeCharge(*owner);
            }
        }
        if (HasTearFlag(TearFlagFire) && other->Type != NpcFireplace)
        {
            const Entity* player = FirstPlayer();
            const float luck = player != nullptr ? player->LuckStat() : 0.0f;
            // Luck 0 gives one in 10 and luck 5 one in 7. From luck 13 the odds reach 1, a certain
            // success; negative luck lengthens them.
            const int32_t odds = std::max(10 - static_cast<int32_t>(std::trunc(luck * 0.7f)), 1);
            if (m_dropRNG.RandomInt(static_cast<uint32_t>(odds)) == 0 &&
                (!HasTearFlag(TearFlagGuided) || GetParentPlayer() != nullptr))
                TearFlags |= TearFlagBit(TearFlagDetonate);
        }
        if ((Variant == TearTooth || Variant == TearDarkTooth) && HasTearFlag(TearFlagGuided) &&
            other->IsVulnerableEnemy())
            ActiveRoom().SpawnParticles(Position, EffectToothChip, 1, 2.0f + 3.0f * RandomFloat());
        if (HasTearFlag(TearFlagSpawnAlliesOnHit))
            SpawnAllies(other);
        if (HasTearFlag(TearFlagDropOnLethalHit) && other->HasMortalDamage() && Random() % 3 == 0)
            SpawnPickup(PickupHeart, HeartFull, other->Position, false);
        if ((other->Type == NpcAttackingFly || other->Type == NpcFlyGuard) && !HasTearFlag(TearFlagPassEnemies) &&
            !HasTearFlag(TearFlagPierceWhileStronger))
            other->Velocity += Velocity * 0.5f;
    }
    if (other->IsVulnerableEnemy())
        ApplyTearFlagEffects(other, TearFlags, this, CollisionDamage);
    return DecideFate(other, explosive);
}

// Settles the tear's end after the effects are applied. The tests are ordered: an earlier branch
// that returns keeps later ones from killing the tear.
bool Entity_Tear::DecideFate(Entity* other, bool explosive)
{
    Entity* owner = GetParentPlayer();
    const bool focus = owner != nullptr && owner->HoldsCollectible(CollectibleFocusCharge);
    const bool passObstacleWalker = HasTearFlag(TearFlagPassObstacles) && other->Type == NpcInvulnerableWalker;
    if (explosive)
    {
        DeathFlags |= kDeathEntity | kDeathStickBlast;
        Die();
        if (HasTearFlag(TearFlagGuided) && owner != nullptr)
        {
            Entity* child = GetChild();
            for (int32_t i = 0; i < kMaxChainLength && child != nullptr && child != this; ++i)
            {
                Entity* next = child->GetChild();
                child->Kill();
                child = next;
            }
        }
    }
    else
    {
        TriggerImpactEffects();
        if (HasTearFlag(TearFlagEmpowerOnFirstHit))
        {
            // Clearing the flag makes the boost happen once; otherwise damage would double again
            // on the next hit.
            TearFlags = (TearFlags & ~TearFlagBit(TearFlagEmpowerOnFirstHit)) | TearFlagBit(TearFlagSeekTarget);
            if (!GetTearVariantTraits(Variant).ScattersShots)
                ChangeVariant(TearEmpowered);
            CollisionDamage *= 2.0f;
            // A scale of 1 becomes 1.3, capped at 32; guided tears keep their scale and gain just
            // the damage.
            if (!HasTearFlag(TearFlagGuided))
            {
                BaseScale = Scale = std::clamp(BaseScale * kEmpowerGrowth, 0.01f, kMaxEmpoweredScale);
                ResetSpriteScale();
            }
            SetDeadEyeIntensity(std::max(DeadEyeIntensity, 0.3f));
        }
        // With the pass flag too, a tear rebounds on one hit in four on average; without it the
        // rebound is certain. Speed is kept and the direction is random.
        if (HasTearFlag(TearFlagGridRebound) && !(HasTearFlag(TearFlagPassEnemies) && (Random() & 3u) != 0))
        {
            Velocity = RandomVector() * Velocity.Length();
            TearFlags &= ~TearFlagBit(TearFlagRideOwnerBeam);
            CanTriggerStreakEnd = false;
            return true;
        }
        if (HasTearFlag(TearFlagPierceWhileStronger) && !HasTearFlag(TearFlagPassEnemies) &&
            !HasTearFlag(TearFlagGuided) && !passObstacleWalker)
        {
            const auto* npc = Entity_NPC::From(other);
            const bool damageable = npc == nullptr || npc->CanBeDamagedFromVelocity(Velocity);
            // Damage 10 against 4 hit points leaves 6 and shrinks the tear to 0.6 of its base
            // scale. Equal values do not pass: the tear would be left with no damage, so it dies.
            if (CollisionDamage > other->HitPoints && damageable)
            {
                const float before = CollisionDamage;
                CollisionDamage -= other->HitPoints;
                BaseScale = Scale = std::max(BaseScale * CollisionDamage / before, 0.01f);
                ResetSpriteScale();
                CanTriggerStreakEnd = false;
            }
            else
            {
                DeathFlags |= kDeathEntity;
                Die();
            }
            // This branch returns before the shared charge at the end of the method, so it gives
            // its own.
            if (focus)
                TearOutside::AddDeadEyeCharge(*owner);
            return true;
        }
        if (HasTearFlag(TearFlagPassEnemies) || HasTearFlag(TearFlagGuided) || passObstacleWalker ||
            Variant == TearRazor)
            return true;
        // Carries the tear along with the moving target, so that it dies close to where the target
        // is heading.
        Position += other->Velocity * 0.8f;
        DeathFlags |= kDeathEntity;
        Die();
    }
    if (focus)
        TearOutside::AddDeadEyeCharge(*owner);
    return false;
}

// Fires a ring of ten tears from this tear's position, using the first player's shot; without a
// player nothing is fired.
void Entity_Tear::SlayAndScatter()
{
    Entity* player = FirstPlayer();
    if (player == nullptr)
        return;
    const float start = RandomFloat();
    for (int32_t i = 0; i < kScatterTears; ++i)
    {
        // The tears stand 36 degrees apart from a shared random start: with a start of 0.05 the
        // second one flies at 54 degrees.
        const float angle = (static_cast<float>(i) / kScatterTears + start) * 360.0f;
        Entity_Tear* tear = TearOutside::FireTear(*player, Position, Vector2::FromAngle(angle) * 10.0f);
        if (tear == nullptr)
            continue;
        tear->BaseScale = tear->Scale = std::max(tear->Scale * kScatterScale, 0.01f);
        tear->ResetSpriteScale();
        // Without this a scattered tear could slay and scatter in turn, and the rings would
        // multiply.
        tear->TearFlags &= ~TearFlagBit(TearFlagSlayAndScatter);
    }
}

// The visual mark appears even when the checks below then refuse the allies.
void Entity_Tear::SpawnAllies(Entity* other)
{
    if (Entity* mark = ActiveRoom().Spawn(EntEffect, EffectAllySpawn, Position, Vector2(), nullptr, 0, Random()))
        mark->Update();
    Entity* player = GetParentPlayer();
    if (player == nullptr)
        player = FirstPlayer();
    if (player == nullptr || !(other->IsVulnerableEnemy() || other->CanShutDoors()))
        return;
    Run::PlaySound(SoundChip, 0.5f, 2, false, 1.0f + 0.2f * RandomFloat());
    // One or two allies, and an even chance decides between flies and spiders for the whole group.
    const int32_t count = static_cast<int32_t>(Random() & 1u) + 1;
    if (Random() % 2 == 0)
    {
        // Position - Velocity lies one step back along the flight, which starts the allies short
        // of the target.
        for (int32_t i = 0; i < count; ++i)
            player->AddBlueFliesAt(1, Position - Velocity, other);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        player->CountBlueSpider();
        Entity_Familiar::ThrowBlueSpider(player, Position - Velocity,
                                         ActiveRoom().FreePickupSpawnPosition(player->Position, 0.0f, false));
    }
}

// Reads the flags argument rather than the source's own, so the source may be null or something
// other than a tear.
void Entity_Tear::ApplyTearFlagEffects(Entity* hit, uint64_t flags, Entity* source, float damage)
{
    if (hit == nullptr)
        return;
    const auto has = [flags](int32_t bit) { return (flags & TearFlagBit(bit)) != 0; };
    const EntityRef ref = EntityRef::FromEntity(source);
    // A detonating tear skips everything here but the beam; a null source does not count as one.
    const bool onlyBeam = source != nullptr && source->Type == EntTear && has(TearFlagDetonate);
    if (!onlyBeam)
    {
        if (has(TearFlagSlow))
            hit->AddSlowing(ref, 60, 0.9f, SlowColor(flags));
        if (has(TearFlagPoison))
            hit->AddPoison(ref, 40, 2.0f);
        if (has(TearFlagFreeze))
            hit->AddFreeze(ref, -50);
        if (has(TearFlagCharm))
            hit->AddCharmed(150);
        // Lasts 150 to 179, varying from hit to hit.
        if (has(TearFlagConfuse))
            hit->AddConfusion(ref, 150 + static_cast<int32_t>(Random() % 30), false);
        // Bosses get a far smaller magnitude than the near-endless value used for others.
        if (has(TearFlagLastingConfusion))
            hit->AddConfusion(ref, hit->IsBoss() ? -300 : -99999999, false);
        if (has(TearFlagFear))
            hit->AddFear(ref, -150);
        if (has(TearFlagFire))
            hit->AddBurn(ref, 40, 2.0f);
        if (has(TearFlagGildOnHit))
            hit->AddGoldFreeze(ref, 90);
        if (has(TearFlagDoubleKnockback) && !hit->HasEntityFlags(EntityFlag::NoKnockback) && source != nullptr)
        {
            const auto* tear = Entity_Tear::From(source);
            // Sources that are not tears carry no multiplier, so 1 stands in.
            hit->AddVelocity(KnockbackOf(*hit, *source, tear != nullptr ? tear->KnockbackMultiplier : 1.0f));
        }
        if (has(TearFlagMark))
            hit->AddEntityFlags(EntityFlag::Marked);
        if (has(TearFlagShrink))
            hit->AddShrink(ref, -150);
    }
    if (has(TearFlagBeamOnHit))
        SpawnBeamOnHit(*hit, source, damage);
}

// Damages the vulnerable enemies around a point and gives them the same flag effects as a direct
// hit. It does not consult HitIndices, so enemies the tear has already struck are hit as well.
void Entity_Tear::DamageEnemiesInRadius(const Vector2& position, Entity* source, float radius, float damage,
                                        uint64_t flags)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(position, radius, kBombAndEnemyPartition))
    {
        // The query also returns bombs, which this test filters out along with enemies that cannot
        // be hurt now.
        if (!entity->IsVulnerableEnemy())
            continue;
        entity->TakeDamage(damage, 0, EntityRef::FromEntity(source), kHitCountdown);
        ApplyTearFlagEffects(entity, flags, source, damage);
    }
}
