#include "weapons/Entity_Tear_Outside.h"

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace TearOutside {

TearParams GetTearHitParams(const Entity_Player& player)
{
    TearParams params;
    params.TearColor = player.Stats.TearColor;
    params.TearFlags = player.Stats.TearFlags;
    params.TearDamage = player.Stats.Damage;
    return params;
}

Entity_Tear* FireTear(Entity_Player& player, const Vector2& position, const Vector2& velocity)
{
    auto* tear = dynamic_cast<Entity_Tear*>(ActiveRoom().Spawn(EntTear, 0, position, velocity, &player, 0, Random()));
    if (tear == nullptr)
        return nullptr;
    tear->SetParent(&player);
    tear->SetCollisionDamage(player.Stats.Damage);
    tear->SetTearFlags(player.Stats.TearFlags);
    tear->SetColor(player.Stats.TearColor, -1, 255, false, true);
    return tear;
}

Entity* ShootAngle(int32_t, const Vector2&, float, int32_t, const Vector2&, Entity*)
{
    return nullptr;
}

Entity* FireTechLaser(Entity_Player&, const Vector2&, const Vector2&)
{
    return nullptr;
}

Entity* FireDelayedBloodBeam(Entity_Player&, float)
{
    return nullptr;
}

Entity* FireCircleLaser(Entity_Player&, const Vector2&, const Vector2&, float)
{
    return nullptr;
}

Entity* FireBomb(Entity_Player&, const Vector2&, const Vector2&)
{
    return nullptr;
}

void AddDeadEyeCharge(Entity_Player&) {}

void ClearDeadEyeCharge(Entity_Player&) {}

void TearMissed(Entity_Player&) {}

bool HasPlayerForm(const Entity_Player&, int32_t)
{
    return false;
}

int32_t GetBombVariant(const Entity_Player&)
{
    return 0;
}

void UpdateStrangeAttractor(const Vector2&) {}

void BombTearflagEffects(const Vector2&, float, uint64_t, Entity*) {}

bool HasTearChainWeapon(const Entity_Player& player)
{
    return player.HasCollectible(CollectibleTearChain);
}

bool ChallengeHasMinShotSpeed()
{
    return false;
}

void SaturateStateField(Entity&) {}

} // namespace TearOutside
