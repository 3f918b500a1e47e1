#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"

class Ambush;
class Entity;
class Entity_Player;
class Level;
class Room;
class RoomConfig;
struct FloorGenerationInputs;

// What the rooms and the floor ask of the program around them: the run's floor, its pools and
// score, the HUD, the camera option. The app installs one at start; every answer here is the
// neutral one given while none is (null, 0, false, nothing done; the water surface on, the
// camera's default style).
class RoomHost
{
public:
    virtual ~RoomHost() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(RoomHost* host);

    // False on the last floor of the run, where a trap door leads nowhere.
    virtual bool IsNextStageAvailable() { return false; }
    // The "config.ini" switch of the water surface.
    virtual bool WaterSurfaceEnabled() { return true; }
    // Counts a shop entered for the first time; the run's count afterwards.
    virtual int32_t AddShopVisit() { return 0; }
    // Counts a treasure room entered for the first time.
    virtual void AddTreasureRoomVisit() {}
    // The item pools' per-room blacklist starts empty in every room.
    virtual void ResetRoomBlacklist() {}
    // Whether the collectible was taken out of the item pools.
    virtual bool IsCollectibleTaken(int32_t) { return false; }
    // The HUD's item banner: a title and a second line.
    virtual void ShowItemText(const std::string&, const std::string&) {}
    // The item pool a room of that type draws from for the seed; -1 for none, 0 without a game.
    virtual int32_t PoolForRoom(int32_t, uint32_t) { return 0; }
    // Collects the script state fully and logs how much memory it keeps.
    virtual void CollectScriptGarbage() {}
    // The run's one ambush; null without a game.
    virtual Ambush* RunningAmbush() { return nullptr; }
    // The run's score counts a room explored for the first time, or cleared, by room type and
    // layout shape, with whether the floor has its boss challenge.
    virtual void ScoreRoomExplored(int32_t, int32_t) {}
    virtual void ScoreRoomCleared(int32_t, int32_t, bool) {}
    // A card from the run's item pool for the seed; 0 without a game.
    virtual int32_t DrawCard(uint32_t, bool, bool, bool) { return 0; }
    virtual Level* CurrentLevel() { return nullptr; }
    virtual Room* CurrentRoom() { return nullptr; }
    virtual RoomConfig* Rooms() { return nullptr; }
    // The game moves to the room of that floor index.
    virtual void ChangeRoom(int32_t) {}
    // The run goes back to the state it kept on entering the room (the rewind).
    virtual void RestoreRerunState(Entity_Player*) {}
    // True while the fade between floors runs.
    virtual bool IsStageFaderActive() { return false; }
    virtual void SetHudVisible(bool) {}
    // Asks the HUD to redraw its counters on the coming frames.
    virtual void RequestHudRefresh() {}
    // The first player's character, the index of its player record.
    virtual int32_t PlayerType() { return 0; }
    // The skip action of the versus screen, asked of the mods' input hook first.
    virtual bool IsSkipTriggered() { return false; }
    // Curse bits the run's special seeds force on the floor, and those they block.
    virtual uint32_t SeedForcedCurses() { return 0; }
    virtual uint32_t SeedBlockedCurses() { return 0; }
    // The floor counter of the special seed that repeats floors; 0 when that seed is off.
    virtual int32_t SeedFloorCounter() { return 0; }
    // Lifting the darkness curse brightens the room at once.
    virtual void LiftCurseDarkness() {}
    // The floor's name banner: title and subtitle, played in when animate is set; curseFont
    // selects the subtitle's font.
    virtual void ShowFloorName(const std::string&, const std::string&, bool, bool) {}
    // The minimap redraws its surfaces from the floor's display flags.
    virtual void RefreshMinimap() {}
    // Floor start and room changes.
    // What floor generation reads of the run, the first player and the persistent progress;
    // false, leaving the inputs as they are, without a game.
    virtual bool FillFloorInputs(FloorGenerationInputs&) { return false; }
    // Writes back what floor generation changed: the run's state flags and the wave donation
    // counter.
    virtual void StoreFloorInputs(const FloorGenerationInputs&) {}
    // Every floor starts with the angel donation counter at 0.
    virtual void ClearAngelDonations() {}
    // Each player's new-stage hook, in player order.
    virtual void TriggerPlayersNewStage() {}
    // The run copies itself into its rerun record.
    virtual void CaptureRerunState() {}
    // The persistent progress is saved when it changed since the last save.
    virtual void SaveChangedProgress() {}
    // The room transition's shift of the maze curse.
    virtual void StartMazeShift() {}
    // The run's state flags (0..43), which outlast the floors; false without a game.
    virtual bool RunStateFlag(int32_t) { return false; }
    virtual void SetRunStateFlag(int32_t, bool) {}
    // The between-floor scene marks the stage on its bar.
    virtual void ShowStageOnNightmareBar(int32_t, int32_t) {}
    // The camera option: 2 is the static style.
    virtual int32_t CameraStyle() { return 1; }
    virtual int32_t ScreenShakeCountdown() { return 0; }
    virtual void SetScreenShakeOffset(const ZIRK::Math::Vector2&) {}
    // The first player's laser, knife or mark; null for none.
    virtual Entity* PlayerWeaponEntity() { return nullptr; }
    // The screen shakes for the frames (and the pads rumble where the options allow).
    virtual void ShakeScreen(int32_t) {}

