// What a blast's tear flags leave around it: poop bursts, ten-way bursts, creep, fire, coins and
// charm.
#include "room/Room.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/NpcTraits.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/GameEffectMath.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwoPi = 3.1415927f * 2.0f;
// The ten-way burst's shots: ten directions, 36 degrees apart, of the first player's weapon.
constexpr int32_t kBurstDirections = 10;

// Ten shots of the first player's weapon around the position.
void FireTenWayBurst(const Vector2& position)
{
    PlayerManager* players = Run::Players();
    Entity_Player* player = players != nullptr ? players->GetPlayer(0) : nullptr;
    if (player == nullptr)
        return;
    const float start = RandomFloat() * 360.0f;
    // The kinds are tried in a fixed order, beam, knife, laser, so a player with several fires
    // only the first; ordinary tears are what remains.
    const bool beam = player->GetActiveItem(0) == CollectibleBeam || player->GetActiveItem(1) == CollectibleBeam ||
                      player->GetEffects().HasCollectibleEffect(CollectibleBeam) ||
                      player->HasWeaponType(WeaponTypeBloodBeam);
    const bool knife = player->Inventory.HasCollectible(CollectibleKnife) || player->HasWeaponType(WeaponTypeKnife);
    const bool laser = player->Inventory.HasCollectible(CollectibleLaserA) || player->Inventory.HasCollectible(CollectibleLaserB) ||
                       player->HasWeaponType(WeaponTypeTechLaser);
    for (int32_t i = 0; i < kBurstDirections; ++i)
    {
        float angle = start + 36.0f * static_cast<float>(i);
        const Vector2 direction = Vector2::FromAngle(angle);
        if (beam)
        {
            if (Entity_Laser* laserEntity = player->Weapons.FireBloodBeam(direction))
                laserEntity->Update();
            continue;
        }
        if (knife)
        {
            if (angle > 180.0f)
                angle -= 360.0f;
            if (Entity_Knife* blade = player->Weapons.FireKnife(player, angle, false, KnifeLoose))
            {
                // The knife is fired from the player, then moved to the blast and strengthened by
                // 30 before its first update.
                blade->Position = position;
                blade->SetCollisionDamage(blade->CollisionDamage + 30.0f);
                blade->Update();
            }
            continue;
        }
        if (laser)
        {
            if (Entity_Laser* laserEntity = player->Weapons.FireTechLaser(position, 0, direction, false, true))
                laserEntity->Update();
            continue;
        }
        // The shot speed scales the velocity: a value of 1.2 gives 12.
        if (Entity_Tear* tear = player->Weapons.FireTearInternal(position, 0, nullptr,
                                                         direction * (10.0f * player->Stats.ShotSpeed)))
        {
            // Tears grow by 1.355, never below 0.01. Scale and BaseScale are set together and the
            // sprite follows, so size and picture agree.
            tear->Scale = tear->BaseScale = std::max(tear->Scale * 1.355f, 0.01f);
            tear->GetSprite().Scale = Vector2(tear->Scale, tear->Scale);
            tear->CollisionDamage += 25.0f;
        }
    }
}

void BurstPoop(Room& room, const Entity* source, const EntityRef& reference)
{
    const auto* bomb = Entity_Bomb::From(source);
    // Healing requires a bomb as the source, one that is not a fetus, and a challenge that permits
    // it.
    const bool heals = source != nullptr && source->Type != EntEffect && source->Variant != EffectFallingBomb &&
                       bomb != nullptr && !bomb->IsFetus && CurrentStepFacts().Challenge != ChallengeNoPoopHealing;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        // A healed creature gains a quarter of its maximum, capped there: 90 of 100 becomes 100.
        // The continue spares it the damage; when healing is off, it faces the same enemy test as
        // the others.
        if (heals && NpcTraits::Has(entity->Type, entity->Variant, NpcTrait::PoopHealed))
        {
            entity->HitPoints = std::min(entity->HitPoints + entity->MaxHitPoints * 0.25f, entity->MaxHitPoints);
            continue;
        }
        if (!GameEffectMath::IsActiveEnemy(*entity))
            continue;
        // No distance is checked, so every active enemy in the update list is hurt and confused,
        // wherever it stands.
        entity->TakeDamage(10.0f, 0, reference, 30);
        entity->AddConfusion(reference, 60, false);
    }
    room.View().GetFXLayers().StartPooClouds(ColorMod(), room.View().GetFxScene());
}

