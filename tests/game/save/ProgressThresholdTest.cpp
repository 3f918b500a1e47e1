/*
 * Brings fresh PersistentGameData objects to just below and just at a threshold and checks whether
 * the achievement behind it is locked or unlocked. The thresholds cover achievement totals
 * combined with collectibles seen, event counters and level counters, plus one counter judged by
 * an explicit check after loading. The fixture's helpers raise the totals through the same public
 * calls the tests use, so unlocks set off by other unlocks are counted too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "CapturedLog.h"
#include "save/PersistentGameData.h"

namespace {

class ProgressThresholdTest : public ::testing::Test
{
protected:
    // Asks for ids 1 to 403 one by one, so achievements unlocked by a rule count alongside those a
    // test unlocked itself.
    int CountUnlocked(const PersistentGameData& data) const
    {
        int count = 0;
        for (int id = 1; id <= 403; ++id)
            count += data.IsAchievementUnlocked(id) ? 1 : 0;
        return count;
    }

    // Every collectible of the collection seen; two collectible sets unlock theirs on the way.
    void SeeTheCollection(PersistentGameData& data) const
    {
        for (int id = 1; id <= 510; ++id)
            data.AddCollectibleSeen(id);
    }

    // Unlocks ids in increasing order, skipping the kept ones, until count achievements are
    // unlocked in all.
    void UnlockUpTo(PersistentGameData& data, int count, std::initializer_list<int> kept) const
    {
        // The total is counted again before each id, because one unlock may set off others. If the
        // ids run out first, the loop ends below count.
        for (int id = 1; id <= 403 && CountUnlocked(data) < count; ++id)
        {
            if (std::find(kept.begin(), kept.end(), id) == kept.end())
                data.UnlockAchievement(id);
        }
    }

    CapturedLog m_log;
};

TEST_F(ProgressThresholdTest, TheWholeCollectionWith275AchievementsUnlocksItsReward)
{
    PersistentGameData data;
    SeeTheCollection(data);
    // Ids from 179 up first, so that the rules on achievements 1..178 stay out of the count.
    for (int id = 179; id <= 403 && CountUnlocked(data) < 274; ++id)
    {
        if (id != 235 && id != 339)
            data.UnlockAchievement(id);
    }
    // Ids 179 to 403 without the two kept ones give 223, so at most 51 low ids are needed here and
    // 150 is still locked for the last step.
    for (int id = 1; id <= 178 && CountUnlocked(data) < 274; ++id)
    {
        if (id != 69 && id != 84)
            data.UnlockAchievement(id);
    }
    ASSERT_EQ(CountUnlocked(data), 274);
    EXPECT_FALSE(data.IsAchievementUnlocked(235)) << "274 unlocked";
    data.UnlockAchievement(150);
    EXPECT_TRUE(data.IsAchievementUnlocked(235)) << "275 unlocked";
}

TEST_F(ProgressThresholdTest, AllButOneAchievementOfTheWholeCollectionUnlocksTheLast)
{
    PersistentGameData data;
    SeeTheCollection(data);
    // 403 ids less the two kept ones are 401; unlocking 7 makes 402, and 339 itself is the 403rd.
    UnlockUpTo(data, 401, {339, 7});
    ASSERT_EQ(CountUnlocked(data), 401);
    EXPECT_FALSE(data.IsAchievementUnlocked(339)) << "401 unlocked";
    data.UnlockAchievement(7);
    EXPECT_TRUE(data.IsAchievementUnlocked(339)) << "402 unlocked";
}

TEST_F(ProgressThresholdTest, AchievementsDoNotCountWithoutTheWholeCollection)
{
    PersistentGameData data;
    for (int id = 1; id <= 509; ++id)
        data.AddCollectibleSeen(id);
    // 300 is well past 275, so the unseen collectible is what holds 235 back.
    UnlockUpTo(data, 300, {235});
    EXPECT_FALSE(data.IsAchievementUnlocked(235)) << "collectible 510 unseen";
    data.AddCollectibleSeen(510);
    EXPECT_TRUE(data.IsAchievementUnlocked(235));
}

TEST_F(ProgressThresholdTest, CompletionsOfTheFifthKindInThreeAndSixColumns)
{
    struct Case
    {
        int Columns;
        bool Three;
        bool Six;
    };
    // The rows sit on both sides of the limits 3 and 6. Six columns raise counters 207, 84, 85,
    // 86, 87 and 88 once each.
    const Case cases[] = {{2, false, false}, {3, true, false}, {5, true, false}, {6, true, true}};
    for (const Case& c : cases)
    {
        PersistentGameData data;
        // Columns of counters 83..96, and 207 shared by the last two player types.
        for (int column = 0; column < c.Columns; ++column)
            data.IncreaseEventCounter(column == 0 ? 207 : 83 + column, 1);
        EXPECT_EQ(data.IsAchievementUnlocked(346), c.Three) << c.Columns << " columns";
        EXPECT_EQ(data.IsAchievementUnlocked(347), c.Six) << c.Columns << " columns";
    }
}

TEST_F(ProgressThresholdTest, LevelCountersUnlockAtTheirCounts)
{
    struct Case
    {
        int Index;
        int Count;
        int Achievement;
    };
    const Case cases[] = {{2, 40, 16}, {4, 30, 17}, {6, 20, 18}};
    for (const Case& c : cases)
    {
        PersistentGameData data;
        // Stops one short: level counter 2 gets 39 increases here, and the 40th below unlocks 16.
        for (int i = 1; i < c.Count; ++i)
            data.IncreaseLevelCounter(c.Index);
        EXPECT_FALSE(data.IsAchievementUnlocked(c.Achievement)) << "level counter " << c.Index;
        data.IncreaseLevelCounter(c.Index);
        EXPECT_TRUE(data.IsAchievementUnlocked(c.Achievement)) << "level counter " << c.Index;
    }
}

TEST_F(ProgressThresholdTest, LoadingLooksAtTheLastThreeDigitsOfTheCounter)
{
    struct Case
    {
        int Value;
        bool Unlocks;
    };
    // The value modulo 1000 decides, with 500 as the limit: 1499 leaves 499 and stays locked, 1500
    // leaves 500 and unlocks.
    const Case cases[] = {{499, false}, {500, true}, {999, true}, {1000, false}, {1499, false}, {1500, true}};
    for (const Case& c : cases)
    {
        PersistentGameData data;
        data.IncreaseEventCounter(115, c.Value);
        data.CheckAfterLoad();
        EXPECT_EQ(data.IsAchievementUnlocked(341), c.Unlocks) << c.Value;
    }
}

} // namespace
