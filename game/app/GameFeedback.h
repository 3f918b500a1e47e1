#pragma once

#include "entity/FeedbackServices.h"

// The FeedbackServices over the game and the manager of the moment; each answers neutrally while its
// global is unset.
class GameFeedback final : public FeedbackServices
{
public:
    void CrossfadeMusicKeepingQueue(int32_t music) override;
    void ShowHudText(const std::string& text) override;
    void OpenPauseScreen() override;
    bool ShowsChargeBars() const override;
    bool ControllersRumble() const override;
    void SetPlayerTearsPreloaded(bool loaded) override;
    int32_t AnnouncerVoiceMode() const override;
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
    float DarknessModifier() const override;
    bool WaterSurfaceEnabled() override;
    void SetHudVisible(bool visible) override;
    void RequestHudRefresh() override;
    bool IsSkipTriggered() override;
    void LiftCurseDarkness() override;
    void ShowFloorName(const std::string& title, const std::string& subtitle, bool animate, bool curseFont) override;
    void RefreshMinimap() override;
    void ShowStageOnNightmareBar(int32_t stage, int32_t stageType) override;
    int32_t CameraStyle() override;
    int32_t ScreenShakeCountdown() override;
    void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset) override;
    bool IsOnCameraScreen(const ZIRK::Math::Vector2& position) override;
    void ShakeScreen(int32_t frames) override;
    void FocusCamera(const ZIRK::Math::Vector2& point) override;
    void ShowVictoryLapPrompt() override;
};
