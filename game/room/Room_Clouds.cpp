// The room's area commands: the clouds, the attractor's pull, shots caught as tears.
#include "room/Room.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityPartition.h"
#include "pickups/Entity_Pickup.h"
#include "room/GameEffectMath.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

// With every bit set the query leaves out no partition, so the two fart loops sort their targets
// out themselves.
constexpr uint32_t kAllPartitions = 0xFFFFFFFFu;
// The square of 250, compared with a squared length so that the root is taken just for entities in
// range.
constexpr float kAttractorRadiusSquared = 62500.0f;
constexpr int32_t kMaxCaughtShots = 64;

ColorMod TintOnly(float r, float g, float b, float a)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    return color;
}

// Whether a fart's query result may be touched at all.
bool IsFartTarget(const Entity* entity, const Entity* source)
{
    // Massless entities and those with the bullet grid class are left alone, and so is the source,
    // so a fart does not hit the one who let it.
    return entity != source && entity->GetGridCollisionClass() != EntityGridCollisionClass::Bullet &&
           entity->Mass != 0.0f;
}

// A caught shot flies back the way it came as the player's tear.
void TurnIntoTear(Room& room, Entity& shot, Entity* player)
{
    // The tear starts one step back on the shot's path: a shot at (100, 100) with velocity (5, 0)
    // gives a tear at (95, 100) with velocity (-5, 0).
    Entity* spawned =
        room.Spawn(EntTear, TearBlood, shot.Position - shot.Velocity, shot.Velocity * -1.0f, player, 0, Random());
    if (auto* tear = Entity_Tear::From(spawned))
    {
        tear->SetParent(player);
        tear->Scale = 1.0f;
        tear->BaseScale = 1.0f;
        tear->ResetSpriteScale();
    }
    shot.Remove();
}

} // namespace

void Room::CharmFart(const Vector2& position, float radius, Entity* source)
{
    const EntityRef reference = EntityRef::FromEntity(source);
    for (Entity* entity : GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (!IsFartTarget(entity, source) || !entity->IsVulnerableEnemy())
            continue;
        entity->AddCharmed(150);
        entity->TakeDamage(5.0f, 0, reference, 30);
    }
    // The cloud is spawned after the loop, so the entity lists do not change while the query
    // result is walked. It appears even when nothing was hit.
    if (Entity* cloud = Spawn(EntEffect, EffectFart, position, Vector2(), nullptr, 0, Random()))
    {
        ColorMod pink;
        pink.SetColorize(1.0f, 0.0f, 1.0f, 1.0f);
        cloud->SetColor(pink, -1, 255, false, true);
    }
}

// Pushes entities away from the centre, and the source decides which. A player's fart moves active
// enemies and projectiles; with another source, or none, it moves active enemies and players. A
// friendly source that is not a player spares the players too.
void Room::ButterBeanFart(const Vector2& position, float radius, Entity* source, bool showEffect)
{
    if (showEffect)
        if (Entity* cloud = Spawn(EntEffect, EffectFart, position, Vector2(), nullptr, 0, Random()))
            cloud->SetColor(TintOnly(1.8f, 0.7f, 1.5f, 1.0f), -1, 255, false, true);
    const bool fromPlayer = source != nullptr && source->Type == EntPlayer;
    const bool friendlySource = source != nullptr && source->HasEntityFlags(EntityFlag::Friendly);
    for (Entity* entity : GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (entity->Type == EntPlayer && friendlySource)
            continue;
        const bool qualifies = GameEffectMath::IsActiveEnemy(*entity) ||
                               (entity->Type == EntProjectile && fromPlayer) ||
                               (entity->Type == EntPlayer && !fromPlayer);
        if (!qualifies || entity == source || entity->Mass == 0.0f ||
            entity->HasEntityFlags(EntityFlag::NoKnockback))
            continue;
        const Vector2 offset = entity->Position - position;
        const float distance = offset.Length();
        // An entity exactly on the centre has no direction to be pushed in, and the division by
        // distance below would be by zero.
        if (distance <= 0.0f)
            continue;
        const float reach = entity->Size + radius;
        if (entity->Type == EntProjectile)
        {
            // Projectiles get a new velocity from the helper in place of a push, and their mass
            // plays no further part.
            entity->Velocity = GameEffectMath::TurnedAwayVelocity(entity->Velocity, offset, distance, reach);
            continue;
        }
        const float push = GameEffectMath::ButterBeanPush(reach, distance, entity->Mass);
        // Half the old velocity stays and the push is added along the unit vector outwards. With
        // velocity (4, 0), offset (0, 50) and a push of 10 the result is (2, 10).
        entity->Velocity = entity->Velocity * 0.5f + offset / distance * push;
    }
}

// Pulls active enemies and unpriced pickups towards the position, adding to their velocity on each
// call.
void Room::UpdateStrangeAttractor(const Vector2& position)
{
    for (Entity* entity : GetEntities()->GetUpdateList())
    {
        const bool enemy = GameEffectMath::IsActiveEnemy(*entity);
        if (!enemy && entity->Type != EntPickup)
            continue;
        if (!enemy)
        {
            const auto* pickup = Entity_Pickup::From(entity);
            if ((pickup != nullptr && pickup->Price != 0) ||
                (IsAttractorProofChest(entity->Variant) && entity->SubType == 0))
                continue;
        }
        const Vector2 offset = position - entity->Position;
        const float lengthSquared = offset.X * offset.X + offset.Y * offset.Y;
        if (lengthSquared >= kAttractorRadiusSquared)
            continue;
        const float length = std::sqrt(lengthSquared);
        // The pull fades with distance: at 100 units an enemy gets 0.4 and a pickup 0.1. The floor
        // of 5 caps it at 8 and 2 close to the centre.
        const float force = (enemy ? 40.0f : 10.0f) / std::max(length, 5.0f);
        // At length zero the offset is itself zero, so the entity gets no pull and nothing is
        // divided by zero.
        const Vector2 direction = length > 0.0f ? offset / length : offset;
        // Divided by the entity's friction there, so slippery entities are pulled harder.
        entity->AddVelocity(direction * force);
    }
}

void Room::TurnShotsIntoTears(Entity* player, float radius)
{
    if (GetEntities() == nullptr || player == nullptr)
        return;
    // The spawns below change the lists the query answers from.
    Entity* shots[kMaxCaughtShots];
    int32_t count = 0;
    // Shots are gathered first and turned afterwards. Once the array holds 64, further shots stay
    // as they are.
    for (Entity* entity :
         GetEntities()->QueryRadius(player->Position, radius, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
        if (entity->Type == EntProjectile && !entity->IsDead() && count < kMaxCaughtShots)
            shots[count++] = entity;
    for (int32_t i = 0; i < count; ++i)
        TurnIntoTear(*this, *shots[i], player);
}
