#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Progress of the first edition (slot files of versions 2 to 6), in its own smaller layout.
// The save-slot menu offers to take it over; the PersistentGameData copies it into the current
// layout.
class FirstEditionProgress
{
public:
    static constexpr int32_t kAchievementCount = 179;
    static constexpr int32_t kCounterCount = 95;
    static constexpr int32_t kLevelCounterCount = 12;
    static constexpr int32_t kCollectibleCount = 347;
    static constexpr int32_t kMiniBossCount = 7;
    static constexpr int32_t kBossCount = 57;
    static constexpr int32_t kChallengeCount = 21;
    static constexpr int32_t kCutsceneCount = 20;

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
        uint32_t RunChecksum = 0;
        uint32_t SaveCount = 1;
    };

    // A whole file of the first edition; false, with a logged message, for any other or for
    // one that ends inside a section. Also marks the cutscenes and the collection
    // achievements the old progress had earned, in the old numbering.
    static bool Read(const uint8_t* data, size_t size, Record& record);
    // The file at path; false when it is missing or not such a file.
    static bool LoadFromDisk(const std::string& path, Record& record);
    // The current number of an old event counter; 0 for 0 and for numbers it never had.
    static int32_t MapCounterIndex(int32_t old);
    // The current number of an old level counter; 0 for the two that have none.
    static int32_t MapLevelCounterIndex(int32_t old);

private:
    static void MarkSeenCutscenes(Record& record);
    static void MarkCollectionAchievements(Record& record);
};
