/*
 * Tallies a run's rooms and pickups and turns the tallies into a score. The Count methods only add
 * to counters; GetFinalScore combines these with the facts passed in and assigns its bonuses and
 * penalties afresh, so a second call does not pile up. Each penalty takes a share of one group of
 * bonuses, which must therefore be worked out first. Store and Restore carry the counters, the
 * deepest stage and the ending, in one shared word order.
 */
#include "save/ScoreSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/RoomType.h"
#include "core/ids/PickupIds.h"

namespace {

// One entry per counted floor, here and in kStageSeconds; kLastCountedStage bounds the index, so
// the three must change together.
constexpr int32_t kStageBonuses[] = {500, 1000, 1500, 1500, 2500, 2500, 3000, 3000};
constexpr int32_t kStageSeconds[] = {60, 120, 180, 180, 300, 300, 360, 360};
// Indexed by room type, like the visit weights. A type 5 room of ordinary size gives 10 for its
// first visit and 100 for its clear, a large one twice that.
constexpr int32_t kClearWeights[ScoreSheet::kRoomTypes] = {40, 40, 40, 40, 40, 100, 70, 40, 40, 40, 40, 200,
                                                           40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
constexpr int32_t kVisitWeights[ScoreSheet::kRoomTypes] = {10, 10, 30, 60, 30, 10, 10, 60, 160, 10, 50, 10,
                                                           30, 10, 50, 50, 70, 10, 60, 60, 60, 60, 160, 10};
constexpr int32_t kEndingFirstLoss = 1;
constexpr int32_t kEndingBigFirst = 4;
constexpr int32_t kEndingBigLast = 5;
constexpr int32_t kEndingSix = 6;
constexpr int32_t kEndingSeven = 7;
constexpr int32_t kEndingEight = 8;
constexpr int32_t kLastCountedStage = 8;
constexpr int32_t kBigStage = 10;
constexpr int32_t kFramesPerSecond = 30;

int32_t HeartPoints(const ScoreSheet::Hearts& h)
{
    return h.MaxHearts + h.Hearts + h.SoulHearts + h.EternalHearts + h.BlackHeartBits + 5 * h.GoldenHearts + h.BoneHearts;
}

// The share lost of what is at stake: 1 - 0.8^(amount / scale), rounded up after the 0.8 cut.
int32_t Penalty(float stake, float amount, float scale)
{
    // When the amount equals the scale the share is 0.2 * 0.8, so a stake of 1000 loses about 160.
    // However large the amount grows, the loss levels off at 80% of the stake.
    const float lnPointEight = std::log(0.8f);
    return static_cast<int32_t>(std::ceil((1.0f - std::exp(amount * lnPointEight / scale)) * 0.8f * stake));
}

// Pickup points by subtype 0..11: hearts, and the coins' own points before the hearts' are added.
constexpr int32_t kHeartPickupPoints[] = {0, 2, 1, 2, 1, 4, 2, 2, 1, 2, 2, 1};
constexpr int32_t kCoinPickupPoints[] = {0, 1, 5, 10, 2, 2, 0, 0, 0, 0, 0, 0};
constexpr int32_t kKeyPickupPoints[] = {0, 2, 35, 4, 4};
constexpr int32_t kBombPickupPoints[] = {0, 2, 4, 0, 35};
constexpr int32_t kBatteryPoints = 2;

template <size_t N>
int32_t PointsOf(const int32_t (&table)[N], int32_t subType)
{
    // A subtype outside the table is worth nothing; the sign is checked before the cast, which
    // would turn a negative into a huge index.
    return subType >= 0 && static_cast<size_t>(subType) < N ? table[subType] : 0;
}

bool IsRoomType(int32_t roomType)
{
    return roomType >= 0 && roomType < ScoreSheet::kRoomTypes;
}

// The largest layout shapes count as two rooms.
int32_t RoomAmount(int32_t layoutShape)
{
    constexpr int32_t kFirstLargeShape = 8;
    constexpr int32_t kLastLargeShape = 12;
    return layoutShape >= kFirstLargeShape && layoutShape <= kLastLargeShape ? 2 : 1;
}

} // namespace

void ScoreSheet::CountRoomVisit(int32_t roomType, int32_t layoutShape)
{
    if (IsRoomType(roomType))
        RoomsExplored[static_cast<size_t>(roomType)] += RoomAmount(layoutShape);
}

void ScoreSheet::CountRoom(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge)
{
    if (!IsRoomType(roomType))
        return;
    const int32_t amount = RoomAmount(layoutShape);
    RoomsCleared[static_cast<size_t>(roomType)] += amount;
    if (roomType == ROOM_CHALLENGE && floorHasBossChallenge)
        BossChallengesCleared += amount;
}

void ScoreSheet::CountPickup(int32_t variant, int32_t subType)
{
    switch (variant)
    {
    case PickupHeart:
        SchwagPoints += PointsOf(kHeartPickupPoints, subType);
        break;
    case PickupCoin:
        // A coin scores from both tables: subtype 3 gives 10 + 2 = 12, while subtypes 6 to 11 give
        // the heart points alone.
        SchwagPoints += PointsOf(kCoinPickupPoints, subType) + PointsOf(kHeartPickupPoints, subType);
        break;
    case PickupKey:
        SchwagPoints += PointsOf(kKeyPickupPoints, subType);
        break;
    case PickupBomb:
        SchwagPoints += PointsOf(kBombPickupPoints, subType);
        break;
    case PickupBattery:
        SchwagPoints += kBatteryPoints;
        break;
    default:
        break;
    }
}

void ScoreSheet::Store(StoredWords& words) const
{
    // Six leading words, two for each of the 24 room types and two closing ones fill the 56. The
    // clears of type t sit at word 6 + 2t and its visits right after. Restore walks the same
    // order, so a change here must be made there too.
    size_t next = 0;
    for (int32_t value : {DeepestStage, DeepestStageType, DeepestStageTime, SchwagPoints, BonusPoints, Ending})
        words[next++] = value;
    for (size_t type = 0; type < static_cast<size_t>(kRoomTypes); ++type)
    {
        words[next++] = RoomsCleared[type];
        words[next++] = RoomsExplored[type];
    }
    words[next++] = BossChallengesCleared;
    words[next] = SpecialBossKills;
}

void ScoreSheet::Restore(const StoredWords& words)
{
    size_t next = 0;
    for (int32_t* value : {&DeepestStage, &DeepestStageType, &DeepestStageTime, &SchwagPoints, &BonusPoints, &Ending})
        *value = words[next++];
    for (size_t type = 0; type < static_cast<size_t>(kRoomTypes); ++type)
    {
        RoomsCleared[type] = words[next++];
        RoomsExplored[type] = words[next++];
    }
    BossChallengesCleared = words[next++];
    SpecialBossKills = words[next];
}

int32_t ScoreSheet::GetFinalScore(const RunFacts& facts)
{
    // Endings 0 and 1 leave the current floor out. On stage 3 with ending 0, two floors count:
    // StageBonus is 500 + 500 + 1000 = 2000 and seconds is 60 + 60 + 120 = 240.
    const int32_t stages = Ending == 0 || Ending == kEndingFirstLoss ? facts.Stage - 1 : facts.Stage;
    const int32_t counted = std::clamp(stages, 0, kLastCountedStage);
    const bool big = facts.Stage > kBigStage || Ending == kEndingBigFirst || Ending == kEndingBigLast;
    StageBonus = 500 + 4000 * (big ? 1 : 0);
    int32_t seconds = 60 + 420 * (big ? 1 : 0);
    for (int32_t i = 0; i < counted; ++i)
    {
        StageBonus += kStageBonuses[i];
        seconds += kStageSeconds[i];
    }
    Ending6Bonus = Ending == kEndingSix ? 4000 : 0;
    Player4Bonus = Ending == kEndingSeven ? 4000 : 0;
    VaduViruzBonus = Ending == kEndingEight ? 6666 : 0;
    RushBonus = (facts.StageNineWon ? 5555 : 0) + (facts.BossRushWon ? 4444 : 0);
    // These seconds are the scale of the time penalty, so a larger allowance softens it.
    seconds += (Ending >= kEndingSix && Ending <= kEndingEight ? 420 : 0) + (facts.BossRushWon ? 240 : 0);

    float schwag = 0.0f;
    float factor = 1.0f;
    // Each further 100 points is worth about 2% less than the 100 before: 250 points give 200 +
    // 196.1 + 96.2, cut to 492. The sum levels off near 10300, and the loop stops once the factor
    // is negligible.
    for (int32_t points = SchwagPoints; points > 0 && factor > 0.001f; points -= 100)
    {
        schwag += 2.0f * static_cast<float>(std::min(points, 100)) * factor;
        factor *= 0.98058254f;
    }
    SchwagBonus = static_cast<int32_t>(schwag) +
                  10 * (HeartPoints(facts.Player) + facts.Coins + 2 * facts.Keys + 2 * facts.Bombs);
    if (facts.HasSubPlayer)
        SchwagBonus += 10 * HeartPoints(facts.SubPlayer);

    ExplorationBonus = 300 * SpecialBossKills + 100 * BossChallengesCleared + (facts.BossRushDoorMade ? 1000 : 0) +
                       (facts.PaleFleshDoorMade ? 1000 : 0) + BonusPoints;
    for (size_t type = 0; type < static_cast<size_t>(kRoomTypes); ++type)
        ExplorationBonus += RoomsCleared[type] * kClearWeights[type] + RoomsExplored[type] * kVisitWeights[type];

    const int32_t timeStake = RushBonus + VaduViruzBonus + StageBonus + Ending6Bonus + Player4Bonus;
    TimePenalty = seconds == 0 ? 0
                               : Penalty(static_cast<float>(timeStake),
                                         static_cast<float>(facts.TimeCounter) / kFramesPerSecond,
                                         static_cast<float>(seconds));
    DamagePenalty = Penalty(static_cast<float>(ExplorationBonus), static_cast<float>(facts.DamageTaken), 12.0f);
    // Takes the floor count before the clamp, so a deeper run loses less for the same number of
    // items. The minimum of 1 keeps the divisor positive when no floor counts.
    const float itemScale = std::max(2.5f * static_cast<float>(stages), 1.0f);
    ItemPenalty = Penalty(static_cast<float>(SchwagBonus), static_cast<float>(facts.Collectibles), itemScale);
    FinalScore = StageBonus + SchwagBonus + Player4Bonus + Ending6Bonus + VaduViruzBonus + RushBonus +
                 ExplorationBonus - DamagePenalty - TimePenalty - ItemPenalty;
    return FinalScore;
}
