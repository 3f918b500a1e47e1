#include "core/Run.h"

namespace {

RunHost s_neutralHost;
RunHost* s_host = nullptr;

RunHost& Host()
{
    return s_host != nullptr ? *s_host : s_neutralHost;
}

} // namespace

Run::ScriptData RunHost::NewScriptData()
{
    return Run::ScriptData();
}

void RunHost::ReleaseScriptData(Run::ScriptData& data)
{
    data = Run::ScriptData();
}

namespace Run {

void Install(RunHost* host)
{
    s_host = host;
}

int32_t ManagerFrameCount() { return Host().ManagerFrameCount(); }
bool HasGame() { return Host().HasGame(); }
int32_t FrameCount() { return Host().FrameCount(); }
int32_t Stage() { return Host().Stage(); }
int32_t StageType() { return Host().StageType(); }
bool IsPaused() { return Host().IsPaused(); }
int32_t Challenge() { return Host().Challenge(); }
int32_t Difficulty() { return Host().Difficulty(); }
int32_t VictoryLap() { return Host().VictoryLap(); }
bool IsDailyRun() { return Host().IsDailyRun(); }
bool HasHallucination() { return Host().HasHallucination(); }
bool IsStageTransitionRunning() { return Host().IsStageTransitionRunning(); }
bool HasDebugFlag(int32_t n) { return Host().HasDebugFlag(n); }
bool HasSeedEffect(int32_t id) { return Host().HasSeedEffect(id); }
bool HasAnySeedEffect() { return Host().HasAnySeedEffect(); }
void ShakeScreen(int32_t frames) { Host().ShakeScreen(frames); }
ZIRK::Math::Vector2 ScreenShakeOffset() { return Host().ScreenShakeOffset(); }
bool IsInterpolationEnabled() { return Host().IsInterpolationEnabled(); }
int32_t NumPlayers() { return Host().NumPlayers(); }
Entity* Player(int32_t index) { return Host().Player(index); }
PlayerManager* Players() { return Host().Players(); }
int32_t MenuControllerIndex() { return Host().MenuControllerIndex(); }
const ItemConfig* ItemConfiguration() { return Host().ItemConfiguration(); }
bool IsAchievementUnlocked(int32_t id) { return Host().IsAchievementUnlocked(id); }
bool CanUnlockAchievement(int32_t id) { return Host().CanUnlockAchievement(id); }
void UnlockAchievement(int32_t id) { Host().UnlockAchievement(id); }
void ShowBossHealth(float fraction) { Host().ShowBossHealth(fraction); }
Music* RunningMusic() { return Host().RunningMusic(); }
ZIRK::Graphics::Font* DebugFont() { return Host().DebugFont(); }
ZIRK::Graphics::Font* FloatingTextFont() { return Host().FloatingTextFont(); }
ScriptData NewScriptData() { return Host().NewScriptData(); }
bool IsScriptDataLive(const ScriptData& data) { return Host().IsScriptDataLive(data); }
void ReleaseScriptData(ScriptData& data) { Host().ReleaseScriptData(data); }

void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    Host().PlaySound(id, volume, frameDelay, loop, pitch);
}

Entity* FirstPlayerIfAny()
{
    return NumPlayers() > 0 ? Player(0) : nullptr;
}

} // namespace Run
