#pragma once

#include <cstdint>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "core/PlayerItemQuery.h"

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
// The stage the current room's layout was made for; 0 without a room.
int32_t RoomLayoutStage();
void SetRoomFirstEnemyDead();
// A keeper summoned in the room turns it into a fight: the fight music (the descriptor's
// alternative when its flag says so), every door shut, the room no longer clear.
void StartKeeperFight();
// The current room's record of recent deaths, which the kill joins.
void RecordRoomDeath(const Entity& npc);
bool IsRoomFirstEnemyDead();
int32_t RoomAliveBossCount();

// The broken-watch state of the room: 1 slows the room, 2 speeds it up.
int32_t RoomWatchState();

// The first player's belongings.
bool FirstPlayerHasCollectible(int32_t id);
bool FirstPlayerHasCollectibleEffect(int32_t id);
bool AnyPlayerHasCollectibleEffect(int32_t id);
bool FirstPlayerHasTrinket(int32_t id);
int32_t FirstPlayerActiveItem();
// Bit i answers queries[i] (at most 32), asked afresh each time: a player can take an item
// while the entities update. Without a player every answer is no.
uint32_t AskPlayerItems(const PlayerItemQuery* queries, int32_t count);

// The belongings and item effects of a player an NPC touched; neutral for any other entity.
bool PlayerHasCollectible(const Entity* player, int32_t id);
bool PlayerHasCollectibleEffect(const Entity* player, int32_t id);
int32_t PlayerCollectibleEffectCooldown(const Entity* player, int32_t id);
int32_t PlayerCoins(const Entity* player);
void AddPlayerCoins(Entity* player, int32_t amount);

// The entity that stands in for a player as a target: the last set of its stand-ins; null
// without one or for an entity that is not a player.
Entity* PlayerTargetStandIn(const Entity* player);
bool IsPlayerInvincible(const Entity* player);
// A grabbing NPC carries the player off when its controls are enabled and nothing makes it
// invincible; false, leaving it, otherwise or for an entity that is not a player.
bool TryCarryOffPlayer(Entity* player);

void AddEncounteredBoss(int32_t type, int32_t variant);
// The trinket or collectible taken out of the run's pools; false when none was left.
bool RemoveTrinketFromPool(int32_t id);
bool RemoveCollectibleFromPool(int32_t id);

// Deaths, blasts and the painted floor.
// A boss NPC was initialised in the current room.
void AddRoomBoss();
// A boss of the current room died; nothing for an entity that is not an NPC.
void TriggerBossDeath(Entity* boss);
// The painted floor's colour under a world point, read from the room's copy of its pixels;
// false without a room or a copy, or off the surface.
bool RoomFloorPixel(const ZIRK::Math::Vector2& world, ZIRK::Graphics::Color& out);
// An explosion's damage and push around the position, the source itself spared.
void BombDamageFrom(const ZIRK::Math::Vector2& position, float damage, float radius, Entity* source,
                    uint32_t damageFlags);
// A poisoning cloud around the position, the source itself spared.
void FartFrom(const ZIRK::Math::Vector2& position, float radius, Entity* source);
// A bomb an NPC swallows: no longer a fetus shot, and its fuse set to the swallower's delay;
// false for an entity that is not a bomb.
bool PrimeSwallowedBomb(Entity* bomb);

// The first player: 0 or false without one.
float FirstPlayerLuck();
// Carried: the active item, in the second active slot, in the third while the slot-granting
// effect holds, or counted among its collectibles.
bool FirstPlayerCarriesItem(int32_t id);
// Each spider thrown counts one kill for the player.
void ThrowBlueSpiderForFirstPlayer(const ZIRK::Math::Vector2& position);
// The jar that collects kills gains one, up to its limit.
void AddFirstPlayerJarKill();
void FullChargeFirstPlayerActiveItem();

} // namespace Run
