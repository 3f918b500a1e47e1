/*
 * Lets the menus work against the MenuHost interface instead of the Manager itself. The overrides
 * fall into lookups of saves, options and challenges, requests that start or continue a run, and
 * services such as glyphs, sound and translated text. The class declares no fields, so it keeps no
 * state between calls.
 */
#pragma once

#include "ui/MenuHost.h"

// The menus' answers from the Manager.
class ManagerMenuHost final : public MenuHost
{
public:
    // Makes the one instance the menus' host.
    static void Install();

    int GetFrameCounter() const override;
    PersistentGameData& GetPersistentGameData() override;
    Options& GetOptions() override;
    const GameState& GetGameState() const override;
    bool HasSavedRun() const override;
    bool HasRerunState() const override;
    std::string StageName(int32_t stage, int32_t stageType, uint32_t curses) const override;
    KeyConfigs& GetKeyConfigs() override;
    void RequestRunStart(int playerType, int challenge, int difficulty, const Seeds& seeds) override;
    void RequestContinue() override;
    void RequestContinueRerun() override;
    void SetLoadingDifficulty(int difficulty) override;
    void LoadLoadingImage(uint32_t seed) override;
    void RenderLoadingImage(float alpha) override;
    // Not const: the Manager's method of this name also stores the gamepad it finds as the active
    // controller.
    bool AnyControllerConnected() override;
    // The Manager's method of this name draws the glyph itself and returns false when it drew
    // none, which leaves the caller to show something else.
    bool GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position) override;
    void SetGlobalKeysEnabled(bool enabled) override;
    int GetCurrentSaveSlot() const override;
    bool UseCloudSaves() const override;
    // In the Manager, a successful load also brings in the slot's saved run.
    bool LoadPersistentGameData(int slot) override;
    void LoadGameState(int slot) override;
    void DeleteSaveSlot(int slot) override;
    const Challenge& GetChallenge(int32_t number) const override;
    int32_t GetChallengeCount() const override;
    bool ChallengePrerequisitesMet(int32_t number, const PersistentGameData& data) const override;
    int PlayerCount() const override;
    const char* PlayerName(int playerType) const override;
    void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch) override;
    void CrossfadeMusic(int track) override;
    void ApplySfxVolume() override;
    void ReloadLanguageData() override;
    const char* Translate(const char* key, char* buffer, size_t capacity) const override;
    void RequestCutscene(int cutscene) override;
    void UpdateDailyDate() override;
    const DailyChallenge& GetDailyChallenge() const override;
    void RequestDailyRunStart(bool practice) override;
    bool PopupDismissed() const override;
    void SetPopupDismissed(bool dismissed) override;
};
