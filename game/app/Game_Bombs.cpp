#include "app/Game.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "Math/Random.h"
#include "app/GameEffectMath.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/NpcTraits.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kAllPartitions = 0xFFFFFFFFu;
constexpr int kLineModeExplosion = 2;
constexpr float kTwoPi = 3.1415927f * 2.0f;
constexpr float kRayStep = 20.0f;
// A player this heavy stands firm against blasts.
constexpr float kImmovablePlayerMass = 1000.0f;
constexpr uint32_t kBombDamageFlags = 4;

// Tear-flag bits an explosion reads.
constexpr int kFlagSlow = 3;
constexpr int kFlagPoison = 4;
constexpr int kFlagFreeze = 5;
constexpr int kFlagCharm = 13;
constexpr int kFlagConfuse = 14;
constexpr int kFlagFear = 20;
constexpr int kFlagFire = 22;
constexpr int kFlagDoubleKnockback = 24;
constexpr int kFlagPoopBurst = 29;
constexpr int kFlagCoinAndCharm = 30;
constexpr int kFlagMark = 39;
constexpr int kFlagShrink = 41;
constexpr int kFlagCreep = 43;

bool HasFlag(uint64_t flags, int bit)
{
    return (flags & (1ull << bit)) != 0;
}

bool IsWhite(const ColorMod& color)
{
    return color.Tint[0] == 1.0f && color.Tint[1] == 1.0f && color.Tint[2] == 1.0f && color.Tint[3] == 1.0f;
}

// Whether a blast passes over the entity entirely.
bool IsSparedByBlast(const Entity& entity, const Entity* source, bool damageSource, int32_t challenge)
{
    if (&entity == source && !damageSource)
        return true;
    if (entity.IsDead() || entity.GetEntityCollisionClass() == EntityCollisionClass::None ||
        entity.GetGridCollisionClass() == EntityGridCollisionClass::Bullet || entity.Mass == 0.0f)
        return true;
    if (entity.Type == EntTear || entity.Type == EntProjectile)
        return true;
    return entity.Type == NpcSelfBlasting && source != nullptr && source->Type == NpcSelfBlasting &&
           challenge != ChallengeSelfBlastingHurts;
}

void ApplyBlastStatus(Entity& entity, uint64_t flags, const EntityRef& reference)
{
    if (HasFlag(flags, kFlagPoison))
        entity.AddPoison(reference, 50, 2.0f);
    if (HasFlag(flags, kFlagSlow))
    {
        ColorMod slowed(1.0f, 1.0f, 1.0f, 1.3f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
        entity.AddSlowing(reference, 60, 0.9f, slowed);
    }
    if (HasFlag(flags, kFlagFreeze))
        entity.AddFreeze(reference, -50);
    if (HasFlag(flags, kFlagCharm))
        entity.AddCharmed(150);
    if (HasFlag(flags, kFlagConfuse))
        entity.AddConfusion(reference, 150 + static_cast<int32_t>(Random() % 30), false);
    if (HasFlag(flags, kFlagFear))
        entity.AddFear(reference, -150);
    if (HasFlag(flags, kFlagMark))
        entity.AddEntityFlags(EntityFlag::Marked);
    if (HasFlag(flags, kFlagShrink))
        entity.AddShrink(reference, -150);
}

} // namespace

void Game::BombExplosionEffects(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                                Entity* source, float radiusMultiplier, bool lineCheck, bool damageSource)
{
    const float radius = GameEffectMath::ExplosionRadius(damage) * radiusMultiplier;
    BombDamage(position, damage, radius, lineCheck, source, tearFlags, kBombDamageFlags, damageSource);
    const Vector2 scale(radiusMultiplier, radiusMultiplier);
    if (Entity* crater = Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random()))
    {
        crater->GetSprite().Scale = scale;
        // The crater comes back when the room is entered again.
        Room* room = GetRoom();
        if (RoomDescriptor* descriptor = room != nullptr ? room->GetDescriptor() : nullptr)
        {
            SavedEntity record;
            record.Type = EntEffect;
            record.Variant = EffectCrater;
            record.Position = position;
            record.InitSeed = crater->InitSeed;
            descriptor->SavedEntities.push_back(record);
        }
    }
    if (Entity* blast = Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random()))
    {
        ColorMod blastColor = color;
        if (HasFlag(tearFlags, kFlagPoison) && IsWhite(color))
            blastColor.SetTint(0.4f, 0.97f, 0.5f, 1.0f);
        if (HasFlag(tearFlags, kFlagPoopBurst))
        {
            blastColor.Reset();
            blastColor.SetTint(0.443f, 0.290f, 0.0667f, 1.0f);
        }
        blast->SetColor(blastColor, -1, 255, false, true);
        blast->GetSprite().Scale = scale;
    }
    BombTearflagEffects(position, radius, tearFlags, source);
}