    // What the clear awards and the boss loot read and book of the run and its progress.
    // The end stage and the path flags of the run's challenge, else of its daily run.
    struct RunContext
    {
        bool Present = false;
        bool IsChallenge = false;
        int32_t EndStage = 0;
        bool AltPath = false;
        bool FinalPath = false;
    };
    virtual RunContext CurrentRunContext() { return {}; }
    // Whether the collectible was taken at any time on this run.
    virtual bool IsInItemHistory(int32_t) { return false; }
    // Takes the collectible out of the item pools; true when it was still in them.
    virtual bool RemoveCollectibleFromPools(int32_t) { return false; }
    // A collectible of the pool for the seed, taken out of the pools; 0 without a game.
    virtual int32_t DrawPoolCollectible(int32_t, uint32_t) { return 0; }
    // The last stage on which a player took damage; 0 when none did.
    virtual int32_t LastLevelWithDamage() { return 0; }
    // The persistent record: floors beaten per stage, bosses beaten, event counters, and the
    // completion marks per character.
    virtual void IncreaseLevelCounter(int32_t) {}
    virtual void AddBeatenBoss(int32_t) {}
    virtual void AddBeatenMiniBoss(int32_t) {}
    virtual void IncreaseEventCounter(int32_t) {}
    virtual int32_t EventCounter(int32_t) { return 0; }
    virtual void SetCompletionMark(int32_t, int32_t, bool) {}
    // The run ends with the ending.
    virtual void EndRun(int32_t) {}
    // The prize pop-ups wait until the big chest is opened.
    virtual void DeferPopups() {}
    // The run counts an angel beaten.
    virtual void CountAngelKill() {}
    // A trinket drawn from the run's pool; 0 without a game.
    virtual int32_t DrawTrinket() { return 0; }

    // What the special exit doors read and book of the run: its clock and par times in logic
    // frames, the stage of the last deal door and whether the run is marked.
    virtual int32_t RunTimeCounter() { return 0; }
    virtual int32_t BossRushParTime() { return 0; }
    virtual int32_t PaleFleshParTime() { return 0; }
    virtual int32_t LastDevilRoomStage() { return 0; }
    virtual void SetLastDevilRoomStage(int32_t) {}
    virtual bool IsModifiedRun() { return false; }
    // The persistent record takes no progress while read-only (as on a victory lap).
    virtual void SetProgressReadOnly(bool) {}
    virtual void ShowVictoryLapPrompt() {}
};

// The installed host; a neutral one while none is.
RoomHost& Program();
