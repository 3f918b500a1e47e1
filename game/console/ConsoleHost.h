#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Console;

// What the console needs of the program around it: the window, the keyboard, the options it
// reads, the history file and drawing. The app gives the real ones; tests give a stand-in.
class ConsoleHost
{
public:
    virtual ~ConsoleHost() = default;

    virtual bool AnyModEnabled() const = 0;
    virtual int32_t GetScreenWidth() const = 0;
    virtual int32_t GetScreenHeight() const = 0;
    virtual int32_t GetConsoleFont() const = 0;
    virtual void SetConsoleFont(int32_t font) = 0;
    virtual bool IsFadedDisplayOn() const = 0;
    virtual bool IsHistorySaved() const = 0;
    // In pixels, in the console font the options choose.
    virtual int32_t GetCharacterWidth(char character) const = 0;

    // Window-library key codes.
    virtual bool IsKeyHeld(int32_t key) const = 0;
    virtual bool IsKeyTriggered(int32_t key) const = 0;
    // Tells the keyboard that a key went up although the window did not report it.
    virtual void ReleaseKey(int32_t key) = 0;
    // The mods' answer to the request to open the console, or the open key when none answers.
    virtual bool IsOpenRequested() = 0;
    virtual void SetGlobalKeysEnabled(bool enabled) = 0;
    // From then on the window's typed characters reach console.OnCharacter.
    virtual void InstallCharacterInput(Console& console) = 0;
    // Empty when the clipboard has no text.
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The history file in the save folder; false when it cannot be read.
    virtual bool ReadHistoryFile(std::string& text) = 0;
    virtual void WriteHistoryFile(const std::string& text) = 0;
    virtual void DeleteHistoryFile() = 0;

    // The game the commands act on.
    virtual int32_t GetFrameCount() const = 0;
    // Flips debug flag index + 1 (0..10) and answers whether it is now set.
    virtual bool ToggleDebugFlag(int32_t index) = 0;
    // An error text or the first value as text; empty when there is neither.
    virtual std::string RunLua(const std::string& code) = 0;
    virtual void RunLuaFile(const std::string& path) = 0;
    virtual size_t GetLuaMemory() const = 0;
    // Spawns near the room's middle; a champion of -1 leaves the monster plain. True when an
    // entity was made.
    virtual bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) = 0;
    // Spawns the first entity whose lower-case name contains query.
    virtual bool SpawnEntityNamed(const std::string& query) = 0;

    // The configurations the item commands and the completion read; a name is empty where
    // an id has no configuration. Counts include id 0.
    virtual int32_t GetCollectibleCount() const = 0;
    virtual std::string GetCollectibleName(int32_t id) const = 0;
    virtual bool IsActiveCollectible(int32_t id) const = 0;
    virtual int32_t GetTrinketCount() const = 0;
    virtual std::string GetTrinketName(int32_t id) const = 0;
    virtual int32_t GetCardCount() const = 0;
    virtual std::string GetCardName(int32_t id) const = 0;
    virtual int32_t GetPillEffectCount() const = 0;
    virtual std::string GetPillEffectName(int32_t id) const = 0;

    // The first player's belongings. Collectibles come with full charge, as a first pickup.
    virtual void GiveCollectible(int32_t id) = 0;
    virtual void RemoveCollectible(int32_t id) = 0;
    virtual void GiveTrinket(int32_t id) = 0;
    virtual void RemoveTrinket(int32_t id) = 0;
    virtual void GiveCard(int32_t id) = 0;
    // The pill colour the run's pool deals for the effect.
    virtual void GivePill(int32_t effect) = 0;
    // Before an active item found by name is given or taken: the held active item goes.
    virtual void MakeRoomForActive() = 0;
    // Every player back to no collectibles and no trinkets.
    virtual void RemoveAllItems() = 0;
    virtual int32_t GetHeldCollectibleCount(int32_t id) const = 0;
    virtual void AddRandomCostumes(int32_t count) = 0;
    // The global generator's next value.
    virtual uint32_t NextRandom() = 0;
    // count times a collectible of the pool, given with its full charge.
    virtual void GiveFromPool(int32_t pool, int32_t count) = 0;

    // The floor and the room. A room type name as the console spells it ("boss", "shop" ...).
    virtual bool EnterSpecialRoom(const std::string& typeName, int32_t variant) = 0;
    virtual bool EnterDefaultRoom(int32_t variant) = 0;
    // index -1: a random tile.
    virtual void SpawnGridEntity(int32_t type, int32_t variant, int32_t index) = 0;
    virtual bool IsWaveMode() const = 0;
    virtual void ChangeStage(int32_t stage, int32_t stageType) = 0;
    virtual void Reseed() = 0;
    virtual void RestockShop() = 0;

    // The run and the program. playerType -1 keeps the requested one.
    virtual void RestartRun(int32_t playerType) = 0;
    virtual bool StartChallenge(int32_t id) = 0;
    virtual std::string GetStartSeedText() const = 0;
    enum class SeedAnswer
    {
        Invalid,
        Restarted,
        Added,
        Removed,
        Conflict,
    };
    virtual SeedAnswer ApplySeed(const std::string& text) = 0;
    virtual void ClearSpecialSeeds() = 0;
    // True when newly unlocked; ids are checked by the console.
    virtual bool UnlockAchievement(int32_t id) = 0;
    virtual void UnlockAllAchievements() = 0;
    virtual void UnlockEasterEggs() = 0;
    virtual void PlayCutscene(int32_t id) = 0;
    virtual void ClearAnimationCache() = 0;
    virtual void PlaySound(int32_t id, float pitch) = 0;
    virtual bool RunModMain(const std::string& directory) = 0;
    virtual void ReloadShaders() = 0;

    // What the completion offers from the game's live data.
    struct EntityEntry
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        std::string Name;
        // The boss colour file's variants of the entity.
        int32_t ColorCount = 0;
    };
    struct RoomEntry
    {
        uint32_t Variant = 0;
        std::string Name;
    };
    // In the store's order, without the card pickups past subtype 0.
    virtual std::vector<EntityEntry> GetEntities() const = 0;
    // The layouts of a room type in the special rooms' slot (the wave set's in wave mode), or,
    // for an empty name, the default rooms of the current floor's stage.
    virtual std::vector<RoomEntry> GetRooms(const std::string& typeName) const = 0;
    virtual std::string GetStageName(int32_t stageSlot) const = 0;
    virtual std::string GetCutsceneName(int32_t id) const = 0;

    virtual void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) = 0;
    virtual void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) = 0;
};
