/*
 * Passes the calls of the Run namespace on to one shared host pointer, or to a plain RunHost while
 * none is installed, so callers need no null check of their own. Most functions forward a single
 * call; Facts instead gathers many answers into one StepFacts by value. The installed host is not
 * owned here: it must stay alive until it is replaced or uninstalled.
 */
#include "core/Run.h"

#include "core/ids/SeedEffectIds.h"

namespace {

// AskSeedEffects asks for ids below kSeedEffectCount only, so an effect numbered at or past it
// would never reach the facts.
static_assert(SeedGlowingTears < kSeedEffectCount, "every named seed effect fits the facts' set");

// An instance of the base class itself, whose virtual defaults are the neutral answers.
RunHost s_neutralHost;
RunHost* s_host = nullptr;

RunHost& Host()
{
    return s_host != nullptr ? *s_host : s_neutralHost;
}

// The run answers no past the bits of the facts' word.
constexpr int32_t kDebugFlagBits = 32;

void AskSeedEffects(const RunHost& host, StepFacts& facts)
{
    facts.AnySeedEffect = host.HasAnySeedEffect();
    // Without any effect the per-id calls are skipped and the set stays as StepFacts built it.
    if (!facts.AnySeedEffect)
        return;
    for (int32_t id = 0; id < kSeedEffectCount; ++id)
        facts.SeedEffects.set(static_cast<size_t>(id), host.HasSeedEffect(id));
}

void AskDebugFlags(const RunHost& host, StepFacts& facts)
{
    // Flags count from 1 but bits from 0: flag 1 sets 0x1, flag 4 sets 0x8, and flag 32 the top
    // bit, which is why the shifted 1 is unsigned.
    for (int32_t n = 1; n <= kDebugFlagBits; ++n)
        facts.DebugFlags |= host.HasDebugFlag(n) ? 1u << (n - 1) : 0u;
}

} // namespace

Run::ScriptData RunHost::NewScriptData()
{
    return Run::ScriptData();
}

void RunHost::ReleaseScriptData(Run::ScriptData& data)
{
    // Only resets the fields to Reference -1 and State 0; a host with real tables must override
    // this to free them.
    data = Run::ScriptData();
}

namespace Run {

RunHost* Install(RunHost* host)
{
    RunHost* previous = s_host;
    s_host = host;
    return previous;
}

int32_t ManagerFrameCount() { return Host().ManagerFrameCount(); }
bool HasGame() { return Host().HasGame(); }

StepFacts Facts()
{
    const RunHost& host = Host();
    StepFacts facts;
    facts.FrameCount = host.FrameCount();
    facts.Stage = host.Stage();
    facts.StageType = host.StageType();
    facts.Difficulty = host.Difficulty();
    facts.Challenge = host.Challenge();
    // Challenge 0 is a plain run: a record a mod gave that number changes nothing.
    if (facts.Challenge != 0)
        facts.ChallengeRules = host.ChallengeRules();
    AskSeedEffects(host, facts);
    AskDebugFlags(host, facts);
    return facts;
}

ChallengeStart ChallengeStartRules() { return Host().ChallengeStartRules(); }
bool IsPaused() { return Host().IsPaused(); }
int32_t VictoryLap() { return Host().VictoryLap(); }
bool IsDailyRun() { return Host().IsDailyRun(); }
bool HasHallucination() { return Host().HasHallucination(); }
bool IsStageTransitionRunning() { return Host().IsStageTransitionRunning(); }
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
void SetLastLevelWithDamage(int32_t stage) { Host().SetLastLevelWithDamage(stage); }
int32_t ForcePillEffect(int32_t effect) { return Host().ForcePillEffect(effect); }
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

void StopSound(int id) { Host().StopSound(id); }

Entity* FirstPlayerIfAny()
{
    // The count is asked first, so Player(0) is not called when there are no players.
    return NumPlayers() > 0 ? Player(0) : nullptr;
}

} // namespace Run
