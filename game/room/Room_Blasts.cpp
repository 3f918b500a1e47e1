/*
 * Turns explosions and poison clouds into effects on the room's entities and grid.
 * BombExplosionEffects, BombDamageFrom and BombDamage all end in Blast, which pushes the entities
 * it does not spare, hands them to DamageByBlast and then lets DestroyGridByBlast break the cells.
 * BombExplosionEffects also spawns the crater and the explosion, and passes the same radius on to
 * BombTearflagEffects. FartFrom and Fart share PoisonCloud, which leaves the grid alone.
 */
#include "room/Room.h"

#include <bitset>
#include <cmath>

#include "Math/Random.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "room/BlastMath.h"
#include "room/GameEffectMath.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

// All bits are set, so the queries leave out no partition and the sparing rules below decide who
// is touched.
constexpr uint32_t kAllPartitions = 0xFFFFFFFFu;
// Every explosion hurts as one.
constexpr uint32_t kBombDamageFlags = 4;
constexpr int kLineModeExplosion = 2;
constexpr float kTwoPi = 3.1415927f * 2.0f;
// Half the 40-unit cell pitch, so a ray does not leap over a cell it crosses squarely.
constexpr float kRayStep = 20.0f;
// A player this heavy stands firm against blasts.
constexpr float kImmovablePlayerMass = 1000.0f;

// Whether a blast passes over the entity entirely.
bool IsSparedByBlast(const Entity& entity, const Entity* source, bool damageSource, int32_t challenge)
{
    if (&entity == source && !damageSource)
        return true;
    // Zero mass is ruled out here, so Blast never passes a mass of 0 to BombPush.
    if (entity.IsDead() || entity.GetEntityCollisionClass() == EntityCollisionClass::None ||
        entity.GetGridCollisionClass() == EntityGridCollisionClass::Bullet || entity.Mass == 0.0f)
        return true;
    if (entity.Type == EntTear || entity.Type == EntProjectile)
        return true;
    // Entities of this type do not hurt one another with their blasts, except in the one challenge
    // that lifts the exemption.
    return entity.Type == NpcSelfBlasting && source != nullptr && source->Type == NpcSelfBlasting &&
           challenge != ChallengeSelfBlastingHurts;
}

// With the halving item, every hit the entity still holds from the same source halves the blast
// again, so one source's chain of blasts in a frame wears down instead of stacking.
float HalvedForRepeatedSource(const Entity& entity, float damage, const Entity* source)
{
    if (source == nullptr || !FirstPlayer::HasCollectible(CollectibleBlastHalving))
        return damage;
    // Each matching record halves once more: damage 60 with two records from this source becomes
    // 30, then 15.
    for (const Entity::DamageRecord& record : entity.GetPendingDamage())
        if (record.Source.GetEntity() == source)
            damage *= 0.5f;
    return damage;
}

// The tests are independent, so a blast carrying several flags applies the status of each.
void ApplyBlastStatus(Entity& entity, uint64_t flags, const EntityRef& reference)
{
    if (HasTearFlag(flags, TearFlagPoison))
        entity.AddPoison(reference, 50, 2.0f);
    if (HasTearFlag(flags, TearFlagSlow))
    {
        ColorMod slowed(1.0f, 1.0f, 1.0f, 1.3f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
        entity.AddSlowing(reference, 60, 0.9f, slowed);
    }
    if (HasTearFlag(flags, TearFlagFreeze))
        entity.AddFreeze(reference, -50);
    if (HasTearFlag(flags, TearFlagCharm))
        entity.AddCharmed(150);
    if (HasTearFlag(flags, TearFlagConfuse))
        entity.AddConfusion(reference, 150 + static_cast<int32_t>(Random() % 30), false);
    if (HasTearFlag(flags, TearFlagFear))
        entity.AddFear(reference, -150);
    if (HasTearFlag(flags, TearFlagMark))
        entity.AddEntityFlags(EntityFlag::Marked);
    if (HasTearFlag(flags, TearFlagShrink))
        entity.AddShrink(reference, -150);
}

// Whether a cloud's query result may be touched at all.
bool IsCloudTarget(const Entity* entity, const Entity* source)
{
    return entity != source && entity->GetGridCollisionClass() != EntityGridCollisionClass::Bullet &&
           entity->Mass != 0.0f;
}

bool IsWhite(const ColorMod& color)
{
    // The comparison is exact and looks only at the tint, so a colour offset does not matter.
    return color.Tint[0] == 1.0f && color.Tint[1] == 1.0f && color.Tint[2] == 1.0f && color.Tint[3] == 1.0f;
}

} // namespace

