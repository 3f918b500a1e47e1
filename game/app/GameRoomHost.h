#pragma once

#include "room/RoomHost.h"

// The program around the rooms over the game and the manager of the moment; each answers
// neutrally while its global is unset.
class GameRoomHost final : public RoomHost
{
public:
    bool IsNextStageAvailable() override;
    bool WaterSurfaceEnabled() override;
    int32_t AddShopVisit() override;
    void AddTreasureRoomVisit() override;
    void ResetRoomBlacklist() override;
    bool IsCollectibleTaken(int32_t id) override;
    void ShowItemText(const std::string& title, const std::string& subtitle) override;
    int32_t PoolForRoom(int32_t roomType, uint32_t seed) override;
    void CollectScriptGarbage() override;
    Ambush* RunningAmbush() override;
    void ScoreRoomExplored(int32_t roomType, int32_t layoutShape) override;
    void ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge) override;
    int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) override;
    Level* CurrentLevel() override;
    Room* CurrentRoom() override;
    RoomConfig* Rooms() override;
    void ChangeRoom(int32_t roomIndex) override;
    void RestoreRerunState(Entity_Player* player) override;
    bool IsStageFaderActive() override;
    void SetHudVisible(bool visible) override;
    void RequestHudRefresh() override;
    int32_t PlayerType() override;
    bool IsSkipTriggered() override;
    uint32_t SeedForcedCurses() override;
    uint32_t SeedBlockedCurses() override;
    int32_t SeedFloorCounter() override;
    void LiftCurseDarkness() override;
    void ShowFloorName(const std::string& title, const std::string& subtitle, bool animate, bool curseFont) override;
    void RefreshMinimap() override;
    bool FillFloorInputs(FloorGenerationInputs& inputs) override;
    void StoreFloorInputs(const FloorGenerationInputs& inputs) override;
    void ClearAngelDonations() override;
    void CountAngelKill() override;
    void TriggerPlayersNewStage() override;
    void CaptureRerunState() override;
    void SaveChangedProgress() override;
    void StartMazeShift() override;
    bool RunStateFlag(int32_t flag) override;
    void SetRunStateFlag(int32_t flag, bool on) override;
    void ShowStageOnNightmareBar(int32_t stage, int32_t stageType) override;
    int32_t CameraStyle() override;
    int32_t ScreenShakeCountdown() override;
    void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset) override;
    Entity* PlayerWeaponEntity() override;
    void ShakeScreen(int32_t frames) override;
    // The clear awards' and boss loot's reads and bookings.
    RunContext CurrentRunContext() override;
    bool IsInItemHistory(int32_t id) override;
    bool RemoveCollectibleFromPools(int32_t id) override;
    int32_t DrawPoolCollectible(int32_t pool, uint32_t seed) override;
    int32_t LastLevelWithDamage() override;
    void IncreaseLevelCounter(int32_t stage) override;
    void AddBeatenBoss(int32_t id) override;
    void AddBeatenMiniBoss(int32_t id) override;
    void IncreaseEventCounter(int32_t counter) override;
    int32_t EventCounter(int32_t counter) override;
    void SetCompletionMark(int32_t mark, int32_t playerType, bool hard) override;
    void EndRun(int32_t ending) override;
    int32_t DrawTrinket() override;

    // The special exit doors' clocks and deal record.
    int32_t RunTimeCounter() override;
    int32_t BossRushParTime() override;
    int32_t PaleFleshParTime() override;
    int32_t LastDevilRoomStage() override;
    void SetLastDevilRoomStage(int32_t stage) override;
    bool IsModifiedRun() override;
    void SetProgressReadOnly(bool readOnly) override;
    void ShowVictoryLapPrompt() override;
};
