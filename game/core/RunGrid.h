#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class GridEntity;
enum class GridEntityType : int32_t;

// What the grid entities ask of the running game beyond Run.h: the current room's record and
// marks, the floor's transitions and rewards, the run's flags. Implemented by the app; without
// a game each answers neutrally (0, false, nothing done).
namespace Run {

// The current room.
bool ArePressurePlatesTriggered();
bool IsRoomSacrificeDone();
// The descriptor's flag word has any bit of mask.
bool RoomHasDescriptorFlags(uint32_t mask);
// Frames since the room was entered; -1 before it is initialised.
int32_t RoomFrameCount();
uint32_t RoomDecorationSeed();
int32_t CurrentBackdropType();
// The puddle decorations the room holds, counted from zero at every build.
int32_t RoomDecorationCount();
void AddRoomDecoration();
// Keeps the room from counting as clear for the next ten frames.
void KeepRoomDoorsClosed();
void SetRoomClear(bool clear);
void SetRoomNoReward();
// Every door of the room closes, without force.
void CloseRoomDoors();
// Whether slot 0..7 holds a door.
bool RoomHasDoor(int32_t slot);
ZIRK::Math::Vector2 RoomDoorPosition(int32_t slot);
ZIRK::Math::Vector2 FindFreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float initialStep,
                                                bool avoidActiveEntities);
// A new grid entity in the cell, replacing what stands there; false when the room refuses.
bool SpawnGridEntity(int32_t index, int32_t type, uint32_t variant, uint32_t seed, int32_t varData);
// The next of the room's two shockwave slots takes a ring growing from the position.
void StartRoomShockwave(const ZIRK::Math::Vector2& position, float strength, int32_t lifeSpan, float timeStep);
// Starts the room's shower of seven bombs, one every five frames of the countdown.
void StartBombRain(int32_t countdown);
// An explosion's damage to everything in the radius.
void BombDamage(const ZIRK::Math::Vector2& position, float damage, float radius, uint32_t damageFlags);

// The floor and the run.
int32_t PreviousRoomIndex();
bool IsRoomIndexChallengeDone(int32_t roomIndex);
bool GetLevelStateFlag(int32_t flag);
void SetLevelStateFlag(int32_t flag);
bool GetGameStateFlag(int32_t flag);
void SetGameStateFlag(int32_t flag);
int32_t GreedWaveDelay();
void SetGreedWaveDelay(int32_t delay);
void SpawnGreedModeWave();
void AddAngelRoomChance(float chance);
// The angel room is made ready and the players go there.
void TeleportToAngelRoom();
// Remembers where the item dungeon's exit leads back to.
void SetDungeonReturn(const ZIRK::Math::Vector2& position, int32_t roomIndex);
// The floor change: to the next floor, or the same one again with sameStage.
void StartStageTransition(bool sameStage, int32_t transitionType);
void ForgetStageSeed(int32_t stage);
// A collectible drawn from the pool by the seed and taken out of the pools.
int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed);

// Rocks, poop, fire places and pits.
// The current room's grid entity in the cell; null for an empty cell or an index off the grid.
GridEntity* GridEntityAt(int32_t index);
// Places a new grid entity of the kind in the current room's cell; false when the room refuses it.
bool SpawnGridEntity(int32_t index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData);
// The cell of the rock hiding the floor's crawl space; -1 once the floor revealed one.
int32_t RoomDungeonRockIdx();
bool RoomHasWaterPits();
bool RoomPressurePlatesTriggered();
// Records a lasting effect in the room's descriptor, so that it comes back at every entry.
void AddRoomPersistentEffect(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position, uint32_t seed);
bool LevelStateFlag(int32_t flag);
void SetLevelStateFlag(int32_t flag, bool on);
// An explosion without a source: it hurts the entities and breaks the cells around it.
void BombDamage(const ZIRK::Math::Vector2& position, float damage, float radius, bool lineCheck,
                uint64_t tearFlags, uint32_t damageFlags);
// A cloud without a source that poisons the enemies within the radius.
void Fart(const ZIRK::Math::Vector2& position, float radius, float scale);

} // namespace Run