// Damage sets the base radius and the multiplier stretches it; both sprites take the same
// multiplier, so what is seen grows with what is hit. The blast runs first, so its query cannot
// meet the crater and explosion spawned afterwards.
void Room::BombExplosionEffects(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                                Entity* source, float radiusMultiplier, bool lineCheck, bool damageSource)
{
    const float radius = GameEffectMath::ExplosionRadius(damage) * radiusMultiplier;
    Blast(position, damage, radius, lineCheck, source, tearFlags, kBombDamageFlags, damageSource);
    const Vector2 scale(radiusMultiplier, radiusMultiplier);
    if (Entity* crater = Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random()))
    {
        crater->GetSprite().Scale = scale;
        // The crater comes back when the room is entered again.
        if (m_descriptor != nullptr)
        {
            SavedEntity record;
            record.Type = EntEffect;
            record.Variant = EffectCrater;
            record.Position = position;
            record.InitSeed = crater->InitSeed;
            m_descriptor->SavedEntities.push_back(record);
        }
    }
    if (Entity* blast = Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random()))
    {
        ColorMod blastColor = color;
        // Poison recolours only a plain white blast, so a tint chosen by the caller wins over it.
        if (HasTearFlag(tearFlags, TearFlagPoison) && IsWhite(color))
            blastColor.SetTint(0.4f, 0.97f, 0.5f, 1.0f);
        if (HasTearFlag(tearFlags, TearFlagPoopBurst))
        {
            // Unlike poison, this flag wins over the others: Reset drops the caller's colour and
            // any poison tint set just above.
            blastColor.Reset();
            blastColor.SetTint(0.443f, 0.290f, 0.0667f, 1.0f);
        }
        blast->SetColor(blastColor, -1, 255, false, true);
        blast->GetSprite().Scale = scale;
    }
    BombTearflagEffects(position, radius, tearFlags, source);
}

// The line check is on and the source goes unhurt. The caller gives no tear flags, but if the
// source is a bomb, Blast still adds that bomb's own.
void Room::BombDamageFrom(const Vector2& position, float damage, float radius, Entity* source, uint32_t damageFlags)
{
    Blast(position, damage, radius, true, source, 0, damageFlags, false);
}

// With no source, nobody is exempt as the blast's maker, and neither the halving item nor a bomb's
// flags come into play.
void Room::BombDamage(const Vector2& position, float damage, float radius, bool lineCheck, uint64_t tearFlags,
                      uint32_t damageFlags)
{
    Blast(position, damage, radius, lineCheck, nullptr, tearFlags, damageFlags, false);
}

