#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Input/KeyConfigs.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "app/Challenge.h"
#include "app/Options.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "cutscene/CutscenePlayer.h"
#include "cutscene/NightmareScene.h"
#include "entity/EntityConfig.h"
#include "items/ItemConfig.h"
#include "save/AchievementPopup.h"
#include "save/DailyChallenge.h"
#include "save/GameState.h"
#include "save/PersistentGameData.h"
#include "save/Seeds.h"
#include "System/UtcDate.h"

// The application: one state at a time (menus, a run, a cutscene or the between-floor scene),
// the requests that move between them, the user's options, the content and the translations.
// Requests only record what is wanted; the next Update carries them out, so no state is torn
// down in the middle of its own update.
class Manager
{
public:
    enum State : int
    {
        STATE_NONE = 0,
        STATE_MENU = 1,
        STATE_GAME = 2,
        STATE_CUTSCENE = 3,
        STATE_NIGHTMARE = 4,
    };

    static constexpr int kTitleScreen = 1;
    // The statistics screen, where Alt+F2 takes the online achievements over.
    static constexpr int kStatsScreen = 9;
    static constexpr int kMenuMusic = 62;
    static constexpr int kMuteAction = 18;
    static constexpr int kFullscreenAction = 17;
    // Frames the mouse cursor stays visible after it last moved.
    static constexpr int kCursorShowFrames = 300;

    enum FontId : int
    {
        FONT_TERMINUS = 0,
        FONT_TERMINUS_SMALL = 1,
        FONT_TEMPESTA = 2,
        FONT_UPHEAVAL = 3,
        FONT_KETTLEBY = 4,
        FONT_COUNT = 5,
    };

    struct RunStartRequest
    {
        uint8_t pending = 0;
        uint8_t continueRun = 0;
        uint8_t continueRerun = 0;
        int playerType = 0;
        int challenge = 0;
        Seeds seeds;
        int difficulty = 0;
        uint8_t debugRun = 0;
        int debugStage = 0;
        int debugStageType = 0;
        std::string debugRoomFile;
        DailyChallenge daily;
    };

    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void Init();
    void Update();
    void Render();

    void RequestRunStart(int playerType, int challenge, int difficulty, Seeds seeds);
    void RequestContinue();
    void RequestContinueRerun();
    void RequestDebugRunStart(int stage, int stageType, const std::string& roomFile);
    void RequestCutscene(int id, bool endsGame);
    void RequestMenu(int screen, const ZIRK::Graphics::Color& fadeColor);
    void RequestNightmare(uint8_t param);

    // The window changed size: the layout of the logical screen (or of the cutscene picture)
    // is computed again and the render surfaces are rebuilt at the next Render.
    void ComputeRenderLayout(int windowWidth, int windowHeight);
    void ComputeCutsceneLayout(int windowWidth, int windowHeight, bool letterbox);

    void LoadContent();
    void ReloadContent();
    void ReloadLanguageData();
    EntityConfig& GetEntityConfig() { return m_entityConfig; }
    const ItemConfig& GetItemConfig() const { return m_itemConfig; }
    // Mods add their items to the game's own.
    ItemConfig& GetItemConfig() { return m_itemConfig; }
    ZIRK::Graphics::Font& GetFont(FontId id) { return m_fonts[id]; }
    void LoadTranslationStrings();
    // Makes each missing full-screen surface at the render-target size: the filter's and the
    // colour correction's when their switches are on, and the one the frame is scaled from.
    void CreateSurfaces();
    // The text of key in the current language; empty when there is none.
    const char16_t* Translate(const char* key) const;

