#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kFreeSpotRadius = 40.0f;

} // namespace

void PlayUseAnimation(Entity_Player& player, const ActiveUse& use)
{
    if (use.Animate)
        player.AnimateCollectible(use.Id, "UseItem", "PlayerPickupSparkle");
}

void PlayPickupAnimation(Entity_Player& player, const ActiveUse& use)
{
    if (use.Animate)
        player.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
}

void PlayLift(Entity_Player& player, const ActiveUse& use)
{
    player.AnimateCollectible(use.Id, "LiftItem", "PlayerPickupSparkle");
}

bool IsMainPlayer(const Entity_Player& player)
{
    return player.Variant == PlayerMain;
}

Vector2 FreeSpot(const Entity_Player& player)
{
    return ActiveRoom().FreePickupSpawnPosition(player.Position, kFreeSpotRadius, false);
}

Entity* SpawnPickup(Entity_Player& player, int32_t variant, int32_t subtype, const Vector2& at, uint32_t seed)
{
    return ActiveRoom().Spawn(EntPickup, variant, at, Vector2(), &player, subtype, seed);
}

void PlayActiveSound(int32_t sound, float volume)
{
    Run::PlaySound(sound, volume, 2, false, 1.0f);
}
