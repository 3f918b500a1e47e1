#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "entity/ChallengeEnemyLists.h"

namespace {

// A list takes records up to its capacity; the one past it and a list that does not exist are
// refused with a logged error, and a refused record leaves the lists as they were.
TEST(ChallengeEnemyListsTest, AListTakesRecordsUpToItsCapacityAndRefusesTheRest)
{
    ChallengeEnemyLists lists;
    CapturedLog log;
    for (int32_t i = 0; i < ChallengeEnemyLists::kCapacity; ++i)
        ASSERT_TRUE(lists.Add(1, {10, 0, 0, 1.0f}));
    EXPECT_FALSE(lists.Add(1, {10, 0, 0, 1.0f}));
    EXPECT_TRUE(log.Contains("Challenge enemy list 1 is full (64 records)"));
    for (const int32_t list : {-1, ChallengeEnemyLists::kLists})
    {
        EXPECT_FALSE(lists.Add(list, {10, 0, 0, 1.0f}));
        EXPECT_EQ(lists.Count(list), 0);
    }
    EXPECT_TRUE(log.Contains("There is no challenge enemy list 2"));
    EXPECT_EQ(lists.Count(0), 0);
    EXPECT_EQ(lists.Count(1), ChallengeEnemyLists::kCapacity);
    lists.Clear();
    EXPECT_EQ(lists.Count(1), 0);
}

// Drawing from an empty list takes nothing from the generator.
TEST(ChallengeEnemyListsTest, AnEmptyListDrawsNothingAndLeavesTheGeneratorAlone)
{
    ChallengeEnemyLists lists;
    RNG rng;
    rng.SetSeed(7, 0);
    const uint32_t before = rng.GetSeed();
    ChallengeEnemyLists::Record drawn{1, 2, 3, 4.0f};
    EXPECT_FALSE(lists.Draw(0, rng, drawn));
    EXPECT_FALSE(lists.Draw(5, rng, drawn));
    EXPECT_EQ(rng.GetSeed(), before);
    EXPECT_EQ(drawn.Type, 1);
}

} // namespace
