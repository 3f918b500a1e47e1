#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "entity/FeedbackCommand.h"
#include "entity/FeedbackServices.h"

// The feedback of one game kept on the entities' floor: the screen's shake, darkness, pixelation
// and pulse live here and are read back at once, the options the steps ask about are facts the
// game fills, and what the HUD, the overlays and the pads are told waits in a queue of fixed
// records until the game that holds the record carries it out, in the order it was asked. While
// no game holds the record every command is dropped and every answer is the one given without a
// game.
class FeedbackRecord final : public FeedbackServices
{
public:
    static constexpr int32_t kCapacity = 64;

    // The options the steps read; the app fills them. The defaults are the answers without
    // options read.
    struct Settings
    {
        bool ChargeBars = false;
        bool ControllersRumble = false;
        // 0 on a coin toss, 1 never, 2 always.
        int32_t AnnouncerVoiceMode = 0;
        bool WaterSurface = true;
        int32_t CameraStyle = 1;
    };

    // The screen's effects of the run; a new run starts from these defaults.
    struct ScreenEffects
    {
        int32_t ShakeCountdown = 0;
        int32_t DarknessCountdown = 0;
        float DarknessLevel = 0.0f;
        float TargetDarkness = 0.0f;
        int32_t PixelationCountdown = 0;
        int32_t PixelationStart = 0;
        int32_t BloomCountdown = 0;
        int32_t BloomDuration = 30;
        float BloomStrength = 1.0f;
        int32_t HallucinationCountdown = 0;
        int32_t HallucinationDuration = 0;
    };

    void CrossfadeMusicKeepingQueue(int32_t music) override;
    void ShowHudText(const std::string& text) override;
    void OpenPauseScreen() override;
    bool ShowsChargeBars() const override { return m_settings.ChargeBars; }
    bool ControllersRumble() const override { return m_settings.ControllersRumble; }
    void SetPlayerTearsPreloaded(bool loaded) override;
    int32_t AnnouncerVoiceMode() const override { return m_settings.AnnouncerVoiceMode; }
    void PlayGiantBook(int32_t id, int32_t delay) override;
    void ReplayItemOverlay() override;
    void ShowRandomSeedText(RNG& rng) override;
    void ShowRule() override;
    void RedrawPocketItems() override;
    void AddPixelation(int32_t frames) override;
    void StartScreenPulse(int32_t frames, int32_t length, float strength) override;
    void ShowHallucination(int32_t frames, int32_t backdrop) override;
    void ShowItemText(const std::string& title, const std::string& subtitle) override;
    void ShowStreakText(const std::string& key) override;
    bool SetupCardSprite(int32_t cardId, ANM2& sprite) const override;
    void ShowFortune() override;
    void Darken(float darkness, int32_t frames) override;
    float DarknessModifier() const override { return m_screen.DarknessLevel; }
    bool WaterSurfaceEnabled() override { return m_settings.WaterSurface; }
    void SetHudVisible(bool visible) override;
    void RequestHudRefresh() override;
    bool IsSkipTriggered() override;
    void LiftCurseDarkness() override;
    void ShowFloorName(const std::string& title, const std::string& subtitle, bool animate, bool curseFont) override;
    void RefreshMinimap() override;
    void ShowStageOnNightmareBar(int32_t stage, int32_t stageType) override;
    int32_t CameraStyle() override { return m_settings.CameraStyle; }
    int32_t ScreenShakeCountdown() override { return m_screen.ShakeCountdown; }
    void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset) override;
    bool IsOnCameraScreen(const ZIRK::Math::Vector2& position) override;
    void ShakeScreen(int32_t frames) override;
    void FocusCamera(const ZIRK::Math::Vector2& point) override;
    void ShowVictoryLapPrompt() override;
    void DeferPopups() override;

    // The game that owns the record holds it from its start; a record no game holds keeps
    // nothing and answers as without a game.
    void Hold() { m_held = true; }

    void SetSettings(const Settings& settings) { m_settings = settings; }
    ScreenEffects& Screen() { return m_screen; }
    const ScreenEffects& Screen() const { return m_screen; }
    // Where the shake moves the picture; kept apart from the run's effects, as a new run keeps it.
    ZIRK::Math::Vector2& ShakeOffset() { return m_shakeOffset; }

    // The commands waiting, oldest first.
    int32_t PendingCount() const { return m_count; }
    const FeedbackCommand& Pending(int32_t index) const { return m_pending[static_cast<size_t>(index)]; }
    void ClearPending();

private:
    // The next free record set to the kind; null without a game, and, after one message, while
    // the queue is full.
    FeedbackCommand* Push(FeedbackCommand::Kind kind);

    Settings m_settings;
    ScreenEffects m_screen;
    ZIRK::Math::Vector2 m_shakeOffset;
    std::array<FeedbackCommand, kCapacity> m_pending{};
    int32_t m_count = 0;
    bool m_fullReported = false;
    bool m_held = false;
};
