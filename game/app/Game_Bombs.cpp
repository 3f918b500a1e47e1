#include "app/Game.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "app/GameEffectMath.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/PickupIds.h"
#include "entity/NpcTraits.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "core/ids/WeaponIds.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwoPi = 3.1415927f * 2.0f;
constexpr uint32_t kBombDamageFlags = 4;
// The ten-way burst's shots: ten directions, 36 degrees apart, of the first player's weapon.
constexpr int32_t kBurstDirections = 10;
constexpr int32_t kBurstBeamItem = 118;
constexpr int32_t kBurstKnifeItem = 114;
constexpr int32_t kBurstLaserItem = 68;
constexpr int32_t kBurstRingItem = 395;

bool IsWhite(const ColorMod& color)
{
    return color.Tint[0] == 1.0f && color.Tint[1] == 1.0f && color.Tint[2] == 1.0f && color.Tint[3] == 1.0f;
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
        if (HasTearFlag(tearFlags, TearFlagPoison) && IsWhite(color))
            blastColor.SetTint(0.4f, 0.97f, 0.5f, 1.0f);
        if (HasTearFlag(tearFlags, TearFlagPoopBurst))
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
    if (Room* room = GetRoom())
        room->Blast(position, damage, radius, lineCheck, source, tearFlags, damageFlags, damageSource);
}

void Game::BombTearflagEffects(const Vector2& position, float radius, uint64_t tearFlags, Entity* source)
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    const EntityRef reference = EntityRef::FromEntity(source);
    if (HasTearFlag(tearFlags, TearFlagPoopBurst))
        BurstPoop(source, reference);
    if (HasTearFlag(tearFlags, TearFlagTenWayBurst))
        FireTenWayBurst(position);
    if (HasTearFlag(tearFlags, TearFlagCreep))
    {
        const Vector2 spot = room->GetClampedPosition(position, 15.0f);
        if (Entity* creep = Spawn(EntEffect, EffectCreep, spot, Vector2(), nullptr, 0, Random()))
        {
            creep->GetSprite().Scale = Vector2(1.0f, 1.0f) * (radius * 0.05f);
            creep->Update();
        }
    }
    if (HasTearFlag(tearFlags, TearFlagFire))
    {
        const bool playerSide = source != nullptr && (source->Type == EntPlayer || source->Type == EntFamiliar ||
                                                      source->SpawnerType == EntPlayer ||
                                                      source->SpawnerType == EntFamiliar);
        if (Entity* fire = Spawn(EntEffect, EffectFire, position, Vector2(), source, playerSide ? 0 : 1, Random()))
            fire->SetTimeout(300);
    }
    if (HasTearFlag(tearFlags, TearFlagCoinAndCharm))
        DropCoinAndCharm(position, source);
}

void Game::FireTenWayBurst(const Vector2& position)
{
    Entity_Player* player = GetPlayer(0);
    if (player == nullptr)
        return;
    const float start = RandomFloat() * 360.0f;
    const bool beam = player->GetActiveItem(0) == kBurstBeamItem || player->GetActiveItem(1) == kBurstBeamItem ||
                      player->GetEffects().HasCollectibleEffect(kBurstBeamItem) ||
                      player->HasWeaponType(WeaponTypeBloodBeam);
    const bool knife = player->HasCollectible(kBurstKnifeItem) || player->HasWeaponType(WeaponTypeKnife);
    const bool laser = player->HasCollectible(kBurstLaserItem) || player->HasCollectible(kBurstRingItem) ||
                       player->HasWeaponType(WeaponTypeTechLaser);
    for (int32_t i = 0; i < kBurstDirections; ++i)
    {
        float angle = start + 36.0f * static_cast<float>(i);
        const Vector2 direction = Vector2::FromAngle(angle);
        if (beam)
        {
            if (Entity_Laser* laserEntity = player->FireBloodBeam(direction))
                laserEntity->Update();
            continue;
        }
        if (knife)
        {
            if (angle > 180.0f)
                angle -= 360.0f;
            if (Entity_Knife* blade = player->FireKnife(player, angle, false, KnifeLoose))
            {
                blade->Position = position;
                blade->SetCollisionDamage(blade->CollisionDamage + 30.0f);
                blade->Update();
            }
            continue;
        }
        if (laser)
        {
            if (Entity_Laser* laserEntity = player->FireTechLaser(position, 0, direction, false, true))
                laserEntity->Update();
            continue;
        }
        if (Entity_Tear* tear = player->FireTearInternal(position, 0, nullptr,
                                                         direction * (10.0f * player->Stats.ShotSpeed)))
        {
            tear->Scale = tear->BaseScale = std::max(tear->Scale * 1.355f, 0.01f);
            tear->GetSprite().Scale = Vector2(tear->Scale, tear->Scale);
            tear->CollisionDamage += 25.0f;
        }
    }
}

void Game::BurstPoop(const Entity* source, const EntityRef& reference)
{
    const auto* bomb = dynamic_cast<const Entity_Bomb*>(source);
    const bool heals = source != nullptr && source->Type != EntEffect && source->Variant != EffectFallingBomb &&
                       bomb != nullptr && !bomb->IsFetus && Challenge != ChallengeNoPoopHealing;
    Room* room = GetRoom();
    for (Entity* entity : room->GetEntities()->GetUpdateList())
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
    room->GetFXLayers().StartPooClouds(ColorMod(), room->GetFxScene());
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
