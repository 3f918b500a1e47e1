/*
 * Lets the console query and change the running game through ConsoleHost's interface alone, so the
 * console needs none of the game's own types. The class declares no data members: the command
 * methods look up the game's globals anew at each call. Queries answer zero, false or an empty
 * result while there is no game to ask, and actions then do nothing. Ids are plain integers that
 * index the game's tables.
 */
#pragma once

#include "console/ConsoleHost.h"

// The console's host in the running program: the window's keys, clipboard and characters, the
// options, the history file in the save folder, the game the commands act on, and drawing.
class ConsoleWindowHost : public ConsoleHost
{
public:
    bool AnyModEnabled() const override;
    int32_t GetScreenWidth() const override;
    int32_t GetScreenHeight() const override;
    int32_t GetConsoleFont() const override;
    void SetConsoleFont(int32_t font) override;
    bool IsFadedDisplayOn() const override;
    bool IsHistorySaved() const override;
    int32_t GetCharacterWidth(char character) const override;
    bool IsKeyHeld(int32_t key) const override;
    bool IsKeyTriggered(int32_t key) const override;
    void ReleaseKey(int32_t key) override;
    bool IsOpenRequested() override;
    void SetGlobalKeysEnabled(bool enabled) override;
    void InstallCharacterInput(Console& console) override;
    std::string GetClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool ReadHistoryFile(std::string& text) override;
    void WriteHistoryFile(const std::string& text) override;
    void DeleteHistoryFile() override;
    int32_t GetFrameCount() const override;
    bool ToggleDebugFlag(int32_t index) override;
    std::string RunLua(const std::string& code) override;
    void RunLuaFile(const std::string& path) override;
    size_t GetLuaMemory() const override;
    bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) override;
    bool SpawnEntityNamed(const std::string& query) override;
    // The size of the table, not the number of items in it: ids run from 0 to one less than this,
    // and an id with no item has an empty name.
    int32_t GetCollectibleCount() const override;
    std::string GetCollectibleName(int32_t id) const override;
    bool IsActiveCollectible(int32_t id) const override;
    int32_t GetTrinketCount() const override;
    std::string GetTrinketName(int32_t id) const override;
    int32_t GetCardCount() const override;
    std::string GetCardName(int32_t id) const override;
    int32_t GetPillEffectCount() const override;
    std::string GetPillEffectName(int32_t id) const override;
    // Giving and removing act on the first player only; RemoveAllItems is the one that goes
    // through all players.
    void GiveCollectible(int32_t id) override;
    void RemoveCollectible(int32_t id) override;
    void GiveTrinket(int32_t id) override;
    void RemoveTrinket(int32_t id) override;
    void GiveCard(int32_t id) override;
    void GivePill(int32_t effect) override;
    // Has to run before an active item is given, since GiveCollectible does not look at what the
    // player already holds.
    void MakeRoomForActive() override;
    void RemoveAllItems() override;
    int32_t GetHeldCollectibleCount(int32_t id) const override;
    void AddRandomCostumes(int32_t count) override;
    uint32_t NextRandom() override;
    void GiveFromPool(int32_t pool, int32_t count) override;
    bool EnterSpecialRoom(const std::string& typeName, int32_t variant) override;
    bool EnterDefaultRoom(int32_t variant) override;
    // A negative index asks for a random tile of the room.
    void SpawnGridEntity(int32_t type, int32_t variant, int32_t index) override;
    bool IsWaveMode() const override;
    void ChangeStage(int32_t stage, int32_t stageType) override;
    void Reseed() override;
    void RestockShop() override;
    // A negative playerType keeps the character of the last start choice.
    void RestartRun(int32_t playerType) override;
    bool StartChallenge(int32_t id) override;
    std::string GetStartSeedText() const override;
    // A special seed is switched on or off in the current run; an ordinary start seed restarts the
    // run.
    SeedAnswer ApplySeed(const std::string& text) override;
    void ClearSpecialSeeds() override;
    bool UnlockAchievement(int32_t id) override;
    void UnlockAllAchievements() override;
    void UnlockEasterEggs() override;
    void PlayCutscene(int32_t id) override;
    void ClearAnimationCache() override;
    void PlaySound(int32_t id, float pitch) override;
    bool RunModMain(const std::string& directory) override;
    void ReloadShaders() override;
    std::vector<EntityEntry> GetEntities() const override;
    // An empty typeName asks for the default rooms of the current stage.
    std::vector<RoomEntry> GetRooms(const std::string& typeName) const override;
    std::string GetStageName(int32_t stageSlot) const override;
    std::string GetCutsceneName(int32_t id) const override;
    void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) override;
    void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) override;

private:
    // Uses g_Game without a null check, so callers must test it first.
    static void StartFloorAgain();
};