void DropCoinAndCharm(Room& room, const Vector2& position, Entity* source)
{
    // The two lowest bits are both zero in one draw out of four. This roll and the charm roll
    // below are independent, so a blast can bring both, one or neither.
    if ((Random() & 3) == 0)
    {
        // The factor is about 1 / 2^32 and turns a 32-bit draw into a share of a full turn: 2^30
        // gives a quarter turn.
        const float angle = static_cast<float>(Random()) * 2.3283064e-10f * kTwoPi;
        // With a source, the seed comes from its own drop generator, which moves on by one draw.
        const uint32_t seed = source != nullptr ? source->GetDropRNG().Next() : Random();
        room.Spawn(EntPickup, PickupRandom, position, Vector2(std::cos(angle), std::sin(angle)) * 3.0f, source,
                   CurrentStepFacts().IsWaveMode() ? 3 : 1, seed);
    }
    // Remainders 0 to 14 go on, a chance of 15 in 100.
    if (Random() % 100 >= 15)
        return;
    Entity* last = nullptr;
    for (Entity* entity : room.GetEntities()->GetUpdateList())
    {
        if (!GameEffectMath::IsActiveEnemy(*entity))
            continue;
        // Remembered in case every active enemy is already charmed; the last one then has its
        // charm applied again.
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

} // namespace

void Room::WholeRoomExplosion()
{
    WholeRoomExplossion();
}

// Each flag is tested on its own, so one blast can leave several effects. The source may be null,
// and the helpers and the fire test allow for that.
void Room::BombTearflagEffects(const Vector2& position, float radius, uint64_t tearFlags, Entity* source)
{
    const EntityRef reference = EntityRef::FromEntity(source);
    if (HasTearFlag(tearFlags, TearFlagPoopBurst))
        BurstPoop(*this, source, reference);
    if (HasTearFlag(tearFlags, TearFlagTenWayBurst))
        FireTenWayBurst(position);
    if (HasTearFlag(tearFlags, TearFlagCreep))
    {
        // The creep goes to a clamped position, not to the blast's own point, and is spawned
        // without a spawner, unlike the fire.
        const Vector2 spot = GetClampedPosition(position, 15.0f);
        if (Entity* creep = Spawn(EntEffect, EffectCreep, spot, Vector2(), nullptr, 0, Random()))
        {
            // The size follows the blast: a radius of 40 gives a scale of 2. It is set before the
            // first update.
            creep->GetSprite().Scale = Vector2(1.0f, 1.0f) * (radius * 0.05f);
            creep->Update();
        }
    }
    if (HasTearFlag(tearFlags, TearFlagFire))
    {
        // Player and familiar blasts, direct or through what they spawned, give fire of subtype 0.
        // All others, including a blast with no source, give subtype 1.
        const bool playerSide = source != nullptr && (source->Type == EntPlayer || source->Type == EntFamiliar ||
                                                      source->SpawnerType == EntPlayer ||
                                                      source->SpawnerType == EntFamiliar);
        if (Entity* fire = Spawn(EntEffect, EffectFire, position, Vector2(), source, playerSide ? 0 : 1, Random()))
            fire->SetTimeout(300);
    }
    if (HasTearFlag(tearFlags, TearFlagCoinAndCharm))
        DropCoinAndCharm(*this, position, source);
}

