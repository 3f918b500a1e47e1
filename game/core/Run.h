#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "core/StepRules.h"

class ColorMod;
class Entity;
class EntityList;
class RoomGrid;

namespace ZIRK::Graphics {
class Font;
}

// The running game as the floors below the app reach it. The app implements these over its
// game and manager; without a game each answers neutrally (null, 0, false, nothing done;
// paused, stage 1), as tests that build only part of a world expect.
namespace Run {

// The application's frame counter: passes of the manager's update so far.
int32_t ManagerFrameCount();

// The run.
bool HasGame();
int32_t FrameCount();
// The floor's stage number; 1 without a game.
int32_t Stage();
// True while the run is held, and without a game: nothing runs then.
bool IsPaused();
int32_t Challenge();
// 0 normal, 1 hard, 2 greed, 3 greedier; 0 without a game.
int32_t Difficulty();
// The floor's stage type (its alternative look); 0 without a game.
int32_t StageType();
bool IsRoomClear();
void ShakeScreen(int32_t frames);
// Debug flag n (1 and up).
bool HasDebugFlag(int32_t n);
bool HasSeedEffect(int32_t id);
// Whether any special seed is active: per-entity seed rules skip their queries without one.
bool HasAnySeedEffect();
ZIRK::Math::Vector2 ScreenShakeOffset();
// The render switch of the options; on without a manager.
bool IsInterpolationEnabled();

// The step rules held for the room's entity pass while it runs; asked afresh outside it, so
// an entity updated on its own sees the run as it is.
StepRules CurrentStepRules();
// The room holds the rules just before its entities update and lets them go right after.
void HoldStepRules();
void ReleaseStepRules();

// The current room.
const RoomGrid* CurrentGrid();
EntityList* RoomEntities();
int32_t RoomType();
int32_t RoomBossID();
// How far the room's picture is scrolled on the screen.
ZIRK::Math::Vector2 RoomScrollOffset();
// The destroy operation of the cell's grid entity; false for an empty cell.
bool DestroyGrid(int32_t index, bool immediate);
// Turns the cell's pit into a bridge; true on success.
bool TryMakeBridge(int32_t index);
// True when the cell holds a door whose target or current room is of that type.
bool IsDoorToRoomType(int32_t index, int32_t roomType);

// Entities.
// The only way an entity enters the room; null when the request cannot be served.
Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
              const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed);
// A floating text. text is shown as it is, never read as a format.
void SpawnText(const ZIRK::Math::Vector2& position, const ColorMod& color, const char* text);
int32_t NumPlayers();
// The player at index; the first one for an index out of range (null, after the assertion
// message, when there is none).
Entity* Player(int32_t index);

// Rules the first player's items set for everything in the room.
bool IsRoomUpsideDown();
// How many times longer status effects on others last: 1, 2 or 4.
int32_t StatusDurationFactor();
// The damage of one poison or burn tick.
float StatusTickDamage();
// One blue fly from the first player, aimed at target.
void AddBlueFly(Entity* target);
bool PlayersBreakRocks();
// Whether the first player digs through the door in that cell (secret and super secret rooms).
bool PlayerOpensDoor(int32_t index);
bool TearsMeetEnemyProjectiles();

// Progress: false while the achievement cannot be earned (no game, a modified run, or
// unlocked already).
bool CanUnlockAchievement(int32_t id);
void UnlockAchievement(int32_t id);

// Feedback.
// -1 hides the boss bar, else the bosses' share of health left.
void ShowBossHealth(float fraction);
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch);
ZIRK::Graphics::Font* DebugFont();

} // namespace Run