void Game::BombDamage(const Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
                      uint64_t tearFlags, uint32_t damageFlags, bool damageSource)
{
    if (damage >= 100.0f)
        ShakeScreen(7 + static_cast<int32_t>(Random() % 7));
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    const bool sparingPlayer = source != nullptr && source->Type == EntPlayer && !damageSource;
    const auto* bomb = dynamic_cast<const Entity_Bomb*>(source);
    for (Entity* entity : room->GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (IsSparedByBlast(*entity, source, damageSource, Challenge))
            continue;
        const Vector2 offset = entity->Position - position;
        const float distance = offset.Length();
        const float reach = entity->Size + radius;
        if (lineCheck && !room->CheckLine(position, entity->Position, kLineModeExplosion, 0, false, false))
            continue;
        if (bomb != nullptr)
            tearFlags |= bomb->TearFlags;
        const bool player = entity->Type == EntPlayer;
        const bool immovable = entity->HasEntityFlags(EntityFlag::NoKnockback) ||
                               (player && entity->Mass == kImmovablePlayerMass);
        if (distance > 0.0f && entity->Type != EntEffect && !immovable)
        {
            const bool doubled = HasFlag(tearFlags, kFlagDoubleKnockback) && !player;
            const Vector2 knock = offset / distance * GameEffectMath::BombPush(reach, distance, entity->Mass, doubled);
            entity->Velocity = entity->Velocity * 0.5f + knock;
            const float speed = entity->Velocity.Length();
            if (player && speed > GameEffectMath::kMaxBlastPlayerSpeed)
                entity->Velocity = entity->Velocity * (GameEffectMath::kMaxBlastPlayerSpeed / speed);
        }
        DamageByBlast(*entity, damage, tearFlags, damageFlags, source, sparingPlayer);
    }
    DestroyGridByBlast(position, radius);
}

void Game::DamageByBlast(Entity& entity, float damage, uint64_t tearFlags, uint32_t damageFlags, Entity* source,
                         bool sparingPlayer)
{
    EntityRef reference = EntityRef::FromEntity(source);
    if (entity.Type == EntPlayer || entity.Type == EntFamiliar)
    {
        if (damage <= 0.0f)
            return;
        if (sparingPlayer)
            reference.IsFriendly = true;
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
            Room* room = GetRoom();
            const GridEntityType kind =
                room->GetType() == ROOM_VEMORS ? GridEntityType::Stairs : GridEntityType::TrapDoor;
            room->SpawnGridEntity(room->GetGridIndex(room->GetCenterPos()), kind, 0, Random(), 0);
            entity.SubType = 1;
        }
        return;
    }
    // Not built yet: the record of recent damage sources that halves repeated blasts for the
    // holder of the halving collectible; every blast hurts in full meanwhile.
    entity.TakeDamage(damage, damageFlags, reference, 30);
    if (tearFlags != 0 && entity.Type >= EntNpcFirst)
        ApplyBlastStatus(entity, tearFlags, reference);
}

