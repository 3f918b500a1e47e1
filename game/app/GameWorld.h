#pragma once

#include "entity/WorldServices.h"

// The world around the entities over the game and the manager of the moment; each answers
// neutrally while its global is unset.
class GameWorld final : public WorldServices
{
public:
    RoomServices* CurrentRoom() override;

    void IncreaseEventCounter(int32_t counter, int32_t amount) override;
    void CrossfadeMusicKeepingQueue(int32_t music) override;
    void ShowHudText(const std::string& text) override;
    uint32_t Curses() const override;
    int32_t CurrentRoomIndex() const override;
    int32_t PreviousRoomIndex() const override;
    int32_t RoomVisitedCount(int32_t roomIndex) const override;
    bool IsRoomIndexClear(int32_t roomIndex) const override;
    bool IsRoomIndexChallengeDone(int32_t roomIndex) const override;
    int32_t WaveTreasureRoomIndex() const override;
    int32_t WaveModeWave() const override;
    bool LevelHasBossChallenge() const override;
    bool CanOpenChallengeRoom(int32_t roomIndex) const override;
    void UncoverHiddenDoor(int32_t roomIndex, int32_t slot) override;
    void UpdateLevelVisibility() override;
    void SetLeaveDoor(int32_t slot) override;
    int32_t DungeonReturnRoomIndex() const override;
    void SetDungeonReturn(const ZIRK::Math::Vector2& position, int32_t roomIndex) override;
    void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type) override;
    bool IsAmbushActive() const override;
    bool LevelStateFlag(int32_t flag) const override;
    void SetLevelStateFlag(int32_t flag, bool on) override;
    bool GameStateFlag(int32_t flag) const override;
    void SetGameStateFlag(int32_t flag) override;
    void AddAngelRoomChance(float chance) override;
    void TeleportToAngelRoom() override;
    void StartStageTransition(bool sameStage, int32_t transitionType) override;
    void ForgetStageSeed(int32_t stage) override;
    int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed) override;
    int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const override;
    int32_t DrawTrinket() override;
    int32_t EventCounter(int32_t counter) const override;

    void AddEncounteredBoss(int32_t type, int32_t variant) override;
    bool RemoveTrinketFromPool(int32_t id) override;
    bool RemoveCollectibleFromPool(int32_t id) override;
    void AddPoolUpgrade(int32_t amount, int32_t poolType) override;
    ZIRK::Math::Vector2 EnterPosition() const override;
    int32_t EnterDoor() const override;
    int32_t LastStageWithHealth() const override;
    void SetLastStageWithHealth(int32_t stage) override;
    ItemHistory* RunItemHistory() override;
    int32_t LastItemPoolType() const override;
    void CountPickup(int32_t variant, int32_t subType) override;
    uint32_t FloorDungeonPlacementSeed() const override;
    void OpenPauseScreen() override;
    bool ShowsChargeBars() const override;
    bool ControllersRumble() const override;
    void SetPlayerTearsPreloaded(bool loaded) override;

    // A player's hits and death.
    void RecordRedHeartDamage() override;
    void DiscardSavedRun() override;
    void EndRun(int32_t ending) override;
    void TellPlayersOfEnemyDeath(const Entity& npc) override;

    // The pocket items and the cards (GameWorld_Pockets.cpp).
    int32_t AnnouncerVoiceMode() const override;
    int32_t QueryRoomTypeIndex(int32_t type, RNG& rng) override;
    int32_t StartingRoomIndex() const override;
    bool IsNextStageAvailable() const override;
    void ShowLevelMap() override;
    void ApplyBlueMapEffect() override;
    void RemoveLevelCurses() override;
    void PrepareDevilAngelRoom() override;
    void StartRoomAmbush() override;
    void PlayGiantBook(int32_t id, int32_t delay) override;
    void ReplayItemOverlay() override;
    void ShowRandomSeedText(RNG& rng) override;
    void ShowFortune() override;
    void ShowRule() override;
    void RedrawPocketItems() override;
    void MarkCollectibleSeen(int32_t id) override;
    int32_t PillEffectOfColour(int32_t colour) const override;
    void TieEffect(Entity* effect, Entity* child, Entity* target, float scale) override;
    // Pills.
    void IdentifyPill(int32_t colour) override;
    void AddCurse(uint32_t curses) override;
    void RevealFloor() override;
    void MoveToRandomRoom(bool includeSpecial, uint32_t seed) override;
    void AddPixelation(int32_t frames) override;
    void ShowItemText(const std::string& title, const std::string& subtitle) override;
    uint32_t CurrentStageSeed() const override;
    bool SetupCardSprite(int32_t cardId, ANM2& sprite) const override;


    // What active items draw of the floor and the pools.
    int32_t DrawCollectibleFromPool(int32_t pool, uint32_t seed) override;
    int32_t QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng) override;
    // Active items on the floor and its doors.
    void ForceHorsemanBoss(uint32_t seed) override;
    void ApplyMapEffect() override;
    void ApplyCompassEffect(bool permanent) override;
    int32_t RoomIndicesOfTypes(const int32_t* types, int32_t typeCount, int32_t* indices,
                               int32_t capacity) const override;
    void SetPortal(int32_t slot, int32_t gridIndex) override;
    int32_t NonCompleteRoomIndex() override;
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil) override;
    void ClearRoomFlags(int32_t roomIndex, uint32_t bits) override;
    // The big chest's endings.
    int32_t DailyEndStage() const override;
    bool DailyAltPath() const override;
    void FinishChallenge() override;
    void SetHeartPicked() override;
    bool IsCollectibleSeen(int32_t collectible) const override;
    int32_t DailySpecialDate() const override;
    // The room-changing active items (GameWorld_RoomChanges.cpp).
    int32_t TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override;
    void Darken(float darkness, int32_t frames) override;
    // The floor buttons and the portals (GameWorld_FloorItems.cpp).
    void RerollLevelPickups(uint32_t seed) override;
    void RerollLevelCollectibles() override;
    int32_t PortalRoomIndex(int32_t slot) const override;
    // The players' room hooks (GameWorld_RoomHooks.cpp).
    void RemoveCompassEffect() override;
    void ResetWaveModeWave() override;
    // The bestiary.
    void RecordBestiaryHit(int32_t type, int32_t variant) override;
    void RecordBestiaryDeath(int32_t type, int32_t variant) override;
    void RecordBestiaryKill(int32_t type, int32_t variant) override;
    // The powder circle and the wish card (GameWorld_Pockets.cpp).
    void SetEffectScale(Entity* effect, float scale) override;
    void ForgetRerunPocketCard(int32_t card) override;
};
