#pragma once

#include "entity/FeedbackRecord.h"
#include "entity/FeedbackServices.h"

// The FeedbackServices over the feedback record of the game of the moment. The program names the
// record through the lookup it gives, since games come and go under a services object that lives
// as long as the program; each game keeps and carries out only its own record. While the lookup
// is missing or names none, the answers come from a record no game holds: every command is
// dropped and every answer is the one given without a game.
class RunningFeedback final : public FeedbackServices
{
public:
    explicit RunningFeedback(FeedbackRecord* (*record)()) : m_record(record) {}

    void CrossfadeMusicKeepingQueue(int32_t music) override { Record().CrossfadeMusicKeepingQueue(music); }
    void ShowHudText(const std::string& text) override { Record().ShowHudText(text); }
    void OpenPauseScreen() override { Record().OpenPauseScreen(); }
    bool ShowsChargeBars() const override { return Record().ShowsChargeBars(); }
    bool ControllersRumble() const override { return Record().ControllersRumble(); }
    void SetPlayerTearsPreloaded(bool loaded) override { Record().SetPlayerTearsPreloaded(loaded); }
    int32_t AnnouncerVoiceMode() const override { return Record().AnnouncerVoiceMode(); }
    void PlayGiantBook(int32_t id, int32_t delay) override { Record().PlayGiantBook(id, delay); }
    void ReplayItemOverlay() override { Record().ReplayItemOverlay(); }
    void ShowRandomSeedText(RNG& rng) override { Record().ShowRandomSeedText(rng); }
    void ShowRule() override { Record().ShowRule(); }
    void RedrawPocketItems() override { Record().RedrawPocketItems(); }
    void AddPixelation(int32_t frames) override { Record().AddPixelation(frames); }
    void StartScreenPulse(int32_t frames, int32_t length, float strength) override
    {
        Record().StartScreenPulse(frames, length, strength);
    }
    void ShowHallucination(int32_t frames, int32_t backdrop) override { Record().ShowHallucination(frames, backdrop); }
    void ShowItemText(const std::string& title, const std::string& subtitle) override
    {
        Record().ShowItemText(title, subtitle);
    }
    void ShowStreakText(const std::string& key) override { Record().ShowStreakText(key); }
    bool SetupCardSprite(int32_t cardId, ANM2& sprite) const override { return Record().SetupCardSprite(cardId, sprite); }
    void ShowFortune() override { Record().ShowFortune(); }
    void Darken(float darkness, int32_t frames) override { Record().Darken(darkness, frames); }
    float DarknessModifier() const override { return Record().DarknessModifier(); }
    bool WaterSurfaceEnabled() override { return Record().WaterSurfaceEnabled(); }
    void SetHudVisible(bool visible) override { Record().SetHudVisible(visible); }
    void RequestHudRefresh() override { Record().RequestHudRefresh(); }
    bool IsSkipTriggered() override { return Record().IsSkipTriggered(); }
    void LiftCurseDarkness() override { Record().LiftCurseDarkness(); }
    void ShowFloorName(const std::string& title, const std::string& subtitle, bool animate, bool curseFont) override
    {
        Record().ShowFloorName(title, subtitle, animate, curseFont);
    }
    void RefreshMinimap() override { Record().RefreshMinimap(); }
    void ShowStageOnNightmareBar(int32_t stage, int32_t stageType) override
    {
        Record().ShowStageOnNightmareBar(stage, stageType);
    }
    int32_t CameraStyle() override { return Record().CameraStyle(); }
    int32_t ScreenShakeCountdown() override { return Record().ScreenShakeCountdown(); }
    void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset) override { Record().SetScreenShakeOffset(offset); }
    bool IsOnCameraScreen(const ZIRK::Math::Vector2& position) override { return Record().IsOnCameraScreen(position); }
    void ShakeScreen(int32_t frames) override { Record().ShakeScreen(frames); }
    void FocusCamera(const ZIRK::Math::Vector2& point) override { Record().FocusCamera(point); }
    void ShowVictoryLapPrompt() override { Record().ShowVictoryLapPrompt(); }
    void DeferPopups() override { Record().DeferPopups(); }

private:
    FeedbackRecord& Record() const;

    FeedbackRecord* (*m_record)();
};
