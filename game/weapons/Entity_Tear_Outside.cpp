#include "weapons/Entity_Tear_Outside.h"

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace TearOutside {

TearParams GetTearHitParams(const Entity& player)
{
    const Entity::ShotStats stats = player.ShotStatsNow();
    TearParams params;
    params.TearColor = stats.TearColor;
    params.TearFlags = stats.TearFlags;
    params.TearDamage = stats.Damage;
    return params;
}

Entity_Tear* FireTear(Entity& player, const Vector2& position, const Vector2& velocity)
{
    auto* tear = dynamic_cast<Entity_Tear*>(ActiveRoom().Spawn(EntTear, 0, position, velocity, &player, 0, Random()));
    if (tear == nullptr)
        return nullptr;
    const Entity::ShotStats stats = player.ShotStatsNow();
    tear->SetParent(&player);
    tear->SetCollisionDamage(stats.Damage);
    tear->SetTearFlags(stats.TearFlags);
    tear->SetColor(stats.TearColor, -1, 255, false, true);
    return tear;
}

Entity* ShootAngle(int32_t, const Vector2&, float, int32_t, const Vector2&, Entity*)
{
    return nullptr;
}

Entity* FireTechLaser(Entity&, const Vector2&, const Vector2&)
{
    return nullptr;
}

Entity* FireDelayedBloodBeam(Entity&, float)
{
    return nullptr;
}

Entity* FireCircleLaser(Entity&, const Vector2&, const Vector2&, float)
{
    return nullptr;
}

Entity* FireBomb(Entity&, const Vector2&, const Vector2&)
{
    return nullptr;
}

void AddDeadEyeCharge(Entity&) {}

void ClearDeadEyeCharge(Entity&) {}

void TearMissed(Entity&) {}

bool HasPlayerForm(const Entity&, int32_t)
{
    return false;
}

int32_t GetBombVariant(const Entity&)
{
    return 0;
}

void UpdateStrangeAttractor(const Vector2&) {}

void BombTearflagEffects(const Vector2&, float, uint64_t, Entity*) {}

bool HasTearChainWeapon(const Entity& player)
{
    return player.HoldsCollectible(CollectibleTearChain);
}

bool ChallengeHasMinShotSpeed()
{
    return false;
}

void SaturateStateField(Entity&) {}

} // namespace TearOutside
