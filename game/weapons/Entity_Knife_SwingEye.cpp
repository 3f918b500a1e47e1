/*
 * Gives a knife swing a chance, improved by luck, to send out an eye effect along the sweep's
 * rotation. It acts only when the holder is the knife's owner player and has the collectible.
 */
#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kEyeShotSpeed = 3.0f;
// Luck shortens the odds down to this floor.
constexpr int32_t kEyeShotOdds = 15;
constexpr int32_t kEyeShotBestOdds = 5;

} // namespace

void Entity_Knife::SpawnSwingEyeShot(const Entity_Knife& sweep, Entity& holder) const
{
    if (GetOwnerPlayer() != &holder || !holder.HoldsCollectible(CollectibleEyeShot))
        return;
    // Luck 4 gives 15 - 4 = 11, so one call in eleven spawns; from luck 10 up the result stays at
    // 5, which also keeps the divisor below above zero.
    const int32_t odds = std::max(kEyeShotOdds - static_cast<int32_t>(holder.LuckStat()), kEyeShotBestOdds);
    if (Random() % static_cast<uint32_t>(odds) != 0)
        return;
    Entity* eye = ActiveRoom().Spawn(EntEffect, EffectEyeShot, sweep.Position,
                                     Vector2::FromAngle(sweep.Rotation) * kEyeShotSpeed, &holder, DecoyShootsKnives,
                                     Random());
    if (eye == nullptr)
        return;
    eye->SetParent(&holder);
    eye->SetSpawnerEntity(&holder);
}
