/*
 * Small helpers that active item effects share: showing the item, playing its sound, finding a
 * free place for a pickup, spawning it, and repeating a use on co-op babies. Effects pass in the
 * player and the current ActiveUse, whose Animate field decides whether the use and pickup
 * animations play.
 */
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kFreeSpotRadius = 40.0f;

} // namespace

void PlayUseAnimation(Entity_Player& player, const ActiveUse& use)
{
    if (use.Animate)
        player.Look.AnimateCollectible(use.Id, "UseItem", "PlayerPickupSparkle");
}

void PlayPickupAnimation(Entity_Player& player, const ActiveUse& use)
{
    if (use.Animate)
        player.Look.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
}

void PlayLift(Entity_Player& player, const ActiveUse& use)
{
    player.Look.AnimateCollectible(use.Id, "LiftItem", "PlayerPickupSparkle");
}

bool IsMainPlayer(const Entity_Player& player)
{
    return player.Variant == PlayerMain;
}

// The use is repeated only for the main player and while ActiveUsedFlag is clear;
// DischargeActiveItem clears that flag again. A baby that reached this function itself would stop
// at the IsMainPlayer test, so copies do not spread further.
void CopyUseToCoopBabies(const Entity_Player& player, int32_t id)
{
    PlayerManager* players = Run::Players();
    if (players == nullptr || !IsMainPlayer(player) || player.Actives.ActiveUsedFlag || id == ActiveRefNeverCopied)
        return;
    for (int32_t i = 0; i < players->GetNumPlayers(); ++i)
    {
        Entity_Player* baby = players->GetPlayer(i);
        if (baby != nullptr && baby != &player && baby->Variant == PlayerCoopBaby)
            baby->Actives.UseActiveItem(*baby, id, true, true, false, true);
    }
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
