/*
 * Wraps a GameRunHost and forwards every call to it, so a run under test gets the game's own
 * answers. PlaySound alone does more: it first appends the request to a list that the test
 * supplies through a pointer. A test sets that pointer, installs the host with Run::Install, and
 * reads the list after stepping the run.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "PlayedSound.h"
#include "app/GameRunHost.h"
#include "core/Run.h"

// The game's own answers, with every sound written down before it plays.
class SoundRecordingHost final : public RunHost
{
public:
    // Not owned. While null, sounds are forwarded but not recorded; once set, the vector must stay
    // alive for as long as sounds can reach this host.
    std::vector<PlayedSound>* Played = nullptr;
    // Held by value, so forwarding does not depend on which host was installed before this one.
    GameRunHost Inner;

    // The forwarders keep no copies, so each answer is Inner's at the moment of the call.
    int32_t ManagerFrameCount() const override { return Inner.ManagerFrameCount(); }
    bool HasGame() const override { return Inner.HasGame(); }
    int32_t FrameCount() const override { return Inner.FrameCount(); }
    int32_t Stage() const override { return Inner.Stage(); }
    int32_t StageType() const override { return Inner.StageType(); }
    bool IsPaused() const override { return Inner.IsPaused(); }
    int32_t Challenge() const override { return Inner.Challenge(); }
    int32_t Difficulty() const override { return Inner.Difficulty(); }
    int32_t VictoryLap() const override { return Inner.VictoryLap(); }
    bool IsDailyRun() const override { return Inner.IsDailyRun(); }
    bool HasHallucination() const override { return Inner.HasHallucination(); }
    bool IsStageTransitionRunning() const override { return Inner.IsStageTransitionRunning(); }
    bool HasDebugFlag(int32_t n) const override { return Inner.HasDebugFlag(n); }
    bool HasSeedEffect(int32_t id) const override { return Inner.HasSeedEffect(id); }
    bool HasAnySeedEffect() const override { return Inner.HasAnySeedEffect(); }
    void ShakeScreen(int32_t frames) override { Inner.ShakeScreen(frames); }
    ZIRK::Math::Vector2 ScreenShakeOffset() const override { return Inner.ScreenShakeOffset(); }
    bool IsInterpolationEnabled() const override { return Inner.IsInterpolationEnabled(); }
    int32_t NumPlayers() const override { return Inner.NumPlayers(); }
    Entity* Player(int32_t index) const override { return Inner.Player(index); }
    PlayerManager* Players() const override { return Inner.Players(); }
    int32_t MenuControllerIndex() const override { return Inner.MenuControllerIndex(); }
    const ItemConfig* ItemConfiguration() const override { return Inner.ItemConfiguration(); }
    bool IsAchievementUnlocked(int32_t id) const override { return Inner.IsAchievementUnlocked(id); }
    bool CanUnlockAchievement(int32_t id) const override { return Inner.CanUnlockAchievement(id); }
    void UnlockAchievement(int32_t id) override { Inner.UnlockAchievement(id); }
    void ShowBossHealth(float fraction) override { Inner.ShowBossHealth(fraction); }
    void PlaySound(int id, float volume, int delay, bool loop, float pitch) override
    {
        // The entry is added before Inner acts, so the list holds sounds in the order requested.
        // PlayedSound has no loop field: id 5, volume 1, delay 0, loop true, pitch 2 is stored as
        // {5, 1, 0, 2}, while Inner still gets the loop flag.
        if (Played != nullptr)
            Played->push_back({id, volume, delay, pitch});
        Inner.PlaySound(id, volume, delay, loop, pitch);
    }
    Music* RunningMusic() const override { return Inner.RunningMusic(); }
    ZIRK::Graphics::Font* DebugFont() const override { return Inner.DebugFont(); }
    ZIRK::Graphics::Font* FloatingTextFont() const override { return Inner.FloatingTextFont(); }
    // Creation, the liveness check and release all go to the same Inner, so script data returns to
    // the host object that made it.
    Run::ScriptData NewScriptData() override { return Inner.NewScriptData(); }
    bool IsScriptDataLive(const Run::ScriptData& data) const override { return Inner.IsScriptDataLive(data); }
    void ReleaseScriptData(Run::ScriptData& data) override { Inner.ReleaseScriptData(data); }
};
