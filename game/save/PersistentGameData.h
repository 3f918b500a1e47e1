#pragma once

#include <bitset>
#include <cstdint>

// A save slot's progress. Least form: the achievement flags that the entity model reads
// and sets; the counters, the file and the platform mirror come with the saves.
class PersistentGameData
{
public:
    static constexpr int32_t kAchievementCount = 404;

    // True when newly unlocked; false when it already was, or for an unknown id.
    bool UnlockAchievement(int32_t achievement);
    bool IsAchievementUnlocked(int32_t achievement) const;

    uint8_t dirty = 0;

private:
    std::bitset<kAchievementCount> m_Achievements;
};
