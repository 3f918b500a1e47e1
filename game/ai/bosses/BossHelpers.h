#pragma once

#include <string_view>

#include "Math/Vector2.h"

class ANM2;
class Entity;
class Entity_NPC;

// What the boss routines share beyond the character helpers: how they start an attack's
// animation, their random directions and the room's edges.
namespace BossHelpers {

// Makes the animation current and plays it from its first frame.
void Restart(ANM2& sprite, std::string_view name);
// Makes the animation current; restarts it only when it was not current before.
void MakeCurrent(ANM2& sprite, std::string_view name);
// A unit vector at a uniform random angle from the global generator.
ZIRK::Math::Vector2 RandomUnit();
// -1 for a negative value, 1 otherwise.
float SignOf(float value);
// The room's corners; the standard one-screen room without a grid.
ZIRK::Math::Vector2 RoomTopLeft();
ZIRK::Math::Vector2 RoomBottomRight();
// The live enemies of the room, never below 0.
int AliveEnemies(const Entity_NPC& npc);
// The grid path value of a cell; 0 for a cell outside the grid or without one.
int PathValueAt(int cell);
// The room's free spot for a pickup near a position.
ZIRK::Math::Vector2 FreeSpotNear(const ZIRK::Math::Vector2& position, float step);
// Hit points over maximum hit points; 0 for a maximum of 0 or below.
float HealthFraction(const Entity& entity);
// In the open arena without walls a boss never goes above y = 320.
void KeepBelowArenaTop(Entity& entity);
// The position kept inside the room by margin on every side; unchanged without a room.
ZIRK::Math::Vector2 ClampIntoRoom(const ZIRK::Math::Vector2& position, float margin);

// A chained body's damage sharing, run by its head: every segment down the Child links whose
// health after this step's hits stays above the lowest takes the difference as a hit from the head.
void EqualiseChain(Entity& head);

// A random spot of the room away from its walls by margin; the position itself without a room.
ZIRK::Math::Vector2 RandomRoomSpot(const ZIRK::Math::Vector2& fallback, float margin);
// The stain a sliding body leaves on the wall it hit: 200 units along the grid-collision normal
// (held in the room by a random margin that may reach 24 units into the walls), a splat of
// minSize + spread u in its SplatColor, laid into the wall and turned to face the room. Null
// when no wall or door stands there.
Entity* SplatOnWall(Entity_NPC& npc, float minSize, float spread);

} // namespace BossHelpers
