#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Math/Vector2.h"

struct Challenge;
class DailyChallenge;
class GameState;
class KeyConfigs;
class Options;
class PersistentGameData;
class Seeds;

// What the menus ask of the application that shows them: the slot's progress, the options,
// the run requests, sounds and music. The application installs its answer before it opens the
// menus, so the menus need not know the application.
class MenuHost
{
public:
    virtual ~MenuHost() = default;

    virtual int GetFrameCounter() const = 0;
    virtual PersistentGameData& GetPersistentGameData() = 0;
    virtual Options& GetOptions() = 0;
    virtual const GameState& GetGameState() const = 0;
    // The loaded slot's state to continue: a saved run, or the rerun of an ended one.
    virtual bool HasSavedRun() const = 0;
    virtual bool HasRerunState() const = 0;
    // The display name of a floor; empty while no game has read the stage names.
    virtual std::string StageName(int32_t stage, int32_t stageType, uint32_t curses) const = 0;
    virtual KeyConfigs& GetKeyConfigs() = 0;

    virtual void RequestRunStart(int playerType, int challenge, int difficulty, const Seeds& seeds) = 0;
    virtual void RequestContinue() = 0;
    virtual void RequestContinueRerun() = 0;
    virtual void SetLoadingDifficulty(int difficulty) = 0;
    virtual void LoadLoadingImage(uint32_t seed) = 0;
    virtual void RenderLoadingImage(float alpha) = 0;
    virtual bool AnyControllerConnected() = 0;
    virtual bool GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position) = 0;
    virtual void SetGlobalKeysEnabled(bool enabled) = 0;

    virtual int GetCurrentSaveSlot() const = 0;
    // The slots are kept in the online services' storage rather than the save folder.
    virtual bool UseCloudSaves() const = 0;
    virtual bool LoadPersistentGameData(int slot) = 0;
    // The slot's saved run read again, as after a change of the mods.
    virtual void LoadGameState(int slot) = 0;
    virtual void DeleteSaveSlot(int slot) = 0;

    virtual const Challenge& GetChallenge(int32_t number) const = 0;
    virtual int32_t GetChallengeCount() const = 0;
    virtual bool ChallengePrerequisitesMet(int32_t number, const PersistentGameData& data) const = 0;
    // The player configurations: their count, and the name of one (empty past the end).
    virtual int PlayerCount() const = 0;
    virtual const char* PlayerName(int playerType) const = 0;

    virtual void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch) = 0;
    virtual void CrossfadeMusic(int track) = 0;
    // The effects take the volume option again.
    virtual void ApplySfxVolume() = 0;
    // The translations, the achievement popup and the item texts of the language now chosen,
    // and the running game's texts.
    virtual void ReloadLanguageData() = 0;
    // The text of a translation key in the current language as UTF-8, written into buffer (cut
    // to its capacity); the key itself when it has none.
    virtual const char* Translate(const char* key, char* buffer, size_t capacity) const = 0;
    // A watched cutscene again, started at the Manager's next update.
    virtual void RequestCutscene(int cutscene) = 0;

    // The daily run: today's record made afresh from the current daily date, today's record,
    // and the run start (practice runs are not posted).
    virtual void UpdateDailyDate() = 0;
    virtual const DailyChallenge& GetDailyChallenge() const = 0;
    virtual void RequestDailyRunStart(bool practice) = 0;

    // The notice of an unrecognised controller shows at most once while the program runs.
    virtual bool PopupDismissed() const = 0;
    virtual void SetPopupDismissed(bool dismissed) = 0;
};

// Set while an application can show the menus.
extern MenuHost* g_MenuHost;