void Game::DestroyGridByBlast(const Vector2& position, float radius)
{
    Room* room = GetRoom();
    const int32_t width = room->GetGridWidth();
    const int32_t height = room->GetGridHeight();
    std::bitset<Room::kMaxGridSize> cells;
    const auto centreColumn = static_cast<int32_t>((position.X - 40.0f) / 40.0f + 0.5f);
    const auto centreRow = static_cast<int32_t>((position.Y - 120.0f) / 40.0f + 0.5f);
    if (centreColumn >= 0 && centreRow >= 0 && centreColumn < width && centreRow < height)
        cells.set(static_cast<size_t>(centreColumn + centreRow * width));

    const int32_t rays = GameEffectMath::BlastRayCount(radius);
    for (int32_t ray = 0; ray < rays; ++ray)
    {
        const float angle = static_cast<float>(ray) * kTwoPi / static_cast<float>(rays);
        const Vector2 direction(std::cos(angle), std::sin(angle));
        for (float step = kRayStep;; step += kRayStep)
        {
            const float reach = std::min(step, radius);
            const int32_t index = room->GetGridIndex(position + direction * reach);
            const GridEntity* grid = room->GetGridEntity(index);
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

    for (int32_t index = 0; index < Room::kMaxGridSize; ++index)
    {
        if (!cells.test(static_cast<size_t>(index)) || room->GetGridEntity(index) == nullptr)
            continue;
        const int32_t column = index % width;
        const int32_t row = index / width;
        const Vector2 centre(40.0f + static_cast<float>(column) * 40.0f, 120.0f + static_cast<float>(row) * 40.0f);
        if (!room->CheckLine(position, centre, kLineModeExplosion, 0, false, false))
            continue;
        const GridCollisionClass before = room->GetGridCollision(index);
        if (!room->DestroyGrid(index, false) || before != GridCollisionClass::Solid)
            continue;
        const int32_t beyond = GameEffectMath::BridgeCell(position, column, row, width, height);
        if (GridEntity* pit = room->GetGridEntity(beyond))
            room->TryMakeBridge(pit);
    }
}

void Game::BombTearflagEffects(const Vector2& position, float radius, uint64_t tearFlags, Entity* source)
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    const EntityRef reference = EntityRef::FromEntity(source);
    if (HasFlag(tearFlags, kFlagPoopBurst))
        BurstPoop(source, reference);
    // Not built yet: the ten-way burst fires through the first player's weapon, which the
    // players do not offer yet; the flag fires nothing meanwhile.
    if (HasFlag(tearFlags, kFlagCreep))
    {
        const Vector2 spot = room->GetClampedPosition(position, 15.0f);
        if (Entity* creep = Spawn(EntEffect, EffectCreep, spot, Vector2(), nullptr, 0, Random()))
        {
            creep->GetSprite().Scale = Vector2(1.0f, 1.0f) * (radius * 0.05f);
            creep->Update();
        }
    }
    if (HasFlag(tearFlags, kFlagFire))
    {
        const bool playerSide = source != nullptr && (source->Type == EntPlayer || source->Type == EntFamiliar ||
                                                      source->SpawnerType == EntPlayer ||
                                                      source->SpawnerType == EntFamiliar);
        if (Entity* fire = Spawn(EntEffect, EffectFire, position, Vector2(), source, playerSide ? 0 : 1, Random()))
            fire->SetTimeout(300);
    }
    if (HasFlag(tearFlags, kFlagCoinAndCharm))
        DropCoinAndCharm(position, source);
}

void Game::BurstPoop(const Entity* source, const EntityRef& reference)
{
    const auto* bomb = dynamic_cast<const Entity_Bomb*>(source);
    const bool heals = source != nullptr && source->Type != EntEffect && source->Variant != EffectFallingBomb &&
                       bomb != nullptr && !bomb->IsFetus && Challenge != ChallengeNoPoopHealing;
    for (Entity* entity : GetRoom()->GetEntities()->GetUpdateList())
    {
        if (heals && NpcTraits::Has(entity->Type, entity->Variant, NpcTrait::PoopHealed))
        {
            entity->HitPoints = std::min(entity->HitPoints + entity->MaxHitPoints * 0.25f, entity->MaxHitPoints);
            continue;
        }
        if (!GameEffectMath::IsActiveEnemy(*entity))
            continue;
        entity->TakeDamage(10.0f, 0, reference, 30);
        entity->AddConfusion(reference, 60, false);
    }
    // Not built yet: the room's effect layers, whose poo clouds would start here.
}

void Game::DropCoinAndCharm(const Vector2& position, Entity* source)
{
    if ((Random() & 3) == 0)
    {
        const float angle = static_cast<float>(Random()) * 2.3283064e-10f * kTwoPi;
        const uint32_t seed = source != nullptr ? source->GetDropRNG().Next() : Random();
        Spawn(EntPickup, PickupRandom, position, Vector2(std::cos(angle), std::sin(angle)) * 3.0f, source,
              IsWaveMode() ? 3 : 1, seed);
    }
    if (Random() % 100 >= 15)
        return;
    Entity* last = nullptr;
    for (Entity* entity : GetRoom()->GetEntities()->GetUpdateList())
    {
        if (!GameEffectMath::IsActiveEnemy(*entity))
            continue;
        last = entity;
        if (!entity->HasEntityFlags(EntityFlag::Charmed))
        {
            entity->AddCharmed(150);
            return;
        }
    }
    if (last != nullptr)
        last->AddCharmed(150);
}