// Entities come before the grid, so the line checks see the cells as they stood before this blast
// broke them.
void Room::Blast(const Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
                 uint64_t tearFlags, uint32_t damageFlags, bool damageSource)
{
    // From 100 damage up the screen shakes, by a value of 7 to 13.
    if (damage >= 100.0f)
        Feedback().ShakeScreen(7 + static_cast<int32_t>(Random() % 7));
    // A player who caused the blast is already skipped by IsSparedByBlast, so this flag matters
    // for other players and for familiars.
    const bool sparingPlayer = source != nullptr && source->Type == EntPlayer && !damageSource;
    const auto* bomb = Entity_Bomb::From(source);
    const int32_t challenge = CurrentStepFacts().Challenge;
    for (Entity* entity : GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (IsSparedByBlast(*entity, source, damageSource, challenge))
            continue;
        const Vector2 offset = entity->Position - position;
        const float distance = offset.Length();
        const float reach = entity->Size + radius;
        if (lineCheck && !CheckLine(position, entity->Position, kLineModeExplosion, 0, false, false))
            continue;
        // Merged before the knockback and damage steps so both see the bomb's flags. Repeating the
        // OR for later entities adds nothing new, and the parameter is a copy, so the caller's
        // flags stay as they were.
        if (bomb != nullptr)
            tearFlags |= bomb->Flags;
        const bool player = entity->Type == EntPlayer;
        const bool immovable = entity->HasEntityFlags(EntityFlag::NoKnockback) ||
                               (player && entity->Mass == kImmovablePlayerMass);
        // An entity exactly on the centre has no direction to be pushed in, and its distance of 0
        // would be a divisor below; it still takes damage.
        if (distance > 0.0f && entity->Type != EntEffect && !immovable)
        {
            const bool doubled = HasTearFlag(tearFlags, TearFlagDoubleKnockback) && !player;
            const Vector2 knock = offset / distance * BlastMath::BombPush(reach, distance, entity->Mass, doubled);
            // Half the old motion survives: moving at 4 along X and pushed by 6 the same way, the
            // entity leaves at 8.
            entity->Velocity = entity->Velocity * 0.5f + knock;
            const float speed = entity->Velocity.Length();
            // Scaling the whole vector caps a player's speed but keeps its direction; other
            // entities have no cap here.
            if (player && speed > BlastMath::kMaxBlastPlayerSpeed)
                entity->Velocity = entity->Velocity * (BlastMath::kMaxBlastPlayerSpeed / speed);
        }
        DamageByBlast(*entity, damage, tearFlags, damageFlags, source, sparingPlayer);
    }
    DestroyGridByBlast(position, radius);
}

void Room::DamageByBlast(Entity& entity, float damage, uint64_t tearFlags, uint32_t damageFlags, Entity* source,
                         bool sparingPlayer)
{
    EntityRef reference = EntityRef::FromEntity(source);
    if (entity.Type == EntPlayer || entity.Type == EntFamiliar)
    {
        // Without damage, players and familiars can still be pushed by Blast but are not hurt;
        // enemies go through TakeDamage even at 0.
        if (damage <= 0.0f)
            return;
        if (sparingPlayer)
            reference.IsFriendly = true;
        // The blast's strength only picks between two amounts: 49 gives 1, while 50 or 185 gives
        // 2.
        entity.TakeDamage(damage >= 50.0f ? 2.0f : 1.0f, damageFlags, reference, 30);
        return;
    }
    if (entity.Type == EntEffect)
    {
        if (IsBlastFragileEffect(entity.Variant))
        {
            entity.Die();
        }
        else if (entity.Variant == EffectTrapdoorMarker && entity.SubType == 0)
        {
            // In that room the marker leaves stairs instead of a trap door.
            const GridEntityType kind = GetType() == ROOM_VEMORS ? GridEntityType::Stairs : GridEntityType::TrapDoor;
            // The way down appears at the room's centre, not at the marker, and SubType 1 keeps a
            // second blast from spawning it again.
            SpawnGridEntity(GetGridIndex(GetCenterPos()), kind, 0, Random(), 0);
            entity.SubType = 1;
        }
        return;
    }
    entity.TakeDamage(HalvedForRepeatedSource(entity, damage, source), damageFlags, reference, 30);
    if (tearFlags != 0 && entity.Type >= EntNpcFirst)
        ApplyBlastStatus(entity, tearFlags, reference);
}

