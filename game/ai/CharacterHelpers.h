#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityFlag.h"

class ColorMod;
class Entity;
class Entity_Laser;
class Entity_NPC;
class RoomGrid;

// What the monster and boss routines share beyond the NPC base: the status tests, the grid
// cells they mark, the spawns they make, the thrown arc, the large lob and the damage filters.
// Every helper stands a missing room, grid, target or spawn: it answers neutrally.
namespace CharacterHelpers {

constexpr uint64_t kFearOrShrink = static_cast<uint64_t>(EntityFlag::Feared) | static_cast<uint64_t>(EntityFlag::Shrunk);
// Shrink, fear or confusion: most walkers may not start an attack.
constexpr uint64_t kDisabled = kFearOrShrink | static_cast<uint64_t>(EntityFlag::Confused);
// Freeze, charm, confusion and gold freeze keep a feared fly from fleeing.
constexpr uint64_t kHeldStill = static_cast<uint64_t>(EntityFlag::Frozen) | static_cast<uint64_t>(EntityFlag::Charmed) |
                                static_cast<uint64_t>(EntityFlag::Confused) |
                                static_cast<uint64_t>(EntityFlag::GoldFrozen);
// The cell values the routines leave in the room's grid path.
constexpr int32_t kCellStanding = 900;
constexpr int32_t kCellBlocked = 950;
constexpr int32_t kCellSolid = 3000;
// The grid of the step; null while no room runs.
const RoomGrid* Grid();

// The sound pitch of a champion: higher for colour 18, lower for 19.
float ChampionPitch(const Entity_NPC& npc);
bool IsFearedOrShrunk(const Entity& entity);
bool IsDisabled(const Entity& entity);

// Whether the volley FireProjectilesAtTarget scheduled leaves in this frame's call: the call
// counts the delay down before it fires, so the last frame of the wait still reads 1.
bool ShotLeavesThisFrame(const Entity_NPC& npc);

// The cell under a position (truncated, as the routines compute it); -1 off the grid or without one.
int32_t CellAt(const ZIRK::Math::Vector2& position);
// The centre of a cell; the position itself without a grid.
ZIRK::Math::Vector2 CellCentre(int32_t cell, const ZIRK::Math::Vector2& fallback);
void MarkCell(int32_t cell, int32_t value);
// Grid entity collision, else the path value's class: what a roller tests before it moves on.
int32_t CollisionAt(const ZIRK::Math::Vector2& position);

// The unit vector, or the zero vector unchanged (a target at distance 0 gives no direction).
ZIRK::Math::Vector2 UnitOrZero(const ZIRK::Math::Vector2& vector);
// The routine's target position; the NPC's own position when it has none.
ZIRK::Math::Vector2 TargetPositionOf(Entity_NPC& npc);

// Spawns through the room; null when refused. The entity gets a fresh seed from the global
// generator.
Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& velocity,
              Entity* spawner, int32_t subtype = 0);
Entity_NPC* SpawnNpc(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position, Entity* spawner);
// An effect updated once at once, so its first look is chosen before it is drawn.
Entity* SpawnEffect(int32_t variant, const ZIRK::Math::Vector2& position, Entity* spawner, int32_t timeout = 0,
                    float spriteScale = 0.0f);
// A minion that acts at once: no appear sequence, one update now.
void WakeAtOnce(Entity* minion);

// The thrown arc every thrower uses: the minion leaves from the thrower's position toward the
// spot, lifted by lift, and lands there (State 6); the spot's cell is reserved.
void ThrowIntoArc(Entity_NPC& minion, const ZIRK::Math::Vector2& from, const ZIRK::Math::Vector2& spot, float lift);
// The heavy lobbed shot: slow, high, big and green. Its fall gains accelDrop and its first
// rise speedDrop; the lighter lobs of some throwers drop less.
void MakeLargeLob(Entity* shot, float accelDrop = 0.3f, float speedDrop = 13.0f);

// A beam through the laser's own ShootAngle: the variant at position, turned to angle degrees,
// lasting timeout frames, drawn shifted by offset, its source as spawner and parent; null when
// the room refuses it.
Entity_Laser* ShootAngle(int32_t variant, const ZIRK::Math::Vector2& position, float angle, int32_t timeout,
                         const ZIRK::Math::Vector2& offset, Entity* source);
// Turns a live beam (SetAngle); nothing for an entity that is no laser.
void SetLaserAngle(Entity& laser, float angle);

// The room's full explosion, as every bomb makes it: damage and push within the radius the damage
// gives (times radiusMultiplier), the crater the room keeps, the blast in the colour and what the
// tear flags add. The source is spared unless damageSource.
void Explode(const ZIRK::Math::Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
             Entity* source, float radiusMultiplier, bool lineCheck, bool damageSource);

// The room's trigger pressure plates and its keep-doors-closed countdown; none without a room.
bool RoomHasTriggerPlates();
int32_t RoomDoorsHeldFrames();

// Adds the NPC's layout spawn to the room record's spent spawns, so that it does not come back
// when the room is entered again; nothing for an entity the layout did not place.
void MarkLayoutSpawnSpent(const Entity& entity);

// Cancels the hits of the frame that an outside explosion deals (flag 0x4 without 0x1000 from
// a source that is no player nor spawned by a player or familiar); returns the amount left.
float CancelOutsideBlasts(Entity& entity);
// Cancels the hits whose source was spawned by an entity of the entity's own type.
void CancelHitsFromOwnKind(Entity& entity);

// The player nearest to a position; null without players.
Entity* NearestPlayer(const ZIRK::Math::Vector2& position);

// A monster's death blast: the bomb damage of a small explosion from it, the crater the room
// keeps when entered again, and the blast itself.
void ExplodeLeavingCrater(Entity_NPC& npc);
// Makes the animation current, restarts it at its first frame and plays it; false when the
// sprite has no such animation.
bool StartAnimation(Entity_NPC& npc, const char* name);
// The first player's position; the fallback without one.
ZIRK::Math::Vector2 FirstPlayerPosition(const ZIRK::Math::Vector2& fallback);
// A random free spot of the room (margin 20) whose distance from the first player lies strictly
// between near and far and whose cell is not marked (grid path below 500): the centre of its cell
// in spot. False, spot unchanged, for a spot that fails or without a room.
bool DrawSpotAwayFromPlayer(float near, float far, ZIRK::Math::Vector2& spot);
// The diagonal bouncers' push: each velocity component grows by push / Friction in the way of its
// sign (0 counts as positive), so the walls turn them back; nothing while the friction is 0.
void DriftDiagonally(Entity& entity, float push);

// Whether the room's shape has door slot 0..7: the first four always, the lower side slots in a
// tall room, the right-hand top and bottom slots in a wide one; false for any other slot.
bool RoomHasDoorSlot(int32_t slot);
// Draws an entity that stays put flat beneath the depth-sorted ones, or raised just above the flat
// ones; it sorts by its place, so it is set again when the entity moves.
void DrawFlat(Entity& entity, bool raised);

} // namespace CharacterHelpers
