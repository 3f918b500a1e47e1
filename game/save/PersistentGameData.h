#pragma once

#include <bitset>
#include <cstdint>

// Least form of a save slot's progress: the achievement flags that the game reads and sets,
// kept in memory and never written.
class PersistentGameData
{
public:
    static constexpr int32_t kAchievementCount = 404;

    // Marks unlocked every achievement the platform reports as achieved.
    void TakeOverPlatformAchievements() {}
    void SaveDatedBackup() {}
    void SaveLocal() {}
    void SaveSteamCloud() {}

    // True when newly unlocked; false when it already was, or for an unknown id.
    bool UnlockAchievement(int32_t achievement);
    bool IsAchievementUnlocked(int32_t achievement) const;

    uint8_t dirty = 0;
    uint8_t hasFile = 0;

private:
    std::bitset<kAchievementCount> m_Achievements;
};
