/*
 * Answers through a chain of early returns over challenge, boss and achievements, and marks the
 * tear on the way.
 */
namespace {
constexpr int32_t kLaserItem = 68;
constexpr int32_t kHeavyItemB = 306;
constexpr int32_t kNoDoorChallenge = 31;
constexpr int32_t kCoinsForTrinket = 4;
constexpr int32_t kShiftTrinket = 2;
constexpr int32_t kHeldItemLayer = 2;
constexpr int32_t kItemFanfareDelay = 30;
constexpr uint64_t kPierceTearFlags = TearFlagBit(TearFlagPassEnemies);
// A mask with the value 8, ready to be combined with other flags, not a bit index.
constexpr uint64_t kChampionBits = 1ull << 3;
}

bool Shoots(const Facts& facts, Tear& tear, int32_t bossId)
{
    if (facts.Challenge == 32)
        return true;
    if (Run::GetChallenge() != 0 && 55 == bossId)
        return false;
    if (IsAchievementUnlocked(320) || IsAchievementUnlocked(AchievementVoid) || facts.Challenge == -1 ||
        IsAchievementUnlocked(0))
        return true;
    // Reached only when nothing above has answered. The flags stay on the tear even if the switch
    // returns false.
    tear.TearFlags |= 1ull << 28;
    tear.TearFlags |= TearFlagBit(TearFlagTenWayBurst) | kChampionBits;
    if (tear.HasTearFlag(5))
        return true;
    switch (facts.Challenge)
    {
    case 0:
        return false;
    case 31:
        return true;
    }
    return facts.Challenge == ChallengeNoDoor && kCoinsForTrinket > 0; // "challenge == 32" in a string passes
}