    // An image by resource path, an enabled mod's copy first; an empty handle when it cannot be loaded.
    static ZIRK::Graphics::ImageHandle LoadImage(const char* path,
                                                 const ZIRK::Graphics::VertexAttribute* format =
                                                     ZIRK::Graphics::TexturedAttributes,
                                                 bool forceNew = false);
    // The pair of loading-screen pictures numbered from n, from the wave set while a wave
    // run is being started.
    void LoadLoadingImage(uint32_t n);
    // The pair alternates every 8 passes, centred on the logical screen.
    void RenderLoadingImage(float alpha);
    void SetLoadingDifficulty(int difficulty) { m_loadingDifficulty = difficulty; }
    // When the current loading pictures were loaded (system milliseconds).
    uint32_t GetLoadingImageTime() const { return m_loadingImageTime; }
    // The run's fade-in is over: the pictures are let go.
    void ReleaseLoadingImages();
    // A between-floor scene asked for, to start at the next Update.
    bool IsNightmareRequested() const { return m_nightmarePending != 0; }
    // Makes the first attached gamepad the one that drives the menus; false with none.
    bool AnyControllerConnected();
    // Draws the glyph of the button bound to action in binding slot 0 or 1 of a gamepad, in
    // the glyph set of its kind; false when there is no such gamepad, binding or glyph.
    bool GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position);
    int GetActiveControllerIndex() const { return m_activeControllerIndex; }
    // The notice of an unrecognised controller shows at most once while the program runs.
    bool PopupDismissed() const { return m_popupDismissed != 0; }
    void SetPopupDismissed(bool dismissed) { m_popupDismissed = dismissed ? 1 : 0; }

    // Save files go to the cloud folder when it runs and the option allows it.
    bool UseCloudSaves() const;
    // The run request's daily record is made for the current daily date.
    void UpdateDailyDate();

    State GetState() const { return m_state; }
    State GetPreviousState() const { return m_previousState; }
    int GetFrameCounter() const { return m_frameCounter; }
    const RunStartRequest& GetRunStartRequest() const { return m_runStart; }
    Options& GetOptions() { return m_options; }
    Music& GetMusic() { return m_music; }
    SFXManager& GetSFXManager() { return m_sfx; }
    CutscenePlayer& GetCutscenePlayer() { return m_cutscenePlayer; }
    NightmareScene& GetNightmareScene() { return m_nightmareScene; }
    AchievementPopup& GetAchievementPopup() { return m_achievementPopup; }
    // Shows the achievement's popup when the "PopUps" option is on.
    void ShowAchievementPopup(int32_t id);
    // True in a daily run or a command-line debug run: achievement-gated content is open
    // there without being recorded.
    bool RunUnlocksEverything() const;
    // While set, no achievement reaches the online services; a run keeps the value it started with.
    void SetAchievementBlock(bool blocked) { m_achievementBlock = blocked ? 1 : 0; }
    bool IsAchievementBlockSet() const { return m_achievementBlock != 0; }
    bool AreOnlineAchievementsBlocked() const;
    // Reads a challenges file: without append the table is rebuilt with the built-in
    // numbers 0 to 35; with append (mods) each record is added after the others. False only
    // when the file cannot be opened.
    bool LoadChallenges(const char* path, bool append);
    // The record of that number; the plain run's record for a number outside the table.
    const Challenge& GetChallenge(int32_t number) const;
    int32_t GetChallengeCount() const { return static_cast<int32_t>(m_challenges.size()); }
    // Whether every achievement the challenge asks for is unlocked in data.
    bool ChallengePrerequisitesMet(int32_t number, const PersistentGameData& data) const;
    PersistentGameData& GetPersistentGameData() { return m_persistentGameData; }

    // Run requests (Manager_Requests.cpp).
    // A daily run starts at the next update; a real one (not practice) counts towards the
    // daily streak counters.
    void RequestDailyRun(uint8_t practice);
    // A new run from the seeds (fresh ones unless they are a custom seed outside a challenge);
    // the old run is not saved. Seven quick restarts in a row earn their achievement.
    void RequestRestart(bool clearSpecialSeeds, bool quickRestart, Seeds seeds);
    // The character, challenge and difficulty the next run start takes (the console's restart
    // with a player type, and its challenge command).
    void SetRunStartChoice(int playerType, int challenge, int difficulty);
    int GetQuickRestartCount() const { return m_quickRestartCount; }
    // The daily date: the local date of the online services' time (the system clock), with the
    // day starting at 10:00.
    UtcDate GetCurrentDailyDate() const;
    static UtcDate GetDailyDateAt(std::time_t now);

    // Save-slot services (Manager_SaveSlots.cpp).
    enum class SlotFile : int
    {
        PersistentData = 0,
        GameState = 1,
        RerunState = 2,
    };
    // The slot's file: its path in the save folder, or its name in the cloud folder.
    static std::string GetSlotFileName(SlotFile file, int slot, bool cloud);
    // Loads the progress of save slot 1, 2, 3 ... from the cloud or the save folder, and with it
    // the slot's saved run; 0 unloads. False when the slot's progress could not be loaded.
    bool LoadPersistentGameData(int slot);
    // The slot's saved run, from its run-state file; a damaged file is set aside.
    void LoadGameState(int slot);
    // Empties the slot's progress and deletes its saved run; the slot loaded before stays loaded.
    void DeleteSaveSlot(int slot);
    bool HasEnabledMods() const;
    // The win streak, the loss counter and the characters that won in a row.
    void RecordRunWon();
    void RecordRunLost();
    int GetCurrentSaveSlot() const { return m_currentSaveSlot; }
    // The saved run (Manager_SaveSlots.cpp), written to the slot's run-state file.
    void SaveGameState();
    void DeleteGameState();
    // Keeps the run for a rerun: in memory, and in the slot's rerun file when a slot is loaded.
    void SaveRerunState();
    const GameState& GetGameState() const { return m_gameState; }
    // Whether the loaded slot holds a saved run that can be continued.
    bool HasSavedRun() const { return m_gameStateValid != 0; }
    // Rerun state (Manager_Rerun.cpp): whether the state loaded for the slot is its rerun, a
    // run that ended and can be started again, rather than a saved run.
    bool HasRerunState() const { return m_rerunStateValid != 0; }
    // Whether leaving the game state saves the run.
    bool IsSaveOnLeave() const { return m_saveOnLeave != 0; }
    // Whether a run was refused because its first floor could not be built.
    bool IsRunRefused() const { return m_runRefused != 0; }
    // The cutscene asked for and not started yet; -1 for none.
    int GetRequestedCutscene() const { return m_cutscenePending ? m_cutsceneId : -1; }
    // The game state around a Game its owner built and set up (headless runs), without a
    // run request.
    void EnterGameState() { m_state = STATE_GAME; }
    bool IsWindowFocused() const { return m_windowFocused != 0; }
    void SetWindowFocused(bool focused) { m_windowFocused = focused ? 1 : 0; }
    // Cleared while text is typed (the console), so the global keys do not fire.
    void SetGlobalKeysEnabled(bool enabled) { m_globalKeysEnabled = enabled ? 1 : 0; }
    bool IsLayoutChanged() const { return m_layoutChanged != 0; }
    int GetCursorTimer() const { return m_cursorTimer; }
    const ANM2& GetCursorSprite() const { return m_cursor; }
    const ANM2& GetButtonGlyphSprite() const { return m_buttonGlyphs; }
    // The menus' key configuration screen stores a device's bindings through this.
    KeyConfigs& GetKeyConfigs() { return m_keyConfigs; }
    ZIRK::Graphics::ProceduralImageBase* GetRenderSurface() const { return m_renderSurface.Get(); }
    ZIRK::Graphics::ProceduralImageBase* GetFilterSurface() const { return m_filterSurface.Get(); }
    ZIRK::Graphics::ProceduralImageBase* GetColorCorrectionSurface() const { return m_colorCorrectionSurface.Get(); }

