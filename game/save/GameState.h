#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "items/ItemPoolState.h"
#include "level/FloorRecord.h"
#include "items/ItemHistory.h"
#include "player/PlayerRecord.h"
#include "room/StageWeights.h"
#include "save/ScoreSheet.h"

class ItemConfig;
class RunStateCodec;

// A run as a record: what the Game puts in when the run is saved or captured for the rerun,
// and takes back out when it is continued or rewound; and the save slot's two files that carry
// it, the run-state file and the shorter rerun file. About two megabytes: its owners hold it,
// and Clear empties it in place.
class GameState
{
public:
    // Both files are written at this version; files of versions 51 up to it are read, and
    // those of kOwnLaterVersion, the layout this program wrote for a while, which also kept
    // PlayerExtra: a run saved then still continues.
    static constexpr uint32_t kVersion = 65;
    static constexpr uint32_t kOwnLaterVersion = 66;

    // Room for the run's state flags; a record saying more is refused by the Game.
    static constexpr int32_t kStateFlagCapacity = 44;
    static constexpr int32_t kNightmareValueCount = 13;
    static constexpr int32_t kEventCounterCount = 214;
    static constexpr int32_t kStageSeedCount = 13;
    static constexpr int32_t kSeedEffectCount = 77;
    static constexpr int32_t kRoomSlots = FloorRecord::kRoomSlots;
    static constexpr int32_t kFloorStateFlagCapacity = FloorRecord::kStateFlagCapacity;
    // Stored score sheet words: the deepest stage, its type and time, two bonus words and the
    // ending, then cleared and visited rooms of 24 types, boss challenges and special kills.
    static constexpr int32_t kScoreSheetWords = ScoreSheet::kStoredWords;

    // The run's seeds as plain values.
    struct SeedsRecord
    {
        uint8_t CustomRun = 0;
        uint32_t StartSeed = 0;
        RNG Generator;
        std::array<uint32_t, kStageSeedCount> StageSeeds{};
        uint32_t PlayerInitSeed = 0;
        std::bitset<kSeedEffectCount> Effects;
    };

