#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "core/ChallengeStart.h"
#include "core/StepFacts.h"

class Entity;
class ItemConfig;
class Music;
class PlayerManager;
class RunHost;

namespace ZIRK::Graphics {
class Font;
}

// The run-wide facts of the running game as the floors below the app reach them. Each forwards
// to the host the app installs at start; without one each answers neutrally (null, 0, false,
// nothing done; paused, stage 1), as tests that build only part of a world expect. What
// concerns one entity is a virtual of the entity, and what concerns the room goes to the room
// (entity/RoomServices.h).
namespace Run {

// The host stays installed until another replaces it; null uninstalls. Answers the host it
// replaces (null when none was), for a caller that stands in for a while to put it back.
RunHost* Install(RunHost* host);

// The application's frame counter: passes of the manager's update so far.
int32_t ManagerFrameCount();

// The run.
bool HasGame();
// The run's part of the step facts as they stand now: the frame count, the stage and its
// type, the difficulty, the challenge, the special seeds and the debug flags (stage 1 and
// nothing else without a game). The room's part stays neutral: the room adds it.
StepFacts Facts();
// The starting gifts of the run's challenge record and daily run; empty without a game.
ChallengeStart ChallengeStartRules();
// True while the run is held, and without a game: nothing runs then.
bool IsPaused();
int32_t VictoryLap();
bool IsDailyRun();
bool HasHallucination();
bool IsStageTransitionRunning();
void ShakeScreen(int32_t frames);
ZIRK::Math::Vector2 ScreenShakeOffset();
// The render switch of the options; on without a manager.
bool IsInterpolationEnabled();

// The players.
int32_t NumPlayers();
// The player at index; the first one for an index out of range (null, after the assertion
// message, when there is none).
Entity* Player(int32_t index);
// The first player, or null without one (and without the message).
Entity* FirstPlayerIfAny();
// The run's players; null without a game.
PlayerManager* Players();
// The controller the menus chose for the first player; 0 without a manager.
int32_t MenuControllerIndex();

// Content and progress.
// The item tables of the loaded content; null without a manager.
const ItemConfig* ItemConfiguration();
bool IsAchievementUnlocked(int32_t id);
// False while the achievement cannot be earned (no game, a modified run, or unlocked already).
bool CanUnlockAchievement(int32_t id);
void UnlockAchievement(int32_t id);
// A player was hurt on that stage: the no-damage awards of the floors' last bosses read it.
void SetLastLevelWithDamage(int32_t stage);
// The run's pills give the effect from now on: the colour that shows it; 0 without a game.
int32_t ForcePillEffect(int32_t effect);

// Feedback.
// -1 hides the boss bar, else the bosses' share of health left.
void ShowBossHealth(float fraction);
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch);
void StopSound(int id);
// The program's music player; null without a manager.
Music* RunningMusic();
ZIRK::Graphics::Font* DebugFont();
// The small condensed font the floating texts are written in.
ZIRK::Graphics::Font* FloatingTextFont();

// The scripts' tables of the entities live in the scripting engine's state; an entity holds
// only a reference to its table: the registry reference and the opening of the state it was
// made in, so that a reference of a closed state is forgotten instead of freed in the next one.
struct ScriptData
{
    int32_t Reference = -1;
    uint32_t State = 0;
};

// A new empty table; Reference stays -1 while no state is open.
ScriptData NewScriptData();
// Whether the table is one of the state that is open now.
bool IsScriptDataLive(const ScriptData& data);
// Frees a live table's reference; a stale one is only forgotten. Leaves data empty.
void ReleaseScriptData(ScriptData& data);

} // namespace Run

// The program behind the functions above. The app installs one at start; every answer here is
// the neutral one given while none is installed (no game: null, 0, false, nothing done; paused,
// stage 1).
class RunHost
{
public:
    virtual ~RunHost() = default;

    virtual int32_t ManagerFrameCount() const { return 0; }
    virtual bool HasGame() const { return false; }
    virtual int32_t FrameCount() const { return 0; }
    virtual int32_t Stage() const { return 1; }
    virtual int32_t StageType() const { return 0; }
    virtual bool IsPaused() const { return true; }
    virtual int32_t Challenge() const { return 0; }
    virtual ChallengeStatRules ChallengeRules() const { return {}; }
    virtual ChallengeStart ChallengeStartRules() const { return {}; }
    virtual int32_t Difficulty() const { return 0; }
    virtual int32_t VictoryLap() const { return 0; }
    virtual bool IsDailyRun() const { return false; }
    virtual bool HasHallucination() const { return false; }
    virtual bool IsStageTransitionRunning() const { return false; }
    virtual bool HasDebugFlag(int32_t) const { return false; }
    virtual bool HasSeedEffect(int32_t) const { return false; }
    virtual bool HasAnySeedEffect() const { return false; }
    virtual void ShakeScreen(int32_t) {}
    virtual ZIRK::Math::Vector2 ScreenShakeOffset() const { return {}; }
    virtual bool IsInterpolationEnabled() const { return true; }
    virtual int32_t NumPlayers() const { return 0; }
    virtual Entity* Player(int32_t) const { return nullptr; }
    virtual PlayerManager* Players() const { return nullptr; }
    virtual int32_t MenuControllerIndex() const { return 0; }
    virtual const ItemConfig* ItemConfiguration() const { return nullptr; }
    virtual bool IsAchievementUnlocked(int32_t) const { return false; }
    virtual bool CanUnlockAchievement(int32_t) const { return false; }
    virtual void UnlockAchievement(int32_t) {}
    virtual void SetLastLevelWithDamage(int32_t) {}
    virtual int32_t ForcePillEffect(int32_t) { return 0; }
    virtual void ShowBossHealth(float) {}
    virtual void PlaySound(int, float, int, bool, float) {}
    virtual void StopSound(int) {}
    virtual Music* RunningMusic() const { return nullptr; }
    virtual ZIRK::Graphics::Font* DebugFont() const { return nullptr; }
    virtual ZIRK::Graphics::Font* FloatingTextFont() const { return nullptr; }
    virtual Run::ScriptData NewScriptData();
    virtual bool IsScriptDataLive(const Run::ScriptData&) const { return false; }
    virtual void ReleaseScriptData(Run::ScriptData& data);
};
