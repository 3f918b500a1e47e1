#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/Font.h"
#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "animation/PreloadManager.h"
#include "kinds/EntityDesc.h"
#include "app/FadeoutTarget.h"
#include "app/SnapshotKeeper.h"
#include "app/StageTransition.h"
#include "console/Console.h"
#include "core/Difficulty.h"
#include "entity/FeedbackRecord.h"
#include "entity/FloorChangeRequests.h"
#include "entity/RunRecordBook.h"
#include "entity/RunRequests.h"
#include "entity/RunStateRecord.h"
#include "items/ItemPool.h"
#include "level/FloorGenerationInputs.h"
#include "level/Level.h"
#include "items/ItemHistory.h"
#include "player/PlayerManager.h"
#include "room/Ambush.h"
#include "room/RoomConfig.h"
#include "room/RoomTransition.h"
#include "save/DailyChallenge.h"
#include "save/GameState.h"
#include "save/Leaderboard.h"
#include "save/ScoreSheet.h"
#include "save/Seeds.h"
#include "ui/DeathScreen.h"
#include "ui/FortuneTexts.h"
#include "ui/GiantBook.h"
#include "ui/HUD.h"
#include "ui/Minimap.h"
#include "ui/PauseScreen.h"
#include "ui/YesNoPrompt.h"

class Entity;
class EntityFactory;
class Entity_NPC;
class Entity_Player;
class Room;
struct EntityRef;

// The root object of a run, reachable through g_Game. Everything a run needs lives in it,
// except the current room (owned by the floor) and the entity factory with its pools.
class Game
{
public:
    // The kinds of run start, and the steps they run in order.
    enum class RunStart : int32_t
    {
        New,
        Daily,
        Continue,
        Rerun,
        CommandLine,
        VictoryLap,
    };
    enum class RunStep : int32_t
    {
        Difficulty,
        Challenge,
        VictoryLap,
        AchievementBlock,
        RunFields,
        HudResources,
        Seeds,
        FortunesSeed,
        ReadOnly,
        StartSeedLog,
        ItemPools,
        Players,
        Floor,
        FirstPlayer,
        SaveRun,
        PlayersToldOfRoom,
        RestoredExtras,
        Fadein,
        FirstPlayerControls,
        PauseScreenReset,
        EncounteredBossesEmptied,
        RoomUpdate,
        GameStartCallbacks,
    };

    static constexpr int32_t kDebugFlagCount = 11;
    static constexpr int32_t kStateFlagCount = RunStateRecord::kFlagCount;
    static constexpr int32_t kBossRushParTime = 36000;
    static constexpr int32_t kStageNineParTime = 54000;

    struct EncounteredBoss
    {
        int32_t Type;
        int32_t Variant;
    };

    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Load();
    // The language changed: the texts and the resources that carry text are read again.
    void Reload();
    void ResetRunState();
    void Fadein(float speed);
    void Fadeout(float speed, FadeoutTarget target);

