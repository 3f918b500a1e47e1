#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Progress of the previous expansion (slot files of versions 6 to 8), in its own smaller layout,
// from which a slot with no file of its own starts; and where the older files lie. The
// PersistentGameData takes them over into the current layout.
class OlderProgressImport
{
public:
    static constexpr int32_t kAchievementCount = 277;
    static constexpr int32_t kCounterCount = 162;
    static constexpr int32_t kLevelCounterCount = 12;
    static constexpr int32_t kCollectibleCount = 442;
    static constexpr int32_t kMiniBossCount = 7;
    static constexpr int32_t kBossCount = 67;
    static constexpr int32_t kChallengeCount = 31;
    static constexpr int32_t kCutsceneCount = 22;
    static constexpr int32_t kSpecialSeedCount = 77;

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
        uint32_t RunChecksum = 0;
        uint32_t SaveCount = 0;
    };

    // A whole file of the previous expansion; false, with a logged message, for any other.
    static bool Read(const uint8_t* data, size_t size, Record& record);
    // The current number of an old event counter: the new numbering inserted ten counters.
    // 0 for 0 and for numbers the old one never had.
    static int32_t MapCounterIndex(int32_t old);
    // Where the previous expansion kept the slot file at slotPath: its folder without the "+";
    // empty when slotPath is not in the current save folder.
    static std::string PreviousExpansionPath(const std::string& slotPath);
    // Where the first edition kept the slot file at slotPath; empty when slotPath is not in the
    // current save folder.
    static std::string FirstEditionPath(const std::string& slotPath);
};
