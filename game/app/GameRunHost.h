/*
 * Declares the implementation of RunHost that stands between code using the run-wide interface and
 * the game, manager and Lua engine. It holds no fields, so answers can change from one call to the
 * next as those globals come and go.
 */
#pragma once

#include "core/Run.h"

// The run-wide facts over the game and the manager of the moment; each answers neutrally while
// its global is unset.
class GameRunHost final : public RunHost
{
public:
    int32_t ManagerFrameCount() const override;
    bool HasGame() const override;
    int32_t FrameCount() const override;
    int32_t Stage() const override;
    int32_t StageType() const override;
    // True without a game, so pair it with HasGame where the difference matters.
    bool IsPaused() const override;
    int32_t Challenge() const override;
    ChallengeStatRules ChallengeRules() const override;
    // Covers daily runs as well as challenges, despite its name.
    ChallengeStart ChallengeStartRules() const override;
    int32_t Difficulty() const override;
    int32_t VictoryLap() const override;
    bool IsDailyRun() const override;
    bool HasHallucination() const override;
    bool IsStageTransitionRunning() const override;
    bool HasDebugFlag(int32_t n) const override;
    bool HasSeedEffect(int32_t id) const override;
    bool HasAnySeedEffect() const override;
    void ShakeScreen(int32_t frames) override;
    ZIRK::Math::Vector2 ScreenShakeOffset() const override;
    bool IsInterpolationEnabled() const override;
    int32_t NumPlayers() const override;
    // Can be null, also for index 0, when there is no game.
    Entity* Player(int32_t index) const override;
    PlayerManager* Players() const override;
    int32_t MenuControllerIndex() const override;
    const ItemConfig* ItemConfiguration() const override;
    bool IsAchievementUnlocked(int32_t id) const override;
    // Ask this before UnlockAchievement, which does not check the run itself.
    bool CanUnlockAchievement(int32_t id) const override;
    void UnlockAchievement(int32_t id) override;
    void SetLastLevelWithDamage(int32_t stage) override;
    int32_t ForcePillEffect(int32_t effect) override;
    void ShowBossHealth(float fraction) override;
    void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch) override;
    void StopSound(int id) override;
    Music* RunningMusic() const override;
    ZIRK::Graphics::Font* DebugFont() const override;
    ZIRK::Graphics::Font* FloatingTextFont() const override;
    // The caller owns the handle and should end it with ReleaseScriptData, or the table stays in
    // the registry while its Lua state lives.
    Run::ScriptData NewScriptData() override;
    bool IsScriptDataLive(const Run::ScriptData& data) const override;
    // Resets the caller's handle through the reference; other copies of it are not changed.
    void ReleaseScriptData(Run::ScriptData& data) override;
};