    // The only way an entity enters a room. Null when the request cannot be served (type 1,
    // or a room list that is full); every caller checks.
    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                  const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed);
    Entity_NPC* SpawnEntityDesc(const EntityDesc& desc, const ZIRK::Math::Vector2& position, Entity* spawner);
    void LogSpawnTime() const;

    // Run starts: each seeds the run, decides whether the save slot records progress, and
    // builds the first floor. False when that floor could not be built: the run did not start.
    bool StartNewRun(int playerType, int challenge, int difficulty, Seeds seeds);
    bool ContinueRun(GameState& state);
    bool ContinueRerun(GameState& state);
    bool StartDailyRun(DailyChallenge& daily);
    // The command-line start, for debugging: the given stage, and the room file when one is given.
    bool StartDebugRun(int stage, int stageType, const std::string& roomFile);
    // Builds the current room from a room file (--load-room).
    void EnterDebugRoom(const std::string& roomFile);
    void NextVictoryLap();
    // The run is left: saved when saveRun is set, and every run member back to its rest.
    void Exit(bool saveRun);
    // The run as a record, and back; a record that does not fit the run is refused whole.
    void SaveToGameState(GameState& state);
    bool LoadFromGameState(const GameState& state);
    // The rerun record follows the run: taken before every room and floor change.
    void CaptureRerunState();
    bool IsRerunStateValid() const { return m_run.RerunValid; }
    const GameState& GetRerunState() const { return m_rerunState; }
    // For the items that change what a rerun starts with.
    GameState& GetRerunState() { return m_rerunState; }
    // The run ends (Game_RunEnd.cpp): ending 1 is a death, the others lead to their scenes.
    void End(int32_t ending);
    // A death that nothing will undo: the saved run goes at once.
    void DiscardSavedRun();
    // The challenge is done: recorded, and back to the menus after a fade-out.
    void FinishChallenge();
    // The run goes back to the rerun record; a rewinding item of player keeps its charge.
    void RestoreRerunState(Entity_Player* player);
    void ForgetRerunPocketCard(int32_t card);
    bool IsRestoringRerun() const { return m_restoringRerun != 0; }
    const ScoreSheet& GetScoreSheet() const { return m_scoreSheet; }
    // What the score reads of the run and its first player (Game_RunFacts.cpp), and the
    // score sheet's final score worked out from it.
    ScoreSheet::RunFacts MakeRunFacts() const;
    // What the run's state record reads of the program: the challenge or daily run, the seeds,
    // the options and the first player.
    RunStateRecord::Facts MakeRunStateFacts() const;
    int32_t GetFinalScore();
    Leaderboard& GetLeaderboard() { return m_leaderboard; }
    // What floor generation reads of the run.
    FloorGenerationInputs MakeFloorInputs() const;
    // The floor streaks counted at every floor change: without hearts picked, without damage.
    void UpdateFloorStreaks();
    // The Manager keeps the run as its saved run.
    void SaveRun();
    // The steps of the last run start, in the order they ran.
    const std::vector<RunStep>& GetRunStartSteps() const { return m_runStartSteps; }

    // The frame: input on every pass; on even passes the positions put back and the logic
    // step; on odd passes the half step of interpolation.
    void HandleFrameInput();
    void RestorePositions();
    void Interpolate();
    void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type);
    void StartStageTransition(bool sameStage, int32_t kind);
    void ChangeRoom(int32_t roomIndex);
    void MoveToRandomRoom(bool includeSpecial, uint32_t seed);
    int32_t GetFrameHold() const { return m_run.FrameHold; }
    DeathScreen& GetDeathScreen() { return m_deathScreen; }
    int32_t GetRestartHold() const { return m_run.RestartHold; }
    // Milliseconds the fade-in waits after the loading picture appeared.
    static constexpr uint32_t kFadeinDelayMs = 3000;
    // The current room, through its shadow pass and its render pass.
    void Render();
    // The window layout changed: the render makes the run's surfaces again.
    void SetLayoutChanged() { m_surfacesChanged = true; }
    bool HaveSurfacesChanged() const { return m_surfacesChanged; }
    StageTransition& GetStageTransition() { return m_stageTransition; }
    RoomTransition& GetRoomTransition() { return m_roomTransition; }

    // One logic step of the run: the overlays, fades and holds take it over in turn, else
    // the simulation.
    void Update();
    bool IsPaused() const;
    // The options the floors below read, taken afresh (Game_Feedback.cpp).
    void RefreshFeedbackSettings();
    // Carries out the feedback the floors below queued, in the order they asked for it.
    void ApplyFeedback();
    // This game's own feedback: the floors below fill it while this is the running game.
    FeedbackRecord& GetFeedback() { return m_feedback; }

    Level& GetLevel() { return m_level; }
    Room* GetRoom() const { return m_level.GetCurrentRoom(); }
    EntityFactory* GetEntityFactory() const { return m_entityFactory; }
    PlayerManager& GetPlayerManager() { return m_playerManager; }
    HUD& GetHUD() { return m_hud; }
    // The floor map the HUD draws.
    Minimap& GetMinimap() { return m_minimap; }
    // What the HUD and the minimap read of the run this step (Game_Hud.cpp).
    HudFrame MakeHudFrame();
    PauseScreen& GetPauseScreen() { return m_pauseScreen; }
    Seeds& GetSeeds() { return m_seeds; }
    const Seeds& GetSeeds() const { return m_seeds; }
    bool HasSeedEffect(int32_t id) const { return m_seeds.HasSeedEffect(id); }
    // Curse bits the special seeds force on the floor, and those they block.
    uint32_t GetCursesFromSeedEffects() const;
    uint32_t GetCursesBlockedBySeedEffects() const;
    DailyChallenge& GetDailyChallenge() { return m_dailyChallenge; }
    ZIRK::Graphics::Font& GetFont() { return m_font; }
    GiantBook& GetItemOverlay() { return m_giantBook; }
    // The fortune paper with a random fortune or rule of the run's texts.
    void ShowFortune() { m_fortunes.ShowFortune(m_hud); }
    void ShowRule() { m_fortunes.ShowRule(m_hud); }
    ItemPool& GetItemPool() { return m_itemPool; }
    ItemHistory& GetItemHistory() { return m_itemHistory; }
    RunStateRecord& GetRunStateRecord() { return m_runState; }
    RunRecordBook& GetRunRecordBook() { return m_records; }
    // What the run asked of the program since the last time, carried out in the order asked.
    void CarryOutRunRequests();
    // The floor changes the floors below asked of this game, queued until the program carries
    // them out, in the order asked, within the step that asked (Game_FloorChanges.cpp).
    FloorChangeRequests& GetFloorChanges() { return m_floorChanges; }
    void CarryOutFloorChanges();
    // How the run's record book reads the save slot and tells the players of a death.
    static RunRecordBook::Links RecordBookLinks();
    Ambush& GetAmbush() { return m_ambush; }
    ScoreSheet& GetScoreSheet() { return m_scoreSheet; }
    RoomConfig& GetRoomConfig() { return m_roomConfig; }
    YesNoPrompt& GetYesNoPrompt() { return m_yesNoPrompt; }
    const ZIRK::Graphics::ImageHandle& GetClickerImage() const { return m_clickerImage; }
    // Offers the victory lap: the prompt starts over without an answer.
    void ShowVictoryLapPrompt();
    int32_t GetVictoryLap() const { return m_run.VictoryLap; }
    void SetVictoryLap(int32_t lap) { m_run.VictoryLap = lap; }
    // The donation counters that the floors read and reset.
    void SetDonationModWave(int32_t value) { m_run.WaveDonationModifier = value; }

    // The player at index; the first player for any index out of range (null when there
    // is none, after the assertion message).
    Entity_Player* GetPlayer(uint32_t index) const;
    int32_t GetNumPlayers() const { return m_playerManager.GetNumPlayers(); }

    int32_t GetFrameCount() const { return m_run.FrameCount; }
    Console& GetConsole() { return m_console; }
    void SetFrameCount(int32_t frame) { m_run.FrameCount = frame; }
    void SetRunTime(int32_t frames) { m_runState.SetRunTime(frames); }
    int32_t GetRunTime() const { return m_runState.RunTime(); }
    bool IsWaveMode() const { return IsWaveDifficulty(Difficulty); }
    // Any of: a custom start seed, a special seed that marks the run, an enabled mod, the run flag.
    bool IsModifiedRun() const;
    // A run started from the command line for debugging.
    bool IsDebugRun() const { return m_run.DebugRun; }
    // The floor counter of the repeating-floors seed.
    int32_t GetFloorNameValue() const { return m_run.FloorNameValue; }
    bool AreAchievementsDisabled() const { return m_run.AchievementsDisabled; }
    void SetFrameHold(int32_t frames) { m_run.FrameHold = frames; }

    // A floating text made from a printf format, cut at 255 characters.
    void SpawnText(const ZIRK::Math::Vector2& position, const ColorMod& color, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // Also rumbles every player's controller while the option is on.
    void ShakeScreen(int32_t frames);
    // Every player's controller rumbles for the frames while the option is on.
    void Rumble(int32_t frames);
    int32_t& GetScreenShakeCountdown() { return m_feedback.Screen().ShakeCountdown; }
    void Darken(float darkness, int32_t frames);
    // Lifting the darkness curse: full light at once.
    void LiftCurseDarkness();
    float GetDarknessModifier() const { return m_feedback.Screen().DarknessLevel; }
    float GetTargetDarkness() const { return m_feedback.Screen().TargetDarkness; }
    bool HasHallucination() const { return m_feedback.Screen().HallucinationCountdown > 0; }
    void AddPixelation(int32_t frames);
    int32_t GetPixelationCountdown() const { return m_feedback.Screen().PixelationCountdown; }
    float GetFadeoutLevel() const { return m_run.FadeoutLevel; }
    float GetFadeinLevel() const { return m_run.FadeinLevel; }
    FadeoutTarget GetFadeoutTarget() const { return m_run.FadeTarget; }

    // Debug flag n (1 and up) is bit n - 1.
    bool HasDebugFlag(int32_t n) const;
    void SetDebugFlag(int32_t n, bool on);
    bool GetStateFlag(int32_t index) const;
    void SetStateFlag(int32_t index, bool on);

    void AddEncounteredBoss(int32_t type, int32_t variant);
    bool HasEncounteredBoss(int32_t type, int32_t variant) const;
    int32_t GetNumEncounteredBosses() const { return static_cast<int32_t>(m_records.MetBosses().size()); }

    // Services the entities and scripts call during a run (Game_Services.cpp).
    // count effects of the variant flung out from position; a height of 100000 keeps each
    // effect's own height.
    void SpawnParticles(const ZIRK::Math::Vector2& position, int32_t variant, int32_t count, float speed,
                        const ColorMod& color, float height);
    // A floating text shown as it is: the way for text from mods and scripts, which is never
    // read as a format. Longer text is cut at 255 characters.
    void SpawnTextString(const ZIRK::Math::Vector2& position, const ColorMod& color, const char* text);
    // Backdrop type 30 picks one of the ordinary backdrops at random.
    void ShowHallucination(int32_t frames, int32_t backdropType);
    int32_t GetHallucinationCountdown() const { return m_feedback.Screen().HallucinationCountdown; }
    int32_t GetHallucinationDuration() const { return m_feedback.Screen().HallucinationDuration; }
    void Fart(const ZIRK::Math::Vector2& position, float radius, Entity* source, float scale, int32_t subtype);
    // The scripts' way to the room's clouds, pull, rerolls and blasts' tear flags; nothing without a room.
    void CharmFart(const ZIRK::Math::Vector2& position, float radius, Entity* source);
    void ButterBeanFart(const ZIRK::Math::Vector2& position, float radius, Entity* source, bool showEffect);
    void UpdateStrangeAttractor(const ZIRK::Math::Vector2& position);
    bool RerollEnemy(Entity* entity);
    void BombTearflagEffects(const ZIRK::Math::Vector2& position, float radius, uint64_t tearFlags, Entity* source);
    void RerollLevelCollectibles();
    void RerollLevelPickups(uint32_t seed);
    // A random player within radius, else the last one of the shuffle.
    Entity_Player* GetRandomPlayer(const ZIRK::Math::Vector2& position, float radius) const;
    Entity_Player* GetNearestPlayer(const ZIRK::Math::Vector2& position) const;
    // (0, 0) while no boss was met.
    EncounteredBoss GetRandomEncounteredBoss() const;
    int32_t GetWaveWavesNum() const { return Difficulty == DifficultyWaveHard ? 12 : 11; }
    int32_t GetWaveBossWaveNum() const { return Difficulty == DifficultyWaveHard ? 10 : 9; }
    void AddDevilRoomDeal();
    int32_t GetDevilRoomDeals() const { return m_run.DevilRoomDeals; }
    void DonateWave(int32_t amount);
    void DonateAngel(int32_t amount);
    int32_t GetDonationModWave() const { return m_run.WaveDonationModifier; }
    void ClearDonationModWave() { m_run.WaveDonationModifier = 0; }
    int32_t GetDonationModAngel() const { return m_run.AngelDonationModifier; }
    void ClearDonationModAngel() { m_run.AngelDonationModifier = 0; }
    int32_t GetTreasureRoomVisitCount() const { return m_records.TreasureRoomVisits(); }
    void AddTreasureRoomsVisited() { m_records.AddTreasureRoomVisit(); }
    // Shops entered for the first time in the run.
    int32_t GetShopVisitCount() const { return m_records.ShopVisits(); }
    void AddShopVisit() { m_records.AddShopVisit(); }
    int32_t GetStagesWithoutHeartsPicked() const { return m_run.StagesWithoutHeartsPicked; }
    void AddStageWithoutHeartsPicked() { ++m_run.StagesWithoutHeartsPicked; }
    void ClearStagesWithoutHeartsPicked() { m_run.StagesWithoutHeartsPicked = 0; }
    int32_t GetStagesWithoutDamage() const { return m_run.StagesWithoutDamage; }
    void AddStageWithoutDamage() { ++m_run.StagesWithoutDamage; }
    void ClearStagesWithoutDamage() { m_run.StagesWithoutDamage = 0; }
    int32_t GetLastDevilRoomStage() const { return m_runState.LastDevilRoomStageMark(); }
    void SetLastDevilRoomStage(int32_t stage) { m_runState.SetLastDevilRoomStage(stage); }
    int32_t GetLastLevelWithDamage() const { return m_runState.LastLevelWithDamageMark(); }
    void SetLastLevelWithDamage(int32_t stage) { m_runState.SetLastLevelWithDamage(stage); }
    int32_t GetLastLevelWithoutHalfHp() const { return m_runState.LastStageWithHealth(); }
    void SetLastLevelWithoutHalfHp(int32_t stage) { m_runState.SetLastStageWithHealth(stage); }

    // Explosions (Game_Bombs.cpp). Every explosion goes through these two and the room's
    // BombTearflagEffects.
    void BombExplosionEffects(const ZIRK::Math::Vector2& position, float damage, uint64_t tearFlags,
                              const ColorMod& color, Entity* source, float radiusMultiplier, bool lineCheck,
                              bool damageSource);
    void BombDamage(const ZIRK::Math::Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
                    uint64_t tearFlags, uint32_t damageFlags, bool damageSource);

    // The surfaces of every screen-sized pass made again at the screen's new size.
    // The screen pulse of the post effects (Game_Render.cpp).
    void SetBloom(int32_t countdown, int32_t duration, float strength);
    void RecreateRenderSurfaces();

    // The image groups loaded while a situation needs them (the players' tears among them).
    PreloadManager& GetPreloadManager() { return m_preloadManager; }

private:
    // The per-run counters and switches. Every default is the value a new run starts from,
    // so ResetRunState resets them all by assigning a fresh record.
    struct RunFields
    {
        int32_t FrameHold = 0;
        int32_t FrameCount = 0;
        bool SnapshotLatch = false;
        int32_t ConsoleValue = 0;
        int32_t StagesWithoutHeartsPicked = 0;
        int32_t StagesWithoutDamage = 0;
        int32_t DevilRoomDeals = 0;
        int32_t WaveDonationModifier = 0;
        int32_t AngelDonationModifier = 0;
        int32_t RoomLayoutValue = 0;
        bool DebugRun = false;
        // Copied from the Manager's achievement block at the run's start and kept with the run.
        bool AchievementsDisabled = false;
        float FadeinLevel = 0.0f;
        float FadeoutLevel = 0.0f;
        FadeoutTarget FadeTarget = FadeoutTarget::MenuScreen1;
        int32_t RestartHold = 0;
        int32_t VictoryLap = 0;
        int32_t FloorNameValue = 1;
        // The rerun record's rewind count and whether it holds a run.
        int32_t RerunCount = 0;
        bool RerunValid = false;
    };

    void CarryOut(const RunRequest& request);
    void CarryOut(const FloorChangeRequest& request);
    void ExitRoomForTransition();
    // The request when it is one for the save slot; nothing for any other.
    void CarryOutOnSaveSlot(const RunRequest& request);
    RunStateServices::RunContext MakeRunContext() const;
    // The logic step's stages; each true when it took the step over.
    bool UpdateFadeout();
    void CarryOutFadeoutTarget();
    bool UpdateOverlays();
    bool UpdateFadein();
    bool UpdatePause();
    void UpdateStep();
    void UpdateSimulation();
    void UpdateCountdowns();
    void UpdateDarkness();
    void UpdateRestartHold();
    bool IsFocusPaused() const;
    // The floor change around the stage transition's timeline.
    void UpdateStageTransition();
    void ChangeFloorForStageTransition();
    void ChangeSameFloor();
    void EnterFloorAfterStageTransition();
    void GoToLastBossRoom();
    // Asks the Manager for a restart, quick or after a fade-out.
    void RequestRestart(bool quick);
    // Run starts: the steps of one kind in order, and the pieces they share.
    // Every step runs; false when one of them failed.
    bool RunStartSteps(RunStart kind, const RunStep* steps, size_t count);
    bool RunStartStep(RunStart kind, RunStep step);
    uint32_t NextRunSeed();
    void LogStartSeed(bool victoryLap);
    void SetReadOnly(bool readOnly);
    bool IsReadOnlyRun(RunStart kind) const;
    void SeedRunSeeds(RunStart kind);
    bool EnterFirstFloor(RunStart kind);
    bool ValidateGameState(const GameState& state) const;
    void LoadSeeds(const GameState::SeedsRecord& record);
    // Continuing a saved run (Game_RunState.cpp).
    void RestoreItemHistory(const GameState& state);
    void RestoreSavedPlayers(const GameState& state);
    bool RestoreSavedFloor(const GameState& state);
    void LoadRoomData();
    void LoadTexts();
    void LoadClickerImage();
    // The post effects of one frame (Game_Render.cpp), each with its surface.
    struct FramePostEffects
    {
        bool OldTV = false;
        bool Hallucination = false;
        bool Pixelation = false;
        // Pushed for a transition, not only for the countdown.
        bool PixelationByTransition = false;
        bool Bloom = false;
        bool Snapshot = false;
    };
    void PrepareRoomRendering(Room& room);
    // The running transition's progress as a pixelation ratio; -1 while none pixelates.
    float GetTransitionPixelation(bool pixelatingTypeOnly) const;
    FramePostEffects ChoosePostEffects(const Room& room);
    void PushPostEffectSurfaces(const FramePostEffects& effects);
    void RenderHallucinationFlash(const FramePostEffects& effects);
    void ResolvePostEffectSurfaces(const FramePostEffects& effects);
    float GetPixelationRatio(const FramePostEffects& effects) const;
    void ResolveHallucination();
    void RenderFades();
    void ApplyFeedbackCommand(const FeedbackCommand& command);
    void RepaintHallucinationBackdrop(int32_t backdropType);
    bool PendingFeedbackPauses() const;

    // Members in construction order; the floor comes first.
    Level m_level;
    RoomConfig m_roomConfig;
    PreloadManager m_preloadManager;
    ItemPool m_itemPool;
    ItemHistory m_itemHistory;
    RoomTransition m_roomTransition;
    StageTransition m_stageTransition;
    SnapshotKeeper m_snapshotKeeper;
    FortuneTexts m_fortunes;
    PlayerManager m_playerManager;
    Seeds m_seeds;
    Console m_console;
    GiantBook m_giantBook;
    DeathScreen m_deathScreen;
    Leaderboard m_leaderboard;
    HUD m_hud;
    PauseScreen m_pauseScreen;
    Minimap m_minimap;
    RunFields m_run;
    // The screen's effects, the options' facts and the queued feedback of the floors below.
    FeedbackRecord m_feedback;
    RunRequests m_runRequests;
    RunStateRecord m_runState{m_runRequests};
    RunRecordBook m_records{m_runRequests};
    FloorChangeRequests m_floorChanges;

public:
    // Fields that scripts read and write directly.
    int32_t BossRushParTime = 0;
    int32_t StageNineParTime = 0;
    ZIRK::Math::Vector2& ScreenShakeOffset = m_feedback.ShakeOffset();

private:
    ZIRK::Graphics::Font m_font;
    ZIRK::Graphics::ImageHandle m_clickerImage;

public:
    int32_t Challenge = 0;

private:
    uint8_t m_runFlag = 0;
    bool m_surfacesChanged = false;

    std::bitset<kDebugFlagCount> m_debugFlags;
    EntityFactory* m_entityFactory = nullptr;
    Ambush m_ambush;
    DailyChallenge m_dailyChallenge;
    ScoreSheet m_scoreSheet;
    YesNoPrompt m_yesNoPrompt;
    float m_fadeSpeed = 0.0f;

public:
    int32_t Difficulty = 0;

private:
    GameState m_rerunState;

    // The run start's arguments while its steps run.
    struct RunStartArgs
    {
        int32_t PlayerType = 0;
        int32_t Challenge = 0;
        int32_t Difficulty = 0;
        Seeds StartSeeds;
        GameState* State = nullptr;
        int32_t DebugStage = 1;
        int32_t DebugStageType = 0;
        std::string RoomFile;
        uint32_t OldStartSeed = 0;
    };
    RunStartArgs m_start;
    std::vector<RunStep> m_runStartSteps;
    uint8_t m_capturingRerun = 0;
    uint8_t m_restoringRerun = 0;
    // The run was started from a rerun record, or continues one that was.
    uint8_t m_runStartedFromRerun = 0;
    // The parts of a run's end (Game_RunEnd.cpp).
    void EndDailyRun(int32_t ending);
    void RecordRunResult(int32_t ending);
    void StartEndingScene(int32_t ending);
    void DeleteSavedRun();
    void RecordDeepestStage();
    void RemoveFriendsBeforeRewind();
};

// Null while no game exists.
extern Game* g_Game;
