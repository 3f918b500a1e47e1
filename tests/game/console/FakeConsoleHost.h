/*
 * Answers the console's questions from public fields and writes its requests into others, so a
 * test sets fields, runs the console and then reads fields back. Item, room, stage and run
 * commands go as text into Calls, which keeps their order across kinds; drawing, spawning, Lua and
 * debug flags have containers of their own. Nothing is reset automatically: a test that reuses a
 * host clears the records itself. Key state follows frames, with Press starting one and NextFrame
 * ending it.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/ConsoleHost.h"

// A console host of fixed size with 10-pixel characters, scripted keys and a history file in
// memory, recording what the console draws and what its commands ask of the game.
class FakeConsoleHost : public ConsoleHost
{
public:
    // Fields are in the order DrawText fills them by position, so moving one would mix up the
    // values.
    struct DrawnText
    {
        std::string Text;
        float X = 0.0f;
        float Y = 0.0f;
        uint32_t Color = 0;
        float Alpha = 0.0f;
    };

    bool AnyModEnabled() const override { return ModEnabled; }
    int32_t GetScreenWidth() const override { return Width; }
    int32_t GetScreenHeight() const override { return Height; }
    int32_t GetConsoleFont() const override { return Font; }
    void SetConsoleFont(int32_t font) override { Font = font; }
    bool IsFadedDisplayOn() const override { return FadedDisplay; }
    bool IsHistorySaved() const override { return HistorySaved; }
    // One width for every character makes row lengths plain arithmetic: (200 - 20) / 10 = 18 to a
    // row with the default width.
    int32_t GetCharacterWidth(char) const override { return 10; }
    bool IsKeyHeld(int32_t key) const override { return Held.count(key) != 0; }
    bool IsKeyTriggered(int32_t key) const override { return Triggered.count(key) != 0; }
    // Drops only the held state; a press of this frame stays triggered until NextFrame.
    void ReleaseKey(int32_t key) override { Held.erase(key); }
    // The request is not used up by asking and stays on until the test turns it off.
    bool IsOpenRequested() override { return OpenRequest; }
    void SetGlobalKeysEnabled(bool enabled) override { GlobalKeys = enabled; }
    // Only counts the calls. No character source is connected, so tests pass characters to
    // OnCharacter directly.
    void InstallCharacterInput(Console&) override { ++CharacterInstalls; }
    std::string GetClipboardText() override { return Clipboard; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    bool ReadHistoryFile(std::string& text) override
    {
        // A missing file leaves text untouched and returns false, which differs from an existing
        // but empty file.
        if (!HistoryFileExists)
            return false;
        text = HistoryFile;
        return true;
    }
    void WriteHistoryFile(const std::string& text) override
    {
        // Replaces the whole file, so the console has to pass the full history each time.
        HistoryFile = text;
        HistoryFileExists = true;
    }
    void DeleteHistoryFile() override
    {
        HistoryFile.clear();
        HistoryFileExists = false;
    }
    int32_t GetFrameCount() const override { return FrameCount; }
    bool ToggleDebugFlag(int32_t index) override
    {
        ToggledFlags.push_back(index);
        // Flips the bit and returns its new state. For index 2 the first call makes the flags 4
        // and returns true, the second makes them 0 and returns false. The index must lie between
        // 0 and 31, as larger shifts are undefined.
        DebugFlags ^= 1u << index;
        return (DebugFlags >> index & 1u) != 0;
    }
    std::string RunLua(const std::string& code) override
    {
        LuaCode.push_back(code);
        return LuaAnswer;
    }
    void RunLuaFile(const std::string& path) override { LuaFiles.push_back(path); }
    size_t GetLuaMemory() const override { return LuaMemory; }
    bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) override
    {
        Spawns.push_back({type, variant, subtype, champion});
        // Type 0 stands for a failed spawn, which is what makes the console go on to the name.
        return type != 0;
    }
    bool SpawnEntityNamed(const std::string& query) override
    {
        NameQueries.push_back(query);
        // The search is case-sensitive, so "Big Gaper" is found only if the console has
        // lower-cased it first.
        return query.find("gaper") != std::string::npos;
    }
    // The size includes the unused entry 0, so this is the highest id plus one: 5 for ids up to 4.
    int32_t GetCollectibleCount() const override { return static_cast<int32_t>(Collectibles.size()); }
    std::string GetCollectibleName(int32_t id) const override { return NameAt(Collectibles, id); }
    bool IsActiveCollectible(int32_t id) const override { return Actives.count(id) != 0; }
    int32_t GetTrinketCount() const override { return static_cast<int32_t>(Trinkets.size()); }
    std::string GetTrinketName(int32_t id) const override { return NameAt(Trinkets, id); }
    int32_t GetCardCount() const override { return static_cast<int32_t>(Cards.size()); }
    std::string GetCardName(int32_t id) const override { return NameAt(Cards, id); }
    // Unlike the other lists, pill effects start with a real entry at 0, so p0 is a valid pill
    // while c0 is not.
    int32_t GetPillEffectCount() const override { return static_cast<int32_t>(PillEffects.size()); }
    std::string GetPillEffectName(int32_t id) const override { return NameAt(PillEffects, id); }

    void GiveCollectible(int32_t id) override { Record("give c", id); }
    void RemoveCollectible(int32_t id) override { Record("remove c", id); }
    void GiveTrinket(int32_t id) override { Record("give t", id); }
    void RemoveTrinket(int32_t id) override { Record("remove t", id); }
    void GiveCard(int32_t id) override { Record("give k", id); }
    void GivePill(int32_t effect) override { Record("give p", effect); }
    void MakeRoomForActive() override { Calls.push_back("drop active"); }
    void RemoveAllItems() override { Calls.push_back("remove all"); }
    int32_t GetHeldCollectibleCount(int32_t id) const override
    {
        // Uses find and not [], which would insert missing ids and cannot be called on a const
        // map.
        const auto found = HeldCollectibles.find(id);
        return found != HeldCollectibles.end() ? found->second : 0;
    }
    void AddRandomCostumes(int32_t count) override { Record("costumes", count); }
    uint32_t NextRandom() override { return RandomValue; }
    void GiveFromPool(int32_t pool, int32_t count) override { Record("pool", pool, count); }
    bool EnterSpecialRoom(const std::string& typeName, int32_t variant) override
    {
        // Recorded before the answer, so a refused room still appears in Calls.
        Record("room " + typeName, variant);
        return typeName != "nowhere";
    }
    bool EnterDefaultRoom(int32_t variant) override
    {
        Record("room default", variant);
        return true;
    }
    void SpawnGridEntity(int32_t type, int32_t variant, int32_t index) override { Record("grid", type, variant, index); }
    bool IsWaveMode() const override { return WaveMode; }
    void ChangeStage(int32_t stage, int32_t stageType) override { Record("stage", stage, stageType); }
    void Reseed() override { Calls.push_back("reseed"); }
    void RestockShop() override { Calls.push_back("restock"); }
    void RestartRun(int32_t playerType) override { Record("restart", playerType); }
    bool StartChallenge(int32_t id) override
    {
        Record("challenge", id);
        // Ids 1 to 10 exist. 40 is recorded and then refused, which makes the console print its
        // error.
        return id >= 1 && id <= 10;
    }
    std::string GetStartSeedText() const override { return "ABCD EFGH"; }
    SeedAnswer ApplySeed(const std::string& text) override
    {
        Calls.push_back("seed " + text);
        // Text without a scripted answer is Invalid, so a test lists only the seeds it wants
        // accepted or refused in another way.
        return SeedAnswers.count(text) != 0 ? SeedAnswers.at(text) : SeedAnswer::Invalid;
    }
    void ClearSpecialSeeds() override { Calls.push_back("clear seeds"); }
    bool UnlockAchievement(int32_t id) override
    {
        Record("achievement", id);
        // True only the first time an id is unlocked on this host, because insert reports whether
        // the id was new.
        return Unlocked.insert(id).second;
    }
    void UnlockAllAchievements() override { Calls.push_back("all achievements"); }
    void UnlockEasterEggs() override { Calls.push_back("eggs"); }
    void PlayCutscene(int32_t id) override { Record("cutscene", id); }
    void ClearAnimationCache() override { Calls.push_back("clear cache"); }
    // std::to_string writes a float with six decimals, so a pitch of 0.5 is recorded as "sound 12
    // 0.500000".
    void PlaySound(int32_t id, float pitch) override { Calls.push_back("sound " + std::to_string(id) + " " + std::to_string(pitch)); }
    bool RunModMain(const std::string& directory) override
    {
        Calls.push_back("mod " + directory);
        // An exact match, so "My Mod" succeeds only because the console passes it on in lower
        // case.
        return directory == "my mod";
    }
    void ReloadShaders() override { Calls.push_back("reload shaders"); }

    std::vector<EntityEntry> GetEntities() const override { return Entities; }
    std::vector<RoomEntry> GetRooms(const std::string& typeName) const override
    {
        const auto found = Rooms.find(typeName);
        // An unknown type name gives an empty list, the same as a type that has no rooms.
        return found != Rooms.end() ? found->second : std::vector<RoomEntry>{};
    }
    std::string GetStageName(int32_t stageSlot) const override { return "Slot" + std::to_string(stageSlot); }
    std::string GetCutsceneName(int32_t id) const override { return "Scene" + std::to_string(id); }

    void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) override
    {
        // The colour is stored as a float to fit one row of numbers, which is exact for whole
        // numbers up to 2^24.
        Rectangles.push_back({left, top, right, bottom, static_cast<float>(rgb), alpha});
    }
    void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) override
    {
        // Copies the characters, because the view may point at text that is gone by the time the
        // test reads it.
        Texts.push_back({std::string(text), x, y, argb, alpha});
    }

    // Presses a key for one frame: triggered and held.
    void Press(int32_t key)
    {
        Triggered.insert(key);
        Held.insert(key);
    }
    // Ends only the triggered state. A key stays held until it is erased from Held, which is how
    // tests hold one over many frames.
    void NextFrame() { Triggered.clear(); }

    template <typename... Numbers>
    void Record(const std::string& what, Numbers... numbers)
    {
        // Each number is added after a space by the fold below, from left to right: "grid" with
        // 1000, 2 and -1 gives "grid 1000 2 -1". Expected texts in tests must match this exactly.
        std::string call = what;
        ((call += " " + std::to_string(numbers)), ...);
        Calls.push_back(call);
    }
    static std::string NameAt(const std::vector<std::string>& names, int32_t id)
    {
        // Ids outside the list give an empty name, just like an entry without a configuration. The
        // sign is tested first, so the cast never sees a negative id.
        return id >= 0 && id < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(id)] : std::string();
    }

    bool ModEnabled = true;
    // Together with Height this fixes the row lengths, view rows and slide height that tests
    // expect as plain numbers, so changing a default breaks them.
    int32_t Width = 200;
    int32_t Height = 150;
    int32_t Font = 0;
    bool FadedDisplay = true;
    bool HistorySaved = true;
    // Keys that are down, for as long as a test leaves them here.
    std::set<int32_t> Held;
    // Keys that went down in the current frame.
    std::set<int32_t> Triggered;
    bool OpenRequest = false;
    bool GlobalKeys = true;
    int32_t CharacterInstalls = 0;
    // Shared by copy and paste, so copied text could be pasted back.
    std::string Clipboard;
    std::string HistoryFile;
    // Kept apart from the text so that a deleted file can be told from an empty one.
    bool HistoryFileExists = false;
    int32_t FrameCount = 0;
    uint32_t DebugFlags = 0;
    std::vector<int32_t> ToggledFlags;
    std::vector<std::string> LuaCode;
    std::string LuaAnswer;
    std::vector<std::string> LuaFiles;
    size_t LuaMemory = 0;
    // One row per call: type, variant, subtype, champion.
    std::vector<std::vector<int32_t>> Spawns;
    std::vector<std::string> NameQueries;
    std::vector<std::vector<float>> Rectangles;
    std::vector<DrawnText> Texts;

    // Index 0 is the unused id 0; an empty name is an id without a configuration.
    std::vector<std::string> Collectibles{"", "Brass Lantern", "Iron Rod", "", "Glass Lantern"};
    // Marks Iron Rod as active, so giving or removing it must first record "drop active".
    std::set<int32_t> Actives{2};
    std::vector<std::string> Trinkets{"", "Bent Nail", "Lantern Wick"};
    std::vector<std::string> Cards{"", "Two of Hearts"};
    std::vector<std::string> PillEffects{"Bad Gas", "Health Up"};
    std::map<int32_t, int32_t> HeldCollectibles;
    uint32_t RandomValue = 0;
    bool WaveMode = false;
    std::map<std::string, SeedAnswer> SeedAnswers;
    std::set<int32_t> Unlocked;
    std::vector<EntityEntry> Entities;
    // By room type name; "" holds the current floor's default rooms.
    std::map<std::string, std::vector<RoomEntry>> Rooms;
    // What the commands asked of the game, in order.
    std::vector<std::string> Calls;
};