// Works in two passes: rays collect the cells, then each collected cell is tried once, however
// many rays met it. Nothing breaks while the rays run, so a block this blast will destroy still
// stops them.
void Room::DestroyGridByBlast(const Vector2& position, float radius)
{
    const int32_t width = GetGridWidth();
    const int32_t height = GetGridHeight();
    std::bitset<kMaxGridSize> cells;
    // Cell centres lie 40 apart starting at (40, 120), so adding 0.5 and truncating picks the
    // nearest: (205, 250) gives column 4 and row 3, which is cell 49 in a room 15 wide.
    const auto centreColumn = static_cast<int32_t>((position.X - 40.0f) / 40.0f + 0.5f);
    const auto centreRow = static_cast<int32_t>((position.Y - 120.0f) / 40.0f + 0.5f);
    // The rays start away from the centre, so the blast's own cell is added by hand. Without the
    // bounds test a bad column would wrap into another row, and the bitset throws on an index past
    // its size.
    if (centreColumn >= 0 && centreRow >= 0 && centreColumn < width && centreRow < height)
        cells.set(static_cast<size_t>(centreColumn + centreRow * width));

    const int32_t rays = BlastMath::BlastRayCount(radius);
    for (int32_t ray = 0; ray < rays; ++ray)
    {
        const float angle = static_cast<float>(ray) * kTwoPi / static_cast<float>(rays);
        const Vector2 direction(std::cos(angle), std::sin(angle));
        for (float step = kRayStep;; step += kRayStep)
        {
            // The last sample lands exactly on the radius: with 85 the ray looks at 20, 40, 60, 80
            // and 85, then stops.
            const float reach = std::min(step, radius);
            const int32_t index = GetGridIndex(position + direction * reach);
            const GridEntity* grid = GetGridEntity(index);
            if (grid != nullptr)
            {
                cells.set(static_cast<size_t>(index));
                // Blocks stop the blast behind them.
                if (grid->GetType() == GridEntityType::RockBlock)
                    break;
            }
            if (reach >= radius)
                break;
        }
    }

    for (int32_t index = 0; index < kMaxGridSize; ++index)
    {
        // The blast's own cell was marked without looking for a grid entity, so the check is
        // needed here.
        if (!cells.test(static_cast<size_t>(index)) || GetGridEntity(index) == nullptr)
            continue;
        // Reverses the index: cell 49 at width 15 is column 4, row 3, centred on (200, 240).
        const int32_t column = index % width;
        const int32_t row = index / width;
        const Vector2 centre(40.0f + static_cast<float>(column) * 40.0f, 120.0f + static_cast<float>(row) * 40.0f);
        if (!CheckLine(position, centre, kLineModeExplosion, 0, false, false))
            continue;
        // Read before DestroyGrid, which may change it; only a cell that was solid and really
        // broke goes on to try a bridge.
        const GridCollisionClass before = GetGridCollision(index);
        if (!DestroyGrid(index, false) || before != GridCollisionClass::Solid)
            continue;
        const int32_t beyond = BlastMath::BridgeCell(position, column, row, width, height);
        if (GridEntity* pit = GetGridEntity(beyond))
            TryMakeBridge(pit);
    }
}

void Room::FartFrom(const Vector2& position, float radius, Entity* source)
{
    PoisonCloud(position, radius, source, 1.0f, 0);
}

void Room::Fart(const Vector2& position, float radius, float scale)
{
    PoisonCloud(position, radius, nullptr, scale, 0);
}

// Scale sizes only the spawned sprite; who is poisoned depends on radius alone. A null source
// leaves nobody out as the cloud's maker.
void Room::PoisonCloud(const Vector2& position, float radius, Entity* source, float scale, int32_t subtype)
{
    const EntityRef reference = EntityRef::FromEntity(source);
    for (Entity* entity : GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (!IsCloudTarget(entity, source) || !entity->IsVulnerableEnemy())
            continue;
        entity->AddPoison(reference, 200, 3.5f);
        entity->TakeDamage(5.0f, 0, reference, 30);
    }
    if (Entity* cloud = Spawn(EntEffect, EffectFart, position, Vector2(), nullptr, subtype, Random()))
        cloud->GetSprite().Scale = Vector2(scale, scale);
}
