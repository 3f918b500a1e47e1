#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity;

// What the NPCs ask of the running game beyond Run.h. The app implements these; without a
// game each answers neutrally (0, false, nothing done).
namespace Run {

int32_t VictoryLap();
bool IsAchievementUnlocked(int32_t id);
// Whether the item configuration knows the collectible.
bool CollectibleExists(int32_t id);

// The current room.
bool SetGridPath(int32_t index, int32_t value);
bool IsRoomInitialized();
// True on the first visit of a room of the floor; false for a room without a floor record.
bool IsRoomFirstVisit();
uint32_t RoomSpawnSeed();
bool RoomHasLayoutFlags(uint32_t mask);
void SetRoomFirstEnemyDead();
bool IsRoomFirstEnemyDead();
int32_t RoomAliveBossCount();

// The broken-watch state of the room: 1 slows the room, 2 speeds it up.
int32_t RoomWatchState();
bool RoomHasWater();

// The first player's belongings.
bool FirstPlayerHasCollectible(int32_t id);
bool FirstPlayerHasCollectibleEffect(int32_t id);
bool AnyPlayerHasCollectibleEffect(int32_t id);
bool FirstPlayerHasTrinket(int32_t id);
int32_t FirstPlayerActiveItem();

// The belongings and item effects of a player an NPC touched; neutral for any other entity.
bool PlayerHasCollectible(const Entity* player, int32_t id);
bool PlayerHasCollectibleEffect(const Entity* player, int32_t id);
int32_t PlayerCollectibleEffectCooldown(const Entity* player, int32_t id);
int32_t PlayerCoins(const Entity* player);
void AddPlayerCoins(Entity* player, int32_t amount);

void AddEncounteredBoss(int32_t type, int32_t variant);
// The trinket or collectible taken out of the run's pools; false when none was left.
bool RemoveTrinketFromPool(int32_t id);
bool RemoveCollectibleFromPool(int32_t id);

} // namespace Run