    struct EncounteredBoss
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        bool operator==(const EncounteredBoss&) const = default;
    };



    // Back to an empty record, field by field (a whole fresh record would not fit a stack frame).
    // The file names stay.
    void Clear();
    void ClearFloor();

    // The run-state file (GameState_File.cpp), so that a run can be continued in the room it was
    // left in. Write gives the whole file and sets ChecksumValue; an older version gives the
    // layout that version had. Read fills the record from a whole file: false, with a logged
    // message, for one that is not complete, not of a known version or not matching its
    // checksum; what was read until then stays for the caller to clear. currentFrame stands in
    // for an item history entry's missing time; fileName names the file in the messages.
    std::vector<uint8_t> Write(uint32_t version = kVersion);
    bool Read(const uint8_t* data, size_t size, const char* fileName, int32_t currentFrame);
    // One room record (0..136) with its layout key; false when the file ends inside it.
    bool WriteRoom(int32_t index, RunStateCodec& codec);
    bool ReadRoom(int32_t index, RunStateCodec& codec, const char* fileName);
    // The first player's record, which both files carry, and one co-op player's health in it.
    bool WritePlayer(RunStateCodec& codec);
    bool ReadPlayer(RunStateCodec& codec, const char* fileName);
    static bool WriteCoPlayer(RunStateCodec& codec, CoPlayerRecord& record);
    static bool ReadCoPlayer(RunStateCodec& codec, CoPlayerRecord& record);

    // The rerun file (GameState_Rerun.cpp): the player, item history, difficulty and start seed
    // of a run that ended, from which the same run can be started again; no floor, no pools.
    // ReadRerun checks the whole file before reading a field; a read rerun is marked as one and
    // its player refilled for the new attempt: full red hearts, and the active item fully
    // charged when items names it.
    std::vector<uint8_t> WriteRerun(uint32_t version = kVersion);
    bool ReadRerun(const uint8_t* data, size_t size, const char* fileName, int32_t currentFrame,
                   const ItemConfig* items);

    // The files in the save folder (GameState_Storage.cpp), at RunPath and RerunPath. A save
    // replaces the file in one step (a temporary file, flushed, renamed over it). A load that
    // finds no file answers false; one that fails its checks keeps a copy as "<path>.bad",
    // leaves the file for the next save to replace, clears the record and answers false.
    bool Save();
    bool Load(const std::string& path, int32_t currentFrame);
    // Removes the run-state file (the cloud copy in cloud mode, else the local file) and clears
    // the record.
    void Delete();
    bool SaveRerun();
    bool LoadRerun(const std::string& path, int32_t currentFrame, const ItemConfig* items);
    // Removes the rerun file, the cloud copy in cloud mode, else the local file.
    void DeleteRerun();

    // The same files as copies in the online services' remote storage (GameState_Cloud.cpp),
    // under CloudRunName and CloudRerunName. A load that finds no copy answers false and keeps
    // everything; one that fails its checks keeps the copy under its name with ".bad" added.
    bool SaveCloud();
    bool LoadCloud(int32_t currentFrame);
    bool SaveRerunToCloud();
    bool LoadRerunCloud(int32_t currentFrame, const ItemConfig* items);

    // The player type the run was started with (kept by the Manager).
    int playerType = 0;

    SeedsRecord RunSeeds;
    uint32_t PlayerManagerSeed = 0;
    uint32_t FortunesSeed = 0;
    int32_t Challenge = 0;
    uint8_t RunFlag = 0;
    // The run was started from a rerun file.
    uint8_t IsRerun = 0;
    uint8_t AchievementBlock = 0;
    int32_t Difficulty = 0;
    int32_t StateFlagCount = 0;
    std::array<uint8_t, kStateFlagCapacity> StateFlags{};
    int32_t LastDevilRoomStage = 0;
    int32_t TreasureRoomsVisited = 0;
    int32_t StagesWithoutHeartsPicked = 0;
    int32_t StagesWithoutDamage = 0;
    int32_t DevilRoomDeals = 0;
    int32_t RoomLayoutValue = 0;
    int32_t WaveDonationModifier = 0;
    int32_t AngelDonationModifier = 0;
    int32_t BossRushParTime = 0;
    int32_t StageNineParTime = 0;
    int32_t FrameCount = 0;
    int32_t RunTime = 0;
    std::vector<ItemHistoryEntry> History;
    int32_t FloorNameValue = 0;
    int32_t VictoryLap = 0;
    int32_t LastLevelWithoutHalfHp = 0;
    uint8_t AmbushActive = 0;
    int32_t AmbushWave = 0;
    ScoreSheet::StoredWords ScoreSheetState{};
    FloorRecord Floor;
    PlayerRecord Player;
    int32_t LastLevelWithDamage = 0;
    std::vector<EncounteredBoss> EncounteredBosses;
    ItemPoolState ItemPools;
    std::array<int32_t, kNightmareValueCount> NightmareValues{};
    // The layouts' weights as the picks of the run left them. Kept in memory only: neither file
    // has room for them, so a run read from a file leaves the store's weights as they are.
    StageWeights RoomWeights;
    // Whether mods were enabled when the run was saved: a run is continued only in the same state.
    uint8_t ModsEnabled = 0;

    // What the player record leaves out, and the files written now have no room for: the main
    // player's slant-look and delayed-death item timers, and the controller of each co-op
    // player, in the order of Player.CoPlayers. Only files of kOwnLaterVersion carry them.
    struct PlayerExtras
    {
        int32_t ItemTimerA = 0;
        int32_t ItemTimerB = 0;
        std::vector<int32_t> CoPlayerControllers;
        bool operator==(const PlayerExtras&) const = default;
    };
    PlayerExtras PlayerExtra;

    // The rerun record's extras: the save slot's event counters and the door the floor was
    // left by when it was taken, and how often it was rewound.
    std::array<uint32_t, kEventCounterCount> EventCounters{};
    int32_t LeaveDoor = -1;
    int32_t RewindCount = 0;

    // The file context: the version of the file last read and the checksum of the last file
    // read or written, and the slot's two files, set by the owner when the slot is chosen.
    uint32_t Version = 0;
    uint32_t ChecksumValue = 0;
    std::string RunPath;
    std::string RerunPath;
    std::string CloudRunName;
    std::string CloudRerunName;
    // The owner keeps the slot's files in the remote storage: deletions go there.
    bool CloudMode = false;

private:
    // Cloud mode with a remote storage to reach.
    bool DeletesInCloud() const;
    static void DeleteCloudCopy(const std::string& name);
};
