#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity;
class Entity_Player;

// Every statistic but the shot look and the familiars follows the charge-reading trinkets.
inline constexpr uint32_t kChargeTrinketCacheFlags = 0x59f;

// One use of an active item as its effect sees it.
struct ActiveUse
{
    int32_t Id = 0;
    // The caller asked for an animation and the player is a main player.
    bool Animate = false;
    // The post-use callback may still ask for the use animation.
    bool LateAnimation = false;
    bool KeepActiveItem = false;
    bool AllowNonMain = false;
};

// The effect families; each answers false for an id that is not one of its own.
bool UseStateOrPlainItem(Entity_Player& player, ActiveUse& use);
bool UseHealthOrPickupItem(Entity_Player& player, ActiveUse& use);
bool UseSummoningItem(Entity_Player& player, ActiveUse& use);
bool UseAttackItem(Entity_Player& player, ActiveUse& use);
bool UsePlayerChangingItem(Entity_Player& player, ActiveUse& use);
bool UsePlayerMovingItem(Entity_Player& player, ActiveUse& use);
bool UseRerollingItem(Entity_Player& player, ActiveUse& use);
bool UseGiftItem(Entity_Player& player, ActiveUse& use);

// Items of the families above whose effects have files of their own.
void ChangePlayerTypeAtRandom(Entity_Player& player, const ActiveUse& use);
void SacrificeFamiliars(Entity_Player& player, const ActiveUse& use);
void RaiseRecentDead(Entity_Player& player, const ActiveUse& use);

// The endings effects close with.
void PlayUseAnimation(Entity_Player& player, const ActiveUse& use);
void PlayPickupAnimation(Entity_Player& player, const ActiveUse& use);
void PlayLift(Entity_Player& player, const ActiveUse& use);
bool IsMainPlayer(const Entity_Player& player);
// A main player's first use after a discharge is copied by every co-op baby.
void CopyUseToCoopBabies(const Entity_Player& player, int32_t id);
// A free spot for a pickup near the player.
ZIRK::Math::Vector2 FreeSpot(const Entity_Player& player);
// A pickup of that variant and subtype, the player as spawner, at rest.
Entity* SpawnPickup(Entity_Player& player, int32_t variant, int32_t subtype, const ZIRK::Math::Vector2& at,
                    uint32_t seed);
void PlayActiveSound(int32_t sound, float volume = 1.0f);
