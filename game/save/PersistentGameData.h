#pragma once

#include <cstdint>

// Least form of a save slot's progress: never changed, so never written.
class PersistentGameData
{
public:
    // Marks unlocked every achievement the platform reports as achieved.
    void TakeOverPlatformAchievements() {}
    void SaveDatedBackup() {}
    void SaveLocal() {}
    void SaveSteamCloud() {}

    uint8_t dirty = 0;
    uint8_t hasFile = 0;
};