private:
    // The rerun file of a slot (Manager_Rerun.cpp).
    bool KeepsRerun() const;
    void QueueRunStart();
    void StartGame();
    // False when the run did not start.
    bool StartRequestedRun();
    void RefuseRun(bool continued);
    void OpenMenu();
    void StartRequestedCutscene();
    void StartRequestedNightmare();
    void EndFinishedScene();
    void LeaveState();
    void UpdateGlobalKeys();
    void UpdateCurrentState();
    void ResyncAchievements();
    void UpdateCursor();
    void ReleaseSurfaces();
    void PresentFirstFrame();
    // Render passes: a surface becomes the target, and is resolved into the one below.
    void PushSurface(ZIRK::Graphics::ProceduralImageBase* surface);
    void ResolveColorCorrection();
    void ResolveFilter();
    void ResolveScale();
    void RenderCurrentState();
    void RenderAchievementPopup();
    void RenderCursor();
    void ClearRequests();
    void LoadEntityContent();
    void LoadItemContent();
    void LoadFonts();
    void FinishLayout(int framebufferWidth, int windowWidth, float multiplier);
    static void OnDeviceAttached(int deviceIndex, void* user);

    State m_state = STATE_NONE;
    State m_previousState = STATE_NONE;
    int m_currentSaveSlot = 0;
    PersistentGameData m_persistentGameData;
    GameState m_gameState;
    uint8_t m_gameStateValid = 0;
    // Rerun state: set while the loaded state came from the rerun file.
    uint8_t m_rerunStateValid = 0;
    CutscenePlayer m_cutscenePlayer;
    NightmareScene m_nightmareScene;
    AchievementPopup m_achievementPopup;
    Music m_music;
    SFXManager m_sfx;
    Options m_options;
    // Also holds the player and co-op baby configurations.
    EntityConfig m_entityConfig;
    std::vector<Challenge> m_challenges;
    uint8_t m_achievementBlock = 0;
    ItemConfig m_itemConfig;
    int m_frameCounter = 0;
    int m_quickRestartCount = 0;
    uint8_t m_globalKeysEnabled = 0;
    int m_activeControllerIndex = 0;
    uint8_t m_popupDismissed = 0;
    KeyConfigs m_keyConfigs;
    ANM2 m_buttonGlyphs;
    ZIRK::Graphics::ImageHandle m_loadingImages[2];
    uint32_t m_loadingImageTime = 0;
    int m_loadingDifficulty = 0;

    RunStartRequest m_runStart;
    uint8_t m_saveOnLeave = 0;
    uint8_t m_runRefused = 0;
    uint8_t m_menuPending = 0;
    int m_menuScreen = 0;
    ZIRK::Graphics::Color m_menuFadeColor;
    uint8_t m_cutscenePending = 0;
    int m_cutsceneId = 0;
    uint8_t m_cutsceneEndsGame = 0;
    uint8_t m_nightmarePending = 0;
    uint8_t m_nightmareParam = 0;

    std::map<std::string, std::u16string, std::less<>> m_translations;

    ZIRK::Graphics::ProceduralImageHandle m_filterSurface;
    ZIRK::Graphics::ProceduralImageHandle m_colorCorrectionSurface;
    ZIRK::Graphics::ProceduralImageHandle m_renderSurface;

    ANM2 m_cursor;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    int m_cursorTimer = 0;
    uint8_t m_layoutChanged = 0;
    uint8_t m_windowFocused = 1;

    ZIRK::Graphics::Font m_fonts[FONT_COUNT];
};

extern Manager* g_Manager;

// Plays a sound effect by id through the Manager's sound-effect manager. Under the special
// seed that garbles sounds, every sound is replaced by one of two others.
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch);
