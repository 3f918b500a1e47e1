#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "save/FirstEditionProgress.h"

class PersistentGameData;

// Older progress taken over into the current layout: the previous expansion's (slot files of
// versions 6 to 8), from which a slot with no file of its own starts, and the first edition's,
// when the player accepts the offer. Counters are renumbered and every achievement the old
// progress earns is unlocked at once, without popups.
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
    // Replaces the progress with the old one and saves it; false, with nothing changed, when
    // the bytes are not such a file. popUps, the option that shows unlocks, is off meanwhile.
    static bool Import(PersistentGameData& data, const uint8_t* bytes, size_t size, uint8_t* popUps);
    // The previous expansion's file beside the slot's own path (its folder without the "+").
    static bool ImportFromPreviousFolder(PersistentGameData& data, const std::string& slotPath, uint8_t* popUps);

    // Replaces the progress with the first edition's record and saves it. popUps as above.
    static bool ImportFirstEdition(PersistentGameData& data, const FirstEditionProgress::Record& old, uint8_t* popUps);
    // The first edition's file at path; false, with nothing changed, when it is missing or
    // cannot be read.
    static bool ImportFirstEditionSave(PersistentGameData& data, const std::string& path, uint8_t* popUps);
    // The same from the online services' storage, by file name.
    static bool ImportFirstEditionCloudSave(PersistentGameData& data, const std::string& name, uint8_t* popUps);
    // Where the first edition kept the slot file at slotPath; empty when slotPath is not in the
    // current save folder.
    static std::string FirstEditionPath(const std::string& slotPath);
};
