#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class GridEntity;
enum class GridEntityType : int32_t;

// What rocks, poop, fire places and pits ask of the running game beyond Run.h. Implemented
// by the app; without a game or room each answers neutrally (null, 0, false, nothing done).
namespace Run {

// The current room's grid entity in the cell; null for an empty cell or an index off the grid.
GridEntity* GridEntityAt(int32_t index);
// Places a new grid entity in the current room's cell; false when the room refuses it.
bool SpawnGridEntity(int32_t index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData);
uint32_t RoomDecorationSeed();
// Frames since the room was entered; -1 before it is initialised or without a room.
int32_t RoomFrameCount();
// The cell of the rock hiding the floor's crawl space; -1 once the floor revealed one.
int32_t RoomDungeonRockIdx();
bool RoomHasWater();
bool RoomPressurePlatesTriggered();
// Records a lasting effect in the room's descriptor, so that it comes back at every entry.
void AddRoomPersistentEffect(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position, uint32_t seed);
bool LevelStateFlag(int32_t flag);
void SetLevelStateFlag(int32_t flag, bool on);
// A free cell near position for a pickup; position itself without a room.
ZIRK::Math::Vector2 FindFreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float initialStep,
                                                bool avoidActiveEntities);
// Not built yet: the explosion's damage to entities and cells; explosions hurt nothing.
void BombDamage(const ZIRK::Math::Vector2& position, float damage, float radius, bool lineCheck,
                uint64_t tearFlags, uint32_t damageFlags);
// Not built yet: the fart's cloud and push; nothing happens meanwhile.
void Fart(const ZIRK::Math::Vector2& position, float radius, float scale);

} // namespace Run
