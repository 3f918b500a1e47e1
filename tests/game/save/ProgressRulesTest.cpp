/*
 * Checks the rules that turn progress into achievements, counters and seen cutscenes, without
 * touching the disk. Tests call the methods of PersistentGameData that gameplay events would use,
 * or set the record directly through EditRecord, and then look at the record, the Dirty flag and
 * the ids passed to a recording statistics service. Many cases stop one step short of a threshold
 * before crossing it, so a rule that fires too early fails as well as one that never fires.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "RecordingStatistics.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "save/PersistentGameData.h"

namespace {

// The scope is declared before m_statistics because members are initialised in order and the
// reference binds to an object inside it. m_data comes last, so it is destroyed before the service
// it reports to.
class ProgressRulesTest : public ::testing::Test
{
protected:
    std::vector<std::string> Unlocked() const { return m_statistics.Unlocked; }

    CapturedLog m_log;
    RecordingStatisticsScope m_online;
    RecordingStatistics& m_statistics = m_online.statistics;
    PersistentGameData m_data;
};

TEST_F(ProgressRulesTest, WinCounterUnlocksItsSetInOrder)
{
    // Ten wins report eleven ids, so a single win can unlock more than one; the eleventh win adds
    // two, making 13. The expected list also fixes the order of the reports.
    for (int i = 0; i < 10; ++i)
        m_data.IncreaseEventCounter(1, 1);
    const std::vector<std::string> expected = {"81", "150", "8", "139", "33", "140", "141", "10", "11", "32", "234"};
    EXPECT_EQ(Unlocked(), expected);
    EXPECT_TRUE(m_log.Contains("unlock achievement '234'\n"));
    m_data.IncreaseEventCounter(1, 1);
    EXPECT_EQ(Unlocked().size(), 13u);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(342));
}

TEST_F(ProgressRulesTest, CounterThresholdTable)
{
    struct Case
    {
        int Counter;
        int Amount;
        int Achievement;
    };
    // Each row is counter, amount, achievement. Row {2, 500, 350} adds 499, expects 350 still
    // locked, then adds 1. Every row gets a fresh record, since counters 2 and 11 appear twice and
    // an earlier row would leave them above zero.
    const Case cases[] = {
        {202, 1, 359}, {2, 100, 85}, {2, 500, 350}, {3, 10, 28}, {7, 4, 36},    {5, 100, 145},
        {11, 5, 57},   {11, 10, 68}, {13, 5, 78},   {10, 100, 30}, {199, 50, 375}, {16, 50, 383},
    };
    for (const Case& c : cases)
    {
        PersistentGameData data;
        data.IncreaseEventCounter(c.Counter, c.Amount - 1);
        EXPECT_FALSE(data.IsAchievementUnlocked(c.Achievement)) << c.Counter;
        data.IncreaseEventCounter(c.Counter, 1);
        EXPECT_TRUE(data.IsAchievementUnlocked(c.Achievement)) << c.Counter;
    }
    m_data.IncreaseEventCounter(24, 1);
    EXPECT_FALSE(m_data.IsAchievementUnlocked(41));
    m_data.IncreaseEventCounter(25, 1);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(41));
    m_data.IncreaseEventCounter(190, 40);
    EXPECT_FALSE(m_data.IsAchievementUnlocked(325)) << "only while the menus show";
}

TEST_F(ProgressRulesTest, ReadOnlyChangesNothing)
{
    m_data.SetReadOnly(true);
    EXPECT_TRUE(m_log.Contains("Setting PersistentGameData ReadOnly to True\n"));
    m_data.IncreaseEventCounter(1, 30);
    m_data.IncreaseLevelCounter(2);
    m_data.AddBoss(31);
    m_data.AddMiniBoss(1);
    m_data.AddCollectibleSeen(5);
    m_data.AddBestiaryKill(256);
    m_data.AddSpecialSeed(4);
    m_data.CompleteChallenge(1);
    m_data.SetCompletionMark(27, 0, true);
    EXPECT_FALSE(m_data.UnlockAchievement(5));
    EXPECT_FALSE(m_data.Dirty);
    EXPECT_TRUE(m_data.GetRecord() == PersistentGameData().GetRecord());
    EXPECT_TRUE(Unlocked().empty());
}

TEST_F(ProgressRulesTest, UnlockAndCounterEdges)
{
    // Ids 0 and 404 lie just outside the valid range of 1 to 403. A repeated unlock returns false
    // and is not reported again, so the service sees 5 once.
    EXPECT_FALSE(m_data.UnlockAchievement(0));
    EXPECT_TRUE(m_data.UnlockAchievement(5));
    EXPECT_FALSE(m_data.UnlockAchievement(5));
    EXPECT_FALSE(m_data.UnlockAchievement(404));
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"5"});

    m_data.IncreaseEventCounter(2, 3);
    m_data.Dirty = false;
    // Taking 5 from 3 must stop at 0; plain unsigned arithmetic would give 4294967294. Dirty is
    // cleared first to show that the decrease itself marks the record.
    m_data.IncreaseEventCounter(2, -5);
    EXPECT_EQ(m_data.GetEventCounter(2), 0u);
    EXPECT_TRUE(m_data.Dirty);
}

TEST_F(ProgressRulesTest, CompletionMarksPickTheirColumn)
{
    // The first argument picks a group of counters and the second a column from 0 to 17. Column 18
    // gives 0, which SetCompletionMark treats as nothing to write, while an unknown base such as
    // 28 is logged and returned unchanged.
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(27, 12), 30);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(27, 11), 35);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(173, 15), 186);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(41, 16), 204);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(173, 17), 213);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(27, 18), 0);
    EXPECT_EQ(PersistentGameData::GetCompletionCounterIndex(28, 16), 28);
    EXPECT_TRUE(m_log.Contains("Invalid player completion counter 28\n"));

    // A hard mark is stored as 2 and a normal one as 1. The normal mark that follows must not
    // lower the 2.
    m_data.SetCompletionMark(27, 12, true);
    EXPECT_EQ(m_data.GetEventCounter(30), 2u);
    m_data.SetCompletionMark(27, 12, false);
    EXPECT_EQ(m_data.GetEventCounter(30), 2u);
    m_data.SetCompletionMark(41, 16, false);
    EXPECT_EQ(m_data.GetEventCounter(204), 1u);
    const PersistentGameData::Record before = m_data.GetRecord();
    m_data.SetCompletionMark(27, 18, true);
    EXPECT_TRUE(m_data.GetRecord() == before);

    // Hard marks of every kind but 159 in column 3 unlock that column's achievement.
    for (int base : {27, 41, 55, 69, 83, 97, 116, 130, 144})
        m_data.SetCompletionMark(base, 3, true);
    EXPECT_FALSE(m_data.IsAchievementUnlocked(263));
    m_data.SetCompletionMark(173, 3, true);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(263));
}

TEST_F(ProgressRulesTest, BossesMiniBossesLevelsAndStreaks)
{
    const PersistentGameData::Record before = m_data.GetRecord();
    m_data.AddBoss(73);
    m_data.AddMiniBoss(7);
    EXPECT_TRUE(m_data.GetRecord() == before);
    m_data.AddMiniBoss(-1);
    EXPECT_TRUE(m_log.Contains("[warn] AddMiniBoss: invalid miniboss id -1\n"));
    EXPECT_TRUE(m_data.GetRecord() == before);

    // These four bosses are one short of the set; boss 48 completes it.
    for (int boss : {5, 6, 15, 46})
        m_data.AddBoss(boss);
    EXPECT_FALSE(m_data.IsAchievementUnlocked(88));
    m_data.AddBoss(48);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(88));
    for (int id = 0; id < 7; ++id)
        m_data.AddMiniBoss(id);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(22));

    for (int i = 0; i < 39; ++i)
        m_data.IncreaseLevelCounter(2);
    EXPECT_FALSE(m_data.IsAchievementUnlocked(16));
    m_data.IncreaseLevelCounter(2);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(16));

    // Both masks have five bits set, but bit 18 does not stand in for bit 4, so counting bits is
    // not enough. Counter 188 then holds just the second mask, so a call replaces the earlier
    // value instead of merging with it.
    m_data.SetWinStreakCharacters(0b1111u | (1u << 18));
    EXPECT_FALSE(m_data.IsAchievementUnlocked(323));
    m_data.SetWinStreakCharacters(0b11111u);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(323));
    EXPECT_EQ(m_data.GetEventCounter(188), 0b11111u);

    m_data.CompleteChallenge(21);
    EXPECT_TRUE(m_data.IsAchievementUnlocked(224));
    m_data.AddSpecialSeed(12);
    EXPECT_EQ(m_data.CountSpecialSeeds(), 1);
}

// A watched cutscene counts once more, and every one but cutscene 1 also counts the intro (2);
// a number outside 0..23 changes nothing.
TEST_F(ProgressRulesTest, AWatchedCutsceneCountsItselfAndTheIntro)
{
    // Cutscene 2 is the intro itself, so watching it counts twice: once as itself and once as the
    // intro.
    const struct
    {
        int32_t cutscene;
        uint32_t itself;
        uint32_t intro;
    } cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 2, 2}, {23, 1, 1}};
    for (const auto& c : cases)
    {
        PersistentGameData data;
        data.CountCutsceneWatched(c.cutscene);
        EXPECT_EQ(data.GetRecord().Cutscenes[c.cutscene], c.itself) << c.cutscene;
        EXPECT_EQ(data.GetRecord().Cutscenes[2], c.intro) << c.cutscene;
        EXPECT_TRUE(data.Dirty) << c.cutscene;
    }
    for (int32_t outside : {-1, PersistentGameData::kCutsceneCount})
    {
        PersistentGameData data;
        const PersistentGameData::Record before = data.GetRecord();
        data.CountCutsceneWatched(outside);
        EXPECT_TRUE(data.GetRecord() == before) << outside;
        EXPECT_FALSE(data.Dirty) << outside;
    }
}

// Counter 1 counts the wins: win n shows cutscene 3 + n, up to the eleventh win's cutscene 14.
TEST_F(ProgressRulesTest, EachWinUpToTheEleventhMarksItsCutsceneSeen)
{
    // A lastSeen of 3 means none, because the check below needs a number above 3. With 2 wins
    // cutscenes 4 and 5 are seen; 12 wins still stop at 14.
    const struct
    {
        uint32_t wins;
        int32_t lastSeen;
    } cases[] = {{0, 3}, {1, 4}, {2, 5}, {10, 13}, {11, 14}, {12, 14}};
    for (const auto& c : cases)
    {
        PersistentGameData data;
        data.EditRecord().Counters[1] = c.wins;
        data.MarkCutscenesSeen();
        for (int32_t cutscene = 3; cutscene < PersistentGameData::kCutsceneCount; ++cutscene)
            EXPECT_EQ(data.GetRecord().Cutscenes[cutscene], cutscene > 3 && cutscene <= c.lastSeen ? 1u : 0u)
                << c.wins << " wins, cutscene " << cutscene;
        EXPECT_EQ(data.GetRecord().Cutscenes[2], c.wins > 0 ? 1u : 0u) << c.wins << " wins: the intro";
        EXPECT_FALSE(data.Dirty);
    }
}

TEST_F(ProgressRulesTest, BestiaryCountsWithoutMarkingTheRecord)
{
    const uint32_t key = (10u * 4096u + 1u) * 256u;
    m_data.AddBestiaryKill(key);
    m_data.AddBestiaryKill(key);
    m_data.AddBestiaryEncounter(key);
    EXPECT_EQ(m_data.GetBestiaryKills(key), 2u);
    EXPECT_EQ(m_data.GetBestiaryEncounters(key), 1u);
    EXPECT_EQ(m_data.GetBestiaryDeaths(key), 0u);
    EXPECT_FALSE(m_data.Dirty);
}

TEST_F(ProgressRulesTest, MeetingEveryListedMonsterKindUnlocksTheBestiary)
{
    ContentXmlDocument document;
    // Only entities 10 and 11 count as kinds. Each of the other three lacks one requirement: 12
    // the bestiary flag, 13 the portrait and 14 the health.
    const std::string entities = "<entities anm2root=\"gfx/\" version=\"5\">"
                                 "<entity id=\"10\" name=\"A\" baseHP=\"10\" portrait=\"1\" bestiary=\"true\"/>"
                                 "<entity id=\"11\" name=\"B\" baseHP=\"10\" portrait=\"2\" bestiary=\"true\"/>"
                                 "<entity id=\"12\" name=\"Unlisted\" baseHP=\"10\" portrait=\"3\"/>"
                                 "<entity id=\"13\" name=\"No portrait\" baseHP=\"10\" bestiary=\"true\"/>"
                                 "<entity id=\"14\" name=\"No health\" portrait=\"4\" bestiary=\"true\"/>"
                                 "</entities>";
    document.Parse("entities2.xml", entities.data(), entities.size());
    EntityConfig config;
    config.Read(document, "entities2.xml", false);
    ASSERT_EQ(config.CountBestiaryKinds(), 2u);
    // config is a local passed by address, so the nullptr call further down has to come before the
    // test ends. The assertion above can return early, but only before this registration.
    SetEntityConfig(&config);

    m_data.AddBestiaryEncounter(EntityConfig::MakeKey(10, 0, 0));
    m_data.AddBestiaryEncounter(EntityConfig::MakeKey(10, 0, 0));
    EXPECT_FALSE(m_data.IsAchievementUnlocked(324));
    // Encounters alone leave the record unmarked, and meeting entity 10 twice is still one kind of
    // two. The unlock is what sets Dirty below.
    EXPECT_FALSE(m_data.Dirty);
    m_data.AddBestiaryEncounter(EntityConfig::MakeKey(11, 0, 0));
    EXPECT_TRUE(m_data.IsAchievementUnlocked(324));
    EXPECT_TRUE(m_data.Dirty);

    // Without a store there are no listed kinds, so nothing completes.
    SetEntityConfig(nullptr);
    PersistentGameData fresh;
    fresh.AddBestiaryEncounter(EntityConfig::MakeKey(10, 0, 0));
    EXPECT_FALSE(fresh.IsAchievementUnlocked(324));
}

TEST_F(ProgressRulesTest, LoadingUnlocksWhatTheCountersEarnedAndMirrorsTheOnlineServices)
{
    PersistentGameData source;
    // Writing the counters directly runs no unlock rule, so the file holds ten in counter 3 but
    // not achievement 28. Read, unlike ReadFormat, adds what was earned; two wins also mark
    // cutscene 3 + 2 = 5.
    source.EditRecord().Counters[3] = 10;
    source.EditRecord().Counters[25] = 1;
    source.EditRecord().Counters[1] = 2;
    const std::vector<uint8_t> file = source.Write();
    ASSERT_TRUE(m_data.Read(file.data(), file.size()));
    EXPECT_TRUE(m_data.IsAchievementUnlocked(28));
    EXPECT_TRUE(m_data.IsAchievementUnlocked(348));
    EXPECT_GE(m_data.GetRecord().Cutscenes[18], 1u);
    EXPECT_GE(m_data.GetRecord().Cutscenes[5], 1u);

    PersistentGameData fresh;
    // The ids 81, 150 and 8 open the list of win unlocks in the first test, and taking them over
    // sets the win counter to 3. Id 200 is unlocked too but adds no win.
    m_statistics.Reported = {"81", "150", "8", "200"};
    fresh.TakeOverPlatformAchievements();
    EXPECT_TRUE(fresh.IsAchievementUnlocked(200));
    EXPECT_EQ(fresh.GetEventCounter(1), 3u);
}

} // namespace
