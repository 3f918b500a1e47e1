#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The lasting progress of one save slot: achievements, event counters, collectibles, bosses,
// challenges, cutscenes, special seeds and the bestiary. Every change goes through the
// progress operations, which do nothing while ReadOnly; a save writes the record whole.
class PersistentGameData
{
public:
    static constexpr int32_t kAchievementCount = 404;
    static constexpr int32_t kCounterCount = 214;
    static constexpr int32_t kLevelCounterCount = 13;
    static constexpr int32_t kCollectibleCount = 553;
    static constexpr int32_t kMiniBossCount = 7;
    static constexpr int32_t kBossCount = 73;
    static constexpr int32_t kChallengeCount = 36;
    static constexpr int32_t kCutsceneCount = 24;
    static constexpr int32_t kSpecialSeedCount = 77;

    enum BestiaryKind : uint32_t
    {
        BESTIARY_ENCOUNTERS = 1,
        BESTIARY_KILLS = 2,
        BESTIARY_HITS = 3,
        BESTIARY_DEATHS = 4,
    };
    using BestiaryMap = std::map<uint32_t, uint32_t>;

    // The values a file holds; reading fills a copy and applies it only once the file is accepted.
    struct Record
    {
        uint8_t Achievements[kAchievementCount] = {};
        uint32_t Counters[kCounterCount] = {};
        uint32_t LevelCounters[kLevelCounterCount] = {};
        uint8_t Collectibles[kCollectibleCount] = {};
        uint8_t MiniBosses[kMiniBossCount] = {};
        uint8_t Bosses[kBossCount] = {};
        uint8_t Challenges[kChallengeCount] = {};
        uint32_t Cutscenes[kCutsceneCount] = {};
        uint32_t Settings = 0;
        uint8_t SpecialSeeds[kSpecialSeedCount] = {};
        BestiaryMap Bestiary[4];
        uint32_t RunChecksum = 0;
        uint32_t SaveCount = 0;

        bool operator==(const Record&) const = default;
    };

    PersistentGameData();
    ~PersistentGameData();
    PersistentGameData(const PersistentGameData&) = delete;
    PersistentGameData& operator=(const PersistentGameData&) = delete;

    void Reset(bool alsoSaveCount);
    void Close();

    // Accepts a whole slot file; on refusal nothing of the record changes. The checks after
    // loading follow, and their changes are saved at once.
    bool Read(const uint8_t* data, size_t size);
    // Only the format: parses and validates, then applies. No checks, no save.
    bool ReadFormat(const uint8_t* data, size_t size);
    // Raises the save count and returns the whole file.
    std::vector<uint8_t> Write();

    bool LoadFromDisk(const std::string& path);
    bool LoadFromCloud();
    // Writes when Dirty and IsValid; a write that fails leaves the record Dirty for the next save point.
    void Save(bool datedBackup);
    bool SaveLocal();
    bool SaveCloud();
    bool SaveDatedBackup();
    // The file name of the slot without its folder.
    std::string GetFileName() const;
    // The newest day (YYYYMMDD) whose dated copy of this slot loads, or 0.
    int32_t FindLatestBackupDate() const;
    void RestoreBackup(int32_t date);
    void ResetAndSave(bool alsoSaveCount);
    void SetReadOnly(bool readOnly);
    // The local day as YYYYMMDD; tests fix it with OverrideToday (0 returns to the clock).
    static int32_t Today();
    static void OverrideToday(int32_t day) { s_todayOverride = day; }

    bool UnlockAchievement(int32_t id);
    bool IsAchievementUnlocked(int32_t id) const;
    // Marks unlocked every achievement the online services report as achieved.
    void TakeOverPlatformAchievements();
    void MirrorAchievementsToOnlineServices() const;
    void IncreaseEventCounter(int32_t counter, int32_t amount);
    uint32_t GetEventCounter(int32_t counter) const;
    void SetCompletionMark(int32_t base, int32_t playerType, bool hard);
    static int32_t GetCompletionCounterIndex(int32_t base, int32_t playerType);
    void IncreaseLevelCounter(int32_t index);
    void CheckChallengeUnlocks();
    void CheckCollectionProgress();
    void CompleteChallenge(int32_t challenge);
    void AddCollectibleSeen(int32_t collectible);
    void AddMiniBoss(int32_t id);
    void AddBoss(int32_t id);
    void AddBestiaryEncounter(uint32_t key);
    void AddBestiaryKill(uint32_t key);
    void AddBestiaryHit(uint32_t key);
    void AddBestiaryDeath(uint32_t key);
    uint32_t GetBestiaryEncounters(uint32_t key) const;
    uint32_t GetBestiaryKills(uint32_t key) const;
    uint32_t GetBestiaryHits(uint32_t key) const;
    uint32_t GetBestiaryDeaths(uint32_t key) const;
    void AddSpecialSeed(int32_t id);
    int32_t CountSpecialSeeds() const;
    void SetWinStreakCharacters(uint32_t mask);
    void MarkCutscenesSeen();
    // One more watch of a cutscene; every cutscene but the first also counts for cutscene 2.
    void CountCutsceneWatched(int32_t cutscene);
    void CheckAfterLoad();

    // Older progress taken over (PersistentGameData_Import.cpp) in place of the record: counters
    // are renumbered, the rules run once over it without popups, and it is saved at once. Each
    // answers false, with nothing changed, when the old file is missing or not such a file.
    // ImportOlderSave takes a whole file of the previous expansion.
    bool ImportOlderSave(const uint8_t* bytes, size_t size);
    // The previous expansion's file beside the slot file at slotPath, taken when the slot has no
    // file of its own; IsValid follows the result.
    bool ImportHarrowdeepSave(const std::string& slotPath);
    // The same for a slot kept in the online services' storage: the copy named as CloudName
    // with its "hdp_" prefix made "kt_".
    bool ImportHarrowdeepCloudSave();
    // The first edition's file at path, taken when the player accepts the offer.
    bool ImportFirstEditionSave(const std::string& path);
    // The same from the online services' storage, by file name.
    bool ImportFirstEditionCloudSave(const std::string& name);

    const Record& GetRecord() const { return m_record; }
    Record& EditRecord() { return m_record; }

    bool Dirty = false;
    bool ReadOnly = false;
    bool IsValid = true;
    std::string LocalPath;
    std::string CloudName;

private:
    bool WriteLocked(const std::string& path, const std::vector<uint8_t>& bytes) const;
    // Says on the terminal and in the log that the slot could not be read, keeps a copy of it as
    // ".bad" (bytes empty: the file was not read whole) and names the newest dated copy.
    void ReportUnreadable(const std::string& path, const std::vector<uint8_t>& bytes) const;
    void FinishImport();
    bool SaveToCurrentStorage();
    void RunCounterRules();
    // Records the unlock with the online services unless the Manager or the run blocks it.
    static void UnlockOnlineAchievement(int32_t id);
    // Unlocks the bestiary's achievement once every listed monster kind was encountered.
    void CheckBestiaryComplete();
    void AddBestiary(BestiaryKind kind, uint32_t key);
    uint32_t GetBestiary(BestiaryKind kind, uint32_t key) const;
    std::string GetSaveFolder() const;
    bool Unlocked(int32_t id) const;

    // The bestiary's kind count, taken from the entity store on first use (0: not yet).
    uint32_t m_bestiaryKinds = 0;

    Record m_record;
    static inline int32_t s_todayOverride = 0;
};
