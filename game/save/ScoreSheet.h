#pragma once

#include <array>
#include <cstdint>

// The end-of-run score of a run, made afresh for every run: the counters kept while it is
// played, and the bonuses and penalties worked out from them at the end.
class ScoreSheet
{
public:
    // What the score reads of the run and its first player when it is worked out.
    struct Hearts
    {
        int32_t MaxHearts = 0;
        int32_t Hearts = 0;
        int32_t SoulHearts = 0;
        int32_t EternalHearts = 0;
        int32_t BlackHeartBits = 0;
        int32_t GoldenHearts = 0;
        int32_t BoneHearts = 0;
    };
    struct RunFacts
    {
        int32_t Stage = 1;
        int32_t TimeCounter = 0;
        // The boss rush and the ninth floor's boss beaten; the doors to the boss rush and to
        // the pale flesh room made.
        bool BossRushWon = false;
        bool StageNineWon = false;
        bool BossRushDoorMade = false;
        bool PaleFleshDoorMade = false;
        Hearts Player;
        int32_t Coins = 0;
        int32_t Keys = 0;
        int32_t Bombs = 0;
        bool HasSubPlayer = false;
        Hearts SubPlayer;
        int32_t DamageTaken = 0;
        // The sum of the first player's collectible counts.
        int32_t Collectibles = 0;
    };

    // Room types 0..23.
    static constexpr int32_t kRoomTypes = 24;
    // The words a saved run keeps; the bonuses and penalties are worked out again.
    static constexpr int32_t kStoredWords = 56;
    using StoredWords = std::array<int32_t, kStoredWords>;

    // The deepest floor reached, and the run time when it was reached.
    int32_t DeepestStage = 0;
    int32_t DeepestStageType = 0;
    int32_t DeepestStageTime = 0;
    // How the run ended.
    int32_t Ending = 0;

    // Rooms entered for the first time and rooms cleared, by room type; a large room counts 2.
    std::array<int32_t, kRoomTypes> RoomsExplored{};
    std::array<int32_t, kRoomTypes> RoomsCleared{};
    int32_t BossChallengesCleared = 0;
    // Points of the pickups collected, and points the player's items add.
    int32_t SchwagPoints = 0;
    int32_t BonusPoints = 0;
    // Bosses of the two special kinds killed in the rooms that count them.
    int32_t SpecialBossKills = 0;

    // A room counted on its first visit, and on its first clear, by its type and its layout's
    // shape: the largest shapes count 2. A challenge room cleared while the floor has its boss
    // challenge also counts as a boss challenge. A room type outside 0..23 is not counted.
    void CountRoomVisit(int32_t roomType, int32_t layoutShape);
    void CountRoom(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge);
    // The points of a pickup a player collected, by its variant and subtype.
    void CountPickup(int32_t variant, int32_t subType);

    // Works out the bonuses, the penalties and the final score, and answers the final score.
    int32_t GetFinalScore(const RunFacts& facts);

    int32_t StageBonus = 0;
    int32_t SchwagBonus = 0;
    int32_t Player4Bonus = 0;
    int32_t Ending6Bonus = 0;
    int32_t VaduViruzBonus = 0;
    int32_t RushBonus = 0;
    int32_t ExplorationBonus = 0;
    int32_t DamagePenalty = 0;
    int32_t TimePenalty = 0;
    int32_t ItemPenalty = 0;
    int32_t FinalScore = 0;

    // The saved run's words: the deepest stage, its type and time, the pickup and bonus points,
    // the ending, then per room type its clears and first visits, the boss challenges and the
    // special boss kills.
    void Store(StoredWords& words) const;
    void Restore(const StoredWords& words);
};
