#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

// What floor generation reads of the run, the first player and the persistent progress,
// filled by the caller above the floor (the app) before a floor is built. The run's state
// flags and the wave donation counter come back changed: the caller writes them back.
struct FloorGenerationInputs
{
    static constexpr int32_t kMaxAchievements = 640;
    static constexpr int32_t kMaxRunStateFlags = 64;
    // The room types the exclusion mask has a bit for.
    static constexpr int32_t kExcludableRoomTypes = 32;

    // 0 normal, 1 hard, 2 wave, 3 wave-hard.
    int32_t Difficulty = 0;
    // 0 none.
    int32_t Challenge = 0;
    // The challenge's or the daily run's record asks for the alternative final boss.
    bool AltFinalBoss = false;
    bool DailyRunActive = false;
    // 0 none.
    int32_t DailySpecialDate = 0;
    // Bit t: room type t is excluded by the challenge or the daily run.
    uint32_t ExcludedRoomTypes = 0;
    int32_t VictoryLaps = 0;
    // The challenge's curses and end stage; the daily run's goal stage.
    uint32_t ChallengeForcedCurses = 0;
    uint32_t ChallengeBlockedCurses = 0;
    int32_t ChallengeEndStage = 13;
    int32_t DailyGoalStage = 13;
    // The run's stage seeds by stage number, and whether its start seed was set.
    std::array<uint32_t, 14> StageSeeds{};
    bool StartSeedSet = true;
    // The persistent event counter 11 is above 0: curses come more often.
    bool CurseOddsRaised = false;
    // Taken and reset to 0 by the surprise miniboss roll.
    int32_t WaveDonationCounter = 0;
    std::bitset<kMaxAchievements> Achievements;
    std::bitset<kMaxRunStateFlags> RunStateFlags;

    // The first player.
    std::vector<int32_t> Trinkets;
    std::vector<int32_t> Collectibles;
    int32_t ActiveItem = 0;
    int32_t PlayerType = 0;
    int32_t Keys = 0;
    int32_t Coins = 0;
    // Half hearts, bone hearts whole.
    int32_t RedHearts = 0;
    int32_t SoulHearts = 0;
    int32_t HeartContainers = 6;
    int32_t BoneHearts = 0;

    // The devil and angel room's choice.
    int32_t DevilRoomDeals = 0;
    int32_t AngelDonationCounter = 0;
    // The route flags of the challenge's and the daily run's records.
    bool ChallengeRouteFlag = false;
    bool DailyRouteFlag = false;

    bool IsAchievementUnlocked(int32_t id) const
    {
        return DailyRunActive || (id >= 0 && id < kMaxAchievements && Achievements.test(static_cast<size_t>(id)));
    }
    bool GetStateFlag(int32_t flag) const
    {
        return flag >= 0 && flag < kMaxRunStateFlags && RunStateFlags.test(static_cast<size_t>(flag));
    }
    void SetStateFlag(int32_t flag, bool on)
    {
        if (flag >= 0 && flag < kMaxRunStateFlags)
            RunStateFlags.set(static_cast<size_t>(flag), on);
    }
    bool IsExcluded(int32_t roomType) const
    {
        return roomType >= 0 && roomType < kExcludableRoomTypes && (ExcludedRoomTypes & (1u << roomType)) != 0;
    }
    bool HasTrinket(int32_t id) const { return std::find(Trinkets.begin(), Trinkets.end(), id) != Trinkets.end(); }
    bool HasCollectible(int32_t id) const
    {
        return std::find(Collectibles.begin(), Collectibles.end(), id) != Collectibles.end();
    }
};
